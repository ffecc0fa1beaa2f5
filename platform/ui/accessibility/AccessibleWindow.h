#pragma once
// A window whose painted controls assistive technology is shown (AccessiblePart.h). The
// window's widget implements it, and the toolkit finds the window's view (FormAccessibility.h)
// by it: the views read a window's parts and its widget, and never know the window's classes.

#include <QObject>
#include <vector>

#include "platform/ui/accessibility/AccessiblePart.h"

class AccessibleWindow {
public:
    // The painted parts, in the order a screen reader meets them, before the widget's own
    // child widgets. Empty once the window lets go of its controls.
    virtual const std::vector<AccessiblePart>& accessibleParts() const = 0;

    // The window that `object` shows, or nullptr. A widget on its way out (past its own
    // class's destructor) is a window no more, so a view never reads a window half gone.
    static const AccessibleWindow* of(const QObject* object) {
        return dynamic_cast<const AccessibleWindow*>(object);
    }

protected:
    ~AccessibleWindow() = default;
};
