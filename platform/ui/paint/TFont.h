#pragma once
// A font as the stored layout describes it: face name, negative pixel height, style set,
// colour and character set. Every change is reported through OnChange, so that the control
// that owns the font can measure and repaint itself.

#include <QFont>
#include <functional>
#include <optional>
#include <string>

#include "platform/ui/paint/TColor.h"

enum class TFontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// A set of TFontStyle values, as bits.
using TFontStyles = unsigned;

inline constexpr int DEFAULT_CHARSET = 1;
inline constexpr int ANSI_CHARSET = 0;

class TFont {
public:
    TFont() = default;
    TFont(const TFont& other) { copyFrom(other); }
    TFont& operator=(const TFont& other);

    const std::string& Name() const { return name_; }
    int Height() const { return height_; }
    TFontStyles Style() const { return style_; }
    bool HasStyle(TFontStyle s) const { return (style_ & static_cast<unsigned>(s)) != 0; }
    TColor Color() const { return color_; }
    int Charset() const { return charset_; }

    void SetName(const std::string& name);
    void SetHeight(int height);
    void SetStyle(TFontStyles style);
    void SetColor(TColor color);
    void SetCharset(int charset);

    // Size in points at the given density, rounded: -11 px at 96 per inch is 8 pt.
    int PointSize(int pixelsPerInch) const;
    void SetPointSize(int points, int pixelsPerInch);

    // The font to draw and measure with. The pixel size is the height without the font's
    // internal leading; a face that is not installed is replaced by the system's choice.
    // Made once per value and kept: every paint and measure asks for it, and a kept QFont
    // keeps the toolkit's resolved face with it.
    QFont toQFont() const;

    // Called after every change that alters the value; not copied by assignment.
    std::function<void()> OnChange;

    bool operator==(const TFont& o) const;

private:
    void copyFrom(const TFont& other);
    void changed();
    QFont makeQFont() const;

    std::string name_ = "MS Sans Serif";
    int height_ = -11;
    TFontStyles style_ = 0;
    TColor color_ = clWindowText;
    int charset_ = DEFAULT_CHARSET;
    // The toolkit's font for the value above, once asked for; empty after every change.
    mutable std::optional<QFont> qfont_;
};
