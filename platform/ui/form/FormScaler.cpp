#include "platform/ui/form/FormScaler.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

#include "platform/ui/controls/TControl.h"
#include "platform/ui/form/TForm.h"

FormScaler::FormScaler(TForm& form, TextHeightMeasure measure)
    : form_(form), measure_(std::move(measure)) {}

int FormScaler::mulDivRound(int value, int numerator, int denominator) {
    return static_cast<int>(std::lround(static_cast<double>(value) * numerator / denominator));
}

int FormScaler::screenDensity() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? static_cast<int>(std::lround(screen->logicalDotsPerInchY())) : 96;
}

// The line height to the nearest pixel. The integer metrics round ascent and descent apart, so
// their sum falls behind the font as it grows (25 for a 22-pixel face whose height is 25.6),
// and a window scaled by it would be too small for its own texts.
int FormScaler::textHeight(const QFont& font) {
    return static_cast<int>(std::lround(QFontMetricsF(font).height()));
}

void FormScaler::run() {
    const int density = screenDensity();
    TFont& font = form_.Font();
    if (density != form_.PixelsPerInch())
        font.SetHeight(mulDivRound(font.Height(), density, form_.PixelsPerInch()));
    form_.SetPixelsPerInch(density);

    const QFont qfont = font.toQFont();
    const int measured = measure_ ? measure_(qfont) : textHeight(qfont);
    const int design = form_.TextHeight();
    if (measured == design || design <= 0) return;
    for (TControl* control : form_.Controls()) scaleControl(*control, measured, design, density);
    form_.SetClientWidth(mulDivRound(form_.ClientWidth(), measured, design));
    form_.SetClientHeight(mulDivRound(form_.ClientHeight(), measured, design));
}

// Edges are scaled rather than sizes, so that controls that touched still touch.
void FormScaler::scaleControl(TControl& control, int numerator, int denominator,
                              int density) const {
    const auto scale = [&](int v) { return mulDivRound(v, numerator, denominator); };
    const int left = scale(control.Left());
    const int top = scale(control.Top());
    const int right = scale(control.Left() + control.Width());
    const int bottom = scale(control.Top() + control.Height());
    control.SetBounds(left, top, right - left, bottom - top);
    if (control.ParentFont()) return;
    TFont& font = control.Font();
    font.SetPointSize(scale(font.PointSize(density)), density);
}
