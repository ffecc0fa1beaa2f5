#include "platform/titles/TitleLookup.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <QtDebug>
#include <algorithm>

#include "platform/titles/NetworkModule.h"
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

// What the cache says of a disc's keys: the titles from the first key whose kept answer names
// this disc, or else the first key that is to be asked (`ask`, keys.size() when none is).
struct FromCache {
    std::optional<DiscTitles> titles;
    std::size_t key = 0;
};

FromCache readCache(const TitleCache& cache, const std::vector<DiscKey>& keys, std::size_t first,
                    int audioTracks, bool mayAsk) {
    std::size_t key = first;
    for (; key < keys.size(); ++key) {
        const TitleCache::Entry kept = cache.lookUp(keys[key].id);
        if (kept.known == TitleCache::Known::Answer) {
            std::optional<DiscTitles> titles = titlesFromAnswer(
                kept.answer, keys[key].id, audioTracks, keys[key].trackLengthsMs());
            if (titles) return {std::move(titles), key};
        }
        if (kept.known == TitleCache::Known::No && mayAsk) break;
    }
    return {std::nullopt, key};
}

}  // namespace

LookupSettings LookupSettings::fromEnvironment(bool offline, QByteArray userAgent) {
    LookupSettings s;
    s.offline = offline;
    s.userAgent = std::move(userAgent);
    s.serviceUrl = titles::fromEnvironment("RIZUR_MUSICBRAINZ_URL", s.serviceUrl);
    s.coverUrl = titles::fromEnvironment("RIZUR_COVERART_URL", s.coverUrl);
    s.cacheFolder = TitleCache::defaultFolder();
    s.networkModule = findNetworkModule();
    return s;
}

TitleLookup::TitleLookup(LookupSettings settings)
    : settings_(std::move(settings)), cache_(settings_.cacheFolder) {
    clock_.start();
}

TitleLookup::~TitleLookup() {
    dropPending();
}

void TitleLookup::dropPending() {
    context_.reset();  // its timers go with it
    if (fetcher_) fetcher_->cancel();
    done_ = nullptr;
    titles_ = {};
    ++lookup_;  // what the worker still hands back for the dropped one is not applied
}

void TitleLookup::lookUp(std::vector<DiscKey> keys, int audioTracks, Done done) {
    dropPending();
    if (keys.empty()) return;
    context_ = std::make_unique<QObject>();
    keys_ = std::move(keys);
    key_ = 0;
    audioTracks_ = audioTracks;
    done_ = std::move(done);
    // The cache is read on the worker, so that the answer never comes within the caller's own
    // call.
    tryKeys();
}

// The cache first, then the service, from the key being tried on; on to the next key while
// one is not found.
void TitleLookup::tryKeys() {
    if (key_ >= keys_.size()) return;
    worker_.run<FromCache>(
        [&cache = cache_, keys = keys_, first = key_, tracks = audioTracks_,
         mayAsk = !settings_.offline] { return readCache(cache, keys, first, tracks, mayAsk); },
        [this, lookup = lookup_](FromCache kept) {
            if (!current(lookup)) return;
            key_ = kept.key;
            if (kept.titles)
                found(std::move(*kept.titles));
            else if (key_ < keys_.size() && mayFetch())
                fetch(Fetching::Answer, lookupUrl(settings_.serviceUrl, keys_[key_]),
                      RequestPacing::kTriesWhenBusy);
        });
}

void TitleLookup::tryNextKey() {
    ++key_;
    tryKeys();
}

void TitleLookup::found(DiscTitles titles) {
    titles_ = std::move(titles);
    deliver();
    findCover();
}

// Loads the network side the first time it is needed; false when it cannot be had.
bool TitleLookup::mayFetch() {
    if (settings_.offline || fetcherFailed_) return false;
    if (fetcher_) return true;
    QString problem;
    fetcher_ = loadNetworkModule(settings_.networkModule, problem);
    if (!fetcher_) {
        fetcherFailed_ = true;
        qWarning().noquote() << "Titles cannot be looked up:" << problem;
    }
    return fetcher_ != nullptr;
}

void TitleLookup::findCover() {
    if (!titles_.hasFront || titles_.releaseId.empty()) return;
    worker_.run<QString>(
        [&cache = cache_, release = titles_.releaseId] { return cache.cover(release); },
        [this, lookup = lookup_](QString kept) {
            if (!current(lookup)) return;
            if (!kept.isEmpty()) {
                titles_.coverFile = kept.toStdString();
                deliver();
            } else if (mayFetch()) {
                fetch(
                    Fetching::Cover,
                    QUrl(settings_.coverUrl + QStringLiteral("/release/") +
                         QString::fromStdString(titles_.releaseId) + QStringLiteral("/front-500")),
                    1);
            }
        });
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
    FetchRequest request;
    request.url = url;
    request.userAgent = settings_.userAgent;
    request.accept = what == Fetching::Answer ? "application/json" : "image/*";
    request.largest = what == Fetching::Answer ? kLargestAnswer : kLargestCover;
    request.giveUpMs = kGiveUpMs;
    request.mostRedirects = kMostRedirects;
    fetcher_->get(request, [this, what, url, triesLeft](const FetchReply& reply) {
        finished(reply, what, url, triesLeft);
    });
}

void TitleLookup::finished(const FetchReply& reply, Fetching what, const QUrl& url, int triesLeft) {
    if (reply.status == 503) {
        const std::optional<qint64> wait =
            RequestPacing::retryWait(reply.retryAfter, QDateTime::currentDateTimeUtc(), triesLeft);
        if (wait)
            QTimer::singleShot(static_cast<int>(*wait), context_.get(),
                               [this, what, url, triesLeft] { fetch(what, url, triesLeft - 1); });
        return;
    }
    if (what == Fetching::Answer && reply.status == 404) {
        worker_.post([&cache = cache_, id = keys_[key_].id] { cache.storeNotFound(id); });
        tryNextKey();
        return;
    }
    if (!reply.ok || reply.status != 200) return;
    if (what == Fetching::Answer)
        answerFetched(reply.body);
    else
        coverFetched(reply.body);
}

// Parsed on the worker; an answer of another shape is neither used nor kept.
void TitleLookup::answerFetched(const QByteArray& body) {
    const DiscKey& key = keys_[key_];
    worker_.run<std::optional<DiscTitles>>(
        [&cache = cache_, body, id = key.id, lengths = key.trackLengthsMs(),
         tracks = audioTracks_] {
            std::optional<DiscTitles> titles = titlesFromAnswer(body, id, tracks, lengths);
            if (titles) cache.storeAnswer(id, body);
            return titles;
        },
        [this, lookup = lookup_](std::optional<DiscTitles> titles) {
            if (!current(lookup)) return;
            if (titles)
                found(std::move(*titles));
            else
                tryNextKey();
        });
}

// Checked, decoded, scaled and stored on the worker: only a picture that decodes within the
// cache's bounds is kept and shown.
void TitleLookup::coverFetched(const QByteArray& body) {
    worker_.run<QString>([&cache = cache_, body,
                          release = titles_.releaseId] { return cache.storeCover(release, body); },
                         [this, lookup = lookup_](QString path) {
                             if (!current(lookup) || path.isEmpty()) return;
                             titles_.coverFile = path.toStdString();
                             deliver();
                         });
}

}  // namespace titles
