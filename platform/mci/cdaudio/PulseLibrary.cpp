#include "platform/mci/cdaudio/PulseLibrary.h"

#include <dlfcn.h>

#include <optional>

namespace cdaudio {
namespace {

constexpr const char* kSoname = "libpulse.so.0";

struct Loaded {
    std::optional<PulseLibrary> library;
    std::string problem;
};

Loaded load() {
    void* handle = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return {std::nullopt, std::string(kSoname) + " cannot be loaded"};
    PulseLibrary library{};
    bool complete = true;
#define RIZUR_PULSE_RESOLVE(name)                                                  \
    library.name = reinterpret_cast<decltype(library.name)>(dlsym(handle, #name)); \
    complete = complete && library.name != nullptr;
    RIZUR_PULSE_FUNCTIONS(RIZUR_PULSE_RESOLVE)
#undef RIZUR_PULSE_RESOLVE
    if (!complete) {
        dlclose(handle);
        return {std::nullopt, std::string(kSoname) + " lacks a function this player needs"};
    }
    return {library, {}};
}

}  // namespace

const PulseLibrary* loadPulseLibrary(std::string& problem) {
    static const Loaded loaded = load();
    if (!loaded.library) problem = loaded.problem;
    return loaded.library ? &*loaded.library : nullptr;
}

}  // namespace cdaudio
