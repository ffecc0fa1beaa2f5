/*
 * Resolves the PulseAudio client functions into one static table, built by the first caller while
 * concurrent callers wait for it.
 */
#include "platform/mci/cdaudio/output/PulseLibrary.h"

#include "platform/mci/cdaudio/base/LateLibrary.h"

namespace cdaudio {

const PulseLibrary* loadPulseLibrary(std::string& problem) {
    static const LateLibrary<PulseLibrary> loaded =
        loadLateLibrary<PulseLibrary>("libpulse.so.0", [](void* handle, PulseLibrary& library) {
            // One missing function makes the whole table incomplete, though the remaining names
            // are still looked up.
            bool complete = true;
#define RIZUR_PULSE_RESOLVE(name) \
    complete = resolveFunction(handle, #name, library.name) && complete;
            RIZUR_PULSE_FUNCTIONS(RIZUR_PULSE_RESOLVE)
#undef RIZUR_PULSE_RESOLVE
            return complete;
        });
    return tableOf(loaded, problem);
}

}  // namespace cdaudio
