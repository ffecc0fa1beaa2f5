// Opening and closing the device, the open check, and what a closed player sends.

#include <functional>
#include <string>

#include "tests/media/MediaPlayerFixture.h"
#include "tests/support/TableRows.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The code with which the tests below have a Close refused, and which Error() must then show.
constexpr mci::ErrorCode kRejected = mci::error::HardwareError;

class MediaOpenTest : public MediaPlayerFixture {};

// ElementsAre compares the whole log, so one more, one fewer or a reordered command fails the
// test. The order is the open, the capability and length queries, the time format, and the mode
// last.
TEST_F(MediaOpenTest, OpenSendsOpenThenItsOwnQueriesThenTmsfAndMode) {
    player->Open();

    EXPECT_THAT(
        fake.log(),
        ElementsAre("Open Wait|OpenType|OpenShareable type=CDAudio",
                    "Status Wait|StatusItem Length", "GetDevCaps Wait|GetDevCapsItem CanEject",
                    "GetDevCaps Wait|GetDevCapsItem CanPlay",
                    "GetDevCaps Wait|GetDevCapsItem CanRecord",
                    "GetDevCaps Wait|GetDevCapsItem HasVideo", "Where Wait|WhereSource",
                    "Set Notify|SetTimeFormat format=10", "Status Wait|StatusItem Mode"));
    EXPECT_TRUE(player->IsOpen());
    EXPECT_NE(player->DeviceID(), 0u);
    // No id exists yet when the Open is sent, so it goes to device 0; the rest must carry the id
    // it returned.
    EXPECT_EQ(fake.commands().front().device, 0u);
    for (std::size_t i = 1; i < fake.commands().size(); ++i)
        EXPECT_EQ(fake.commands()[i].device, player->DeviceID()) << fake.log()[i];
    EXPECT_EQ(fake.disc.timeFormat, mci::timeformat::Tmsf);
    EXPECT_FALSE(player->HasVideo());
    // The fake disc refuses Where with UnrecognizedCommand, yet that refusal must not be left
    // behind as the error of a successful open.
    EXPECT_EQ(player->Error(), 0u);
}

// One row of the open table. The type name must match the device type that configure leaves set,
// or the Open would find no registered fake.
struct OpenVariant {
    const char* name;
    std::function<void(TMediaPlayer&)> configure;
    const char* typeName;  // under which the fake is registered
    std::vector<std::string> expected;
};

// Does not use the common fixture, because each row needs the fake registered under its own type
// name.
class MediaOpenVariantTest : public ::testing::TestWithParam<OpenVariant> {};

TEST_P(MediaOpenVariantTest, OpenRequestFollowsTheProperties) {
    // Declared before the player, so the player is destroyed first and can still send its closing
    // command to the fake.
    fakemci::RecordingMci fake(GetParam().typeName);
    TMediaPlayer player;
    player.DeviceType = TMPDeviceTypes::dtCDAudio;
    // Runs after the CD default is set, so a row may replace the device type.
    GetParam().configure(player);
    player.Open();
    EXPECT_EQ(fake.log(), GetParam().expected);
}

const std::string kQueries[] = {
    "Status Wait|StatusItem Length",           "GetDevCaps Wait|GetDevCapsItem CanEject",
    "GetDevCaps Wait|GetDevCapsItem CanPlay",  "GetDevCaps Wait|GetDevCapsItem CanRecord",
    "GetDevCaps Wait|GetDevCapsItem HasVideo", "Where Wait|WhereSource"};

// Builds the expected log around the fixed queries: nine lines when the time format is set, eight
// when it is not. The Set line has to stand between the queries and the final mode query.
std::vector<std::string> openSequence(std::string open, bool setsTmsf) {
    std::vector<std::string> lines{std::move(open)};
    lines.insert(lines.end(), std::begin(kQueries), std::end(kQueries));
    if (setsTmsf) lines.push_back("Set Notify|SetTimeFormat format=10");
    lines.push_back("Status Wait|StatusItem Mode");
    return lines;
}

// Each row changes only what it is about. A file name adds OpenElement, Shareable adds
// OpenShareable, and the first row shows the request with neither. CD and videodisc switch to
// TMSF; wave audio does not.
INSTANTIATE_TEST_SUITE_P(
    Variants, MediaOpenVariantTest,
    ::testing::Values(
        OpenVariant{"NotShareable", [](TMediaPlayer&) {}, "CDAudio",
                    openSequence("Open Wait|OpenType type=CDAudio", true)},
        OpenVariant{"WithFileName",
                    [](TMediaPlayer& p) {
                        p.Shareable = true;
                        p.FileName = "/discs/demo.cue";
                    },
                    "CDAudio",
                    openSequence("Open Wait|OpenType|OpenElement|OpenShareable type=CDAudio "
                                 "element=/discs/demo.cue",
                                 true)},
        OpenVariant{"VideodiscAlsoSetsTmsf",
                    [](TMediaPlayer& p) { p.DeviceType = TMPDeviceTypes::dtVideodisc; },
                    "Videodisc", openSequence("Open Wait|OpenType type=Videodisc", true)},
        OpenVariant{"WaveAudioKeepsItsTimeFormat",
                    [](TMediaPlayer& p) { p.DeviceType = TMPDeviceTypes::dtWaveAudio; },
                    "WaveAudio", openSequence("Open Wait|OpenType type=WaveAudio", false)}),
    RowName{});

TEST_F(MediaOpenTest, OpenCarriesTheReceiverAsCallback) {
    player->Open();
    const auto& open = std::get<mci::OpenParams>(fake.commands().front().params);
    // The Open is sent with Wait and without Notify, but its block still carries the handle.
    EXPECT_TRUE(open.callback);
    EXPECT_TRUE(open.alias.empty());
}

// 0x100 is non-zero, but its low byte is 0, so it means no video; the low byte of 0x1FF is 0xFF,
// so it means video. A new fake and player are made for each answer, as the capability is queried
// during Open.
TEST(MediaOpenCapabilities, VideoCapabilityIsReadFromTheLowByte) {
    for (auto [answer, expected] :
         {std::pair{0u, false}, {1u, true}, {0x100u, false}, {0x1FFu, true}}) {
        fakemci::RecordingMci fake;
        fake.disc.capabilities[mci::DevCapsItem::HasVideo] = answer;
        TMediaPlayer player;
        player.DeviceType = TMPDeviceTypes::dtCDAudio;
        player.Open();
        EXPECT_EQ(player.HasVideo(), expected) << "answer " << answer;
    }
}

TEST_F(MediaOpenTest, OpenWhileOpenClosesFirst) {
    player->Open();
    const mci::DeviceId first = player->DeviceID();
    // Drops the first open from the log, so entry 0 is the first command of the second one.
    fake.clearLog();
    player->Open();
    ASSERT_GE(fake.commands().size(), 2u);
    EXPECT_EQ(fake.log()[0], "Close Wait");
    EXPECT_EQ(fake.commands()[0].device, first);
    EXPECT_EQ(fake.log()[1], "Open Wait|OpenType|OpenShareable type=CDAudio");
    // The new device must get an id of its own and not the one just released.
    EXPECT_NE(player->DeviceID(), first);
}

// The first call, with AutoOpen untouched, must send nothing at all; only the property makes the
// second one open the device.
TEST_F(MediaOpenTest, LoadedOpensOnlyWithAutoOpen) {
    player->Loaded();
    EXPECT_THAT(fake.log(), IsEmpty());
    player->AutoOpen = true;
    player->Loaded();
    EXPECT_TRUE(player->IsOpen());
}

struct RejectedOpen {
    const char* name;
    mci::ErrorCode code;
    std::string message;
};

// The fixture already is a gtest Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class MediaRejectedOpenTest : public MediaPlayerFixture,
                              public ::testing::WithParamInterface<RejectedOpen> {};

TEST_P(MediaRejectedOpenTest, RaisesWithTheDeviceTextAndSendsNothingMore) {
    fake.reject(mci::Command::Open, GetParam().code);
    try {
        player->Open();
        FAIL() << "no exception";
    } catch (const EMCIDeviceError& e) {
        EXPECT_EQ(e.Message(), GetParam().message);
        EXPECT_STREQ(e.ClassName(), "EMCIDeviceError");
    }
    // After the refusal none of the usual queries may follow, since there is no device to ask.
    EXPECT_THAT(fake.log(), ElementsAre("Open Wait|OpenType|OpenShareable type=CDAudio"));
    EXPECT_FALSE(player->IsOpen());
    EXPECT_EQ(player->DeviceID(), 0u);
    // The refusal stays readable as the last error even though the player has no device.
    EXPECT_EQ(player->Error(), GetParam().code);
}

// The last row uses a code with no text of its own, so the message must fall back to the general
// one.
INSTANTIATE_TEST_SUITE_P(
    Codes, MediaRejectedOpenTest,
    ::testing::Values(RejectedOpen{"NoDisc", mci::error::NoDisc, "The drive has no disc"},
                      RejectedOpen{"NoDrive", mci::error::NoDrive, "No CD drive was found"},
                      RejectedOpen{"CodeWithoutText", 9999, "Unknown error code"}),
    RowName{});

// No fake is registered here, so the refusal comes from the interface and not from a device.
TEST(MediaOpenWithoutDriver, UnknownTypeRaisesTheInterfaceText) {
    TMediaPlayer player;
    player.DeviceType = TMPDeviceTypes::dtScanner;
    // The inner catch checks the message and throws again, so that EXPECT_THROW still sees the
    // exception.
    EXPECT_THROW(
        {
            try {
                player.Open();
            } catch (const EMCIDeviceError& e) {
                EXPECT_EQ(e.Message(), mci::errorText(mci::error::UnknownDeviceType));
                throw;
            }
        },
        EMCIDeviceError);
}

class MediaCloseTest : public MediaPlayerFixture {};

TEST_F(MediaCloseTest, AcceptedCloseReleasesAndDestructionSendsNothing) {
    // openAt leaves the log empty, which is why the Close is the first and only entry below.
    openAt(tmsf(2, 1, 0), mci::mode::Play);
    player->Close();
    EXPECT_THAT(fake.log(), ElementsAre("Close Wait"));
    EXPECT_FALSE(player->IsOpen());
    EXPECT_EQ(player->DeviceID(), 0u);

    // Once the id is 0, neither a second Close nor the destructor has anything to send.
    player->Close();
    player.reset();
    EXPECT_THAT(fake.log(), ElementsAre("Close Wait"));
}

// A refused Close does not raise. The player keeps its id and stores the code, so commands still
// reach the device and the destructor tries to close it once more.
TEST_F(MediaCloseTest, RejectedCloseKeepsTheDeviceAndDestructionClosesAgain) {
    openAt(tmsf(2, 1, 0), mci::mode::Play);
    const mci::DeviceId id = player->DeviceID();
    fake.reject(mci::Command::Close, kRejected);
    player->Close();
    EXPECT_TRUE(player->IsOpen());
    EXPECT_EQ(player->DeviceID(), id);
    EXPECT_EQ(player->Error(), kRejected);
    EXPECT_NO_THROW(player->Stop());  // still usable

    player.reset();
    EXPECT_THAT(fake.log(), ElementsAre("Close Wait", "Stop Wait", "Close Wait"));
    EXPECT_EQ(fake.commands().back().device, id);
}

// The destructor goes straight to Close even when the disc is playing, and a refusal there must
// end quietly.
TEST_F(MediaCloseTest, DestructionWhilePlayingSendsOneCloseAndNoStop) {
    openAt(tmsf(3, 0, 40), mci::mode::Play);
    fake.reject(mci::Command::Close, kRejected);  // the answer is ignored: no retry, no raise
    player.reset();
    EXPECT_THAT(fake.log(), ElementsAre("Close Wait"));
}

TEST_F(MediaCloseTest, NeverOpenedPlayerSendsNothingOnCloseOrDestruction) {
    player->Close();
    player.reset();
    EXPECT_THAT(fake.log(), IsEmpty());
}

// Operations that need an open device, on a player whose open request was rejected.
struct Checked {
    const char* name;
    std::function<void(TMediaPlayer&)> run;
};

class MediaOpenCheckTest : public MediaPlayerFixture,
                           public ::testing::WithParamInterface<Checked> {};

// The refused Open leaves a player with id 0 and NoDisc as its last error. Each operation must
// notice the missing device itself, so the log stays empty and the error stays as it was.
TEST_P(MediaOpenCheckTest, RaisesBeforeSendingAnything) {
    fake.reject(mci::Command::Open, mci::error::NoDisc);
    EXPECT_THROW(player->Open(), EMCIDeviceError);
    fake.clearLog();
    // Setting the start position must work without a device and send nothing; the empty log below
    // covers it too.
    player->SetStartPos(tmsf(2, 0, 0));

    try {
        GetParam().run(*player);
        FAIL() << "no exception";
    } catch (const EMCIDeviceError& e) {
        EXPECT_EQ(e.Message(), "No MCI device open");
    }
    EXPECT_THAT(fake.log(), IsEmpty());
    // Anything sent to the missing device would have stored "invalid device" as last error.
    EXPECT_EQ(player->Error(), mci::error::NoDisc);
}

// The results of the queries are dropped, as only the exception matters. Mode, Position and
// TrackPosition are left out because they are sent without the check, as the next test shows.
INSTANTIATE_TEST_SUITE_P(
    Operations, MediaOpenCheckTest,
    ::testing::Values(Checked{"Play", [](TMediaPlayer& p) { p.Play(); }},
                      Checked{"Pause", [](TMediaPlayer& p) { p.Pause(); }},
                      Checked{"Resume", [](TMediaPlayer& p) { p.Resume(); }},
                      Checked{"Stop", [](TMediaPlayer& p) { p.Stop(); }},
                      Checked{"Rewind", [](TMediaPlayer& p) { p.Rewind(); }},
                      Checked{"Next", [](TMediaPlayer& p) { p.Next(); }},
                      Checked{"Previous", [](TMediaPlayer& p) { p.Previous(); }},
                      Checked{"Back", [](TMediaPlayer& p) { p.Back(); }},
                      Checked{"Length", [](TMediaPlayer& p) { p.Length(); }},
                      Checked{"Tracks", [](TMediaPlayer& p) { p.Tracks(); }},
                      Checked{"TimeFormat", [](TMediaPlayer& p) { p.TimeFormat(); }}),
    RowName{});

class MediaClosedQueryTest : public MediaPlayerFixture {};

TEST_F(MediaClosedQueryTest, UncheckedQueriesGoToDeviceZeroAndYieldZero) {
    // Mode does not raise on a player that was never opened: the query goes to device 0, is
    // refused, and comes back as mpNotReady.
    EXPECT_EQ(player->Mode(), std::uint32_t{mpNotReady});
    EXPECT_EQ(player->Error(), mci::error::InvalidDeviceId);

    // The refused open puts NoDisc in place of the earlier error, so the InvalidDeviceId seen
    // after Position must come from that query.
    fake.reject(mci::Command::Open, mci::error::NoDisc);
    EXPECT_THROW(player->Open(), EMCIDeviceError);
    EXPECT_EQ(player->Position(), 0u);
    EXPECT_EQ(player->Error(), mci::error::InvalidDeviceId);

    // Sets the last error to NoDisc once more; that it is still there after TrackPosition shows
    // that this query does not store its failure.
    fake.reject(mci::Command::Open, mci::error::NoDisc);
    EXPECT_THROW(player->Open(), EMCIDeviceError);
    EXPECT_EQ(player->TrackPosition(1), 0u);
    EXPECT_EQ(player->Error(), mci::error::NoDisc);  // not stored
}

}  // namespace
