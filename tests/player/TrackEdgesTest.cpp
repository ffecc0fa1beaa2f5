// The first and last audio tracks of discs that also hold data, over the real CD-audio driver:
// a CD-Extra (audio, then a data track) and a mixed-mode disc (a data track, then audio).
// PLAY from the start, PREV at the first audio track and NEXT at the last stay on audio, and
// the display never shows a data track.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/mci/Mci.h"
#include "platform/mci/cdaudio/device/CdAudioDriver.h"
#include "platform/ui/builder/FormLoader.h"
#include "player/ComponentClasses.h"
#include "player/TForm1.h"
#include "tests/cdaudio/CaptureOutput.h"
#include "tests/cdaudio/DiscImageFixture.h"
#include "tests/support/TableRows.h"

namespace {

constexpr std::size_t kFramesPerSecond = 44100;

struct Disc {
    const char* name;
    const char* sheet;  // over "disc.bin", 120 s long
    const char* first;  // the display's track number of the first and last audio tracks
    const char* last;
};

const Disc kDiscs[] = {
    {"CdExtra",
     "FILE disc.bin BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n"
     " TRACK 02 AUDIO\n  INDEX 01 00:20:00\n TRACK 03 AUDIO\n  INDEX 01 00:40:00\n"
     " TRACK 04 MODE1/2352\n  INDEX 01 01:00:00\n",
     "01", "03"},
    {"MixedMode",
     "FILE disc.bin BINARY\n TRACK 01 MODE1/2352\n  INDEX 01 00:00:00\n"
     " TRACK 02 AUDIO\n  INDEX 00 00:20:00\n  INDEX 01 00:22:00\n"
     " TRACK 03 AUDIO\n  INDEX 01 00:50:00\n",
     "02", "03"},
};

class TrackEdges : public ::testing::TestWithParam<Disc> {
protected:
    TrackEdges() {
        images.writeBin("disc.bin", 120 * 75, 5);
        images.writeText("disc.cue", GetParam().sheet);
        registerComponentClasses();
        cdaudio::registerCdAudioDriver(clock->factory());
        form = std::make_unique<TForm1>(nullptr);
        Form1 = form.get();
        const std::string sheet = images.path("disc.cue").string();
        loadForm(*form, TForm1::kLayoutFile, TForm1::kPictureFolder, [&sheet](TForm& built) {
            static_cast<TForm1&>(built).MediaPlayer1->FileName = sheet;
        });
    }
    ~TrackEdges() override {
        form.reset();
        Form1 = nullptr;
        mci::unregisterDeviceType("CDAudio");
    }

    // Lets `seconds` of sound be heard, then shows the position as the next tick would.
    std::string after(double seconds) {
        if (seconds > 0) {
            EXPECT_TRUE(clock->advance(static_cast<std::size_t>(seconds * kFramesPerSecond)));
        }
        form->Timer1Timer(nullptr);
        return form->Label10->Caption() + " " + form->Label11->Caption();
    }
    std::uint32_t mode() { return form->MediaPlayer1->Mode(); }
    std::string first() const { return GetParam().first; }
    std::string last() const { return GetParam().last; }

    cdaudio::test::DiscImageFixture images;
    std::shared_ptr<cdaudio::test::CaptureClock> clock =
        std::make_shared<cdaudio::test::CaptureClock>();
    std::unique_ptr<TForm1> form;
};

TEST_P(TrackEdges, PlayFromTheStartBeginsAtTheFirstAudioTrack) {
    EXPECT_EQ(after(0), first() + " 00:00");
    form->Image2Click(nullptr);
    EXPECT_EQ(after(1.5), first() + " 00:01");
    EXPECT_EQ(mode(), mpPlaying);
}

TEST_P(TrackEdges, PrevInTheFirstSecondOfTheFirstAudioTrackStaysThere) {
    form->Image5Click(nullptr);  // stopped at the start: a seek to where it stands
    EXPECT_EQ(after(0), first() + " 00:00");
    form->Image2Click(nullptr);
    ASSERT_TRUE(clock->advance(kFramesPerSecond / 2));
    form->Image5Click(nullptr);  // playing, within the first second: plays the track again
    EXPECT_EQ(after(1.5), first() + " 00:01");
    EXPECT_EQ(mode(), mpPlaying);
}

TEST_P(TrackEdges, NextOnTheLastAudioTrackStartsItAgain) {
    form->Image6Click(nullptr);
    form->Image6Click(nullptr);  // stopped: seeks to the last audio track
    EXPECT_EQ(after(0), last() + " 00:00");
    form->Image6Click(nullptr);  // on the last track, still its start
    EXPECT_EQ(after(0), last() + " 00:00");

    form->Image2Click(nullptr);
    EXPECT_EQ(after(3.2), last() + " 00:03");
    form->Image6Click(nullptr);  // playing: the last track plays again from its start
    EXPECT_EQ(after(1.5), last() + " 00:01");
    EXPECT_EQ(mode(), mpPlaying);
}

INSTANTIATE_TEST_SUITE_P(Discs, TrackEdges, ::testing::ValuesIn(kDiscs), RowName{});

}  // namespace
