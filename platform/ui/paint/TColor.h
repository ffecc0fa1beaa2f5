#pragma once
// Colours as the stored layout names them. A colour is either a fixed RGB value or one of the
// system colours, which are looked up in the application's palette every time they are drawn,
// so that a change of desktop theme shows at the next repaint.

#include <QColor>
#include <cstdint>
#include <optional>
#include <string_view>

// Fixed colours hold 0x00BBGGRR; system colours have the top bit set and name a palette role.
using TColor = std::int32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clBtnFace = static_cast<TColor>(0x8000000F);
inline constexpr TColor clWindowText = static_cast<TColor>(0x80000008);
inline constexpr TColor clWindow = static_cast<TColor>(0x80000005);
inline constexpr TColor clBtnText = static_cast<TColor>(0x80000012);

// Whether the colour names a palette role rather than fixed RGB.
constexpr bool isSystemColor(TColor color) {
    return (static_cast<std::uint32_t>(color) & 0x80000000u) != 0;
}

// The colour to draw with now: fixed colours as stored, system colours from the palette.
QColor colorToQColor(TColor color);

// "clRed" -> clRed; nothing for a name that is not a colour.
std::optional<TColor> colorFromIdentifier(std::string_view name);
