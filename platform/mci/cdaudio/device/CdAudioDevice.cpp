#include "platform/mci/cdaudio/device/CdAudioDevice.h"

#include <optional>

#include "platform/mci/MciErrors.h"
#include "platform/mci/MciNotice.h"
#include "platform/mci/cdaudio/device/DeviceAnswers.h"
#include "platform/mci/cdaudio/device/DiscOpener.h"
#include "platform/mci/cdaudio/device/DiscTime.h"

namespace cdaudio {
namespace {

// Every command's answer, success or failure, passes here: it sets the detail that the code's
// text will carry (none for most), so an earlier command's detail never shows with this one.
mci::ErrorCode reply(mci::ErrorCode code, std::string detail = {}) {
    mci::setErrorDetail(code, std::move(detail));
    return code;
}

std::optional<mci::Callback> noticeTo(mci::Flags flags, const mci::Callback& callback) {
    if ((flags & mci::flag::Notify) == 0) return std::nullopt;
    return callback;
}

const mci::Callback* callbackOf(const mci::ParamBlock& params) {
    return std::visit([](const auto& block) { return &block.callback; }, params);
}

}  // namespace

mci::ErrorCode CdAudioDevice::open(mci::DeviceId id, mci::Flags flags, mci::OpenParams& params) {
    // A shareable open needs nothing special: the drive is only read, never locked.
    std::optional<std::string> element;
    if ((flags & mci::flag::OpenElement) != 0 && !params.element.empty()) element = params.element;
    OpenedSource opened = openDiscSource(element);
    if (opened.error.code != mci::error::None) return reply(opened.error.code, opened.error.detail);
    id_ = id;
    engine_ = std::make_unique<PlaybackEngine>(std::move(opened.source), std::move(opened.toc),
                                               output_, id, opened.media, settings_);
    if ((flags & mci::flag::Notify) != 0)
        mci::postNotice(params.callback, id, mci::NotifyCode::Successful);
    return mci::error::None;
}

mci::ErrorCode CdAudioDevice::command(mci::Command command, mci::Flags flags,
                                      mci::ParamBlock& params) {
    const mci::ErrorCode answer = dispatch(command, flags, params);
    // Play and Resume post their notice when the play ends; every other command is done now.
    const bool later = command == mci::Command::Play || command == mci::Command::Resume;
    if (answer == mci::error::None && !later && (flags & mci::flag::Notify) != 0)
        mci::postNotice(*callbackOf(params), id_, mci::NotifyCode::Successful);
    return answer;
}

mci::ErrorCode CdAudioDevice::dispatch(mci::Command command, mci::Flags flags,
                                       mci::ParamBlock& params) {
    using mci::Command;
    auto* generic = std::get_if<mci::GenericParams>(&params);
    switch (command) {
        case Command::Play:
            if (auto* p = std::get_if<mci::PlayParams>(&params)) return play(flags, *p);
            break;
        case Command::Seek:
            if (auto* p = std::get_if<mci::SeekParams>(&params)) return seek(flags, *p);
            break;
        case Command::Status:
            if (auto* p = std::get_if<mci::StatusParams>(&params)) return status(flags, *p);
            break;
        case Command::Set:
            if (auto* p = std::get_if<mci::SetParams>(&params)) return set(flags, *p);
            break;
        case Command::GetDevCaps:
            if (auto* p = std::get_if<mci::GetDevCapsParams>(&params))
                return reply(answerDevCaps(flags, *p));
            break;
        case Command::Info:
            if (auto* p = std::get_if<mci::InfoParams>(&params))
                return reply(answerInfo(engine_->state(), flags, *p));
            break;
        case Command::Pause:
            if (generic) return reply(engine_->pause());
            break;
        case Command::Resume:
            if (generic) return resume(flags, *generic);
            break;
        case Command::Stop:
            if (generic) return reply(engine_->stop());
            break;
        case Command::Close:
            // The interface destroys the device after this answer; the engine's destructor
            // posts Aborted for a play still running and stops its threads.
            if (generic) return mci::error::None;
            break;
        case Command::Where:
            // A CD has sound only: there is no picture to place.
            return reply(mci::error::UnrecognizedCommand, "the device has no video");
        case Command::Open:
            return reply(mci::error::UnrecognizedCommand, "the device is open already");
    }
    return reply(mci::error::MissingParameter, "the parameter block does not fit the command");
}

mci::ErrorCode CdAudioDevice::play(mci::Flags flags, mci::PlayParams& params) {
    const EngineState state = engine_->state();
    std::optional<std::int64_t> from, to;
    if ((flags & mci::flag::From) != 0 &&
        !(from = parsePosition(*state.toc, params.from, timeFormat_)))
        return reply(mci::error::OutOfRange, "the start lies outside the disc's audio");
    if ((flags & mci::flag::To) != 0 && !(to = parsePosition(*state.toc, params.to, timeFormat_)))
        return reply(mci::error::OutOfRange, "the end lies outside the disc's audio");
    const mci::ErrorCode answer = engine_->play(from, to, noticeTo(flags, params.callback));
    return reply(answer, answer == mci::error::OutOfRange ? "the end lies before the start" : "");
}

mci::ErrorCode CdAudioDevice::resume(mci::Flags flags, const mci::GenericParams& params) {
    const mci::ErrorCode answer = engine_->resume(noticeTo(flags, params.callback));
    return reply(answer,
                 answer == mci::error::UnsupportedFunction ? "the device is not paused" : "");
}

mci::ErrorCode CdAudioDevice::seek(mci::Flags flags, const mci::SeekParams& params) {
    const EngineState state = engine_->state();
    const mci::Flags targets =
        flags & (mci::flag::SeekToStart | mci::flag::SeekToEnd | mci::flag::To);
    if (targets == 0) return reply(mci::error::MissingParameter, "the seek names no target");
    if ((targets & (targets - 1)) != 0)
        return reply(mci::error::BadParameter, "the seek names two targets");
    std::optional<std::int64_t> target;
    if (targets == mci::flag::SeekToStart)
        target = state.toc->startFrame();
    else if (targets == mci::flag::SeekToEnd)
        target = state.toc->endFrame();
    else if (!(target = parsePosition(*state.toc, params.to, timeFormat_)))
        return reply(mci::error::OutOfRange, "the target lies outside the disc's audio");
    return reply(engine_->seek(*target));
}

mci::ErrorCode CdAudioDevice::status(mci::Flags flags, mci::StatusParams& params) {
    return reply(answerStatus(engine_->state(), timeFormat_, flags, params));
}

mci::ErrorCode CdAudioDevice::set(mci::Flags flags, const mci::SetParams& params) {
    const bool format = (flags & mci::flag::SetTimeFormat) != 0;
    const bool volume = (flags & mci::flag::SetVolume) != 0;
    if (!format && !volume) return reply(mci::error::MissingParameter, "nothing to set");
    if (format && !isKnownTimeFormat(params.timeFormat)) return reply(mci::error::BadTimeFormat);
    if (volume && params.volume > mci::kFullVolume)
        return reply(mci::error::BadParameter, "the loudness lies past full");
    if (volume && !engine_->setVolume(params.volume / double(mci::kFullVolume)))
        return reply(mci::error::UnsupportedFunction,
                     "the sound system plays this device at full loudness only");
    if (format) timeFormat_ = params.timeFormat;
    return mci::error::None;
}

}  // namespace cdaudio
