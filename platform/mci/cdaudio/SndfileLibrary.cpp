#include "platform/mci/cdaudio/SndfileLibrary.h"

#include <dlfcn.h>

#include <optional>

namespace cdaudio {
namespace {

constexpr const char* kSoname = "libsndfile.so.1";

template <class Function>
bool resolve(void* handle, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(handle, name));
    return function != nullptr;
}

struct Loaded {
    std::optional<SndfileLibrary> library;
    std::string problem;
};

Loaded load() {
    void* handle = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return {std::nullopt, std::string(kSoname) + " cannot be loaded"};
    SndfileLibrary library{};
    if (!resolve(handle, "sf_open_fd", library.openDescriptor) ||
        !resolve(handle, "sf_close", library.close) || !resolve(handle, "sf_seek", library.seek) ||
        !resolve(handle, "sf_readf_short", library.readFramesShort) ||
        !resolve(handle, "sf_strerror", library.errorText)) {
        dlclose(handle);
        return {std::nullopt, std::string(kSoname) + " lacks a function this player needs"};
    }
    return {library, {}};
}

}  // namespace

const SndfileLibrary* loadSndfileLibrary(std::string& problem) {
    static const Loaded loaded = load();
    if (!loaded.library) problem = loaded.problem;
    return loaded.library ? &*loaded.library : nullptr;
}

}  // namespace cdaudio
