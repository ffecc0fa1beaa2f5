// cdrdao TOC images: the statements real files hold, laid out and read bit-exact, and played
// through the device; the open writes nothing.

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "DeviceHarness.h"
#include "DiscImageFixture.h"
#include "TrackRows.h"
#include "platform/mci/cdaudio/device/DiscOpener.h"
#include "tests/support/TableRows.h"

namespace cdaudio::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
constexpr std::size_t kSector = kSectorBytes;

// Offsets are in bytes and need not fall on a sector or sample boundary, but from + count must
// stay within `bytes`.
Bytes slice(const Bytes& bytes, std::size_t from, std::size_t count) {
    return {bytes.begin() + static_cast<std::ptrdiff_t>(from),
            bytes.begin() + static_cast<std::ptrdiff_t>(from + count)};
}

Bytes join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Counts bytes, not sectors, as some cases need a part of a sector.
Bytes zeros(std::size_t bytes) {
    return Bytes(bytes, 0);
}

// ASCII text as UTF-16 with a byte-order mark, as Windows tools save it.
std::string asUtf16(const std::string& ascii, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    // Each character becomes two bytes with a zero high byte, so A is 00 41 in big-endian order
    // and 41 00 in little-endian. That holds for ASCII only. The braces build a two-character
    // string, NUL included.
    for (char c : ascii) bytes += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    return bytes;
}

struct ValidCase {
    const char* name;
    // Writes the image; answers what it must read as from LSN 0 to the end of the last track.
    std::function<Bytes(DiscImageFixture&)> write;
    std::vector<Track> expected;
    // Relative to the fixture's folder, and may include a subfolder.
    const char* toc = "disc.toc";
};

// Track 1 is 40 frames of a.bin. Track 2 has 10 frames of pregap and the remaining 20 of the 60
// sectors, so it spans 40 to 70 and starts at 50. Track 3 takes 5880 samples of 4 bytes, 10
// sectors, from byte 1000 of b.bin, adds 5 of silence and starts 3 frames in: 70, 73, 85. INDEX,
// ISRC, CD_TEXT and the copy and channel statements leave the layout alone.
constexpr const char* kManyStatements = R"(CD_DA
CATALOG "0123456789012"
CD_TEXT {
  LANGUAGE_MAP { 0 : EN 1:9 }
  LANGUAGE 0 { TITLE "Disc" PERFORMER "Band \"X\"" SIZE_INFO { 1, 2, 3 } }
}
// the first track
TRACK AUDIO
NO COPY
NO PRE_EMPHASIS
TWO_CHANNEL_AUDIO
ISRC "DEXXX9800001"
CD_TEXT { LANGUAGE 0 { TITLE "One" } }
FILE "a.bin" 0 00:00:40
TRACK AUDIO
COPY
PRE_EMPHASIS
PREGAP 00:00:10
FILE "a.bin" 00:00:40 // to the file's end
INDEX 00:00:05
TRACK AUDIO
FOUR_CHANNEL_AUDIO
AUDIOFILE "b.bin" #1000 0 5880
SILENCE 00:00:05
START 00:00:03
)";

const ValidCase kValidCases[] = {
    {"DataFileWithByteOffsetAndLength",
     [](DiscImageFixture& f) {
         // #200 skips 200 bytes, which is not a whole number of sectors, so each sector read
         // straddles two of the file's.
         const Bytes bin = f.writeBin("cdda.bin", 30, 1);
         f.writeText("disc.toc", "CD_DA\nTRACK AUDIO\nDATAFILE \"cdda.bin\" #200 00:00:25\n");
         return slice(bin, 200, 25 * kSector);
     },
     {{1, true, 0, 0, 25}}},
    {"PregapStartSilenceByteOffsetAndSkippedStatements",
     [](DiscImageFixture& f) {
         const Bytes a = f.writeBin("a.bin", 60, 2), b = f.writeBin("b.bin", 12, 3);
         f.writeText("disc.toc", kManyStatements);
         return join({slice(a, 0, 40 * kSector), zeros(10 * kSector),
                      slice(a, 40 * kSector, 20 * kSector), slice(b, 1000, 5880 * 4),
                      zeros(5 * kSector)});
     },
     {{1, true, 0, 0, 40}, {2, true, 40, 50, 70, true}, {3, true, 70, 73, 85}}},
    {"SampleCountsAndStartAfterThem",
     [](DiscImageFixture& f) {
         // Plain numbers count samples of 4 bytes: 100 is byte 400 and 1000 is 4000 bytes. START
         // falls at 4000 / 2352 = 1.7 sectors and is rounded up to LSN 2, yet the second file's
         // samples follow the first's with no padding between them.
         const Bytes a = f.writeBin("a.bin", 20, 4);
         f.writeText("disc.toc",
                     "TRACK AUDIO\nFILE \"a.bin\" 100 1000\nSTART\nFILE \"a.bin\" 00:00:10\n");
         // 4000 bytes and 10 sectors make 11.7 sectors: the last is filled with silence.
         return join({slice(a, 400, 4000), slice(a, 10 * kSector, 10 * kSector), zeros(704)});
     },
     {{1, true, 0, 2, 12}}},
    {"DataTrackThenAudio",
     [](DiscImageFixture& f) {
         // Ten 2048-byte sectors and two of ZERO make data track 1 end at LSN 12. Two sectors of
         // silence put the start of track 2 at 14, and 20 of audio its end at 34.
         f.writeText("data.bin", std::string(10 * 2048, 'd'));
         const Bytes a = f.writeBin("a.bin", 20, 5);
         f.writeText("disc.toc",
                     "CD_ROM\nTRACK MODE1\nDATAFILE \"data.bin\"\nZERO MODE1 00:00:02\n"
                     "TRACK AUDIO\nSILENCE 00:00:02\nSTART\nFILE \"a.bin\" 0\n");
         // The data track reads as silence: its 12 sectors and the 2 of pregap are all zeros.
         return join({zeros(14 * kSector), a});
     },
     {{1, false, 0, 0, 12}, {2, true, 12, 14, 34}}},
    {"WaveFiles",
     [](DiscImageFixture& f) {
         const Bytes w = f.writeWave("w.wav", 10, 6);
         f.writeText("disc.toc",
                     "CD_DA\nTRACK AUDIO\nFILE \"w.wav\" 0\n"
                     "TRACK AUDIO\nAUDIOFILE \"w.wav\" 00:00:04 00:00:03\n");
         // Positions in a WAVE file count from its first sample, not from its header, so 00:00:04
         // is sector 4 of the sound.
         return join({w, slice(w, 4 * kSector, 3 * kSector)});
     },
     {{1, true, 0, 0, 10}, {2, true, 10, 10, 13}}},
    {"FolderNameWithQuotes",
     [](DiscImageFixture& f) {
         fs::create_directory(f.path("odd \"name\""));
         const Bytes a = f.writeBin("odd \"name\"/a.bin", 8, 7);
         // a.bin is named without a folder and must be looked up beside the TOC, whose own path
         // contains quotes.
         f.writeText("odd \"name\"/disc.toc", "TRACK AUDIO\nFILE \"a.bin\" 0\n");
         return a;
     },
     {{1, true, 0, 0, 8}},
     "odd \"name\"/disc.toc"},
    {"AbsoluteFileNameAndWindowsLineEnds",
     [](DiscImageFixture& f) {
         fs::create_directory(f.path("elsewhere"));
         const Bytes a = f.writeBin("elsewhere/a.bin", 6, 8);
         // The UTF-8 byte-order mark is a literal of its own, as the C of CD_DA would otherwise be
         // read as another hex digit of \xBF.
         f.writeText("disc.toc",
                     "\xEF\xBB\xBF"
                     "CD_DA\r\nTRACK AUDIO\r\nFILE \"" +
                         f.path("elsewhere/a.bin").string() + "\" 0\r\n");
         return a;
     },
     {{1, true, 0, 0, 6}}},
    {"Utf16BigEndian",
     [](DiscImageFixture& f) {
         const Bytes a = f.writeBin("a.bin", 6, 10);
         f.writeText("disc.toc", asUtf16("CD_DA\r\nTRACK AUDIO\r\nFILE \"a.bin\" 0\r\n", true));
         return a;
     },
     {{1, true, 0, 0, 6}}},
    {"Utf16LittleEndianWithDosEndOfFile",
     [](DiscImageFixture& f) {
         const Bytes a = f.writeBin("a.bin", 6, 11);
         // The closing \x1A is converted too, so it has to be recognised after decoding and not as
         // a single byte.
         f.writeText("disc.toc", asUtf16("TRACK AUDIO\nFILE \"a.bin\" 0\n\x1A", false));
         return a;
     },
     {{1, true, 0, 0, 6}}},
    {"NulInACommentAndDosEndOfFile",
     [](DiscImageFixture& f) {
         const Bytes a = f.writeBin("a.bin", 6, 12);
         // The length of 47 keeps the NUL and all that follows it in the string; it must be
         // recounted if the text changes. A NUL is accepted here because it stands in a comment.
         f.writeText("disc.toc",
                     std::string("// saved by\0a tool\nTRACK AUDIO\nFILE \"a.bin\" 0\n\x1A", 47));
         return a;
     },
     {{1, true, 0, 0, 6}}},
    // Tags and other chunks before the sound, far more than most files have.
    {"WaveFileWithManyChunks",
     [](DiscImageFixture& f) {
         const Bytes pcm = patternBytes(4, 13);
         f.writeText("w.wav", waveWithChunks(pcm, 500));
         f.writeText("disc.toc", "TRACK AUDIO\nFILE \"w.wav\" 0\n");
         return pcm;
     },
     {{1, true, 0, 0, 4}}},
    // Sound containers are decoded whatever their names say; a byte offset counts in the
    // decoded samples, as it would in a file of raw ones.
    {"FlacFilesAreDecoded",
     [](DiscImageFixture& f) {
         const Bytes a = f.writeSound("a.flac", 10, 14, SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
         // FLAC data under a .wav name, to show that the contents decide.
         const Bytes b = f.writeSound("b.wav", 5, 15, SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
         f.writeText("disc.toc",
                     "CD_DA\nTRACK AUDIO\nFILE \"a.flac\" 0\n"
                     "TRACK AUDIO\nAUDIOFILE \"a.flac\" #6 00:00:01 00:00:02\n"
                     "TRACK AUDIO\nDATAFILE \"b.wav\"\n");
         // Track 2 starts 6 bytes and then one sector into the decoded samples; 6 is not a
         // multiple of the 4-byte sample, so the offset must not be rounded.
         return join({a, slice(a, 6 + kSector, 2 * kSector), b});
     },
     {{1, true, 0, 0, 10}, {2, true, 10, 10, 12}, {3, true, 12, 12, 17}}},
    {"SubChannelDataIsSkipped",
     [](DiscImageFixture& f) {
         const Bytes audio = patternBytes(5, 9);
         std::string file;
         // 96 filler bytes follow each 2352 of audio, as the RW_RAW track mode in the TOC
         // announces.
         for (std::size_t s = 0; s < 5; ++s)
             file += std::string(audio.begin() + s * kSector, audio.begin() + (s + 1) * kSector) +
                     std::string(96, '\xee');
         f.writeText("sub.bin", file);
         f.writeText("disc.toc", "TRACK AUDIO RW_RAW\nFILE \"sub.bin\" 0\n");
         return audio;
     },
     {{1, true, 0, 0, 5}}},
};

class ValidToc : public ::testing::TestWithParam<ValidCase> {};

// The row writes its files and returns the expected audio, which is then compared with what the
// opened source reads from LSN 0.
TEST_P(ValidToc, TracksReadBitExact) {
    DiscImageFixture fixture;
    const Bytes expected = GetParam().write(fixture);
    OpenedSource opened = openDiscSource(fixture.path(GetParam().toc).string());
    ASSERT_EQ(opened.error.code, 0u) << opened.error.detail;
    EXPECT_EQ(tracksOf(opened.toc), GetParam().expected);
    // The division below would drop a part sector without notice, so a row has to add the silence
    // that fills up the last one.
    ASSERT_EQ(expected.size() % kSector, 0u);
    Bytes read(expected.size());
    ASSERT_EQ(opened.source->readAudio(0, static_cast<int>(expected.size() / kSector), read.data()),
              ReadStatus::Ok);
    EXPECT_TRUE(read == expected) << "the audio differs from the files'";
}

INSTANTIATE_TEST_SUITE_P(Statements, ValidToc, ::testing::ValuesIn(kValidCases), RowName{});

// The open reads the TOC and its files in place: no copy, no temporary file, in the temporary
// folder or beside the image.
TEST(TocOpen, WritesNoFiles) {
    DiscImageFixture fixture;
    fixture.writeBin("a.bin", 10, 1);
    fixture.writeText("disc.toc", "TRACK AUDIO\nFILE \"a.bin\" 0\n");
    fs::create_directory(fixture.path("tmp"));
    const char* saved = std::getenv("TMPDIR");
    // Copied, because the pointer from getenv may no longer be valid once setenv has changed the
    // variable.
    const std::string savedValue = saved ? saved : "";
    setenv("TMPDIR", fixture.path("tmp").c_str(), 1);
    // `opened` stays alive while the folders are checked, so a temporary file that would go away
    // on closing is seen as well.
    const OpenedSource opened = openDiscSource(fixture.path("disc.toc").string());
    // Restored before the next assertion, which leaves the test when it fails and would let later
    // tests run with the changed TMPDIR. A variable that was not set is removed again, not left
    // empty.
    saved ? setenv("TMPDIR", savedValue.c_str(), 1) : unsetenv("TMPDIR");
    ASSERT_EQ(opened.error.code, 0u) << opened.error.detail;
    EXPECT_TRUE(fs::is_empty(fixture.path("tmp")));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fixture.dir()))
        names.push_back(entry.path().filename().string());
    // directory_iterator gives no particular order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.bin", "disc.toc", "tmp"}));
}

// Through the device as the player uses it: the stretch from byte 200 is what is heard.
TEST(TocPlayback, DataFileStretchIsPlayedBitExact) {
    DiscImageFixture fixture;
    const Bytes bin = fixture.writeBin("cdda.bin", 30, 3);
    fixture.writeText("disc.toc", "CD_DA\nTRACK AUDIO\nDATAFILE \"cdda.bin\" #200 00:00:25\n");
    DeviceHarness device;
    ASSERT_EQ(device.open(fixture.path("disc.toc").string()), 0u);
    ASSERT_EQ(device.play(), 0u);
    ASSERT_TRUE(device.playToEnd());
    // Byte 200 is sample 50, and 25 sectors make 29400 16-bit values, left and right counted
    // separately.
    const std::vector<std::int16_t> expected = toSamples(bin.data() + 200, 25 * kSector);
    std::vector<std::int16_t> heard = device.clock->captured();
    // Must hold before the lines below step to expected.size() within `heard`.
    ASSERT_GE(heard.size(), expected.size());
    // The device may put out more than the track holds, but everything after it has to be silence;
    // the tail is then cut off for an exact comparison.
    EXPECT_TRUE(std::all_of(heard.begin() + static_cast<std::ptrdiff_t>(expected.size()),
                            heard.end(), [](std::int16_t s) { return s == 0; }));
    heard.resize(expected.size());
    EXPECT_TRUE(heard == expected) << "what is heard differs from the file's bytes 200 on";
}

}  // namespace
}  // namespace cdaudio::test
