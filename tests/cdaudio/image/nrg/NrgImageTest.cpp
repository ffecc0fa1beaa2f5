// NRG images: valid ones of each layout read bit-exact, damaged and hostile ones refused with
// a reason, never a crash.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "DiscImageFixture.h"
#include "NrgBytes.h"
#include "TrackRows.h"
#include "platform/mci/MciErrors.h"
#include "platform/mci/cdaudio/device/DiscOpener.h"
#include "tests/support/TableRows.h"

namespace cdaudio::test {
namespace {

// Being 64-bit, this makes every offset worked out from it, such as 230 * kSector, a 64-bit
// product whatever type kSectorBytes has.
constexpr std::uint64_t kSector = kSectorBytes;

// The stream is a temporary that is destroyed at the end of the statement, so the file is flushed
// and closed before the caller opens it.
void writeBytes(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// There is no bounds check: from + count must not exceed bytes.size().
Bytes slice(const Bytes& bytes, std::uint64_t from, std::uint64_t count) {
    return {bytes.begin() + static_cast<std::ptrdiff_t>(from),
            bytes.begin() + static_cast<std::ptrdiff_t>(from + count)};
}

// The parentheses matter: Bytes{n, 0} would be a list of two bytes, not n zero bytes.
Bytes silence(std::uint64_t sectors) {
    return Bytes(sectors * kSector, 0);
}

// An image and what its audio tracks must read as, from LSN 0 to the end of the last one.
struct Image {
    Bytes file;
    // Its size sets how many sectors the test reads, so it must be whole sectors. It includes the
    // silence of gaps and leaves out the stored lead-in and a closing data track.
    Bytes audio;
};

struct ValidCase {
    const char* name;
    // A function rather than a finished image, so the bytes are built when the row's test runs and
    // not while the table is initialised.
    std::function<Image()> make;
    // A row gives the track number, whether it is audio, the LSN its pregap starts at, the LSN it
    // starts at itself, its end (exclusive) and, if wanted, the pre-emphasis flag.
    std::vector<Track> expected;
    const char* fileName = "disc.nrg";
};

// Eleven one-sector tracks whose cue entries flag track 10 for pre-emphasis in the control
// field of its INDEX 01, and track 3 in that of its INDEX 00 only; CUES writes the track
// numbers in binary-coded decimal (10 as 0x10), CUEX in binary.
Image elevenTracksTenthPreEmphasised(bool wide) {
    const Bytes data = patternBytes(11, 4);
    // Pregap offset and start are equal, so no track has a pregap and no lead-in is stored: track
    // 1 starts at LSN 0. Track 10 (s = 9) covers bytes 21168 to 23520.
    std::vector<DaoEntry> tracks;
    for (std::uint64_t s = 0; s < 11; ++s)
        tracks.push_back({7, 2352, s * kSector, s * kSector, (s + 1) * kSector});
    // Each entry takes 8 bytes, the first being 0x11 with pre-emphasis and 0x01 without. Read as
    // binary, the 0x10 of CUES would name track 16, which does not exist, and leave track 10
    // unflagged. The lead-out carries the flag too, and no track may pick it up. The addresses
    // stay zero, so the expected positions can come only from the track list.
    const Bytes entries = {0x01, 0x00,
                           0x00, 0,
                           0,    0,
                           0,    0,  // lead-in
                           0x11, 0x03,
                           0x00, 0,
                           0,    0,
                           0,    0,  // 3, INDEX 00
                           0x01, 0x03,
                           0x01, 0,
                           0,    0,
                           0,    0,  // 3, INDEX 01
                           0x11, std::uint8_t(wide ? 10 : 0x10),
                           0x01, 0,
                           0,    0,
                           0,    0,  // 10
                           0x11, 0xaa,
                           0x01, 0,
                           0,    0,
                           0,    0};  // lead-out
    const Bytes chain =
        join({chunk(wide ? "CUEX" : "CUES", entries), daoChunk(tracks, wide), endChunk()});
    return {nrgImage(data, chain, wide), data};
}

std::vector<Track> elevenTracksTenthFlagged() {
    std::vector<Track> rows;
    // Track 3 stays unflagged, as only its INDEX 00 carries the flag.
    for (int i = 0; i < 11; ++i) rows.push_back({i + 1, true, i, i, i + 1, i + 1 == 10});
    return rows;
}

// Disc-at-once: track 1 stores the disc's 150-sector lead-in pregap, track 2 a 10-sector
// pregap of its own, and a data track of 2048-byte sectors ends the disc.
Image daoWithPregapAndDataTrack(bool wide) {
    const Bytes data = join({patternBytes(230, 1), Bytes(20 * 2048, 0xdd)});
    // A track entry holds mode, sector size, then the byte offsets of pregap, start and end.
    // Stored sector 150 is LSN 0, so track 2, with offsets of 190, 200 and 230 sectors, reads as
    // 40, 50 and 80. The data track's 20 sectors count 2048 bytes each and take it to LSN 100.
    const Bytes chain =
        join({usualChunks(wide),
              daoChunk({{7, 2352, 0, 150 * kSector, 190 * kSector},
                        {7, 2352, 190 * kSector, 200 * kSector, 230 * kSector},
                        {0, 2048, 230 * kSector, 230 * kSector, 230 * kSector + 20 * 2048}},
                       wide),
              endChunk()});
    return {nrgImage(data, chain, wide), slice(data, 150 * kSector, 80 * kSector)};
}

const ValidCase kValidCases[] = {
    {"DiscAtOnce",
     [] { return daoWithPregapAndDataTrack(true); },
     {{1, true, 0, 0, 40}, {2, true, 40, 50, 80}, {3, false, 80, 80, 100}}},
    {"DiscAtOnceOldFormat",
     [] { return daoWithPregapAndDataTrack(false); },
     {{1, true, 0, 0, 40}, {2, true, 40, 50, 80}, {3, false, 80, 80, 100}}},
    {"PregapLongerThanTheLeadInIsPlayable",
     [] {
         // Only 150 of the 160 pregap sectors are lead-in. The other 10 land on LSN 0 to 9, so the
         // track starts at 10 and ends at 200 - 150 = 50.
         const Bytes data = patternBytes(200, 2);
         const Bytes chain =
             join({usualChunks(true), daoChunk({{7, 2352, 0, 160 * kSector, 200 * kSector}}),
                   endChunk()});
         return Image{nrgImage(data, chain), slice(data, 150 * kSector, 50 * kSector)};
     },
     {{1, true, 0, 10, 50}}},
    {"TrackAtOnceHasSilentGaps",
     [] {
         // The two tracks lie back to back in the file, but on the disc 150 sectors of silence
         // separate them: track 2 has its pregap at 30, starts at 180 and ends at 220. The first
         // track gets no such gap after LSN 0.
         const Bytes data = patternBytes(70, 3);
         const Bytes chain =
             join({taoChunk({{0, 30 * kSector, 7}, {30 * kSector, 40 * kSector, 7}}),
                   chunk("SINF", bigEndian(2, 4)), chunk("MTYP", bigEndian(1, 4)), endChunk()});
         return Image{nrgImage(data, chain), join({slice(data, 0, 30 * kSector), silence(150),
                                                   slice(data, 30 * kSector, 40 * kSector)})};
     },
     {{1, true, 0, 0, 30}, {2, true, 30, 180, 220}}},
    {"TrackAtOnceOldFormatRecognisedByItsFooter",
     [] {
         // The file is called image.bin, so the name does not give the format away.
         const Bytes data = patternBytes(20, 4);
         const Bytes chain = join({taoChunk({{0, 20 * kSector, 7}}, false), endChunk()});
         return Image{nrgImage(data, chain, false), data};
     },
     {{1, true, 0, 0, 20}},
     "image.bin"},
    {"SubChannelDataIsSkipped",
     [] {
         const Bytes audio = patternBytes(10, 5);
         Bytes data;
         // A stored sector is 2352 bytes of audio and 96 of sub-channel data, 2448 in all. The
         // 0xee filler would show up in the comparison if it were not skipped.
         for (std::uint64_t s = 0; s < 10; ++s)
             data = join({data, slice(audio, s * kSector, kSector), Bytes(96, 0xee)});
         const Bytes chain = join({usualChunks(true), daoChunk({{0x10, 2448, 0, 0, 10 * 2448}}),
                                   chunk("CDTX", Bytes(18, 'T')), endChunk()});
         return Image{nrgImage(data, chain), audio};
     },
     {{1, true, 0, 0, 10}}},
    {"PreEmphasisFromCuexControlField", [] { return elevenTracksTenthPreEmphasised(true); },
     elevenTracksTenthFlagged()},
    {"PreEmphasisFromCuesControlFieldWithDecimalTrackNumbers",
     [] { return elevenTracksTenthPreEmphasised(false); }, elevenTracksTenthFlagged()},
};

class ValidNrg : public ::testing::TestWithParam<ValidCase> {};

// Each row's image goes to disk, is opened through the general opener, and must match in track
// layout and in every audio byte.
TEST_P(ValidNrg, TracksReadBitExact) {
    DiscImageFixture fixture;
    const Image image = GetParam().make();
    writeBytes(fixture.path(GetParam().fileName), image.file);
    OpenedSource opened = openDiscSource(fixture.path(GetParam().fileName).string());
    // An assertion, since the source is dereferenced below and a refused image has none.
    ASSERT_EQ(opened.error.code, 0u) << opened.error.detail;
    EXPECT_EQ(tracksOf(opened.toc), GetParam().expected);
    const int sectors = static_cast<int>(image.audio.size() / kSector);
    // One sector more than is asked for; the resize below drops it so that only the requested
    // sectors are compared.
    Bytes read(image.audio.size() + kSector);
    ASSERT_EQ(opened.source->readAudio(0, sectors, read.data()), ReadStatus::Ok);
    read.resize(image.audio.size());
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both buffers, up to 517440 bytes
    // each.
    EXPECT_TRUE(read == image.audio) << "the audio differs from the image's";
    // The end LSN is exclusive, so this asks for the first sector after the disc's last track, LSN
    // 100 in DiscAtOnce.
    EXPECT_EQ(opened.source->readAudio(opened.toc.tracks.back().endLsn, 1, read.data()),
              ReadStatus::Error);
}

// gtest needs the generated names to be unique and made of letters, digits and underscores, so new
// rows should be named accordingly.
INSTANTIATE_TEST_SUITE_P(Layouts, ValidNrg, ::testing::ValuesIn(kValidCases), RowName{});

struct BadCase {
    const char* name;
    std::function<Bytes()> make;
    const char* detail;  // must appear in the error detail
    const char* fileName = "disc.nrg";
    // It comes after fileName, so a row that sets the code has to spell out the file name as well.
    mci::ErrorCode code = mci::error::BadImage;
};

// One audio track of 10 sectors and the usual chunks, with `dao` standing for its track list.
Bytes oneTrackImage(const Bytes& dao, bool end = true) {
    // The image holds 10 sectors, 23520 bytes, which is the limit the range cases below overstep.
    // An empty `dao` gives a chain without a track list.
    return nrgImage(patternBytes(10, 6),
                    join({usualChunks(true), dao, end ? endChunk() : Bytes{}}));
}

const BadCase kBadCases[] = {
    {"ChunkLengthPastTheEnd",
     [] {
         // Written out by hand: one sector of data, a chunk header with a huge length, then the
         // footer, whose 8-byte offset 2352 points at that chunk.
         return join({Bytes(2352, 0), Bytes{'X', 'X', 'X', 'X'}, bigEndian(0xff000040, 4),
                      Bytes{'N', 'E', 'R', '5'}, bigEndian(2352, 8)});
     },
     "chunk XXXX runs past the end of the chain"},
    {"OnlyTheFooterId",
     [] {
         return Bytes{'N', 'E', 'R', '5'};
     },
     "no NRG footer"},
    {"OnlyTheFooterIdAnyName",
     [] {
         // The same four bytes as above under another name: without the .nrg ending the file is
         // not taken for an NRG image at all.
         return Bytes{'N', 'E', 'R', '5'};
     },
     "neither a drive nor a disc image", "disc.img"},
    {"TruncatedFooter",
     [] {
         Bytes image = oneTrackImage(daoChunk({{7, 2352, 0, 0, 10 * kSector}}));
         // The footer is 12 bytes, an id and an 8-byte offset. With 4 bytes gone the id no longer
         // stands 12 bytes before the end.
         image.resize(image.size() - 4);
         return image;
     },
     "no NRG footer"},
    {"FooterPointsPastTheEnd",
     [] {
         // The offset is 1 GiB in a file of 2364 bytes.
         return join({patternBytes(1, 7), Bytes{'N', 'E', 'R', '5'}, bigEndian(1 << 30, 8)});
     },
     "footer points outside the file"},
    {"FooterPointsFarBack", [] { return nrgImage({}, Bytes((1 << 20) + 1, 0)); },
     "chain is implausibly large"},
    {"TrackListLongerThanTheChain",
     [] { return oneTrackImage(chunkClaiming("DAOX", 4000, Bytes(64, 0)), false); },
     "chunk DAOX runs past the end of the chain"},
    {"ChunkLengthThatWouldLoopBack",
     [] { return oneTrackImage(chunkClaiming("XXXX", 0xfffffff8, {})); },
     "chunk XXXX runs past the end of the chain"},
    {"ChainWithoutEnd",
     [] {
         return oneTrackImage(daoChunk({{7, 2352, 0, 0, 10 * kSector}}), false);
     },
     "ends without END!"},
    {"NoTrackList", [] { return oneTrackImage({}); }, "lists no tracks"},
    {"TrackPastTheData",
     [] {
         return oneTrackImage(daoChunk({{7, 2352, 0, 0, 11 * kSector}}));
     },
     "track 1: its sectors lie outside the image's data"},
    {"TrackStartsAfterItsEnd",
     [] {
         return oneTrackImage(daoChunk({{7, 2352, 0, 5 * kSector, 2 * kSector}}));
     },
     "track 1: the track is empty"},
    {"PregapAfterItsTrack",
     [] {
         // The track's own stretch, sectors 2 to 9, lies inside the data; only the pregap offset
         // behind its start is wrong.
         return oneTrackImage(daoChunk({{7, 2352, 5 * kSector, 2 * kSector, 9 * kSector}}));
     },
     "track 1: its sectors lie outside the image's data"},
    {"HugeOffsets",
     [] {
         // The offset is 11 below 2^64, so adding the length of 2352000 wraps round to 2351989. A
         // range check must not rely on that sum.
         return oneTrackImage(taoChunk({{~0ull - 10, 1000 * kSector, 7}}));
     },
     "track 1: its sectors lie outside the image's data"},
    {"PartSectors",
     [] {
         return oneTrackImage(daoChunk({{7, 2352, 0, 0, 10 * kSector - 1}}));
     },
     "track 1: not a whole number of 2352-byte sectors"},
    {"UnknownSectorSize",
     [] {
         return oneTrackImage(daoChunk({{0, 1000, 0, 0, 10 * kSector}}));
     },
     "track 1: unknown sector size 1000"},
    {"AudioSectorSizeAgainstItsMode",
     [] {
         // Mode 7 goes with 2352 bytes; the valid 2448-byte case uses mode 0x10. The 24480 bytes
         // also exceed the data, so this reason has to be found before the range is checked.
         return oneTrackImage(daoChunk({{7, 2448, 0, 0, 10 * 2448}}));
     },
     "track 1: sector size 2448 does not fit its mode"},
    {"UnknownTrackAtOnceMode",
     [] {
         return oneTrackImage(taoChunk({{0, 10 * kSector, 0x55}}));
     },
     "track 1: unknown track mode 85"},
    {"CutTrackEntry",
     [] {
         Bytes dao = daoChunk({{7, 2352, 0, 0, 10 * kSector}});
         // The length field is lowered along with the cut so that the chunk still fits the chain;
         // otherwise it would be refused for its length instead. The subtraction does not borrow,
         // so that byte must not be zero.
         dao.resize(dao.size() - 1);
         dao[7] -= 1;  // the length field's last byte
         return oneTrackImage(dao);
     },
     "does not hold whole track entries"},
    {"TooManyTracks",
     [] {
         // Each entry is valid by itself, which leaves the count as the reason to refuse.
         return oneTrackImage(
             daoChunk(std::vector<DaoEntry>(100, DaoEntry{7, 2352, 0, 0, 10 * kSector})));
     },
     "more than 99 tracks"},
    {"OnlyData",
     [] {
         // The image is well formed, 20480 bytes of data within 23520, so it gets a code of its
         // own rather than BadImage.
         return oneTrackImage(daoChunk({{0, 2048, 0, 0, 10 * 2048}}));
     },
     "disc.nrg", "disc.nrg", mci::error::NoAudioTracks},
};

class BadNrg : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadNrg, IsRefusedWithAReason) {
    DiscImageFixture fixture;
    writeBytes(fixture.path(GetParam().fileName), GetParam().make());
    OpenedSource opened = openDiscSource(fixture.path(GetParam().fileName).string());
    EXPECT_EQ(opened.source, nullptr);
    EXPECT_EQ(opened.error.code, GetParam().code);
    // A substring is enough, so the detail may say more around it; on failure the whole text is
    // printed.
    EXPECT_NE(opened.error.detail.find(GetParam().detail), std::string::npos)
        << opened.error.detail;
}

INSTANTIATE_TEST_SUITE_P(Images, BadNrg, ::testing::ValuesIn(kBadCases), RowName{});

}  // namespace
}  // namespace cdaudio::test
