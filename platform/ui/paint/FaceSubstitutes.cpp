/*
 * Registers fallback faces with Qt once: the static's initializer runs on the first call and later
 * calls skip it.
 */
#include "platform/ui/paint/FaceSubstitutes.h"

#include <QFont>
#include <QStringList>

void installFaceSubstitutes() {
    static const bool installed = [] {
        QFont::insertSubstitutions("MS Sans Serif", {"DejaVu Sans Condensed", "DejaVu Sans"});
        QFont::insertSubstitutions("Short Hand", {"Z003", "DejaVu Sans"});
        return true;
    }();
    (void)installed;
}
