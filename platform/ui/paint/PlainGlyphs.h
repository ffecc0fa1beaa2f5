#pragma once
// Captions made only of digits and the few marks that times and numbers show ("12:34", "--")
// need no shaping: each character is one glyph, placed after the one before it at the font's
// advance. The glyphs and advances of those characters are looked up once per font, so that a
// caption that changes every second is measured and drawn without laying out text. A caption
// with any other character is left to the toolkit's text layout.

#include <QFont>
#include <QGlyphRun>
#include <QRawFont>
#include <QStringView>
#include <array>
#include <optional>

class PlainGlyphs {
public:
    // The glyphs of `font`, looked up on first use and kept for the life of the program.
    static const PlainGlyphs& forFont(const QFont& font);

    // Whether every character of `text` is one this class lays out itself.
    bool covers(QStringView text) const;
    // The width that the toolkit measures for `text` on one line, in whole pixels.
    int width(QStringView text) const;
    // `text` as one line whose top-left corner is at (0, 0); only for a text it covers.
    QGlyphRun run(QStringView text) const;

private:
    explicit PlainGlyphs(const QFont& font);

    // The characters laid out here: '-' to ':' of ASCII, the digits with "-./" and ":". None of
    // them is a mnemonic mark or a space, whose width a line's layout treats apart.
    static constexpr char16_t first_ = u'-';
    static constexpr char16_t last_ = u':';
    static std::optional<std::size_t> slot(QChar c);

    QRawFont raw_;
    qreal ascent_ = 0;
    std::array<quint32, last_ - first_ + 1> glyph_{};
    std::array<qreal, last_ - first_ + 1> advance_{};
    std::array<bool, last_ - first_ + 1> present_{};
};
