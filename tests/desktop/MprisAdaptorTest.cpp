// The media-control interfaces without a bus: what Metadata holds for discs with and without
// text, and which of the window's controls each transport request runs in each play state.

#include <gtest/gtest.h>

#include <QDBusObjectPath>
#include <QObject>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/desktop/MprisAdaptors.h"
#include "platform/desktop/PanelToDevice.h"
#include "platform/mci/Mci.h"
#include "platform/mci/MciPosition.h"
#include "tests/media/RecordingMci.h"

namespace {

using desktop::DiscFacts;
using desktop::NowPlaying;

// Stands in for the window: each call appends one word, so a test can compare which controls ran,
// how often and in what order.
class RecordingControls final : public desktop::PlayerControls {
public:
    std::vector<std::string> log;
    void play() override { log.push_back("play"); }
    void pauseOrResume() override { log.push_back("paws"); }
    void stop() override { log.push_back("stop"); }
    void next() override { log.push_back("next"); }
    void previous() override { log.push_back("prev"); }
    void raise() override { log.push_back("raise"); }
    void quit() override { log.push_back("quit"); }
};

class MprisPlayer : public ::testing::Test {
protected:
    // A disc standing in `mode` at `track`, 1 min 2 s into it.
    void disc(DiscFacts facts, std::uint32_t mode, std::uint8_t track = 1) {
        now.storeDiscFacts(std::move(facts), mode);
        // The position comes in as the answer to a Status query. The 3 must be the device that now
        // was built for, and the closing 0 says the query succeeded.
        now.commandAnswered(3, mci::Command::Status, mci::flag::StatusItem,
                            mci::StatusParams{.returnValue = mci::packTmsf({track, 1, 2, 0}),
                                              .item = mci::StatusItem::Position},
                            0);
    }

    // Two tracks of 180 s and 200 s, with lengths in microseconds and no title or performer.
    static DiscFacts textlessDisc() {
        DiscFacts facts;
        facts.tracks = {{180'000'000, "", ""}, {200'000'000, "", ""}};
        return facts;
    }

    NowPlaying now{3};
    RecordingControls controls;
    QObject root;
    // Declared last because it is built from the three members above. It is also destroyed first,
    // and so leaves root's children before root would delete them.
    desktop::MprisPlayerAdaptor player{&root, now, controls};
};

TEST_F(MprisPlayer, MetadataCarriesTheDiscsTextWhereItHasSome) {
    DiscFacts facts = textlessDisc();
    facts.title = "Album";
    facts.performer = "Band";
    facts.tracks[1].title = "Song";
    facts.tracks[1].performer = "Guest";
    disc(facts, mci::mode::Play, 2);
    const QVariantMap meta = player.metadata();
    EXPECT_EQ(meta.value("mpris:trackid").value<QDBusObjectPath>().path(),
              "/org/rizur_player/track/2");
    EXPECT_EQ(meta.value("xesam:trackNumber").toInt(), 2);
    EXPECT_EQ(meta.value("mpris:length").toLongLong(), 200'000'000);
    EXPECT_EQ(meta.value("xesam:title").toString(), "Song");
    EXPECT_EQ(meta.value("xesam:artist").toStringList(), QStringList{"Guest"});
    EXPECT_EQ(meta.value("xesam:album").toString(), "Album");
    // 1 min 2 s is 62 s, or 62'000'000 microseconds.
    EXPECT_EQ(player.position(), 62'000'000);
    EXPECT_EQ(player.playbackStatus(), "Playing");

    // A track without a performer of its own is the disc's.
    disc(facts, mci::mode::Play, 1);
    EXPECT_EQ(player.metadata().value("xesam:artist").toStringList(), QStringList{"Band"});
}

TEST_F(MprisPlayer, ADiscWithoutTextHasNoTitlesAndNoDiscHasNoTrack) {
    disc(textlessDisc(), mci::mode::Stop);
    const QVariantMap meta = player.metadata();
    EXPECT_EQ(meta.value("xesam:trackNumber").toInt(), 1);
    // The keys must be absent, not just empty: value() on a missing key also converts to an empty
    // string, so only contains() tells the two apart.
    for (const char* key : {"xesam:title", "xesam:artist", "xesam:album"})
        EXPECT_FALSE(meta.contains(key)) << key;
    EXPECT_TRUE(player.hasDisc());

    // Facts without tracks, together with NotReady, stand for an empty drive; the track path must
    // then be the one MPRIS reserves for no track.
    now.storeDiscFacts({}, mci::mode::NotReady);
    EXPECT_EQ(player.metadata().value("mpris:trackid").value<QDBusObjectPath>().path(),
              "/org/mpris/MediaPlayer2/TrackList/NoTrack");
    EXPECT_FALSE(player.hasDisc());
    // MPRIS knows only Playing, Paused and Stopped, so an empty drive reads as Stopped.
    EXPECT_EQ(player.playbackStatus(), "Stopped");
}

// Titles found in the disc database fill only what the disc does not say, and only for the
// disc they were found for.
TEST_F(MprisPlayer, FoundTitlesFillWhatTheDiscLacksAndOnlyForThatDisc) {
    titles::DiscTitles found;
    found.album = "Found Album";
    found.albumArtist = "Found Band";
    // Joint performers are one string here and stay one entry in the artist list, not two.
    found.tracks = {{"Found One", "Ann & Bo"}, {"Found Two", "Cy"}};
    found.coverFile = "/cache/rizur-player/covers/x.img";
    found.discNumber = 2;

    DiscFacts facts = textlessDisc();
    facts.discId = "AAAAAAAAAAAAAAAAAAAAAAAAAAA-";
    facts.title = "Own Album";
    facts.tracks[1].title = "Own Song";
    disc(facts, mci::mode::Stop, 1);
    now.storeFoundTitles("BBBBBBBBBBBBBBBBBBBBBBBBBBB-", found);  // another disc's answer
    // Track 1 has no title of its own, so a title taken from the wrong disc's answer would show
    // here.
    EXPECT_FALSE(player.metadata().contains("xesam:title"));
    EXPECT_FALSE(player.metadata().contains("xesam:discNumber"));

    now.storeFoundTitles(facts.discId, found);
    // At track 1 the title and artist are found ones, since the disc has neither. The album keeps
    // the disc's own title, while the album artist is found because the disc names no performer.
    QVariantMap meta = player.metadata();
    EXPECT_EQ(meta.value("xesam:title").toString(), "Found One");
    EXPECT_EQ(meta.value("xesam:artist").toStringList(), QStringList{"Ann & Bo"});
    EXPECT_EQ(meta.value("xesam:album").toString(), "Own Album");
    EXPECT_EQ(meta.value("xesam:albumArtist").toStringList(), QStringList{"Found Band"});
    EXPECT_EQ(meta.value("mpris:artUrl").toString(), "file:///cache/rizur-player/covers/x.img");
    EXPECT_EQ(meta.value("xesam:discNumber").toInt(), 2);

    // The same disc is stored again, now at track 2. The titles found earlier must outlast that,
    // as the artist Cy shows, while the track's own title still wins over "Found Two".
    disc(now.facts(), mci::mode::Stop, 2);
    EXPECT_EQ(player.metadata().value("xesam:title").toString(), "Own Song");
    EXPECT_EQ(player.metadata().value("xesam:artist").toStringList(), QStringList{"Cy"});

    // A disc without an ID takes no titles.
    DiscFacts anonymous = textlessDisc();
    disc(anonymous, mci::mode::Stop, 1);
    now.storeFoundTitles("", found);
    EXPECT_FALSE(player.metadata().contains("xesam:title"));
}

// A disc names itself, and is not looked up, only when its title and every track's are there.
TEST(DiscFactsOwnTitles, TheDiscsTitleAndEveryTracksAreNeeded) {
    struct Case {
        const char* name;
        const char* album;
        std::vector<const char*> trackTitles;
        bool own;
    };
    // The first row has every title and the others each lack some. NoTracks matters because "every
    // track has a title" holds trivially for an empty list, and the answer must still be false.
    const Case cases[] = {
        {"AllThere", "Album", {"One", "Two"}, true},
        {"NoText", "", {"", ""}, false},
        {"AlbumOnly", "Album", {"", ""}, false},
        {"TracksOnly", "", {"One", "Two"}, false},
        {"OneTrackUntitled", "Album", {"One", ""}, false},
        {"NoTracks", "Album", {}, false},
    };
    for (const Case& c : cases) {
        DiscFacts facts;
        facts.title = c.album;
        // The performer is empty in each row, the true one included, so a missing performer does
        // not count against the disc.
        for (const char* t : c.trackTitles) facts.tracks.push_back({1'000'000, t, ""});
        EXPECT_EQ(facts.hasOwnTitles(), c.own) << c.name;
    }
}

TEST_F(MprisPlayer, EachRequestRunsTheWindowsControlForTheState) {
    struct Case {
        std::uint32_t mode;
        void (desktop::MprisPlayerAdaptor::*request)();
        std::vector<std::string> want;
    };
    using A = desktop::MprisPlayerAdaptor;
    // An empty list means that no control may run. The window has one control for both pausing and
    // resuming, so Pause on a paused disc must not reach it, or the disc would play on. Play on a
    // paused disc runs play, while PlayPause runs the shared control.
    const Case cases[] = {
        {mci::mode::Stop, &A::Play, {"play"}},
        {mci::mode::Pause, &A::Play, {"play"}},
        {mci::mode::Play, &A::Play, {}},
        {mci::mode::Play, &A::Pause, {"paws"}},
        {mci::mode::Pause, &A::Pause, {}},
        {mci::mode::Stop, &A::Pause, {}},
        {mci::mode::Play, &A::PlayPause, {"paws"}},
        {mci::mode::Pause, &A::PlayPause, {"paws"}},
        {mci::mode::Stop, &A::PlayPause, {"play"}},
        {mci::mode::Play, &A::Stop, {"stop"}},
        {mci::mode::Play, &A::Next, {"next"}},
        {mci::mode::Stop, &A::Previous, {"prev"}},
    };
    for (const Case& c : cases) {
        disc(textlessDisc(), c.mode);
        // The log is shared by the rows, so it is emptied just before the request to hold that
        // request's calls alone.
        controls.log.clear();
        (player.*c.request)();
        EXPECT_EQ(controls.log, c.want) << "mode " << c.mode;
    }
}

TEST_F(MprisPlayer, ChangedPropertiesNameWhatChanged) {
    disc(textlessDisc(), mci::mode::Play);
    // The argument is a set of change bits, and the map holds just the properties those bits
    // touch, so a change of state does not send the metadata again.
    const QVariantMap state = player.changedProperties(desktop::change::State);
    EXPECT_EQ(state.value("PlaybackStatus").toString(), "Playing");
    EXPECT_FALSE(state.contains("Metadata"));
    const QVariantMap track = player.changedProperties(desktop::change::Track);
    EXPECT_TRUE(track.contains("Metadata"));
    EXPECT_TRUE(track.value("CanGoNext").toBool());
    // MPRIS does not announce Position through PropertiesChanged, so this bit alone yields nothing
    // to send.
    EXPECT_TRUE(player.changedProperties(desktop::change::Position).isEmpty());
}

// An offset at the type's limits is a long seek, not a wrap: the largest goes on to the next
// track as any seek past the end does, the smallest back to the track's start.
TEST_F(MprisPlayer, SeekAtTheLimitsOfItsOffsetSaturates) {
    struct Case {
        qlonglong offset;
        std::vector<std::string> want;
    };
    // The disc stands at 62'000'000, so adding the largest offset would overflow and could turn
    // into a jump back. The second row still passes the limit, by 61'000'000, so a check for the
    // exact maximum is not enough. The last row expects no control, since going back to the
    // track's start uses none of them.
    const Case cases[] = {
        {std::numeric_limits<qlonglong>::max(), {"next"}},
        {std::numeric_limits<qlonglong>::max() - 1'000'000, {"next"}},
        {std::numeric_limits<qlonglong>::min(), {}},
    };
    for (const Case& c : cases) {
        disc(textlessDisc(), mci::mode::Play);
        controls.log.clear();
        player.Seek(c.offset);
        EXPECT_EQ(controls.log, c.want) << "offset " << c.offset;
    }
}

TEST(PanelVolume, NotANumberLeavesTheLoudnessAsItIs) {
    fakemci::RecordingMci fake;
    mci::ParamBlock open = mci::OpenParams{.deviceType = "CDAudio"};
    ASSERT_EQ(mci::sendCommand(0, mci::Command::Open, mci::flag::Wait | mci::flag::OpenType, open),
              mci::error::None);
    // The open writes the new device's number into the same parameter block, so it is read back
    // from there.
    const mci::DeviceId device = std::get<mci::OpenParams>(open).deviceId;
    // Drops the open from the log, so that what follows counts volume commands alone.
    fake.clearLog();
    // NaN compares false with every number, so a range check by comparisons can let it through. It
    // must be refused before any command is sent.
    EXPECT_FALSE(desktop::writeVolume(device, std::nan("")));
    EXPECT_TRUE(fake.log().empty()) << fake.log().front();
    // An ordinary value on the same device sends exactly one command, which shows that the empty
    // log above came from the NaN and not from a deaf device.
    desktop::writeVolume(device, 0.5);
    EXPECT_EQ(fake.log().size(), 1u);
}

TEST(MprisRoot, RaiseAndQuitRunTheirControls) {
    RecordingControls controls;
    QObject root;
    desktop::MprisRootAdaptor adaptor(&root, controls);
    adaptor.Raise();
    adaptor.Quit();
    // The outer parentheses keep the macro from splitting its argument at the comma inside the
    // braces.
    EXPECT_EQ(controls.log, (std::vector<std::string>{"raise", "quit"}));
    EXPECT_EQ(adaptor.identity(), "Duvor Dored Rizur Player (CD)");
    // MPRIS wants the desktop file's name without its .desktop ending.
    EXPECT_EQ(adaptor.desktopEntry(), "rizur-player");
}

}  // namespace
