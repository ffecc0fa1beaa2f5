// Cue sheets as real tools and editors write them, sheets that cannot be right, and files that
// are not files. Nothing of any of it may reach stderr: the player's output is for the user.

#include <gtest/gtest.h>
#include <sndfile.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>

#include "DiscImageFixture.h"
#include "TrackRows.h"
#include "platform/mci/MciErrors.h"
#include "platform/mci/cdaudio/device/DiscOpener.h"
#include "tests/support/TableRows.h"

namespace cdaudio::test {
namespace {

// Collects what is written to file descriptor 2 while it lives, whoever writes it.
class StderrCapture {
public:
    StderrCapture() : file_(tmpfile()), saved_(dup(2)) {
        fflush(stderr);
        dup2(fileno(file_), 2);
    }
    ~StderrCapture() { release(); }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    std::string text() {
        release();
        std::string captured;
        rewind(file_);
        for (int c; (c = fgetc(file_)) != EOF;) captured += static_cast<char>(c);
        return captured;
    }

private:
    void release() {
        if (saved_ < 0) return;
        fflush(stderr);
        dup2(saved_, 2);
        close(saved_);
        saved_ = -1;
    }

    FILE* file_;
    int saved_;
};

// The plain sheet every variant below is a rewriting of.
constexpr const char* kPlainSheet = R"(REM COMMENT "plain"
TITLE "Plain"
FILE "disc.bin" BINARY
  TRACK 01 AUDIO
    INDEX 01 00:00:00
  TRACK 02 AUDIO
    FLAGS DCP
    INDEX 00 00:00:40
    INDEX 01 00:00:50
)";

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::string lowerKeywords(std::string text) {
    for (const char* word :
         {"REM", "COMMENT", "TITLE", "FILE", "BINARY", "TRACK", "AUDIO", "FLAGS", "DCP", "INDEX"}) {
        std::string lower = word;
        std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
        text = replaceAll(text, word, lower);
    }
    return text;
}

// The sheet as UTF-16 with its byte-order mark; `title` (UTF-16 already) replaces "Plain".
std::string asUtf16(const std::string& ascii, const std::u16string& title, bool bigEndian) {
    std::u16string units = u"\uFEFF";
    const auto at = ascii.find("Plain");
    for (char c : ascii.substr(0, at)) units += static_cast<char16_t>(c);
    units += title;
    for (char c : ascii.substr(at + 5)) units += static_cast<char16_t>(c);
    std::string bytes;
    for (char16_t u : units) {
        const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xff);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

struct VariantCase {
    const char* name;
    std::function<std::string(std::string)> rewrite;
    const char* title = nullptr;  // the disc's title as read, when the row checks it
};

const VariantCase kVariants[] = {
    {"LowerCaseKeywords", lowerKeywords},
    {"CarriageReturnLineEnds", [](std::string s) { return replaceAll(s, "\n", "\r"); }},
    {"CrLfLineEnds", [](std::string s) { return replaceAll(s, "\n", "\r\n"); }},
    {"NoFinalLineEnd", [](std::string s) { return s.substr(0, s.size() - 1); }},
    {"ByteOrderMarkAndTabs",
     [](std::string s) { return "\xEF\xBB\xBF" + replaceAll(s, "  ", "\t"); }},
    {"UnquotedUtf8Text",
     [](std::string s) {
         return "REM COMMENT Überspielt mit Grüßen\nPERFORMER Björk Guðmundsdóttir\n" +
                replaceAll(s, "TITLE \"Plain\"", "TITLE Ñandú — 日本語");
     }},
    {"UnquotedLatin1Text",
     [](std::string s) {
         return replaceAll(s, "TITLE \"Plain\"", "TITLE Caf\xE9 \xC0 la Cr\xE8me");
     }},
    {"UnquotedFileName", [](std::string s) { return replaceAll(s, "\"disc.bin\"", "disc.bin"); }},
    // Windows tools save UTF-16; the title holds a letter beyond the 16-bit range.
    {"Utf16LittleEndian", [](std::string s) { return asUtf16(s, u"Ñandú 𝄞", false); }, "Ñandú 𝄞"},
    {"Utf16BigEndian", [](std::string s) { return asUtf16(s, u"日本語", true); }, "日本語"},
    {"DosEndOfFileByte", [](std::string s) { return s + "\x1A"; }, "Plain"},
    {"NulInARemark",
     [](std::string s) { return replaceAll(s, "\"plain\"", std::string("\"pl\0ain\"", 8)); },
     "Plain"},
    // A ripper's placeholder for the data track of an enhanced CD that it did not read.
    {"PlaceholderDataTrackAfterTheLastFile",
     [](std::string s) { return s + "  TRACK 03 MODEx/2xxx\n    INDEX 00 00:01:25\n"; }},
    {"PlaceholderDataTrackWithoutAnyIndex",
     [](std::string s) { return s + "  TRACK 03 MODE1/2352\n    TITLE \"Data\"\n"; }},
};

class SheetVariants : public ::testing::TestWithParam<VariantCase> {};

TEST_P(SheetVariants, ReadAsTheirPlainTwinAndSilently) {
    DiscImageFixture images;
    images.writeBin("disc.bin", 100, 1);
    images.writeText("plain.cue", kPlainSheet);
    images.writeText("variant.cue", GetParam().rewrite(kPlainSheet));
    StderrCapture err;
    const OpenedSource plain = openDiscSource(images.path("plain.cue").string());
    const OpenedSource variant = openDiscSource(images.path("variant.cue").string());
    EXPECT_EQ(err.text(), "");
    ASSERT_EQ(plain.error.code, 0u) << plain.error.detail;
    ASSERT_EQ(variant.error.code, 0u) << variant.error.detail;
    EXPECT_EQ(tracksOf(plain.toc),
              (std::vector<Track>{{1, true, 0, 0, 40}, {2, true, 40, 50, 100}}));
    EXPECT_EQ(tracksOf(variant.toc), tracksOf(plain.toc));
    if (GetParam().title) {
        EXPECT_EQ(variant.toc.text.disc.title, GetParam().title);
    }
    std::vector<std::uint8_t> heard(100 * kSectorBytes);
    ASSERT_EQ(variant.source->readAudio(0, 100, heard.data()), ReadStatus::Ok);
    EXPECT_TRUE(heard == patternBytes(100, 1)) << "the sound differs from disc.bin's";
}

INSTANTIATE_TEST_SUITE_P(CueSheets, SheetVariants, ::testing::ValuesIn(kVariants), RowName{});

// FLAGS marks a track for pre-emphasis when it names PRE, among any other flags, in any order
// and case; a track without it is not, nor is a data track.
TEST(CueSheetFlags, PreEmphasisIsKeptPerTrack) {
    struct Row {
        const char* first;
        const char* second;
        bool firstPre, secondPre;
    };
    const Row rows[] = {
        {"FLAGS PRE", "", true, false},
        {"FLAGS DCP PRE 4CH SCMS", "FLAGS DCP", true, false},
        {"", "FLAGS 4ch pre", false, true},
        {"FLAGS SCMS", "FLAGS PRE DCP", false, true},
        {"FLAGS PRE", "FLAGS PRE", true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.first) + " / " + row.second);
        DiscImageFixture images;
        images.writeBin("disc.bin", 100, 1);
        images.writeText("disc.cue", std::string("FILE disc.bin BINARY\n TRACK 01 AUDIO\n  ") +
                                         row.first + "\n  INDEX 01 00:00:00\n TRACK 02 AUDIO\n  " +
                                         row.second + "\n  INDEX 01 00:00:50\n");
        const OpenedSource opened = openDiscSource(images.path("disc.cue").string());
        ASSERT_EQ(opened.error.code, 0u) << opened.error.detail;
        EXPECT_EQ(tracksOf(opened.toc),
                  (std::vector<Track>{{1, true, 0, 0, 50, row.firstPre},
                                      {2, true, 50, 50, 100, row.secondPre}}));
    }
}

struct RefusedCase {
    const char* name;
    const char* sheet;
    const char* detail;  // must appear in the error detail
};

// Every sheet here is read against a.bin (60 sectors), b.bin (60), a.wav (60) and b.flac (60
// at 48 kHz).
const RefusedCase kRefused[] = {
    // Played, track 2 would repeat what track 1 has just played.
    {"Index01BeforeThePreviousTracksInTheSameFile",
     "FILE a.bin BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:00:30\n"
     " TRACK 02 AUDIO\n  INDEX 01 00:00:10\n",
     "line 5: INDEX 01 lies before the INDEX above it in a.bin"},
    {"FileThatNoTrackStartsIn",
     "FILE a.bin BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\nFILE b.bin BINARY\n",
     "no INDEX in b.bin"},
    {"TrackWithoutIndex01",
     "FILE a.bin BINARY\n TRACK 01 AUDIO\n  INDEX 00 00:00:00\n TRACK 02 AUDIO\n"
     "  INDEX 01 00:00:30\n",
     "line 4: track 1 has no INDEX 01"},
    // Only a data track after the last file is a ripper's placeholder.
    {"LastAudioTrackWithoutIndex01",
     "FILE a.bin BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n TRACK 02 AUDIO\n"
     "  INDEX 00 00:00:30\n",
     ": track 2 has no INDEX 01"},
    {"DataTrackWithoutIndex01BeforeTheLast",
     "FILE a.bin BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n TRACK 02 MODEx/2xxx\n"
     "  INDEX 00 00:00:30\n TRACK 03 AUDIO\n  INDEX 01 00:00:40\n",
     "line 6: track 2 has no INDEX 01"},
    {"DataTrackWithoutIndex01BeforeAFile",
     "FILE a.bin BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n TRACK 02 MODEx/2xxx\n"
     "  INDEX 00 00:00:30\nFILE b.bin BINARY\n",
     ": track 2 has no INDEX 01"},
    {"TrackNumbersGoingDown",
     "FILE a.bin BINARY\n TRACK 03 AUDIO\n  INDEX 01 00:00:00\n TRACK 02 AUDIO\n"
     "  INDEX 01 00:00:30\n",
     "line 4: track numbers must increase"},
    {"IndexBeforeAnyTrack", "FILE a.bin BINARY\n  INDEX 01 00:00:00\n TRACK 01 AUDIO\n",
     "line 2: INDEX before any TRACK"},
    {"Index02InAnotherFileThanIndex01",
     "FILE a.bin BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\nFILE b.bin BINARY\n"
     "  INDEX 02 00:00:10\n",
     "line 5: INDEX 02 in another file than INDEX 01"},
    {"PregapBeyondTheEndOfThePreviousFile",
     "FILE a.bin BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n TRACK 02 AUDIO\n"
     "  INDEX 00 00:01:00\nFILE b.bin BINARY\n  INDEX 01 00:00:00\n",
     "track 2: INDEX 00 lies past the end of a.bin"},
    {"Index01PastTheEndOfTheFile",
     "FILE a.bin BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n TRACK 02 AUDIO\n"
     "  INDEX 01 00:00:59\n TRACK 03 AUDIO\n  INDEX 01 00:01:00\n",
     "track 3: INDEX 01 lies past the end of a.bin"},
    // The name as the sheet writes it, also when it has no last component.
    {"RootFolderAsFile", "FILE \"/\" BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n",
     ": /: not a regular file"},
    {"MissingFileInAFolder",
     "FILE \"sub\\gone.bin\" BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n",
     ": sub/gone.bin: No such file or directory"},
    {"DataTrackInASoundFile", "FILE a.wav WAVE\n TRACK 01 MODE1/2352\n  INDEX 01 00:00:00\n",
     "track 1: a data track in the sound file a.wav"},
    {"ControlCharacter", "FILE a.bin BINARY\n TRACK 01 AUDIO\x01\n  INDEX 01 00:00:00\n",
     "line 2: not plain text"},
    // Refused rather than played as raw samples: a container that is not CD-quality PCM.
    {"FlacOf48kHzAsBinary", "FILE b.flac BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n",
     ": b.flac: not 44.1 kHz 16-bit stereo PCM"},
    {"UnknownFileType", "FILE a.bin FLAC\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n",
     "line 1: unknown file type FLAC"},
    {"SecondPregapInOneTrack",
     "FILE a.bin BINARY\n TRACK 01 AUDIO\n  PREGAP 00:00:10\n  pregap 00:00:10\n"
     "  INDEX 01 00:00:00\n",
     "line 4: a second PREGAP in one track"},
};

class RefusedSheets : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedSheets, AreRefusedWithAPlainReasonAndSilently) {
    DiscImageFixture images;
    images.writeBin("a.bin", 60, 1);
    images.writeBin("b.bin", 60, 2);
    images.writeWave("a.wav", 60, 3);
    images.writeSound("b.flac", 60, 4, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 48000);
    images.writeText("disc.cue", GetParam().sheet);
    StderrCapture err;
    const OpenedSource opened = openDiscSource(images.path("disc.cue").string());
    EXPECT_EQ(err.text(), "");
    EXPECT_EQ(opened.source, nullptr);
    EXPECT_EQ(opened.error.code, mci::error::BadImage);
    EXPECT_NE(opened.error.detail.find(GetParam().detail), std::string::npos)
        << opened.error.detail;
}

INSTANTIATE_TEST_SUITE_P(CueSheets, RefusedSheets, ::testing::ValuesIn(kRefused), RowName{});

// A WAVE file is read in place by the same reader for cue sheets as for TOC files, so both
// refuse one whose sound lies beyond the header cap, and with the same reason.
TEST(CueSheetWave, IsReadAsATocFileReadsIt) {
    DiscImageFixture images;
    images.writeText("a.wav", waveWithChunks(patternBytes(1, 1), 140000));
    images.writeText("disc.cue", "FILE a.wav WAVE\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n");
    images.writeText("disc.toc", "CD_DA\nTRACK AUDIO\nFILE \"a.wav\" 0\n");
    for (const char* sheet : {"disc.cue", "disc.toc"}) {
        const OpenedSource opened = openDiscSource(images.path(sheet).string());
        EXPECT_EQ(opened.source, nullptr) << sheet;
        EXPECT_NE(opened.error.detail.find("a.wav: no sound in the WAVE file's first 1 MiB"),
                  std::string::npos)
            << opened.error.detail;
    }
}

}  // namespace
}  // namespace cdaudio::test
