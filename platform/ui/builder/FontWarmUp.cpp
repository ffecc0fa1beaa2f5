#include "platform/ui/builder/FontWarmUp.h"

#include <QFontMetricsF>

// The thread measures a font of its own, made from the description: fonts share their state
// when copied, and that state is not the thread's.
FontWarmUp::FontWarmUp(const QFont& font)
    : claimed_(std::make_shared<std::atomic<bool>>(false)),
      measurer_([claimed = claimed_, description = font.toString()] {
          if (claimed->exchange(true)) return;
          QFont own;
          own.fromString(description);
          QFontMetricsF(own).height();
      }) {}

// A thread that never began ends as soon as it runs and touches nothing but its own copies, so
// it need not be waited for.
FontWarmUp::~FontWarmUp() {
    if (claimed_->exchange(true))
        measurer_.join();
    else
        measurer_.detach();
}
