// Test entry: the tests talk to the virtual drive through libcdio in this very process, so the
// drive must be preloaded. Started without it, the binary runs itself again with the library
// in LD_PRELOAD and a private control file and log.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

bool driveLoaded() {
    return dlsym(RTLD_DEFAULT, "rizur_vdrive_loaded") != nullptr;
}

void appendOption(const char* name, const char* option) {
    const char* old = std::getenv(name);
    const std::string value =
        old != nullptr && *old != '\0' ? std::string(old) + ":" + option : option;
    setenv(name, value.c_str(), 1);
}

// Runs this program again with the drive preloaded; returns only on failure.
int runWithDrive(char** argv) {
    std::string folder = (std::filesystem::temp_directory_path() / "vdrive-tests-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    setenv("LD_PRELOAD", RIZUR_VDRIVE_LIBRARY, 1);
    setenv("RIZUR_VDRIVE_CONTROL", (folder + "/control").c_str(), 1);
    setenv("RIZUR_VDRIVE_LOG", (folder + "/log").c_str(), 1);
    setenv("RIZUR_VDRIVE_TEST_FOLDER", folder.c_str(), 1);
    // The preloaded library comes before the address sanitizer's runtime in the library list.
    appendOption("ASAN_OPTIONS", "verify_asan_link_order=0");
    execv("/proc/self/exe", argv);
    std::perror("execv");
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (!driveLoaded()) {
        if (std::getenv("RIZUR_VDRIVE_TEST_FOLDER") == nullptr) return runWithDrive(argv);
        std::fprintf(stderr, "cannot preload %s\n", RIZUR_VDRIVE_LIBRARY);
        return 1;
    }
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    if (const char* folder = std::getenv("RIZUR_VDRIVE_TEST_FOLDER")) {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    return result;
}
