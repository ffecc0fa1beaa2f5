#pragma once
// Case folding for names that compare without regard to case (file names, extensions): ASCII
// letters only, whatever the locale, so bytes of UTF-8 names are never changed.

#include <string>
#include <string_view>

namespace cdaudio {

inline std::string asciiLower(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return result;
}

}  // namespace cdaudio
