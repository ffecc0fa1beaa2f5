// The lookup's requests through Qt's network access: built as a module of its own, so that the
// network library and its TLS back-end are loaded only when the first request goes. The
// requests run on a thread of their own, with the network access made there: a body of some
// megabytes arrives in hundreds of pieces, and the GUI thread sees none of them, only the
// finished reply.

#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <memory>

#include "platform/titles/Fetcher.h"

namespace titles {
namespace {

// Lives on the network thread, with everything it makes.
class NetworkSide : public QObject {
public:
    using Finished = std::function<void(const FetchReply&)>;

    // The pending reply is dropped before the network access goes, so that whatever it still
    // signals on its way out is not taken for an answer.
    ~NetworkSide() override {
        drop();
        delete network_;
    }

    void get(const FetchRequest& request, Finished finished) {
        drop();
        if (network_ == nullptr) network_ = new QNetworkAccessManager;
        QNetworkRequest asked(request.url);
        asked.setHeader(QNetworkRequest::UserAgentHeader, request.userAgent);
        asked.setRawHeader("Accept", request.accept);
        // Fixed, so that the user's locale is not sent along: the answers do not depend on it.
        asked.setRawHeader("Accept-Language", "en");
        asked.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                           QNetworkRequest::NoLessSafeRedirectPolicy);
        asked.setMaximumRedirectsAllowed(request.mostRedirects);
        asked.setTransferTimeout(request.giveUpMs);
        QNetworkReply* reply = network_->get(asked);
        reply_ = reply;
        const qint64 largest = request.largest;
        // The reply's own timer and size check go with it.
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                         [reply, largest](qint64 received, qint64 total) {
                             if (received > largest || total > largest) reply->abort();
                         });
        QObject::connect(reply, &QNetworkReply::finished, reply,
                         [this, reply, largest, finished = std::move(finished)] {
                             if (reply_ != reply) return;  // dropped meanwhile
                             reply_ = nullptr;
                             reply->deleteLater();
                             FetchReply got;
                             got.ok = reply->error() == QNetworkReply::NoError;
                             got.status =
                                 reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
                             got.retryAfter = reply->rawHeader("Retry-After");
                             if (got.ok) got.body = reply->read(largest);
                             finished(got);
                         });
        QTimer::singleShot(request.giveUpMs, reply, [reply] { reply->abort(); });
    }

    void drop() {
        if (QNetworkReply* reply = reply_.data()) {
            reply_ = nullptr;
            reply->abort();
            reply->deleteLater();
        }
    }

private:
    QNetworkAccessManager* network_ = nullptr;  // made on the network thread
    QPointer<QNetworkReply> reply_;
};

class HttpFetcher final : public Fetcher {
public:
    HttpFetcher() {
        thread_.setObjectName(QStringLiteral("titles network"));
        side_->moveToThread(&thread_);
        thread_.start();
    }

    ~HttpFetcher() override {
        // The network side is taken down on its own thread, its pending reply aborted.
        QMetaObject::invokeMethod(
            side_, [side = side_] { delete side; }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }

    void get(const FetchRequest& request, Done done) override {
        const unsigned number = ++current_;
        done_ = std::move(done);
        QMetaObject::invokeMethod(side_, [side = side_, request, number, back = &back_, this] {
            side->get(request, [number, back, this](const FetchReply& got) {
                // Back on the GUI thread; a request dropped or replaced meanwhile is not told.
                QMetaObject::invokeMethod(
                    back,
                    [this, number, got] {
                        if (number != current_ || !done_) return;
                        const Done told = std::move(done_);
                        done_ = nullptr;
                        told(got);
                    },
                    Qt::QueuedConnection);
            });
        });
    }

    void cancel() override {
        ++current_;
        done_ = nullptr;
        QMetaObject::invokeMethod(side_, [side = side_] { side->drop(); });
    }

private:
    QThread thread_;
    NetworkSide* side_ = new NetworkSide;  // deleted on its thread
    QObject back_;                         // on the GUI thread: the replies' way back
    unsigned current_ = 0;                 // the request being waited for; GUI thread only
    Done done_;
};

}  // namespace
}  // namespace titles

extern "C" __attribute__((visibility("default"))) titles::Fetcher* rizur_titles_make_fetcher() {
    return new titles::HttpFetcher();
}
