// The player's binary: a launcher that binds the C library alone (not even the C++ library), so
// that its first line runs the moment the program starts. The player's program is a shared
// library beside it: binding that library's toolkit takes the dynamic loader some 50 ms before
// any of its code could run, and a session that closes just then (SIGTERM) would otherwise end
// the player with the signal's default action instead of a clean exit. So the launcher first
// holds the signals that end a session (blocked, a signal that comes meanwhile stays pending),
// then loads the program and calls it; the program catches them and lets them through.

#include <dlfcn.h>
#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "app/ProgramEntry.h"
#include "platform/ui/process/SessionEndSignals.h"

namespace {

// The session's end signals that were not blocked already, now blocked.
sigset_t holdSessionEndSignals() {
    sigset_t ending;
    sigset_t before;
    sigset_t held;
    sigemptyset(&ending);
    sigemptyset(&held);
    for (int signal : kSessionEndSignals) sigaddset(&ending, signal);
    sigprocmask(SIG_BLOCK, &ending, &before);
    for (int signal : kSessionEndSignals)
        if (sigismember(&before, signal) == 0) sigaddset(&held, signal);
    return held;
}

// The program's library, into `path`: beside this binary in a build, in the player's folder of
// the library directory once installed. False if it is in neither.
bool findProgram(char (&path)[PATH_MAX]) {
    char binary[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", binary, sizeof binary - 1);
    if (length <= 0) return false;
    binary[length] = '\0';
    *std::strrchr(binary, '/') = '\0';
    for (const char* place : {"/", "/" RIZUR_INSTALLED_PROGRAM_FOLDER "/"}) {
        const int written =
            std::snprintf(path, sizeof path, "%s%s%s", binary, place, RIZUR_PROGRAM_LIBRARY);
        if (written > 0 && written < PATH_MAX && access(path, R_OK) == 0) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const sigset_t held = holdSessionEndSignals();
    char path[PATH_MAX];
    if (!findProgram(path)) {
        std::fprintf(stderr, "%s: %s was not found beside the binary or in %s\n", RIZUR_BINARY,
                     RIZUR_PROGRAM_LIBRARY, RIZUR_INSTALLED_PROGRAM_FOLDER);
        return 1;
    }
    void* program = dlopen(path, RTLD_LAZY | RTLD_LOCAL);
    auto entry = program ? reinterpret_cast<ProgramEntry>(dlsym(program, kProgramEntry)) : nullptr;
    if (entry == nullptr) {
        std::fprintf(stderr, "%s: %s\n", RIZUR_BINARY, dlerror());
        return 1;
    }
    return entry(argc, argv, &held);
}
