#pragma once
// What the player takes from the network beyond the answer's shape: text fit to be shown and
// published, and the wait a busy server asks for. Any bytes may come in.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>
#include <string>

namespace titles {

// The longest text a field keeps, in characters: well above any real title, and small enough
// that the panel's every read of the metadata stays small.
inline constexpr qsizetype kLongestField = 1000;

// `text` as it may be shown: control characters (C0, DEL, C1) become spaces, the bidirectional
// embeddings, overrides and isolates are removed (they would turn the text around it), and
// the rest is cut to kLongestField characters, never within one. UTF-8.
std::string shownText(const QString& text);

// The longest wait for a busy server that is worth it, in seconds.
inline constexpr int kLongestRetryWaitS = 10;

// The wait a Retry-After value asks for, in whole seconds (at least 1), given as seconds or as
// an HTTP date read against `now`; nothing when it asks for more than kLongestRetryWaitS, in
// any form, a number too large to read included. A value of neither form, or none, is 1 s.
std::optional<int> retryWaitSeconds(const QByteArray& retryAfter, const QDateTime& now);

}  // namespace titles
