#include "platform/ui/builder/FontWarmUp.h"

#include <QFontMetricsF>

// The thread measures a font of its own, made from the description: fonts share their state
// when copied, and that state is not the thread's.
FontWarmUp::FontWarmUp(const QFont& font)
    : measurer_([description = font.toString()] {
          QFont own;
          own.fromString(description);
          QFontMetricsF(own).height();
      }) {}

FontWarmUp::~FontWarmUp() {
    measurer_.join();
}
