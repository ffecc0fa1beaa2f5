#pragma once
// libcdio looks for the data files of a cdrdao TOC image relative to the process's working
// folder rather than the TOC's own folder. Changing the working folder would affect the whole
// process, so the TOC is opened through a temporary copy whose file names are absolute.

#include <filesystem>
#include <string>

namespace cdaudio {

class CdrdaoTocCopy {
public:
    explicit CdrdaoTocCopy(const std::filesystem::path& toc);
    ~CdrdaoTocCopy();
    CdrdaoTocCopy(const CdrdaoTocCopy&) = delete;
    CdrdaoTocCopy& operator=(const CdrdaoTocCopy&) = delete;

    // The copy to open, or empty when it could not be written.
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace cdaudio
