#pragma once
// One command as a recording fake device received it, and a compact text form of it for
// asserting sequences, e.g. "Status Wait|StatusItem Position" or "Play Notify|From from=3:00:00:00"
// (positions are written track:minutes:seconds:frames).

#include <string>

#include "platform/mci/MciParams.h"
#include "platform/mci/MciTypes.h"

namespace fakemci {

struct RecordedCommand {
    mci::DeviceId device = 0;  // 0 for the open request
    mci::Command command = mci::Command::Open;
    mci::Flags flags = 0;
    mci::ParamBlock params;  // as sent, before the device wrote its answers
};

std::string describe(const RecordedCommand& recorded);
std::string flagNames(mci::Flags flags);
std::string tmsfText(std::uint32_t position);

}  // namespace fakemci
