#include "app/DiscLocation.h"

#include <algorithm>
#include <optional>

namespace {

constexpr std::string_view kFileScheme = "file://";
constexpr std::string_view kCddaScheme = "cdda://";

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return a == (b >= 'A' && b <= 'Z' ? static_cast<char>(b - 'A' + 'a') : b);
           });
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Undoes a URL's %XX escapes. A bad escape, or one that makes a NUL (which no path can hold),
// gives nothing.
std::optional<std::string> percentDecoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size()) return std::nullopt;
        const int high = hexValue(text[i + 1]), low = hexValue(text[i + 2]);
        if (high < 0 || low < 0 || (high == 0 && low == 0)) return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

DiscLocation refused(std::string_view argument, const char* why) {
    return {{}, "cannot play '" + std::string(argument) + "': " + why};
}

// file:///path or file://localhost/path; a file on another host is not a local file.
DiscLocation fromFileUrl(std::string_view argument) {
    std::string_view rest = argument.substr(kFileScheme.size());
    if (startsWithNoCase(rest, "localhost/"))
        rest.remove_prefix(std::string_view("localhost").size());
    if (rest.empty() || rest.front() != '/') return refused(argument, "not a local file");
    std::optional<std::string> path = percentDecoded(rest);
    if (!path) return refused(argument, "not a valid file address");
    return {std::move(*path), {}};
}

// cdda://sr0[/...] names /dev/sr0 (the rest names a track, and the player plays the disc);
// cdda:///dev/sr0 names the device by its path; cdda:// alone, the default drive. The drive's
// name may hold letters, digits, '-' and '_' only, so that it cannot lead out of /dev.
DiscLocation fromCddaUrl(std::string_view argument) {
    const std::string_view rest = argument.substr(kCddaScheme.size());
    if (rest.empty()) return {};
    if (rest.front() == '/') {
        std::optional<std::string> path = percentDecoded(rest);
        if (!path) return refused(argument, "not a valid drive address");
        return {std::move(*path), {}};
    }
    const std::string_view drive = rest.substr(0, rest.find('/'));
    const bool plain = std::all_of(drive.begin(), drive.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_';
    });
    if (!plain) return refused(argument, "not a drive's name");
    return {"/dev/" + std::string(drive), {}};
}

}  // namespace

DiscLocation discLocationFrom(std::string_view argument) {
    if (startsWithNoCase(argument, kFileScheme)) return fromFileUrl(argument);
    if (startsWithNoCase(argument, kCddaScheme)) return fromCddaUrl(argument);
    return {std::string(argument), {}};
}
