#pragma once
// Parameter blocks of the commands. Each command takes the block named beside it; a device
// writes its answers (device id, status values) back into the block.

#include <cstdint>
#include <string>
#include <variant>

#include "platform/mci/MciNotice.h"
#include "platform/mci/MciTypes.h"

namespace mci {

struct OpenParams {  // Command::Open
    Callback callback;
    DeviceId deviceId = 0;   // out: the new device's identifier
    std::string deviceType;  // with flag::OpenType, e.g. "CDAudio"
    std::string element;     // with flag::OpenElement: a drive or disc image path
    std::string alias;       // with flag::OpenAlias
};

struct GenericParams {  // Close, Pause, Resume, Stop
    Callback callback;
};

struct PlayParams {  // Command::Play
    Callback callback;
    std::uint32_t from = 0;  // with flag::From, in the current time format
    std::uint32_t to = 0;    // with flag::To
};

struct SeekParams {  // Command::Seek
    Callback callback;
    std::uint32_t to = 0;  // with flag::To
};

struct StatusParams {  // Command::Status
    Callback callback;
    std::uint32_t returnValue = 0;  // out
    StatusItem item = StatusItem::Mode;
    std::uint32_t track = 0;  // with flag::Track
};

struct SetParams {  // Command::Set
    Callback callback;
    std::uint32_t timeFormat = 0;  // with flag::SetTimeFormat
    std::uint32_t volume = 1000;   // with flag::SetVolume: thousandths of full, 0..1000
};

struct GetDevCapsParams {  // Command::GetDevCaps
    Callback callback;
    std::uint32_t returnValue = 0;  // out
    DevCapsItem item = DevCapsItem::HasVideo;
};

struct WhereParams {  // Command::Where: where a device with video shows its picture
    Callback callback;
    // out: the rectangle (with flag::WhereSource, the source's own size at 0, 0)
    std::int32_t left = 0, top = 0;
    std::uint32_t width = 0, height = 0;
};

struct InfoParams {  // Command::Info
    Callback callback;
    std::string returnText;  // out: UTF-8, empty when the disc does not say
    InfoItem item = InfoItem::Title;
    std::uint32_t track = 0;  // with flag::Track
};

using ParamBlock = std::variant<OpenParams, GenericParams, PlayParams, SeekParams, StatusParams,
                                SetParams, GetDevCapsParams, WhereParams, InfoParams>;

}  // namespace mci
