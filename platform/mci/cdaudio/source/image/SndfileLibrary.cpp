/*
 * Fills one table with the libsndfile functions the sound reader calls, looked up by name at run
 * time and shared by all callers.
 */
#include "platform/mci/cdaudio/source/image/SndfileLibrary.h"

#include "platform/mci/cdaudio/base/LateLibrary.h"

namespace cdaudio {

const SndfileLibrary* loadSndfileLibrary(std::string& problem) {
    // Initialised once even when threads race here; later calls reuse that result, a failed load
    // included.
    static const LateLibrary<SndfileLibrary> loaded = loadLateLibrary<SndfileLibrary>(
        "libsndfile.so.1", [](void* handle, SndfileLibrary& library) {
            return resolveFunction(handle, "sf_open_fd", library.openDescriptor) &&
                   resolveFunction(handle, "sf_close", library.close) &&
                   resolveFunction(handle, "sf_seek", library.seek) &&
                   resolveFunction(handle, "sf_readf_short", library.readFramesShort) &&
                   resolveFunction(handle, "sf_strerror", library.errorText);
        });
    return tableOf(loaded, problem);
}

}  // namespace cdaudio
