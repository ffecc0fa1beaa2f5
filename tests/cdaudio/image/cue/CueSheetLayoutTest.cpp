// How a cue sheet lays its files out on the disc: the tracks it gives, and the sound the disc
// holds from the first audio track to the end of the last, read from the opened image in one
// stretch so that every seam between files, gaps and tracks is crossed.

#include <gtest/gtest.h>
#include <sndfile.h>

#include <filesystem>
#include <functional>
#include <string>

#include "CueSheetFixtures.h"
#include "DiscImageFixture.h"
#include "TrackRows.h"
#include "platform/mci/cdaudio/device/DiscOpener.h"
#include "tests/support/TableRows.h"

namespace cdaudio::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes sectors(const Bytes& bytes, int from, int to) {
    return {bytes.begin() + static_cast<std::ptrdiff_t>(from) * kSectorBytes,
            bytes.begin() + static_cast<std::ptrdiff_t>(to) * kSectorBytes};
}

Bytes silence(int count) {
    return Bytes(static_cast<std::size_t>(count) * kSectorBytes, 0);
}

Bytes joined(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

struct LayoutCase {
    const char* name;
    // Writes the image and answers the sound from the first audio track to the last one's end.
    std::function<Bytes(DiscImageFixture&)> write;
    std::vector<Track> tracks;
    const char* sheet = "disc.cue";
};

const LayoutCase kLayouts[] = {
    {"PregapAndDataTrackLast",
     [](DiscImageFixture& f) {
         const Bytes bin = f.writeBin("disc.bin", 350, 1);
         f.writeText("disc.cue", kDiscSheet);
         return sectors(bin, 0, 330);
     },
     {{1, true, 0, 0, 100},
      {2, true, 100, 130, 230},
      {3, true, 230, 230, 330},
      {4, false, 330, 330, 350}}},
    // A ripper's placeholder for the data track it did not read ends the audio at its INDEX
    // 00 and is left off the disc.
    {"RipperPlaceholderForAnUnreadDataTrack",
     [](DiscImageFixture& f) {
         const Bytes a = f.writeBin("a.bin", 40, 21);
         const Bytes b = f.writeBin("b.bin", 60, 22);
         f.writeText("disc.cue",
                     "FILE \"a.bin\" BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n"
                     "FILE \"b.bin\" BINARY\n TRACK 02 AUDIO\n  INDEX 01 00:00:00\n"
                     " TRACK 03 MODEx/2xxx\n  INDEX 00 00:00:50\n");
         return joined({a, sectors(b, 0, 50)});
     },
     {{1, true, 0, 0, 40}, {2, true, 40, 40, 90}}},
    {"DataTrackFirst",
     [](DiscImageFixture& f) {
         const Bytes bin = f.writeBin("disc.bin", 150, 2);
         f.writeText("disc.cue",
                     "FILE disc.bin BINARY\n TRACK 01 MODE1/2352\n  INDEX 01 00:00:00\n"
                     " TRACK 02 AUDIO\n  INDEX 01 00:00:50\n");
         return sectors(bin, 50, 150);
     },
     {{1, false, 0, 0, 50}, {2, true, 50, 50, 150}}},
    // The data track's sectors are 2048 bytes in the file: the sound starts after them.
    {"DataTrackOf2048ByteSectorsFirst",
     [](DiscImageFixture& f) {
         const Bytes sound = patternBytes(60, 3);
         std::string bytes(20 * 2048, '\x55');
         bytes.append(sound.begin(), sound.end());
         f.writeText("disc.bin", bytes);
         f.writeText("disc.cue",
                     "FILE disc.bin BINARY\n TRACK 01 MODE1/2048\n  INDEX 01 00:00:00\n"
                     " TRACK 02 AUDIO\n  INDEX 01 00:00:20\n");
         return sound;
     },
     {{1, false, 0, 0, 20}, {2, true, 20, 20, 80}}},
    // Any mode word but AUDIO is a data track, silent on the disc.
    {"DataTrackOfAnUnknownMode",
     [](DiscImageFixture& f) {
         const Bytes bin = f.writeBin("disc.bin", 150, 15);
         f.writeText("disc.cue",
                     "FILE disc.bin BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n"
                     " TRACK 02 AUDIO\n  INDEX 01 00:00:50\n"
                     " TRACK 03 UNREADABLE\n  INDEX 01 00:01:25\n");
         return sectors(bin, 0, 100);
     },
     {{1, true, 0, 0, 50}, {2, true, 50, 50, 100}, {3, false, 100, 100, 150}}},
    // A disc burned from the sheet numbers its tracks 1..N, whatever the sheet wrote.
    {"TracksNumberedInSheetOrder",
     [](DiscImageFixture& f) {
         const Bytes bin = f.writeBin("disc.bin", 90, 3);
         f.writeText("disc.cue",
                     "FILE \"disc.bin\" BINARY\n TRACK 05 AUDIO\n  INDEX 01 00:00:00\n"
                     " TRACK 09 AUDIO\n  INDEX 01 00:00:40\n");
         return bin;
     },
     {{1, true, 0, 0, 40}, {2, true, 40, 40, 90}}},
    {"OneFilePerTrackWithPregapInSecondFile",
     [](DiscImageFixture& f) {
         const Bytes one = f.writeBin("one.bin", 40, 4);
         const Bytes two = f.writeBin("two.bin", 60, 5);
         f.writeText("disc.cue",
                     "FILE \"one.bin\" BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n"
                     "FILE \"two.bin\" BINARY\n TRACK 02 AUDIO\n  INDEX 00 00:00:00\n  INDEX 01 "
                     "00:00:10\n");
         return joined({one, two});
     },
     {{1, true, 0, 0, 40}, {2, true, 40, 50, 100}}},
    {"PregapNotStoredAddsSilence",
     [](DiscImageFixture& f) {
         const Bytes bin = f.writeBin("disc.bin", 80, 6);
         f.writeText("disc.cue",
                     "FILE \"disc.bin\" BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n"
                     " TRACK 02 AUDIO\n  PREGAP 00:00:20\n  INDEX 01 00:00:30\n");
         return joined({sectors(bin, 0, 30), silence(20), sectors(bin, 30, 80)});
     },
     {{1, true, 0, 0, 30}, {2, true, 30, 50, 100}}},
    // PREGAP silence comes before a stored pregap, POSTGAP silence ends its track.
    {"PregapAndPostgapAddSilenceAroundStoredSound",
     [](DiscImageFixture& f) {
         const Bytes bin = f.writeBin("disc.bin", 100, 10);
         f.writeText("disc.cue",
                     "FILE disc.bin BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n"
                     "  POSTGAP 00:00:03\n TRACK 02 AUDIO\n  PREGAP 00:00:05\n"
                     "  INDEX 00 00:00:30\n  INDEX 01 00:00:40\n");
         return joined({sectors(bin, 0, 30), silence(3 + 5), sectors(bin, 30, 100)});
     },
     {{1, true, 0, 0, 33}, {2, true, 33, 48, 108}}},
    {"FileNameDiffersInCase",
     [](DiscImageFixture& f) {
         const Bytes bin = f.writeBin("disc.bin", 30, 7);
         f.writeText("DISC.CUE",
                     "FILE \"DISC.BIN\" BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n");
         return bin;
     },
     {{1, true, 0, 0, 30}},
     "DISC.CUE"},
    {"WaveFiles",
     [](DiscImageFixture& f) {
         const Bytes a = f.writeWave("a.wav", 30, 8);
         const Bytes b = f.writeWave("b.wav", 45, 9);
         f.writeText(
             "disc.cue",
             "FILE \"a.wav\" WAVE\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n"
             "FILE \"b.wav\" WAVE\n TRACK 02 AUDIO\n  INDEX 00 00:00:00\n  INDEX 01 00:00:05\n");
         return joined({a, b});
     },
     {{1, true, 0, 0, 30}, {2, true, 30, 35, 75}}},
    {"WaveFilesWithUnstoredPregap",
     [](DiscImageFixture& f) {
         const Bytes a = f.writeWave("a.wav", 30, 8);
         const Bytes b = f.writeWave("b.wav", 45, 9);
         f.writeText(
             "disc.cue",
             "FILE \"A.WAV\" WAVE\n TRACK 03 AUDIO\n  INDEX 01 00:00:00\n"
             "FILE \"b.wav\" WAVE\n TRACK 04 AUDIO\n  PREGAP 00:00:20\n  INDEX 01 00:00:00\n");
         return joined({a, silence(20), b});
     },
     {{1, true, 0, 0, 30}, {2, true, 30, 50, 95}}},
    // Each FILE line starts its file from the beginning, also a file named before.
    {"SameFileNamedBeforeEachTrack",
     [](DiscImageFixture& f) {
         const Bytes bin = f.writeBin("disc.bin", 90, 11);
         f.writeText("disc.cue",
                     "FILE disc.bin BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n"
                     "FILE disc.bin BINARY\n TRACK 02 AUDIO\n  INDEX 01 00:00:40\n");
         return joined({bin, sectors(bin, 40, 90)});
     },
     {{1, true, 0, 0, 90}, {2, true, 90, 90, 140}}},
    {"SameWaveFileNamedForEachTrack",
     [](DiscImageFixture& f) {
         const Bytes a = f.writeWave("a.wav", 30, 16);
         f.writeText("disc.cue",
                     "FILE a.wav WAVE\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n"
                     "FILE a.wav WAVE\n TRACK 02 AUDIO\n  INDEX 01 00:00:00\n");
         return joined({a, a});
     },
     {{1, true, 0, 0, 30}, {2, true, 30, 30, 60}}},
    {"FileNamedAgainAfterAnother",
     [](DiscImageFixture& f) {
         const Bytes a = f.writeBin("a.bin", 60, 17);
         const Bytes b = f.writeBin("b.bin", 60, 18);
         f.writeText("disc.cue",
                     "FILE a.bin BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\nFILE b.bin BINARY\n"
                     " TRACK 02 AUDIO\n  INDEX 01 00:00:00\nFILE a.bin BINARY\n TRACK 03 AUDIO\n"
                     "  INDEX 01 00:00:40\n");
         return joined({a, b, sectors(a, 40, 60)});
     },
     {{1, true, 0, 0, 60}, {2, true, 60, 60, 120}, {3, true, 120, 120, 140}}},
    // A sound container is decoded whatever the sheet calls it, never played as raw bytes.
    {"SoundContainersWhateverTheirType",
     [](DiscImageFixture& f) {
         const Bytes flac = f.writeSound("a.flac", 20, 19, SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
         const Bytes aiff = f.writeSound("b.aif", 10, 20, SF_FORMAT_AIFF | SF_FORMAT_PCM_16);
         f.writeText("disc.cue",
                     "FILE a.flac BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n"
                     "FILE b.aif AIFF\n TRACK 02 AUDIO\n  INDEX 01 00:00:00\n");
         return joined({flac, aiff});
     },
     {{1, true, 0, 0, 20}, {2, true, 20, 20, 30}}},
    // Each track in its own file, its pregap kept at the end of the file before: the pregap is
    // the previous file's tail, and the disc is the files end to end.
    {"GapsAtTheEndOfThePreviousBinaryFile",
     [](DiscImageFixture& f) {
         const Bytes a = f.writeBin("a.bin", 40, 12);
         const Bytes b = f.writeBin("b.bin", 50, 13);
         const Bytes c = f.writeBin("c.bin", 20, 14);
         f.writeText("disc.cue", gapsInPreviousFileSheet("bin", "BINARY"));
         return joined({a, b, c});
     },
     {{1, true, 0, 0, 30}, {2, true, 30, 40, 85}, {3, true, 85, 90, 110}}},
    {"GapsAtTheEndOfThePreviousWaveFile",
     [](DiscImageFixture& f) {
         const Bytes a = f.writeWave("a.wav", 40, 12);
         const Bytes b = f.writeWave("b.wav", 50, 13);
         const Bytes c = f.writeWave("c.wav", 20, 14);
         f.writeText("disc.cue", gapsInPreviousFileSheet("wav", "WAVE"));
         return joined({a, b, c});
     },
     {{1, true, 0, 0, 30}, {2, true, 30, 40, 85}, {3, true, 85, 90, 110}}},
};

class CueLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(CueLayout, TracksAndSoundAsTheSheetLaysThemOut) {
    DiscImageFixture fixture;
    const Bytes expected = GetParam().write(fixture);
    OpenedSource opened = openDiscSource(fixture.path(GetParam().sheet).string());
    ASSERT_EQ(opened.error.code, 0u) << opened.error.detail;
    EXPECT_EQ(tracksOf(opened.toc), GetParam().tracks);

    std::int32_t first = -1, end = 0;
    for (const TrackInfo& t : opened.toc.tracks) {
        if (!t.audio) continue;
        if (first < 0) first = t.startLsn;
        end = t.endLsn;
    }
    Bytes sound(static_cast<std::size_t>(end - first) * kSectorBytes);
    ASSERT_EQ(opened.source->readAudio(first, end - first, sound.data()), ReadStatus::Ok);
    EXPECT_TRUE(sound == expected) << "the sound differs from the files the sheet names";
}

INSTANTIATE_TEST_SUITE_P(CueSheets, CueLayout, ::testing::ValuesIn(kLayouts), RowName{});

// Descriptors this process holds open now.
int openDescriptors() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

// A sheet of many sound files holds none of them open until it is read, and only a couple
// while it is: a file is opened when its sound is wanted, and its length comes from its header.
TEST(CueSheetFiles, ManyFlacFilesAreOpenedOnlyWhileTheyAreRead) {
    constexpr int kFiles = 99;
    DiscImageFixture fixture;
    Bytes expected;
    std::string sheet;
    for (int i = 0; i < kFiles; ++i) {
        const std::string name = "t" + std::to_string(i) + ".flac";
        const Bytes flac =
            fixture.writeSound(name, 2 + i % 3, 100 + i, SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
        expected.insert(expected.end(), flac.begin(), flac.end());
        sheet += "FILE " + name + " WAVE\n TRACK " + std::to_string(i + 1) +
                 " AUDIO\n  INDEX 01 00:00:00\n";
    }
    fixture.writeText("disc.cue", sheet);

    const int before = openDescriptors();
    OpenedSource opened = openDiscSource(fixture.path("disc.cue").string());
    ASSERT_EQ(opened.error.code, 0u) << opened.error.detail;
    ASSERT_EQ(opened.toc.tracks.size(), static_cast<std::size_t>(kFiles));
    EXPECT_EQ(openDescriptors(), before) << "files held open before anything was read";

    const std::int32_t end = opened.toc.tracks.back().endLsn;
    Bytes sound(static_cast<std::size_t>(end) * kSectorBytes);
    ASSERT_EQ(opened.source->readAudio(0, end, sound.data()), ReadStatus::Ok);
    EXPECT_TRUE(sound == expected) << "the sound differs from the files the sheet names";
    EXPECT_LE(openDescriptors(), before + 2) << "files left open after they were read";

    opened.source.reset();
    EXPECT_EQ(openDescriptors(), before) << "files left open after the disc was closed";
}

}  // namespace
}  // namespace cdaudio::test
