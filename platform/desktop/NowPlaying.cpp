/*
 * Works out what the disc is doing by listening to the commands, answers and notices that pass
 * between the player and its device. Commands that succeed set the state, while status answers
 * correct it and supply track and position. When the disc looks new or changed, the owner is asked
 * once through a callback to read its facts, and hands them back to storeDiscFacts. Changes go out
 * through one callback as a mask of bits, after the fields they concern are stored, so a listener
 * can read the new values at once.
 */
#include "platform/desktop/NowPlaying.h"

#include <tuple>
#include <utility>

#include "platform/mci/MciErrors.h"
#include "platform/mci/MciPosition.h"

namespace desktop {
namespace {

// A position within its track, in microseconds.
std::int64_t offsetInTrack(std::uint32_t tmsf) {
    // The track number is dropped: track 5 at 1:02 gives 62 seconds' worth of microseconds.
    const mci::Tmsf p = mci::unpackTmsf(tmsf);
    return mci::msfToMicroseconds(p.minutes, p.seconds, p.frames);
}

// A jump is a move other than the second or so that a tick adds while playing.
bool isJump(std::int64_t from, std::int64_t to) {
    // From 10 s, a step to 11 s or 13 s is ordinary play, but 14 s is a jump, and so is any step
    // back.
    return to < from || to - from > 3 * mci::kMicrosecondsPerSecond;
}

}  // namespace

NowPlaying::NowPlaying(mci::DeviceId device) : device_(device) {}

void NowPlaying::storeDiscFacts(DiscFacts facts, std::optional<std::uint32_t> mode) {
    // Cleared first, so that a later sign of another disc can ask for a new read.
    factsWanted_ = false;
    facts_ = std::move(facts);
    if (!facts_.hasTracks()) {
        // Not asked again for this disc: the next display tick would only ask again and again.
        discGone();
        // Must follow discGone(), which clears this flag.
        factsRefused_ = true;
        return;
    }
    // The mode comes before the fallback below, so a disc that is already playing is told as
    // Playing without a false Stopped first.
    if (mode) modeAnswered(*mode);
    if (state_ == PlayState::NoDisc) setState(PlayState::Stopped);
    // Track 1 stands in until a position answer names the real one.
    if (track_ == 0) track_ = 1;
    tell(change::Track);
}

void NowPlaying::storeFoundTitles(const std::string& discId, const titles::DiscTitles& found) {
    // A look-up may end after its disc has left, so the ID must still match the disc held now.
    if (discId.empty() || discId != facts_.discId || !facts_.hasTracks()) return;
    fillFrom(facts_, found);
    tell(change::Track);
}

void NowPlaying::commandAnswered(mci::DeviceId device, mci::Command command, mci::Flags flags,
                                 const mci::ParamBlock& params, mci::ErrorCode answer) {
    using mci::Command;
    // Open is handled before the device check, because its answer is what brings the new device
    // ID.
    if (command == Command::Open) {
        if (answer != mci::error::None) return;
        device_ = std::get<mci::OpenParams>(params).deviceId;
        facts_ = {};
        askForFacts();
        return;
    }
    if (device != device_ || device == 0) return;
    // Status comes before the error check below, because a refused query can itself show that the
    // disc is gone.
    if (command == Command::Status) {
        statusAnswered(flags, std::get<mci::StatusParams>(params), answer);
        return;
    }
    if (answer != mci::error::None) return;
    const bool notice = (flags & mci::flag::Notify) != 0;
    switch (command) {
        case Command::Play:
            // Without an end of its own, the play runs to the end of the last track, and
            // playedOut() tests for that instead.
            if ((flags & mci::flag::To) != 0)
                playEnd_ = std::get<mci::PlayParams>(params).to;
            else
                playEnd_.reset();
            [[fallthrough]];
        case Command::Resume:  // goes on to where the paused play was to end
            // A notice for play comes when the play ends, one for the other commands as soon as
            // they are done. The two are counted apart so that the notice of a pause is not taken
            // for the end of the disc.
            playNotices_ += notice ? 1 : 0;
            setState(PlayState::Playing);
            return;
        case Command::Pause:
            setState(PlayState::Paused);
            break;
        case Command::Stop:
        case Command::Seek:
            setState(PlayState::Stopped);
            break;
        case Command::Close:
            device_ = 0;
            discGone();
            break;
        default:
            break;
    }
    promptNotices_ += notice ? 1 : 0;
}

void NowPlaying::noticeDelivered(mci::DeviceId device, mci::NotifyCode code, mci::ErrorCode) {
    if (device != device_) return;
    // Notices carry no command, so a successful one is first set against the prompt commands. With
    // one play and one pause waiting, the first success uses up the pause and leaves the state
    // alone.
    if (code == mci::NotifyCode::Successful && promptNotices_ > 0) {
        --promptNotices_;
        return;
    }
    if (playNotices_ == 0) return;
    // Two plays with notices count 2: Superseded for the first leaves 1, then Successful for the
    // second leaves 0 and stops.
    --playNotices_;
    // Only the end of the latest play means the disc stands: an earlier one was taken over.
    if (playNotices_ == 0 && code != mci::NotifyCode::Superseded && state_ == PlayState::Playing)
        setState(PlayState::Stopped);
}

void NowPlaying::statusAnswered(mci::Flags flags, const mci::StatusParams& status,
                                mci::ErrorCode answer) {
    // An answer about one track, such as its length, says nothing of where the disc stands.
    if ((flags & mci::flag::Track) != 0) return;
    const bool discItem = status.item == mci::StatusItem::Position ||
                          status.item == mci::StatusItem::Length ||
                          status.item == mci::StatusItem::NumberOfTracks;
    // Only a not-ready answer to these items counts as an empty drive; other errors change
    // nothing.
    if (answer == mci::error::DeviceNotReady && discItem) {
        discGone();
        return;
    }
    if (answer != mci::error::None) return;
    switch (status.item) {
        case mci::StatusItem::Position:
            positionAnswered(status.returnValue);
            break;
        case mci::StatusItem::Mode:
            modeAnswered(status.returnValue);
            break;
        case mci::StatusItem::NumberOfTracks:
            // Another disc with another count of tracks came in between two looks.
            if (static_cast<std::size_t>(status.returnValue) != facts_.tracks.size()) askForFacts();
            break;
        default:
            break;
    }
}

void NowPlaying::positionAnswered(std::uint32_t tmsf) {
    if (!facts_.hasTracks()) {
        // After a read that found no tracks, position answers no longer ask, until discGone()
        // clears the refusal.
        if (!factsRefused_) askForFacts();
        return;
    }
    // Finds a changed disc even when its count of tracks is the same. Track and position are then
    // left as they were until the new facts arrive.
    if (discSerial) {
        const std::optional<std::uint32_t> serial = discSerial();
        if (serial && *serial != facts_.serial) {
            askForFacts();
            return;
        }
    }
    const int track = mci::tmsfTrack(tmsf);
    const std::int64_t offset = offsetInTrack(tmsf);
    unsigned changes = 0;
    // A new track outranks a jump, so only one of the two is told. An ordinary tick tells nothing,
    // but the position is still stored for whoever reads it.
    if (track != track_)
        changes |= change::Track;
    else if (isJump(positionUs_, offset))
        changes |= change::Position;
    track_ = track;
    positionUs_ = offset;
    tell(changes);
    if (state_ == PlayState::Playing && playedOut(tmsf)) setState(PlayState::Stopped);
}

// A device that stands at the end of the play has finished it, notice or not.
bool NowPlaying::playedOut(std::uint32_t tmsf) const {
    const mci::Tmsf at = mci::unpackTmsf(tmsf);
    if (playEnd_) {
        const mci::Tmsf end = mci::unpackTmsf(*playEnd_);
        // std::tie compares track first, then minutes, seconds and frames: with an end of track 3
        // at 0:00, track 2 at 4:10 is not there yet, while track 3 at 0:00 is.
        return std::tie(at.track, at.minutes, at.seconds, at.frames) >=
               std::tie(end.track, end.minutes, end.seconds, end.frames);
    }
    const int last = static_cast<int>(facts_.tracks.size());
    const TrackFacts* lastTrack = facts_.track(last);
    // On a disc of 12 tracks, only track 12 at or past its own length counts. With no facts there
    // is no last track and the answer is false.
    return lastTrack != nullptr && at.track == last && offsetInTrack(tmsf) >= lastTrack->lengthUs;
}

void NowPlaying::modeAnswered(std::uint32_t mode) {
    switch (mode) {
        case mci::mode::Play:
            setState(PlayState::Playing);
            break;
        case mci::mode::Pause:
            setState(PlayState::Paused);
            break;
        case mci::mode::NotReady:
        case mci::mode::Open:
            discGone();
            break;
        default:
            // Other modes count as stopped. If no facts are held, a disc may have come in, so they
            // are asked for unless the last read was refused.
            if (facts_.hasTracks())
                setState(PlayState::Stopped);
            else if (!factsRefused_)
                askForFacts();
            break;
    }
}

void NowPlaying::discGone() {
    factsRefused_ = false;  // whatever comes next is another disc
    // Taken before the fields are cleared; a drive that was already empty then tells no change of
    // track.
    const bool hadDisc = facts_.hasTracks() || track_ != 0;
    facts_ = {};
    track_ = 0;
    positionUs_ = 0;
    setState(PlayState::NoDisc);
    if (hadDisc) tell(change::Track);
}

void NowPlaying::setState(PlayState state) {
    // Repeated answers with the same state pass in silence, so regular polling does not flood the
    // listener.
    if (state == state_) return;
    state_ = state;
    tell(change::State);
}

void NowPlaying::askForFacts() {
    // Further signs of the same new disc ask nothing more until storeDiscFacts() clears the flag.
    if (factsWanted_ || device_ == 0) return;
    factsWanted_ = true;
    if (wantDiscFacts) wantDiscFacts();
}

void NowPlaying::tell(unsigned changes) {
    if (changes != 0 && changed) changed(changes);
}

}  // namespace desktop
