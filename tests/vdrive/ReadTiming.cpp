// The time a real drive takes over a read: it streams at its speed, seeks first when the read
// does not go on where the last one ended, over an unreadable sector retries on its own for a
// second or more before it reports the failure, and over a sector it struggles with may hang.

#include "Mmc.h"

namespace vdrive {
namespace {

constexpr int kSectorsPerSecondAt1x = 75;

}  // namespace

int readMilliseconds(Drive& drive, const std::uint8_t* cdb) {
    const Control& control = drive.control();
    int ms = control.slowMs;
    if (!drive.ready()) return ms;
    const auto lsn = static_cast<std::int32_t>(bigEndian(cdb + 2, 4));
    const auto count =
        static_cast<std::int32_t>(cdb[0] == 0xbe ? bigEndian(cdb + 6, 3) : bigEndian(cdb + 7, 2));
    if (control.hangSector >= lsn && control.hangSector < lsn + count) ms += control.hangMs;
    if (control.failMs > 0 && control.unreadableAny(lsn, count)) {
        drive.head = -1;
        return ms + control.failMs;
    }
    if (control.speed > 0) {
        if (lsn != drive.head) ms += control.seekMs;
        const int perSecond = control.speed * kSectorsPerSecondAt1x;
        ms += (count * 1000 + perSecond - 1) / perSecond;
    }
    drive.head = lsn + count;
    return ms;
}

}  // namespace vdrive
