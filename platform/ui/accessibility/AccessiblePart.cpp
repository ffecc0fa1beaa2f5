/*
 * Answers for a painted part straight from its controls, so there is no copy to keep up to date.
 * shownLabel picks the label by kind, and text, bounds and enabled build on it. A button has no
 * such label and goes by its picture and caption.
 */
#include "platform/ui/accessibility/AccessiblePart.h"

#include "platform/ui/controls/TLabel.h"

std::string AccessiblePart::name() const {
    if (kind == Kind::Button) return caption ? caption->shownText() : std::string();
    if (!title) return {};
    if (kind == Kind::Title) return title->shownText();
    // Closing colons and spaces go in any mix: "Score : " becomes "Score".
    std::string name = title->shownText();
    while (!name.empty() && (name.back() == ':' || name.back() == ' ')) name.pop_back();
    return name;
}

std::string AccessiblePart::text() const {
    const TLabel* shown = shownLabel();
    return shown ? shown->shownText() : std::string();
}

const TLabel* AccessiblePart::shownLabel() const {
    switch (kind) {
        case Kind::Label:
            return value;
        case Kind::Title:
            return title;
        case Kind::Button:
            break;
    }
    return nullptr;
}

QRect AccessiblePart::bounds() const {
    QRect area;
    // Hidden or missing controls add nothing, which leaves the empty rectangle that visible()
    // tests for.
    const auto add = [&area](const TControl* control) {
        if (control && control->Visible()) area = area.united(control->BoundsRect());
    };
    if (kind == Kind::Button) {
        add(picture);
        add(caption);
    } else {
        add(shownLabel());
    }
    return area;
}

bool AccessiblePart::visible() const {
    return !bounds().isEmpty();
}

bool AccessiblePart::enabled() const {
    // A press clicks the picture, so the picture alone decides for a button.
    const TControl* shown = kind == Kind::Button ? picture : shownLabel();
    return shown && shown->Enabled();
}
