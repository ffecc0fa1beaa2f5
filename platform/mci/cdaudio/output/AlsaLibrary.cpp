/*
 * Fills a table of ALSA function pointers on the first call; the static keeps that one outcome, a
 * failure included, for later calls.
 */
#include "platform/mci/cdaudio/output/AlsaLibrary.h"

#include "platform/mci/cdaudio/base/LateLibrary.h"

namespace cdaudio {

const AlsaLibrary* loadAlsaLibrary(std::string& problem) {
    static const LateLibrary<AlsaLibrary> loaded =
        loadLateLibrary<AlsaLibrary>("libasound.so.2", [](void* handle, AlsaLibrary& library) {
            bool complete = true;
// The lookup stands left of `&&`, so it still runs after an earlier name was missing.
#define RIZUR_ALSA_RESOLVE(name) \
    complete = resolveFunction(handle, #name, library.name) && complete;
            RIZUR_ALSA_FUNCTIONS(RIZUR_ALSA_RESOLVE)
#undef RIZUR_ALSA_RESOLVE
            return complete;
        });
    return tableOf(loaded, problem);
}

}  // namespace cdaudio
