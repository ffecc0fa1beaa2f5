#pragma once
// The window as assistive technology (a screen reader, over the desktop's accessibility bus)
// sees it: a frame named by the window's caption, holding first the painted parts that the
// window describes (AccessiblePart.h), then its push buttons. The toolkit builds this view only
// when something asks for it, which it does once a screen reader listens.

#include <cstddef>
#include <string>

class QWidget;

// Lets the toolkit find this view for every AccessibleWindow (AccessibleWindow.h). Runs once,
// however often called.
void installFormAccessibility();

// Tell a listening screen reader that part `index` of the window shows other text than
// `oldText`, or has another name. Without a listener each costs one check.
void announceTextChange(QWidget& window, std::size_t index, const std::string& oldText);
void announceNameChange(QWidget& window, std::size_t index);
