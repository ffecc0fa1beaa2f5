#pragma once
// Names a disc from the public disc database (MusicBrainz) and fetches its cover from the cover
// archive, through the cache first. It never blocks the GUI thread's event loop: requests are
// asynchronous, at most one is started a second, a busy answer (503) is tried again after the
// wait it names (within a bound), and a request that has not finished within 10 s is given up.
// The cache, the answers' parsing and the covers' decoding and scaling run on a worker thread
// (TitleWorker.h). The network side is loaded from its module when the first request goes.
// Whatever goes wrong ends in no titles, never in wrong ones.
//
// GUI thread only.

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/titles/DiscKey.h"
#include "platform/titles/DiscTitles.h"
#include "platform/titles/Fetcher.h"
#include "platform/titles/RequestPacing.h"
#include "platform/titles/TitleCache.h"
#include "platform/titles/TitleWorker.h"

class QObject;

namespace titles {

struct LookupSettings {
    bool offline = false;  // no request at all: only what the cache holds
    QByteArray userAgent;  // "program/version ( contact )", as the service asks
    QString serviceUrl = QStringLiteral("https://musicbrainz.org");
    QString coverUrl = QStringLiteral("https://coverartarchive.org");
    QString cacheFolder;
    QString networkModule;  // the network side's module (NetworkModule.h); empty when missing

    // The defaults, with the servers replaced by RIZUR_MUSICBRAINZ_URL and RIZUR_COVERART_URL
    // when those are set (mirrors, tests) and the cache folder from the environment.
    static LookupSettings fromEnvironment(bool offline, QByteArray userAgent);
};

class TitleLookup {
public:
    using Done = std::function<void(const DiscTitles&)>;

    explicit TitleLookup(LookupSettings settings);
    ~TitleLookup();
    TitleLookup(const TitleLookup&) = delete;
    TitleLookup& operator=(const TitleLookup&) = delete;

    // Looks the disc up and calls `done` later (never within this call) with its titles, and
    // again once its cover is stored; not at all when nothing is known. The keys are tried in
    // their order, the next only when the one before is not found (or its answer names no
    // medium of this disc); each key's answer or "not found" is kept apart. A new call drops
    // the one before, with whatever of it is still on the worker: only the disc in the drive
    // is of interest. No keys drops the one before and looks nothing up.
    void lookUp(std::vector<DiscKey> keys, int audioTracks, Done done);

    // Whether the network module has been loaded (it is, from the first request on).
    bool networkLoaded() const { return fetcher_ != nullptr; }

private:
    enum class Fetching { Answer, Cover };
    // A result from the worker for the look-up numbered `lookup`: dropped when it is not
    // the current one.
    bool current(unsigned lookup) const { return lookup == lookup_ && done_ != nullptr; }
    void tryKeys();
    void tryNextKey();
    void found(DiscTitles titles);
    bool mayFetch();
    void fetch(Fetching what, const QUrl& url, int triesLeft);
    void start(Fetching what, const QUrl& url, int triesLeft);
    void finished(const FetchReply& reply, Fetching what, const QUrl& url, int triesLeft);
    void answerFetched(const QByteArray& body);
    void coverFetched(const QByteArray& body);
    void findCover();
    void deliver();
    void dropPending();

    LookupSettings settings_;
    TitleCache cache_;  // used on the worker only, which ends before it
    std::unique_ptr<Fetcher> fetcher_;
    bool fetcherFailed_ = false;
    std::unique_ptr<QObject> context_;  // owns the timers of the pending look-up
    unsigned lookup_ = 0;               // the current look-up's number
    QElapsedTimer clock_;               // started with the lookup: the pacing's steady clock
    RequestPacing pacing_;

    std::vector<DiscKey> keys_;
    std::size_t key_ = 0;  // the one being tried
    int audioTracks_ = 0;
    Done done_;
    DiscTitles titles_;
    TitleWorker worker_;  // last: it ends first, before anything its jobs touch
};

}  // namespace titles
