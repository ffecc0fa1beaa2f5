#pragma once
// A text label without a window: paints only its text, as one line, in its font and colour.
// With AutoSize it measures its text when loading ends and after every later change of text
// or font, keeping its left and top edges; a change that alters nothing repaints nothing.

#include <QFontMetrics>
#include <optional>
#include <string>

#include "platform/ui/controls/TGraphicControl.h"

class PlainGlyphs;

class TLabel : public TGraphicControl {
public:
    explicit TLabel(TComponent* owner);

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);

    bool Transparent() const { return transparent_; }
    void SetTransparent(bool transparent);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);
    // An "&" underlines the next character and is not drawn ("&&" draws one "&").
    bool ShowAccelChar() const { return showAccelChar_; }
    void SetShowAccelChar(bool show);

    void Loaded() override;
    void Paint(QPainter& painter) override;

    // Width and line height of the caption in the current font.
    QSize TextExtent() const;
    // The caption as painted: with ShowAccelChar each "&" mark is left out ("&&" shows one "&").
    std::string shownText() const;

protected:
    void FontChanged() override;

private:
    int textFlags() const;
    const QFontMetrics& metrics() const;
    // The glyphs that draw the caption without laying it out, when its characters allow.
    const PlainGlyphs* plainGlyphs(const QString& text) const;
    // Takes the measured size, or repaints in place when measuring is off or not yet due.
    void adjustBoundsOrRepaint();

    std::string caption_;
    bool transparent_ = false;
    bool autoSize_ = true;
    bool showAccelChar_ = true;
    // The current font's metrics, made when first needed after a change of font: every caption
    // change measures the caption.
    mutable std::optional<QFontMetrics> metrics_;
    mutable const PlainGlyphs* glyphs_ = nullptr;
};
