#pragma once
// Adapts a window that was laid out at one density and text size to the screen it opens on.
// The window font is first converted to the screen's density; then, if the height of "0" in
// it differs from the design height, every control's edges, the client size and the controls'
// own fonts are multiplied by the ratio of the two heights. Pictures and the window's position
// on the screen keep their size.

#include <functional>

class QFont;
class TControl;
class TForm;

class FormScaler {
public:
    using TextHeightMeasure = std::function<int(const QFont&)>;

    // With no measure given, the height is measured in the fonts installed on this system.
    FormScaler(TForm& form, TextHeightMeasure measure);
    void run();

    // value * numerator / denominator, rounded to the nearest integer, halves away from zero.
    static int mulDivRound(int value, int numerator, int denominator);
    // The height in pixels of a line of text in `font`, as this system draws it.
    static int textHeight(const QFont& font);
    // Logical pixels per inch of the primary screen, vertically.
    static int screenDensity();

private:
    void scaleControl(TControl& control, int numerator, int denominator, int density) const;

    TForm& form_;
    TextHeightMeasure measure_;
};
