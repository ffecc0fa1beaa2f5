#pragma once
// Loading a shared library when it is first needed, rather than linking it: what the player
// needs of it is a table of function pointers, filled once, the first time it is asked for.
// A library missing from the machine, or one without a function the table names, is a
// problem told in words, never a crash.

#include <dlfcn.h>

#include <optional>
#include <string>

namespace cdaudio {

template <class Table>
struct LateLibrary {
    std::optional<Table> table;  // empty when the library could not be used
    std::string problem;
};

// Looks `name` up in the opened library; false when it is not there.
template <class Function>
bool resolveFunction(void* handle, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(handle, name));
    return function != nullptr;
}

// Opens `soname` and has `fill(handle, table)` resolve every function of the table. The library
// stays loaded for the rest of the process once its table is complete. Its own calls into the
// libraries it needs are bound when first made, as a linked program's are: binding them all at
// the load (the sound server's client needs some twenty libraries) doubled the time the first
// play waited for it. The functions of the table are looked up now.
template <class Table, class Fill>
LateLibrary<Table> loadLateLibrary(const char* soname, Fill fill) {
    void* handle = dlopen(soname, RTLD_LAZY | RTLD_LOCAL);
    if (handle == nullptr) return {std::nullopt, std::string(soname) + " cannot be loaded"};
    Table table{};
    if (!fill(handle, table)) {
        dlclose(handle);
        return {std::nullopt, std::string(soname) + " lacks a function this player needs"};
    }
    return {table, {}};
}

// The loaded table, or null with the reason in `problem`.
template <class Table>
const Table* tableOf(const LateLibrary<Table>& loaded, std::string& problem) {
    if (!loaded.table) problem = loaded.problem;
    return loaded.table ? &*loaded.table : nullptr;
}

}  // namespace cdaudio
