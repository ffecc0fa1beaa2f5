// Any bytes as the disc database's answer: reading them never crashes, and whatever titles come
// out are valid UTF-8.

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/titles/ReleaseAnswer.h"

namespace {

constexpr const char* kDisc = "49HHV7Eb8UKF3aQiNmu1GR8vKTY-";

// Decoding puts U+FFFD in place of malformed bytes, so encoding again gives a different text; only
// well-formed UTF-8 can come back unchanged.
bool validUtf8(const std::string& text) {
    const QByteArray bytes = QByteArray::fromStdString(text);
    return QString::fromUtf8(bytes).toUtf8() == bytes;
}

void check(const std::string& text) {
    // Aborting is what makes the fuzzer keep the input as a crash.
    if (!validUtf8(text)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto titles = titles::titlesFromAnswer(bytes, kDisc, 3);
    // Most bytes are no answer at all, so getting no titles is a valid result.
    if (!titles) return 0;
    check(titles->album);
    check(titles->albumArtist);
    // An empty id is accepted, but one that is given must have the form of a release id.
    if (!titles->releaseId.empty() && !titles::isReleaseId(titles->releaseId)) std::abort();
    for (const titles::TrackTitles& t : titles->tracks) {
        check(t.title);
        check(t.artist);
    }
    return 0;
}
