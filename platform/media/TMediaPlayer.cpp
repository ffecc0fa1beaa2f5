#include "platform/media/TMediaPlayer.h"

#include <array>
#include <utility>

#include "platform/mci/Mci.h"
#include "platform/mci/MciErrors.h"
#include "platform/mci/MciPosition.h"
#include "platform/media/MediaNotifyReceiver.h"
#include "platform/ui/base/HandlerDispatch.h"

namespace {

constexpr const char* kNoDevice = "No MCI device open";
constexpr const char* kUnknownError = "Unknown error code";

// Modes arrive as 524 (not ready) to 530 (door open); their low byte minus 12 numbers them
// from 0. Any other answer wraps around within one byte, as the arithmetic gives.
std::uint32_t modeFromAnswer(std::uint32_t answer) {
    return static_cast<std::uint8_t>(static_cast<std::uint8_t>(answer) - 12u);
}

std::string errorMessage(mci::ErrorCode code) {
    std::array<char, 4096> text{};
    if (!mci::getErrorString(code, text.data(), text.size())) return kUnknownError;
    return text.data();
}

}  // namespace

TMediaPlayer::TMediaPlayer(TComponent* owner)
    : TComponent(owner),
      receiver_(std::make_unique<MediaNotifyReceiver>(
          [this](mci::DeviceId device, mci::NotifyCode code, mci::ErrorCode cause) {
              onNotice(device, code, cause);
          })) {}

TMediaPlayer::~TMediaPlayer() {
    // A device still held is closed without stopping it first; nobody is left to hear the
    // answer, so it is ignored.
    if (deviceId_ == 0) return;
    mci::ParamBlock block = mci::GenericParams{};
    mci::sendCommand(deviceId_, mci::Command::Close, mci::flag::Wait, block);
}

void TMediaPlayer::Loaded() {
    if (AutoOpen) Open();
}

void TMediaPlayer::Open() {
    if (open_) Close();
    sendOpenRequest();
    queryCapabilities();
    if (DeviceType == TMPDeviceTypes::dtCDAudio || DeviceType == TMPDeviceTypes::dtVideodisc) {
        // Not waited for: the device confirms with a notice that changes nothing.
        mci::ParamBlock block =
            mci::SetParams{.callback = callback(), .timeFormat = mci::timeformat::Tmsf};
        error_ = send(mci::Command::Set, mci::flag::Notify | mci::flag::SetTimeFormat, block);
    }
    Mode();
}

void TMediaPlayer::sendOpenRequest() {
    mci::OpenParams request;
    request.callback = callback();
    mci::Flags flags = mci::flag::Wait;
    if (DeviceType != TMPDeviceTypes::dtAutoSelect) {
        flags |= mci::flag::OpenType;
        request.deviceType = mciDeviceTypeName(DeviceType);
    }
    if (!FileName.empty()) {
        flags |= mci::flag::OpenElement;
        request.element = FileName;
    }
    if (Shareable) flags |= mci::flag::OpenShareable;
    mci::ParamBlock block = std::move(request);
    error_ = mci::sendCommand(0, mci::Command::Open, flags, block);
    if (error_ != 0) throw EMCIDeviceError(errorMessage(error_));
    open_ = true;
    deviceId_ = std::get<mci::OpenParams>(block).deviceId;
}

void TMediaPlayer::queryCapabilities() {
    Length();
    // Only the video capability matters: it decides whether Back acts. The others would only
    // feed the button bar, which is never shown, but are asked the same way.
    for (mci::DevCapsItem item : {mci::DevCapsItem::CanEject, mci::DevCapsItem::CanPlay,
                                  mci::DevCapsItem::CanRecord, mci::DevCapsItem::HasVideo}) {
        mci::GetDevCapsParams query;
        query.item = item;
        mci::ParamBlock block = query;
        error_ = send(mci::Command::GetDevCaps, mci::flag::Wait | mci::flag::GetDevCapsItem, block);
        const auto answer = std::get<mci::GetDevCapsParams>(block).returnValue;
        const bool capable = error_ == 0 && static_cast<std::uint8_t>(answer) != 0;
        if (item == mci::DevCapsItem::HasVideo) hasVideo_ = capable;
    }
    // The size of the video source, for a display window the component never has; a device
    // without video refuses the query, and that answer is as good as any.
    mci::ParamBlock where = mci::WhereParams{};
    error_ = send(mci::Command::Where, mci::flag::Wait | mci::flag::WhereSource, where);
}

void TMediaPlayer::Close() {
    if (deviceId_ == 0) return;
    mci::ParamBlock block = mci::GenericParams{};
    error_ = send(mci::Command::Close, mci::flag::Wait, block);
    if (error_ != 0) return;
    open_ = false;
    deviceId_ = 0;
}

void TMediaPlayer::Play() {
    checkOpen();
    if (AutoRewind) {
        const std::uint32_t position = Position();
        const std::uint32_t length = Length();
        if (position == length && !startPos_ && !endPos_) Rewind();
    }
    mci::PlayParams request;
    request.callback = callback();
    mci::Flags flags = mci::flag::Notify;
    if (startPos_) {
        flags |= mci::flag::From;
        request.from = *std::exchange(startPos_, std::nullopt);
    }
    if (endPos_) {
        flags |= mci::flag::To;
        request.to = *std::exchange(endPos_, std::nullopt);
    }
    mci::ParamBlock block = request;
    error_ = send(mci::Command::Play, flags, block);
}

void TMediaPlayer::Pause() {
    checkOpen();
    if (Mode() == mpPlaying) {
        mci::ParamBlock block = mci::GenericParams{};
        error_ = send(mci::Command::Pause, mci::flag::Wait, block);
    } else if (Mode() == mpPaused) {
        Resume();
    }
}

void TMediaPlayer::Resume() {
    checkOpen();
    mci::ParamBlock block = mci::GenericParams{.callback = callback()};
    error_ = send(mci::Command::Resume, mci::flag::Notify, block);
    // A device that cannot resume is started afresh from where it stands.
    if (error_ != 0) Play();
}

void TMediaPlayer::Stop() {
    checkOpen();
    mci::ParamBlock block = mci::GenericParams{};
    error_ = send(mci::Command::Stop, mci::flag::Wait, block);
}

mci::ErrorCode TMediaPlayer::Rewind() {
    checkOpen();
    mci::ParamBlock block = mci::SeekParams{};
    return send(mci::Command::Seek, mci::flag::Wait | mci::flag::SeekToStart, block);
}

void TMediaPlayer::Next() {
    checkOpen();
    if (TimeFormat() != mci::timeformat::Tmsf) {
        seek(mci::flag::SeekToEnd);
        return;
    }
    const std::uint32_t modeBefore = Mode();
    playOrSeek(nextTarget(), modeBefore);
}

// The start of the following track, or of the last track again when on it: no wrap-around.
std::uint32_t TMediaPlayer::nextTarget() {
    const std::uint32_t current = mci::tmsfTrack(Position());
    const std::uint32_t tracks = Tracks();
    const std::uint32_t target = current == tracks ? tracks : mci::tmsfTrack(Position()) + 1u;
    return TrackPosition(target);
}

void TMediaPlayer::Previous() {
    checkOpen();
    if (TimeFormat() != mci::timeformat::Tmsf) {
        seek(mci::flag::SeekToStart);
        return;
    }
    const std::uint32_t position = Position();
    const std::uint32_t trackStart = TrackPosition(mci::tmsfTrack(Position()));
    const std::uint32_t modeBefore = Mode();
    playOrSeek(previousTarget(position, trackStart), modeBefore);
}

// The start of the current track; within the first second of a track other than the first,
// the start of the track before. Frames are not compared, so "first second" means the same
// minutes and seconds as the track's start.
std::uint32_t TMediaPlayer::previousTarget(std::uint32_t position, std::uint32_t trackStart) {
    if (mci::tmsfTrack(position) == 1) return trackStart;
    const bool firstSecond = mci::tmsfMinutes(position) == mci::tmsfMinutes(trackStart) &&
                             mci::tmsfSeconds(position) == mci::tmsfSeconds(trackStart);
    if (!firstSecond) return trackStart;
    return TrackPosition(mci::tmsfTrack(Position()) - 1u);
}

// A playing disc plays on from the target to its end; otherwise the disc only moves there.
void TMediaPlayer::playOrSeek(std::uint32_t target, std::uint32_t modeBefore) {
    if (modeBefore == mpPlaying) {
        startPos_ = target;
        Play();
    } else {
        seek(mci::flag::To, target);
    }
}

void TMediaPlayer::seek(mci::Flags flags, std::uint32_t to) {
    mci::SeekParams request;
    request.to = to;
    mci::ParamBlock block = request;
    error_ = send(mci::Command::Seek, mci::flag::Wait | flags, block);
}

void TMediaPlayer::Back() {
    checkOpen();
    // Stepping back is a video device's operation (see HasVideo()). The command interface
    // has no step command, so there is nothing to send on any device.
}

std::uint32_t TMediaPlayer::Mode() {
    const StatusAnswer answer = status(mci::StatusItem::Mode);
    error_ = answer.code;
    return answer.code == 0 ? modeFromAnswer(answer.value) : mpNotReady;
}

std::uint32_t TMediaPlayer::Position() {
    return storedStatus(mci::StatusItem::Position);
}

std::uint32_t TMediaPlayer::Length() {
    checkOpen();
    return storedStatus(mci::StatusItem::Length);
}

std::uint32_t TMediaPlayer::Tracks() {
    checkOpen();
    return storedStatus(mci::StatusItem::NumberOfTracks);
}

std::uint32_t TMediaPlayer::TimeFormat() {
    checkOpen();
    return static_cast<std::uint8_t>(storedStatus(mci::StatusItem::TimeFormat));
}

std::uint32_t TMediaPlayer::TrackPosition(std::uint32_t track) {
    return status(mci::StatusItem::Position, mci::flag::Track, track).value;
}

void TMediaPlayer::SetStartPos(std::uint32_t position) {
    startPos_ = position;
}

void TMediaPlayer::SetEndPos(std::uint32_t position) {
    endPos_ = position;
}

void TMediaPlayer::checkOpen() const {
    if (!open_) throw EMCIDeviceError(kNoDevice);
}

mci::ErrorCode TMediaPlayer::send(mci::Command command, mci::Flags flags, mci::ParamBlock& params) {
    return mci::sendCommand(deviceId_, command, flags, params);
}

mci::Callback TMediaPlayer::callback() const {
    return receiver_->callback();
}

// A rejected query yields 0 whatever the device left in the block; callers use the value
// without looking at the answer code.
TMediaPlayer::StatusAnswer TMediaPlayer::status(mci::StatusItem item, mci::Flags extra,
                                                std::uint32_t track) {
    mci::StatusParams query;
    query.item = item;
    query.track = track;
    mci::ParamBlock block = query;
    const mci::ErrorCode code =
        send(mci::Command::Status, mci::flag::Wait | mci::flag::StatusItem | extra, block);
    if (code != 0) return {code, 0};
    return {code, std::get<mci::StatusParams>(block).returnValue};
}

std::uint32_t TMediaPlayer::storedStatus(mci::StatusItem item) {
    const StatusAnswer answer = status(item);
    error_ = answer.code;
    return answer.value;
}

void TMediaPlayer::onNotice(mci::DeviceId /*device*/, mci::NotifyCode code, mci::ErrorCode cause) {
    // The hidden button bar would follow the notice here; nothing visible changes.
    notifyValue_ = code;
    if (OnNotify) OnNotify(this);
    // Without sound the disc would stand silent with no word, so a play that ended because
    // the sound output could not be opened or was lost is told once, as a failed handler is.
    const bool soundFailed =
        cause == mci::error::SoundOutputFailed || cause == mci::error::SoundOutputLost;
    if (code == mci::NotifyCode::Failure && soundFailed)
        dispatchEvent([cause](TObject*) { throw EMCIDeviceError(errorMessage(cause)); }, this);
}
