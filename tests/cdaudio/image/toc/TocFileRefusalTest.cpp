// cdrdao TOC files that must be refused: damaged, hostile or naming what cannot be read. Each
// gets a reason that names the file and the line, never a crash or a hang.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <future>

#include "DiscImageFixture.h"
#include "platform/mci/MciErrors.h"
#include "platform/mci/cdaudio/device/DiscOpener.h"
#include "tests/support/TableRows.h"

namespace cdaudio::test {
namespace {

namespace fs = std::filesystem;

struct BadCase {
    const char* name;
    // Must leave a disc.toc in the fixture's folder, as that is the name the test opens for every
    // row.
    std::function<void(DiscImageFixture&)> write;
    const char* detail;  // must appear in the error detail
    mci::ErrorCode code = mci::error::BadImage;
};

// A TOC file with `body` after a disc type line, beside a.bin of 20 sectors.
std::function<void(DiscImageFixture&)> toc(std::string body) {
    // `body` is captured by value because the returned function is kept in the table and runs long
    // after this call has ended.
    return [body](DiscImageFixture& f) {
        f.writeBin("a.bin", 20, 1);
        f.writeText("disc.toc", "CD_DA\n" + body);
    };
}

// Times are m:s:f with 75 frames to the second, one frame being one sector, so against the 20
// sectors of a.bin a start of 10 with a length of 11 is one too many. Rows with a NUL byte give
// std::string an explicit length, 12 for TRACK AUDIO and its NUL, as a bare literal would end
// there. The octal row instead writes a backslash and digits, which become a NUL only when the TOC
// string is parsed.
const BadCase kBadCases[] = {
    {"FileNameOf30000Characters", toc("TRACK AUDIO\nFILE \"" + std::string(30000, 'n') + "\" 0\n"),
     "line 3: a string longer than 4096 characters"},
    {"LargerThanAnyTocFile",
     [](DiscImageFixture& f) {
         f.writeText("disc.toc", "CD_DA\n");
         // 200 << 20 is the 209715200 the detail quotes.
         fs::resize_file(f.path("disc.toc"), 200 << 20);  // sparse: nothing is written
     },
     "too large for a TOC file (209715200 bytes)"},
    {"MissingDataFile", toc("TRACK AUDIO\nFILE \"gone.bin\" 0\n"),
     "line 3: gone.bin: No such file or directory"},
    {"FolderAsDataFile",
     [](DiscImageFixture& f) {
         fs::create_directory(f.path("sub"));
         // toc() only builds the writer; the trailing (f) runs it on this fixture.
         toc("TRACK AUDIO\nFILE \"sub\" 0\n")(f);
     },
     "line 3: sub: not a regular file"},
    {"StandardInput", toc("TRACK AUDIO\nFILE \"-\" 0\n"), "line 3: reading from standard input"},
    {"FifoStatement", toc("TRACK AUDIO\nFIFO \"a.bin\" 1000\n"), "line 3: FIFO input is not"},
    {"UnknownKeyword", toc("TRACK AUDIO\nFILE \"a.bin\" 0\nLOUDER\n"),
     "line 4: unknown keyword LOUDER"},
    {"FramesOf75", toc("TRACK AUDIO\nFILE \"a.bin\" 0 00:00:75\n"), "line 3: a time with"},
    {"NumberTooLong", toc("TRACK AUDIO\nFILE \"a.bin\" 1234567890123\n"),
     "line 3: a number with more than 12 digits"},
    {"StringNotClosed", toc("TRACK AUDIO\nFILE \"a.bin 0\n"), "line 3: a string is not closed"},
    {"StrayCharacter", toc("TRACK AUDIO\nFILE \"a.bin\" 0 ;\n"), "line 3: unexpected character"},
    {"CdTextNotClosed", toc("CD_TEXT {\n LANGUAGE 0 {\n TITLE \"x\"\n}\n"),
     "a CD_TEXT block is not closed"},
    {"CdTextNestedTooDeeply", toc("CD_TEXT " + std::string(9, '{') + std::string(9, '}')),
     "line 2: CD_TEXT blocks nested too deeply"},
    {"CdTextWithoutBlock", toc("CD_TEXT TITLE \"x\"\n"), "line 2: expected { after CD_TEXT"},
    {"CatalogInATrack", toc("TRACK AUDIO\nCATALOG \"0123456789012\"\n"),
     "line 3: CATALOG is only allowed before the first TRACK"},
    {"CatalogNotDigits", toc("CATALOG \"01234\"\n"), "line 2: a catalog number must be 13 digits"},
    {"TrackWithoutMode", toc("TRACK\nFILE \"a.bin\" 0\n"), "line 3: expected a track mode"},
    {"FileWithoutStart", toc("TRACK AUDIO\nFILE \"a.bin\"\n"), "expected a time m:s:f or a number"},
    {"PregapAfterData", toc("TRACK AUDIO\nFILE \"a.bin\" 0\nPREGAP 00:00:02\n"),
     "line 4: PREGAP must come before the track's data"},
    {"TwoStarts", toc("TRACK AUDIO\nFILE \"a.bin\" 0\nSTART\nSTART\n"),
     "line 5: a track may have one START or PREGAP"},
    {"StartPastTheEnd", toc("TRACK AUDIO\nFILE \"a.bin\" 0 00:00:05\nSTART 00:00:05\n"),
     "line 2: track 1: START lies at or past its end"},
    {"FileShorterThanStated", toc("TRACK AUDIO\nFILE \"a.bin\" 00:00:10 00:00:11\n"),
     "line 3: a.bin is shorter than the TOC says"},
    {"StartPastTheFile", toc("TRACK AUDIO\nFILE \"a.bin\" 00:00:21\n"),
     "line 3: a.bin is shorter than the TOC says"},
    {"ByteOffsetPastTheFile", toc("TRACK AUDIO\nDATAFILE \"a.bin\" #99999999\n"),
     "line 3: a.bin is shorter than #offset"},
    {"EmptyTrack", toc("TRACK AUDIO\nTRACK AUDIO\nFILE \"a.bin\" 0\n"),
     "line 2: track 1 holds no data"},
    {"NoTracks", toc(""), "the TOC file lists no tracks"},
    {"NotText", toc(std::string("TRACK AUDIO\0", 12)), "line 2: not a text file"},
    {"NulInAFileName", toc(std::string("TRACK AUDIO\nFILE \"a.bin\0x\" 0\n", 29)),
     "line 3: not a text file"},
    {"OctalNulInAFileName", toc("TRACK AUDIO\nFILE \"a.bin\\000x\" 0\n"),
     "line 3: a file name with a NUL byte"},
    {"OddUtf16",
     [](DiscImageFixture& f) {
         // The literal is split because a hex escape takes in all hex digits that follow, and the
         // C would become part of \xFE. An odd number of bytes follows the byte-order mark, so the
         // last one has no partner.
         f.writeText("disc.toc",
                     "\xFF\xFE"
                     "C\0D");
     },
     "broken UTF-16"},
    {"MoreThan99Tracks",
     [](DiscImageFixture& f) {
         std::string body;
         // One track over the limit, each with a frame of silence so that none is refused earlier
         // for holding no data.
         for (int i = 0; i < 100; ++i) body += "TRACK AUDIO\nSILENCE 00:00:01\n";
         toc(body)(f);
     },
     "more than 99 tracks"},
    {"NotAWaveFile",
     [](DiscImageFixture& f) {
         // Raw samples without a header under a .wav name: they are refused, not played as raw
         // audio.
         f.writeBin("a.wav", 2, 1);
         toc("TRACK AUDIO\nFILE \"a.wav\" 0\n")(f);
     },
     "line 3: a.wav: not a WAVE file"},
    {"WaveNotCdQuality",
     [](DiscImageFixture& f) {
         // The sample rate is the only thing wrong here; the same helper without it writes a file
         // that the valid cases accept.
         f.writeWave("a.wav", 2, 1, 48000);
         toc("TRACK AUDIO\nFILE \"a.wav\" 0\n")(f);
     },
     "line 3: a.wav: not 44.1 kHz 16-bit stereo"},
    {"WaveWithoutSound",
     [](DiscImageFixture& f) {
         const std::string wave = waveWithChunks(patternBytes(1, 1), 70);
         // Cuts off the one sector of samples and the 8 bytes of id and length before it, which
         // leaves the other chunks with no sound chunk after them.
         f.writeText("a.wav", wave.substr(0, wave.size() - kSectorBytes - 8));
         toc("TRACK AUDIO\nFILE \"a.wav\" 0\n")(f);
     },
     "line 3: a.wav: the WAVE file holds no sound"},
    {"WaveSoundBeyondTheHeaderCap",
     [](DiscImageFixture& f) {
         // Even empty chunks take 8 bytes each, so 140000 of them fill at least 1120000 bytes,
         // more than the 1048576 of the cap.
         f.writeText("a.wav", waveWithChunks(patternBytes(1, 1), 140000));
         toc("TRACK AUDIO\nFILE \"a.wav\" 0\n")(f);
     },
     "line 3: a.wav: no sound in the WAVE file's first 1 MiB of headers"},
    {"OnlyDataTracks", toc("TRACK MODE1\nDATAFILE \"a.bin\"\n"), "disc.toc",
     mci::error::NoAudioTracks},
};

class BadToc : public ::testing::TestWithParam<BadCase> {};

// The row writes its files, then the opener must return no source, the row's code and a detail
// that contains the row's text.
TEST_P(BadToc, IsRefusedWithAReason) {
    DiscImageFixture fixture;
    GetParam().write(fixture);
    OpenedSource opened = openDiscSource(fixture.path("disc.toc").string());
    EXPECT_EQ(opened.source, nullptr);
    EXPECT_EQ(opened.error.code, GetParam().code);
    EXPECT_NE(opened.error.detail.find(GetParam().detail), std::string::npos)
        << opened.error.detail;
}

INSTANTIATE_TEST_SUITE_P(Files, BadToc, ::testing::ValuesIn(kBadCases), RowName{});

// Opening a FIFO for reading waits for a writer; a FIFO named as the TOC or in it must be
// refused at once instead. Should the open hang, the test opens the FIFO's other end so the
// hung open returns and the failure is reported rather than the run stalling.
TEST(TocFifo, IsRefusedWithinASecond) {
    DiscImageFixture fixture;
    ASSERT_EQ(mkfifo(fixture.path("data.fifo").c_str(), 0600), 0);
    fixture.writeText("disc.toc", "TRACK AUDIO\nFILE \"data.fifo\" 0\n");
    // std::launch::async is needed: under the default policy the call might be deferred, and then
    // it would not start until get(), with the wait below never reporting it ready.
    auto pending = std::async(std::launch::async,
                              [&] { return openDiscSource(fixture.path("disc.toc").string()); });
    if (pending.wait_for(std::chrono::seconds(1)) != std::future_status::ready) {
        ADD_FAILURE() << "the open waits on the FIFO";
        // Opening the write end frees the blocked reader, and closing it at the end of this block
        // gives that reader an end of file. Without this, get() below would never return.
        std::ofstream release(fixture.path("data.fifo"));
    }
    const OpenedSource opened = pending.get();
    EXPECT_EQ(opened.source, nullptr);
    // The reason has to be the file's type; a refusal for anything else would not show that the
    // FIFO was recognised.
    EXPECT_NE(opened.error.detail.find("data.fifo: not a regular file"), std::string::npos)
        << opened.error.detail;
}

}  // namespace
}  // namespace cdaudio::test
