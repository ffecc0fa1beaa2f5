#pragma once
// What assistive technology (a screen reader) is told of a window's painted controls, which
// have no widgets of their own. A picture with its caption makes one push button; a label that
// shows a changing value makes one label, named by the label beside it that says what it shows,
// and that label makes one too, before it, which says it labels the value: so a screen reader
// reading the window line by line reads the title before the value, as it is painted.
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
        Title,   // `title` and `value`: the label that names the value; its text is its caption
    };

    Kind kind = Kind::Label;
    TControl* picture = nullptr;
    TLabel* caption = nullptr;
    TLabel* value = nullptr;
    TLabel* title = nullptr;

    // The part's name: a button's caption, a label's title without its closing colon, or a
    // title's caption; as painted, accelerator marks left out.
    std::string name() const;
    // A label's or a title's text, as painted; empty for a button.
    std::string text() const;
    // The label whose text the part reads out: the value, or the title; none for a button.
    const TLabel* shownLabel() const;
    // The visible controls' rectangles together, in client pixels; empty when none is visible.
    QRect bounds() const;
    bool visible() const;
    bool enabled() const;
};
