#pragma once
// The test's orders to the drive, read from the control file (see VirtualDrive.h for the
// directives).

#include <cstdint>
#include <string>
#include <vector>

namespace vdrive {

struct SectorRange {
    std::int32_t first = 0;
    std::int32_t count = 0;
};

struct Control {
    std::string discPath;  // empty: no disc
    bool trayOpen = false;
    std::vector<SectorRange> unreadable;
    // Sectors that read, but with wrong bytes (full scale) the drive flags in its C2 error
    // pointers when asked for them.
    std::vector<SectorRange> damaged;
    bool noC2 = false;  // the drive refuses READ CD's C2 error pointers
    int slowMs = 0;
    // The timing of a real drive; 0 leaves each part out.
    int speed = 0;     // reads at speed * 75 sectors a second
    int seekMs = 0;    // before a read that does not go on where the last one ended
    int failMs = 0;    // a read of an unreadable sector fails after this long
    int spinupMs = 0;  // a disc put in is not ready for this long
    // A read that covers this sector hangs this long before it answers, as over a sector the
    // drive struggles with but reads in the end.
    std::int32_t hangSector = -1;
    int hangMs = 0;
    int jitterFrames = 0;
    std::uint64_t jitterSeed = 1;

    bool unreadableAny(std::int32_t lsn, std::int32_t count) const;
    bool damagedAny(std::int32_t lsn, std::int32_t count) const;
};

// Parses the control file's text; answers an empty string or "line N: ..." for the first fault.
std::string parseControl(const std::string& text, Control& control);

}  // namespace vdrive
