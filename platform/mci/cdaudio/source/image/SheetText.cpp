/*
 * Turns the raw bytes of a sheet into UTF-8. The leading byte-order mark picks the path: UTF-16 is
 * read unit by unit and each character encoded anew, while other bytes are copied without being
 * decoded. Both paths meet at the trimming of the end.
 */
#include "platform/mci/cdaudio/source/image/SheetText.h"

#include <cstdint>

namespace cdaudio {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The first byte carries the top bits and each later one six more: U+20AC becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
    auto byte = [&](unsigned value) { out += static_cast<char>(value); };
    if (c < 0x80) {
        byte(c);
    } else if (c < 0x800) {
        byte(0xC0 | c >> 6);
        byte(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        byte(0xE0 | c >> 12);
        byte(0x80 | (c >> 6 & 0x3F));
        byte(0x80 | (c & 0x3F));
    } else {
        byte(0xF0 | c >> 18);
        byte(0x80 | (c >> 12 & 0x3F));
        byte(0x80 | (c >> 6 & 0x3F));
        byte(0x80 | (c & 0x3F));
    }
}

bool isHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// UTF-16 code units after the byte-order mark. A surrogate without its partner is not a
// character; it becomes U+FFFD, as a text field would show it.
std::optional<std::string> fromUtf16(std::string_view bytes, bool bigEndian) {
    // Units are read two bytes at a time, so an odd count would run past the end.
    if (bytes.size() % 2 != 0) return std::nullopt;
    auto unitAt = [&](std::size_t i) {
        const auto first = static_cast<std::uint8_t>(bytes[i]);
        const auto second = static_cast<std::uint8_t>(bytes[i + 1]);
        return static_cast<char32_t>(bigEndian ? first << 8 | second : second << 8 | first);
    };
    std::string out;
    out.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        char32_t c = unitAt(i);
        if (isHighSurrogate(c) && i + 2 < bytes.size() && isLowSurrogate(unitAt(i + 2))) {
            // Each half gives ten bits: D83D DE00 is 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (unitAt(i + 2) - 0xDC00);
            i += 2;
        } else if (isHighSurrogate(c) || isLowSurrogate(c)) {
            c = kReplacement;
        }
        appendUtf8(out, c);
    }
    return out;
}

}  // namespace

// Trimming follows the conversion, so a final 0x1A that is only half of a UTF-16 unit, as in
// little-endian U+1A00, stays.
std::optional<std::string> sheetTextAsUtf8(std::string_view raw) {
    std::optional<std::string> text;
    if (raw.substr(0, 2) == "\xFF\xFE")
        text = fromUtf16(raw.substr(2), false);
    else if (raw.substr(0, 2) == "\xFE\xFF")
        text = fromUtf16(raw.substr(2), true);
    else
        text = std::string(raw.substr(raw.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0));
    while (text && !text->empty() && text->back() == '\x1A') text->pop_back();
    return text;
}

}  // namespace cdaudio
