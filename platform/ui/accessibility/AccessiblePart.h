#pragma once
// What assistive technology (a screen reader) is told of a window's painted controls, which
// have no widgets of their own. A picture with its caption makes one push button; a label that
// shows a changing value makes one label, named by the label beside it that says what it shows.
// Painted controls in no part (decoration, the background picture) are not shown to it at all.
// The window's own push buttons are widgets, which the toolkit shows by itself.

#include <QRect>
#include <string>

class TControl;
class TLabel;

struct AccessiblePart {
    enum class Kind {
        Button,  // `picture` and `caption`: named by the caption; a press clicks the picture
        Label,   // `value` and `title`: named by the title; its text is the value's caption
    };

    Kind kind = Kind::Label;
    TControl* picture = nullptr;
    TLabel* caption = nullptr;
    TLabel* value = nullptr;
    TLabel* title = nullptr;

    // The part's name: a button's caption, or a label's title without its closing colon; as
    // painted, accelerator marks left out.
    std::string name() const;
    // A label's text, as painted; empty for a button.
    std::string text() const;
    // The visible controls' rectangles together, in client pixels; empty when none is visible.
    QRect bounds() const;
    bool visible() const;
    bool enabled() const;
};
