// What each answer of a drive about its disc does to the device: a disc gone ends the play and
// leaves the device open or not ready until a disc is read afresh; a table of contents read
// ends the play of the disc that was, and names the new disc if it has sound.

#include <gtest/gtest.h>

#include "platform/mci/MciErrors.h"
#include "platform/mci/cdaudio/engine/MediaVerdict.h"

namespace cdaudio::test {
namespace {

MediaReport report(MediaState state, bool tocRead = false, mci::ErrorCode error = 0,
                   bool audio = true) {
    MediaReport r;
    r.check.state = state;
    r.tocRead = tocRead;
    r.error.code = error;
    if (audio) r.toc.tracks.push_back({1, true, 0, 0, 100});
    return r;
}

TEST(MediaVerdict, EachAnswerGivesItsModeAndItsNextQuestion) {
    using M = DiscMode;
    const struct {
        const char* name;
        MediaReport report;
        bool endsPlay;
        std::optional<M> mode;
        bool newDisc;
        std::optional<bool> tocWanted;
    } rows[] = {
        {"tray open", report(MediaState::TrayOpen), true, M::Open, false, true},
        {"no disc", report(MediaState::NoDisc), true, M::NotReady, false, true},
        {"same disc, nothing read", report(MediaState::Present), false, {}, false, {}},
        {"a disc with sound", report(MediaState::Present, true), true, M::Stopped, true, false},
        {"a disc without sound", report(MediaState::Present, true, mci::error::NoAudioTracks), true,
         M::NotReady, false, false},
        {"a disc read as empty", report(MediaState::Present, true, 0, false), true, M::NotReady,
         false, false},
        {"a disc still spinning up", report(MediaState::Present, true, mci::error::DeviceNotReady),
         true, M::NotReady, false, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const MediaVerdict verdict = mediaVerdict(row.report);
        EXPECT_EQ(verdict.endsPlay, row.endsPlay);
        EXPECT_EQ(verdict.mode, row.mode);
        EXPECT_EQ(verdict.newDisc, row.newDisc);
        EXPECT_EQ(verdict.tocWanted, row.tocWanted);
    }
}

}  // namespace
}  // namespace cdaudio::test
