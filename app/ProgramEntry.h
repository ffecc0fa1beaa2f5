#pragma once
// The player's program is a shared library that a small launcher loads and calls
// (app/Launcher.cpp says why); this is the one function the library offers it.

#include <signal.h>

// What the launcher looks up in the library.
inline constexpr char kProgramEntry[] = "rizurPlayerMain";

// Runs the player as `main` would and gives its exit code. `held` names the signals that the
// launcher blocked while the library loaded: the program lets them through once it catches them.
extern "C" int rizurPlayerMain(int argc, char** argv, const sigset_t* held);
using ProgramEntry = int (*)(int argc, char** argv, const sigset_t* held);
