#include "platform/ui/paint/PlainGlyphs.h"

#include <QFontMetricsF>
#include <QHash>
#include <QList>
#include <QPointF>
#include <cmath>
#include <memory>

const PlainGlyphs& PlainGlyphs::forFont(const QFont& font) {
    // Used from the GUI thread alone, as every font is.
    static QHash<QFont, std::shared_ptr<const PlainGlyphs>> cache;
    auto found = cache.constFind(font);
    if (found == cache.constEnd())
        found = cache.insert(font, std::shared_ptr<const PlainGlyphs>(new PlainGlyphs(font)));
    return **found;
}

PlainGlyphs::PlainGlyphs(const QFont& font) : raw_(QRawFont::fromFont(font)) {
    // Lines under or through the text are the layout's to draw.
    if (!raw_.isValid() || font.underline() || font.strikeOut() || font.overline()) return;
    ascent_ = raw_.ascent();
    QString all;
    for (char16_t c = first_; c <= last_; ++c) all += QChar(c);
    const QList<quint32> glyphs = raw_.glyphIndexesForString(all);
    if (glyphs.size() != all.size()) return;
    const QList<QPointF> advances = raw_.advancesForGlyphIndexes(glyphs);
    const QFontMetricsF metrics(font);
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        const auto at = static_cast<std::size_t>(i);
        glyph_[at] = glyphs[i];
        advance_[at] = advances[i].x();
        // A character the face lacks is drawn from another face: the toolkit's layout finds it.
        // A glyph that reaches past its advance widens a line that ends with it, as the
        // layout measures: that too is left to the layout.
        present_[at] = glyphs[i] != 0 && metrics.rightBearing(all[i]) >= 0;
    }
}

std::optional<std::size_t> PlainGlyphs::slot(QChar c) {
    if (c.unicode() < first_ || c.unicode() > last_) return std::nullopt;
    return static_cast<std::size_t>(c.unicode() - first_);
}

bool PlainGlyphs::covers(QStringView text) const {
    if (text.isEmpty()) return false;
    for (const QChar c : text) {
        const auto at = slot(c);
        if (!at || !present_[*at]) return false;
    }
    return true;
}

int PlainGlyphs::width(QStringView text) const {
    qreal width = 0;
    for (const QChar c : text) width += advance_[*slot(c)];
    return static_cast<int>(std::ceil(width));
}

QGlyphRun PlainGlyphs::run(QStringView text) const {
    QList<quint32> glyphs;
    QList<QPointF> positions;
    glyphs.reserve(text.size());
    positions.reserve(text.size());
    qreal x = 0;
    for (const QChar c : text) {
        const std::size_t at = *slot(c);
        glyphs.append(glyph_[at]);
        positions.append(QPointF(x, ascent_));
        x += advance_[at];
    }
    QGlyphRun run;
    run.setRawFont(raw_);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    return run;
}
