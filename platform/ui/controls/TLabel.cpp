/*
 * Measures and paints a single line of text, through ready glyphs when they cover the caption and
 * through the toolkit's text layout otherwise. Changes of caption, font or measuring options meet
 * in adjustBoundsOrRepaint, which resizes or repaints. The font's metrics and glyphs are cached
 * until the font changes.
 */
#include "platform/ui/controls/TLabel.h"

#include "platform/ui/paint/PlainGlyphs.h"

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner) {
    SetBounds(0, 0, 65, 17);
}

void TLabel::SetCaption(const std::string& caption) {
    if (caption == caption_) return;
    // Must be read before caption_ is overwritten, since the window is told what the label showed
    // until now.
    const std::string shownBefore = shownText();
    caption_ = caption;
    adjustBoundsOrRepaint();
    if (Parent()) Parent()->captionChanged(*this, shownBefore);
}

void TLabel::SetTransparent(bool transparent) {
    if (transparent == transparent_) return;
    transparent_ = transparent;
    Invalidate();
}

void TLabel::SetAutoSize(bool autoSize) {
    if (autoSize == autoSize_) return;
    autoSize_ = autoSize;
    adjustBoundsOrRepaint();
}

void TLabel::SetShowAccelChar(bool show) {
    if (show == showAccelChar_) return;
    showAccelChar_ = show;
    adjustBoundsOrRepaint();
}

void TLabel::Loaded() {
    // The base call comes first because it ends loading; otherwise the label would only repaint
    // and keep its stored size.
    TGraphicControl::Loaded();
    adjustBoundsOrRepaint();
}

void TLabel::FontChanged() {
    // Both caches belong to the old font and must go before the label measures itself again.
    metrics_.reset();
    glyphs_ = nullptr;
    adjustBoundsOrRepaint();
}

// As the toolkit draws with Qt::TextShowMnemonic: a lone "&" at the end shows nothing.
std::string TLabel::shownText() const {
    if (!showAccelChar_) return caption_;
    std::string shown;
    for (std::size_t i = 0; i < caption_.size(); ++i) {
        // The mark is skipped and the character after it is kept, whatever it is: "&File" gives
        // "File", "A&&B" gives "A&B" and "Save&" gives "Save".
        if (caption_[i] == '&' && ++i == caption_.size()) break;
        shown += caption_[i];
    }
    return shown;
}

int TLabel::textFlags() const {
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextExpandTabs;
    return showAccelChar_ ? flags | Qt::TextShowMnemonic : flags;
}

const QFontMetrics& TLabel::metrics() const {
    if (!metrics_) metrics_.emplace(Font().toQFont());
    return *metrics_;
}

const PlainGlyphs* TLabel::plainGlyphs(const QString& text) const {
    if (!glyphs_) glyphs_ = &PlainGlyphs::forFont(Font().toQFont());
    // Null tells the caller to use the toolkit instead. TextExtent and Paint both choose here, so
    // a caption is measured the same way as it is drawn.
    return glyphs_->covers(text) ? glyphs_ : nullptr;
}

QSize TLabel::TextExtent() const {
    const QString text = QString::fromStdString(caption_);
    const PlainGlyphs* glyphs = plainGlyphs(text);
    const int width = glyphs ? glyphs->width(text) : metrics().size(textFlags(), text).width();
    return QSize(width, metrics().height());
}

// While the layout loads the stored size stands; the label measures itself once it is loaded.
void TLabel::adjustBoundsOrRepaint() {
    if (autoSize_ && !Loading()) {
        const QSize extent = TextExtent();
        if (extent != BoundsRect().size()) {
            // SetBounds already has the old and new areas repainted through BoundsChanged, so the
            // return avoids a second request. A new caption of equal size falls through to
            // Invalidate.
            SetBounds(Left(), Top(), extent.width(), extent.height());
            return;
        }
    }
    Invalidate();
}

void TLabel::Paint(QPainter& painter) {
    if (!transparent_) painter.fillRect(0, 0, Width(), Height(), colorToQColor(clBtnFace));
    painter.setFont(Font().toQFont());
    painter.setPen(colorToQColor(Font().Color()));
    const QString text = QString::fromStdString(caption_);
    if (const PlainGlyphs* glyphs = plainGlyphs(text)) {
        painter.drawGlyphRun(QPointF(0, 0), glyphs->run(text));
        return;
    }
    painter.drawText(QRect(0, 0, Width(), Height()), textFlags(), text);
}
