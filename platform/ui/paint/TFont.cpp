/*
 * Keeps a font's attributes and builds the matching QFont only when asked. Each setter ignores an
 * unchanged value, and otherwise stores it and calls changed(), which drops the cached QFont and
 * notifies OnChange; the next toQFont() builds and caches a new one.
 */
#include "platform/ui/paint/TFont.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/ui/paint/FaceSubstitutes.h"

TFont& TFont::operator=(const TFont& other) {
    // Equal contents return early, so assigning them does not fire OnChange.
    if (this == &other || *this == other) return *this;
    copyFrom(other);
    changed();
    return *this;
}

bool TFont::operator==(const TFont& o) const {
    return name_ == o.name_ && height_ == o.height_ && style_ == o.style_ && color_ == o.color_ &&
           charset_ == o.charset_;
}

// OnChange is not copied: the target keeps its own handler.
void TFont::copyFrom(const TFont& other) {
    name_ = other.name_;
    height_ = other.height_;
    style_ = other.style_;
    color_ = other.color_;
    charset_ = other.charset_;
    qfont_ = other.qfont_;
}

void TFont::changed() {
    // Dropped before OnChange runs, so a handler that calls toQFont() gets the new font.
    qfont_.reset();
    if (OnChange) OnChange();
}

void TFont::SetName(const std::string& name) {
    if (name == name_) return;
    name_ = name;
    changed();
}

void TFont::SetHeight(int height) {
    if (height == height_) return;
    height_ = height;
    changed();
}

void TFont::SetStyle(TFontStyles style) {
    if (style == style_) return;
    style_ = style;
    changed();
}

void TFont::SetColor(TColor color) {
    if (color == color_) return;
    color_ = color;
    changed();
}

void TFont::SetCharset(int charset) {
    if (charset == charset_) return;
    charset_ = charset;
    changed();
}

int TFont::PointSize(int pixelsPerInch) const {
    return static_cast<int>(std::lround(-height_ * 72.0 / pixelsPerInch));
}

// Stores a negative height: 8 points at 96 pixels per inch is 10.67, rounded to -11. PointSize
// turns that into 8.25 and rounds it back to 8.
void TFont::SetPointSize(int points, int pixelsPerInch) {
    SetHeight(-static_cast<int>(std::lround(points * pixelsPerInch / 72.0)));
}

QFont TFont::toQFont() const {
    if (!qfont_) qfont_ = makeQFont();
    return *qfont_;
}

QFont TFont::makeQFont() const {
    installFaceSubstitutes();
    // Qt needs a pixel size above zero, so height 0 becomes 1, while -11 and 11 both give 11.
    QFont font(QString::fromStdString(name_));
    // A positive height would include the internal leading; without the face's metrics at hand
    // it is treated like the character height, which errs by the leading only.
    font.setPixelSize(std::max(1, std::abs(height_)));
    font.setStyleHint(QFont::SansSerif);
    font.setBold(HasStyle(TFontStyle::fsBold));
    font.setItalic(HasStyle(TFontStyle::fsItalic));
    font.setUnderline(HasStyle(TFontStyle::fsUnderline));
    font.setStrikeOut(HasStyle(TFontStyle::fsStrikeOut));
    return font;
}
