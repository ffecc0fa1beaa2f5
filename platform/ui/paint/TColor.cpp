/*
 * Turns stored colour names into values and values into drawable colours. Names are matched
 * exactly, case included, against a fixed table; values with the top bit set are looked up in the
 * application's current palette, and the others are unpacked byte by byte.
 */
#include "platform/ui/paint/TColor.h"

#include <QApplication>
#include <QPalette>
#include <array>
#include <utility>

namespace {

// The entry count is written out, so adding a colour means raising it.
constexpr std::array<std::pair<std::string_view, TColor>, 17> kColorNames{{
    {"clBlack", clBlack},
    {"clMaroon", clMaroon},
    {"clGreen", clGreen},
    {"clNavy", clNavy},
    {"clGray", clGray},
    {"clSilver", clSilver},
    {"clRed", clRed},
    {"clLime", clLime},
    {"clYellow", clYellow},
    {"clBlue", clBlue},
    {"clFuchsia", clFuchsia},
    {"clAqua", clAqua},
    {"clWhite", clWhite},
    {"clBtnFace", clBtnFace},
    {"clWindowText", clWindowText},
    {"clWindow", clWindow},
    {"clBtnText", clBtnText},
}};

QPalette::ColorRole systemRole(TColor color) {
    switch (color) {
        case clBtnFace:
            return QPalette::Button;
        case clWindow:
            return QPalette::Base;
        case clBtnText:
            return QPalette::ButtonText;
        // clWindowText ends up here, as does a system colour without a case of its own.
        default:
            return QPalette::WindowText;
    }
}

}  // namespace

QColor colorToQColor(TColor color) {
    if (isSystemColor(color)) return QApplication::palette().color(systemRole(color));
    const auto bits = static_cast<std::uint32_t>(color);
    // Red is the lowest byte: clMaroon, 0x000080, gives (128, 0, 0) and clNavy, 0x800000, gives
    // (0, 0, 128).
    return QColor(bits & 0xFF, (bits >> 8) & 0xFF, (bits >> 16) & 0xFF);
}

std::optional<TColor> colorFromIdentifier(std::string_view name) {
    for (const auto& [n, c] : kColorNames) {
        if (n == name) return c;
    }
    return std::nullopt;
}
