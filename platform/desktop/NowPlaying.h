#pragma once
// What the desktop is told about the player: whether the disc plays, which track, where in it,
// and the disc's facts. It is learnt from the command interface's traffic: the answers that the
// window's own display and handlers already get, and the completion notices. What it needs
// beyond those it asks through its two hooks, never by a command of its own: a new disc's facts,
// once for each disc that shows (`wantDiscFacts`, asked after the traffic that revealed it), and
// with each position seen the disc's serial (`discSerial`), so that a disc swapped for one with
// the same tracks is seen too.
//
// A play ends with its notice, or, for a play that asked for none (the panel's jumps), when the
// position seen stands at its end: the disc's end, or the end it was given.
//
// GUI thread only.

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/desktop/DiscFacts.h"
#include "platform/mci/MciTraffic.h"

namespace desktop {

enum class PlayState { NoDisc, Stopped, Playing, Paused };

// Which parts of what is shown changed.
namespace change {
inline constexpr unsigned State = 1u << 0;     // PlayState
inline constexpr unsigned Track = 1u << 1;     // the current track, or the disc's facts
inline constexpr unsigned Position = 1u << 2;  // moved by other than playing on (a jump)
inline constexpr unsigned Volume = 1u << 3;    // the loudness, set or refused
}  // namespace change

class NowPlaying final : public mci::TrafficListener {
public:
    // Follows `device` (0 for none yet); a later open of a device follows that one.
    explicit NowPlaying(mci::DeviceId device);

    std::function<void(unsigned changes)> changed;
    std::function<void()> wantDiscFacts;
    // Asks the device which disc it holds (its disc serial), outside the traffic; with each
    // position seen, so that a disc swapped for one with the same tracks is seen too.
    std::function<std::optional<std::uint32_t>()> discSerial;

    mci::DeviceId device() const { return device_; }
    PlayState state() const { return state_; }
    int track() const { return track_; }
    std::int64_t positionUs() const { return positionUs_; }
    const DiscFacts& facts() const { return facts_; }

    // A fresh read of the disc's facts, with the mode the device gave alongside.
    void storeDiscFacts(DiscFacts facts, std::optional<std::uint32_t> mode);

    // Titles found for the disc `discId`: used only while that disc is still the one shown, so
    // an answer that comes after a disc change never names the new disc.
    void storeFoundTitles(const std::string& discId, const titles::DiscTitles& found);

    void commandAnswered(mci::DeviceId device, mci::Command command, mci::Flags flags,
                         const mci::ParamBlock& params, mci::ErrorCode answer) override;
    void noticeDelivered(mci::DeviceId device, mci::NotifyCode code, mci::ErrorCode cause) override;

private:
    void statusAnswered(mci::Flags flags, const mci::StatusParams& status, mci::ErrorCode answer);
    void positionAnswered(std::uint32_t tmsf);
    bool playedOut(std::uint32_t tmsf) const;
    void modeAnswered(std::uint32_t mode);
    void discGone();
    void setState(PlayState state);
    void askForFacts();
    void tell(unsigned changes);

    mci::DeviceId device_ = 0;
    PlayState state_ = PlayState::NoDisc;
    int track_ = 0;
    std::int64_t positionUs_ = 0;
    DiscFacts facts_;
    bool factsWanted_ = false;   // asked for and not yet stored
    bool factsRefused_ = false;  // the device could not tell them for the disc it holds now
    // Notices still to come: one per accepted play or resume, and one at once for any other
    // command that asked for a notice.
    int playNotices_ = 0;
    int promptNotices_ = 0;
    // Where the latest play ends (track/minute/second/frame), when it was given one; without,
    // it ends with the disc.
    std::optional<std::uint32_t> playEnd_;
};

}  // namespace desktop
