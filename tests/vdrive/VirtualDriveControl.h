#pragma once
// Writes the virtual drive's control file (see VirtualDrive.h) for a test: the directives go to
// a temporary file beside it, which is then renamed over it, so the drive never reads half a
// file.

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace vdrive {

class VirtualDriveControl {
public:
    explicit VirtualDriveControl(std::filesystem::path file) : file_(std::move(file)) {}

    const std::filesystem::path& path() const { return file_; }

    // Replaces the drive's orders with these directives, one a line; none empties the drive.
    void set(const std::vector<std::string>& directives) const {
        const std::filesystem::path temporary =
            file_.string() + ".tmp." + std::to_string(::getpid());
        {
            std::ofstream out(temporary, std::ios::trunc);
            for (const std::string& directive : directives) out << directive << '\n';
            if (!out.flush()) throw std::runtime_error("cannot write " + temporary.string());
        }
        if (std::rename(temporary.c_str(), file_.c_str()) != 0)
            throw std::runtime_error("cannot rename " + temporary.string() + " over " +
                                     file_.string());
    }

private:
    std::filesystem::path file_;
};

}  // namespace vdrive
