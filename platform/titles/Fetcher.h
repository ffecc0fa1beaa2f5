#pragma once
// Getting one resource over HTTP(S) for the lookup. The network library and its TLS back-end
// are large and most starts never use them (a disc with its own titles, one the cache knows,
// --offline), so the one implementation lives in a module of its own (network/), loaded the
// first time a request is to go (NetworkModule.h).

#include <QByteArray>
#include <QUrl>
#include <functional>

namespace titles {

struct FetchRequest {
    QUrl url;
    QByteArray userAgent;
    QByteArray accept;   // the Accept header
    qint64 largest = 0;  // a body announced or growing past this many bytes is given up
    int giveUpMs = 0;    // a request unfinished by then is given up
    int mostRedirects = 0;
};

struct FetchReply {
    bool ok = false;  // finished without a network error (any HTTP status)
    int status = 0;   // the HTTP status, 0 when there was none
    QByteArray retryAfter;
    QByteArray body;  // at most the request's `largest` bytes
};

// GUI thread only: the reply comes through the thread's event loop.
class Fetcher {
public:
    using Done = std::function<void(const FetchReply&)>;
    virtual ~Fetcher() = default;
    // Starts the request and calls `done` later, never within this call; a request started
    // while one is pending drops that one, whose `done` is then never called.
    virtual void get(const FetchRequest& request, Done done) = 0;
    // Drops the pending request, if any: its `done` is never called.
    virtual void cancel() = 0;
};

// The module's one entry point, looked up by this name.
inline constexpr const char* kFetcherEntry = "rizur_titles_make_fetcher";
using MakeFetcher = Fetcher* (*)();

}  // namespace titles
