#include "platform/titles/TitleLookup.h"

#include <QDateTime>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QTimer>
#include <algorithm>

#include "platform/titles/NetworkText.h"
#include "platform/titles/ReleaseAnswer.h"
#include "platform/titles/RequestPacing.h"

namespace titles {
namespace {

constexpr int kGiveUpMs = RequestPacing::kGiveUpMs;
constexpr int kMostRedirects = 5;
constexpr qint64 kLargestAnswer = 1024 * 1024;
constexpr qint64 kLargestCover = 5'000'000;  // 5 MB

QString fromEnvironment(const char* name, const QString& fallback) {
    const QByteArray value = qgetenv(name);
    return value.isEmpty() ? fallback : QString::fromUtf8(value);
}

}  // namespace

LookupSettings LookupSettings::fromEnvironment(bool offline, QByteArray userAgent) {
    LookupSettings s;
    s.offline = offline;
    s.userAgent = std::move(userAgent);
    s.serviceUrl = titles::fromEnvironment("RIZUR_MUSICBRAINZ_URL", s.serviceUrl);
    s.coverUrl = titles::fromEnvironment("RIZUR_COVERART_URL", s.coverUrl);
    s.cacheFolder = TitleCache::defaultFolder();
    return s;
}

TitleLookup::TitleLookup(LookupSettings settings)
    : settings_(std::move(settings)), cache_(settings_.cacheFolder) {
    if (!settings_.offline) network_ = std::make_unique<QNetworkAccessManager>();
    clock_.start();
}

TitleLookup::~TitleLookup() {
    dropPending();
}

void TitleLookup::dropPending() {
    context_.reset();  // its timers and the connections to the reply go with it
    if (reply_ != nullptr) {
        reply_->abort();
        reply_->deleteLater();
        reply_ = nullptr;
    }
    done_ = nullptr;
    titles_ = {};
}

void TitleLookup::lookUp(std::vector<DiscKey> keys, int audioTracks, Done done) {
    dropPending();
    if (keys.empty()) return;
    context_ = std::make_unique<QObject>();
    keys_ = std::move(keys);
    key_ = 0;
    audioTracks_ = audioTracks;
    done_ = std::move(done);
    // Read from the cache on the next pass of the loop, so that the answer never comes within
    // the caller's own call.
    QTimer::singleShot(0, context_.get(), [this] { tryKey(); });
}

// The cache first, then the service, for the key being tried; on to the next key while one is
// not found.
void TitleLookup::tryKey() {
    for (; key_ < keys_.size(); ++key_) {
        const TitleCache::Entry kept = cache_.lookUp(keys_[key_].id);
        if (kept.known == TitleCache::Known::Answer && answerKnown(kept.answer)) return;
        if (kept.known == TitleCache::Known::No && network_) {
            fetch(Fetching::Answer, lookupUrl(settings_.serviceUrl, keys_[key_]),
                  RequestPacing::kTriesWhenBusy);
            return;
        }
    }
}

void TitleLookup::tryNextKey() {
    ++key_;
    tryKey();
}

bool TitleLookup::answerKnown(const QByteArray& answer) {
    const DiscKey& key = keys_[key_];
    std::optional<DiscTitles> titles =
        titlesFromAnswer(answer, key.id, audioTracks_, key.trackLengthsMs());
    if (!titles) return false;
    titles_ = std::move(*titles);
    deliver();
    findCover();
    return true;
}

void TitleLookup::findCover() {
    if (!titles_.hasFront || titles_.releaseId.empty()) return;
    const QString kept = cache_.cover(titles_.releaseId);
    if (!kept.isEmpty()) {
        titles_.coverFile = kept.toStdString();
        deliver();
    } else if (network_) {
        fetch(Fetching::Cover,
              QUrl(settings_.coverUrl + QStringLiteral("/release/") +
                   QString::fromStdString(titles_.releaseId) + QStringLiteral("/front-500")),
              1);
    }
}

void TitleLookup::deliver() {
    if (done_) done_(titles_);
}

// Waits until the pacing lets a request go.
void TitleLookup::fetch(Fetching what, const QUrl& url, int triesLeft) {
    const qint64 wait = pacing_.waitBeforeRequest(clock_.elapsed());
    if (wait > 0) {
        QTimer::singleShot(static_cast<int>(wait), context_.get(),
                           [this, what, url, triesLeft] { start(what, url, triesLeft); });
        return;
    }
    start(what, url, triesLeft);
}

void TitleLookup::start(Fetching what, const QUrl& url, int triesLeft) {
    pacing_.requestStarted(clock_.elapsed());
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, settings_.userAgent);
    request.setRawHeader("Accept", what == Fetching::Answer ? "application/json" : "image/*");
    // Fixed, so that the user's locale is not sent along: the answers do not depend on it.
    request.setRawHeader("Accept-Language", "en");
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMostRedirects);
    request.setTransferTimeout(kGiveUpMs);
    reply_ = network_->get(request);
    QNetworkReply* reply = reply_;
    const qint64 largest = what == Fetching::Answer ? kLargestAnswer : kLargestCover;
    // The reply's own timer and size check go with it.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [reply, largest](qint64 received, qint64 total) {
                         if (received > largest || total > largest) reply->abort();
                     });
    QObject::connect(
        reply, &QNetworkReply::finished, context_.get(),
        [this, reply, what, url, triesLeft] { finished(reply, what, url, triesLeft); });
    QTimer::singleShot(kGiveUpMs, reply, [reply] { reply->abort(); });
}

void TitleLookup::finished(QNetworkReply* reply, Fetching what, const QUrl& url, int triesLeft) {
    reply_ = nullptr;
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 503) {
        const std::optional<qint64> wait = RequestPacing::retryWait(
            reply->rawHeader("Retry-After"), QDateTime::currentDateTimeUtc(), triesLeft);
        if (wait)
            QTimer::singleShot(static_cast<int>(*wait), context_.get(),
                               [this, what, url, triesLeft] { fetch(what, url, triesLeft - 1); });
        return;
    }
    if (what == Fetching::Answer && status == 404) {
        cache_.storeNotFound(keys_[key_].id);
        tryNextKey();
        return;
    }
    if (reply->error() != QNetworkReply::NoError || status != 200) return;
    const QByteArray body = reply->read(what == Fetching::Answer ? kLargestAnswer : kLargestCover);
    if (what == Fetching::Answer)
        answerFetched(body);
    else
        coverFetched(body);
}

void TitleLookup::answerFetched(const QByteArray& body) {
    // An answer of another shape is neither used nor kept.
    const std::string id = keys_[key_].id;
    if (answerKnown(body))
        cache_.storeAnswer(id, body);
    else
        tryNextKey();
}

void TitleLookup::coverFetched(const QByteArray& body) {
    // Only a picture that decodes within the cache's bounds is kept and shown.
    const QString path = cache_.storeCover(titles_.releaseId, body);
    if (path.isEmpty()) return;
    titles_.coverFile = path.toStdString();
    deliver();
}

}  // namespace titles
