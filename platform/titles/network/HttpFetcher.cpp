// The lookup's requests through Qt's network access: built as a module of its own, so that the
// network library and its TLS back-end are loaded only when the first request goes.

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <memory>

#include "platform/titles/Fetcher.h"

namespace titles {
namespace {

class HttpFetcher final : public Fetcher {
public:
    void get(const FetchRequest& request, Done done) override {
        cancel();
        QNetworkRequest asked(request.url);
        asked.setHeader(QNetworkRequest::UserAgentHeader, request.userAgent);
        asked.setRawHeader("Accept", request.accept);
        // Fixed, so that the user's locale is not sent along: the answers do not depend on it.
        asked.setRawHeader("Accept-Language", "en");
        asked.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                           QNetworkRequest::NoLessSafeRedirectPolicy);
        asked.setMaximumRedirectsAllowed(request.mostRedirects);
        asked.setTransferTimeout(request.giveUpMs);
        QNetworkReply* reply = network_.get(asked);
        reply_ = reply;
        const qint64 largest = request.largest;
        // The reply's own timer and size check go with it.
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                         [reply, largest](qint64 received, qint64 total) {
                             if (received > largest || total > largest) reply->abort();
                         });
        QObject::connect(
            reply, &QNetworkReply::finished, reply, [this, reply, largest, done = std::move(done)] {
                if (reply_ != reply) return;  // dropped meanwhile
                reply_ = nullptr;
                reply->deleteLater();
                FetchReply got;
                got.ok = reply->error() == QNetworkReply::NoError;
                got.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
                got.retryAfter = reply->rawHeader("Retry-After");
                if (got.ok) got.body = reply->read(largest);
                done(got);
            });
        QTimer::singleShot(request.giveUpMs, reply, [reply] { reply->abort(); });
    }

    void cancel() override {
        if (QNetworkReply* reply = reply_.data()) {
            reply_ = nullptr;
            reply->abort();
            reply->deleteLater();
        }
    }

    ~HttpFetcher() override { cancel(); }

private:
    QNetworkAccessManager network_;
    QPointer<QNetworkReply> reply_;
};

}  // namespace
}  // namespace titles

extern "C" __attribute__((visibility("default"))) titles::Fetcher* rizur_titles_make_fetcher() {
    return new titles::HttpFetcher();
}
