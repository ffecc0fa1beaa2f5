#pragma once
// Error codes of the command interface and their texts. A device may attach a detail to a code
// (for example the sound system's own reason); the text then reads "<text>: <detail>".

#include <cstddef>
#include <string>

#include "platform/mci/MciTypes.h"

namespace mci::error {
inline constexpr ErrorCode None = 0;
inline constexpr ErrorCode InvalidDeviceId = 257;
inline constexpr ErrorCode UnrecognizedCommand = 258;
inline constexpr ErrorCode UnsupportedFunction = 259;
inline constexpr ErrorCode MissingParameter = 260;
inline constexpr ErrorCode BadParameter = 261;
inline constexpr ErrorCode UnknownDeviceType = 262;
inline constexpr ErrorCode DeviceNotReady = 263;
inline constexpr ErrorCode HardwareError = 264;
inline constexpr ErrorCode OutOfRange = 265;
inline constexpr ErrorCode BadTimeFormat = 266;
inline constexpr ErrorCode NoDrive = 267;
inline constexpr ErrorCode NoDisc = 268;
inline constexpr ErrorCode NoAudioTracks = 269;
inline constexpr ErrorCode ElementNotFound = 270;
inline constexpr ErrorCode BadImage = 271;
inline constexpr ErrorCode ReadFailed = 272;
inline constexpr ErrorCode SoundOutputFailed = 273;
inline constexpr ErrorCode OutOfMemory = 274;
inline constexpr ErrorCode DeviceBusy = 275;
inline constexpr ErrorCode SoundOutputLost = 276;
}  // namespace mci::error

namespace mci {

// The table text of a code, or nullptr for a code the table does not know.
const char* errorText(ErrorCode code);

// Attaches a detail to a code until the next detail for that code; an empty detail clears it.
// Thread-safe.
void setErrorDetail(ErrorCode code, std::string detail);

// The full text of a code, into a zero-terminated buffer of `length` bytes (cut to fit).
// Returns false, leaving the buffer empty where it can, when the code is unknown or the
// buffer has no room.
bool getErrorString(ErrorCode code, char* buffer, std::size_t length);

}  // namespace mci
