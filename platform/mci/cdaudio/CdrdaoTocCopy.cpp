#include "platform/mci/cdaudio/CdrdaoTocCopy.h"

#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <regex>

namespace cdaudio {

CdrdaoTocCopy::CdrdaoTocCopy(const std::filesystem::path& toc) {
    std::ifstream in(toc, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::filesystem::path folder = std::filesystem::absolute(toc).parent_path();
    static const std::regex fileName(R"(\b(FILE|AUDIOFILE|DATAFILE)(\s+)\"([^\"]+)\")");
    std::string result;
    auto last = text.cbegin();
    for (std::sregex_iterator it(text.begin(), text.end(), fileName), end; it != end; ++it) {
        const std::smatch& m = *it;
        std::filesystem::path name = m[3].str();
        if (name.is_relative()) name = folder / name;
        result.append(last, m[0].first)
            .append(m[1].str() + m[2].str() + "\"" + name.string() + "\"");
        last = m[0].second;
    }
    result.append(last, text.cend());

    std::string pattern = (std::filesystem::temp_directory_path() / "rizur-XXXXXX.toc").string();
    const int fd = mkstemps(pattern.data(), 4);
    if (fd < 0) return;
    const bool written =
        ::write(fd, result.data(), result.size()) == static_cast<ssize_t>(result.size());
    ::close(fd);
    if (written)
        path_ = pattern;
    else
        ::unlink(pattern.c_str());
}

CdrdaoTocCopy::~CdrdaoTocCopy() {
    if (!path_.empty()) ::unlink(path_.c_str());
}

}  // namespace cdaudio
