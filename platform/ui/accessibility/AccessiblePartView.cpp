/*
 * Translates the toolkit's accessibility questions into reads of one AccessiblePart. Nearly every
 * method starts at part(), which looks the part up again through the window and index, and gives
 * an empty or neutral answer when that yields null. The part's kind then decides which interface
 * is offered: actions for a button, text for a label or title. Rectangles are worked out in client
 * pixels and pass through onScreen last. A press is the one request that changes something, and it
 * is queued rather than run inside the call.
 */
#include "platform/ui/accessibility/AccessiblePartView.h"

#include <QFontMetrics>
#include <QMetaObject>
#include <QWidget>

#include "platform/ui/accessibility/AccessiblePart.h"
#include "platform/ui/accessibility/AccessibleWindow.h"
#include "platform/ui/controls/TLabel.h"

namespace {

// Null when the widget is gone, is no AccessibleWindow or has no part at this index. The result
// points into the window's own vector, so use it within the call and do not store it.
const AccessiblePart* partOf(const QWidget* widget, std::size_t index) {
    const AccessibleWindow* window = AccessibleWindow::of(widget);
    if (window == nullptr) return nullptr;
    const std::vector<AccessiblePart>& parts = window->accessibleParts();
    return index < parts.size() ? &parts[index] : nullptr;
}

bool isButton(const AccessiblePart* part) {
    return part != nullptr && part->kind == AccessiblePart::Kind::Button;
}

// A label or a title: read-only text.
bool isLabel(const AccessiblePart* part) {
    // A button has no shown label, and neither does a label part whose value is null, so both fail
    // here.
    return part != nullptr && part->shownLabel() != nullptr;
}

}  // namespace

AccessiblePartView::AccessiblePartView(QWidget* window, std::size_t index)
    : window_(window), index_(index) {}

const AccessiblePart* AccessiblePartView::part() const {
    return partOf(window_.data(), index_);
}

QWindow* AccessiblePartView::window() const {
    return window_ ? window_->windowHandle() : nullptr;
}

QAccessibleInterface* AccessiblePartView::parent() const {
    return window_ ? QAccessible::queryAccessibleInterface(window_.data()) : nullptr;
}

QString AccessiblePartView::text(QAccessible::Text type) const {
    const AccessiblePart* shown = part();
    // Only the name is answered; a description or other kind of text comes back empty.
    if (shown == nullptr || type != QAccessible::Name) return {};
    return QString::fromStdString(shown->name());
}

QRect AccessiblePartView::onScreen(const QRect& client) const {
    // An empty rectangle must stay empty: mapping it would give a hidden part a position on the
    // screen.
    if (!window_ || client.isEmpty()) return {};
    return QRect(window_->mapToGlobal(client.topLeft()), client.size());
}

QRect AccessiblePartView::rect() const {
    const AccessiblePart* shown = part();
    return shown ? onScreen(shown->bounds()) : QRect();
}

// A part that is gone reports StaticText too; state() is what marks it invalid.
QAccessible::Role AccessiblePartView::role() const {
    return isButton(part()) ? QAccessible::Button : QAccessible::StaticText;
}

QAccessible::State AccessiblePartView::state() const {
    QAccessible::State state;
    const AccessiblePart* shown = part();
    if (shown == nullptr) {
        state.invalid = true;
        return state;
    }
    // A part that was found proves that window_ is still alive, so it is used unchecked from here
    // on.
    state.invisible = !shown->visible() || !window_->isVisible();
    state.offscreen = state.invisible || window_->isMinimized();
    state.disabled = !shown->enabled();
    return state;
}

void* AccessiblePartView::interface_cast(QAccessible::InterfaceType type) {
    const AccessiblePart* shown = part();
    // Each cast to the exact base must come before the conversion to void*, because the bases lie
    // at different addresses within the object and the caller casts back to the interface it asked
    // for.
    if (type == QAccessible::ActionInterface && isButton(shown))
        return static_cast<QAccessibleActionInterface*>(this);
    if (type == QAccessible::TextInterface && isLabel(shown))
        return static_cast<QAccessibleTextInterface*>(this);
    return nullptr;
}

// A value is labelled by its title, and a title labels its value: the other part, with what it
// is to this one.
QList<QPair<QAccessibleInterface*, QAccessible::Relation>> AccessiblePartView::relations(
    QAccessible::Relation match) const {
    const AccessiblePart* shown = part();
    if (!isLabel(shown)) return {};
    const bool isTitle = shown->kind == AccessiblePart::Kind::Title;
    const QAccessible::Relation relation = isTitle ? QAccessible::Labelled : QAccessible::Label;
    const AccessiblePart::Kind other =
        isTitle ? AccessiblePart::Kind::Label : AccessiblePart::Kind::Title;
    QAccessibleInterface* windowView = parent();
    // The caller's mask may leave out the only relation this part can have.
    if (!(match & relation) || windowView == nullptr) return {};
    const std::vector<AccessiblePart>& parts =
        AccessibleWindow::of(window_.data())->accessibleParts();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const AccessiblePart& each = parts[i];
        // Partners carry the same two pointers and differ only in kind, so a title finds the Label
        // part with its own value and title.
        if (each.kind != other || each.value != shown->value || each.title != shown->title)
            continue;
        // The index in the list serves as the child index because the window's view places painted
        // parts first.
        if (QAccessibleInterface* view = windowView->child(static_cast<int>(i)))
            return {{view, relation}};
    }
    return {};
}

QStringList AccessiblePartView::actionNames() const {
    return isButton(part()) ? QStringList{pressAction()} : QStringList{};
}

// The click comes later, from the event loop, as a mouse click would: the screen reader's call
// is answered first, and a handler that shows a message box does not hold it up.
void AccessiblePartView::doAction(const QString& actionName) {
    if (actionName != pressAction() || !isButton(part())) return;
    // With the window as context object, the queued call is dropped if the window is destroyed
    // first.
    QMetaObject::invokeMethod(
        window_.data(),
        [window = window_, index = index_] {
            // The part is looked up and tested again, since it may have gone, been hidden or been
            // disabled between the request and this call.
            const AccessiblePart* pressed = partOf(window.data(), index);
            if (!isButton(pressed) || pressed->picture == nullptr) return;
            TControl& picture = *pressed->picture;
            if (picture.Visible() && picture.Enabled()) picture.Click();
        },
        Qt::QueuedConnection);
}

QString AccessiblePartView::shownText() const {
    const AccessiblePart* shown = part();
    return shown ? QString::fromStdString(shown->text()) : QString();
}

// A negative end means the end of the text, and both offsets are clamped. For "Score", 1 to 3
// gives "co", 3 to -1 gives "re", and 4 to 2 gives nothing.
QString AccessiblePartView::text(int startOffset, int endOffset) const {
    const QString all = shownText();
    const int start = qBound(0, startOffset, all.size());
    const int end = endOffset < 0 ? all.size() : qBound(start, endOffset, all.size());
    return all.mid(start, end - start);
}

int AccessiblePartView::characterCount() const {
    return shownText().size();
}

// Where the label draws each character: from its left edge, one line in its font.
QRect AccessiblePartView::characterRect(int offset) const {
    const AccessiblePart* shown = part();
    const QString all = shownText();
    if (!isLabel(shown) || offset < 0 || offset >= all.size()) return {};
    const TLabel& label = *shown->shownLabel();
    const QFontMetrics metrics(label.Font().toQFont());
    // The characters before the offset are measured as one string. With Left at 100 and two
    // leading characters 14 pixels wide together, offset 2 starts at 114.
    const int x = label.Left() + metrics.horizontalAdvance(all.left(offset));
    return onScreen(
        QRect(x, label.Top(), metrics.horizontalAdvance(all.at(offset)), metrics.height()));
}

// The point is in screen pixels, as characterRect's results are. Empty text, or a point outside
// the characters, gives -1.
int AccessiblePartView::offsetAtPoint(const QPoint& point) const {
    for (int i = 0; i < characterCount(); ++i)
        if (characterRect(i).contains(point)) return i;
    return -1;
}

// The whole text is reported as a single run without attributes.
QString AccessiblePartView::attributes(int, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

void AccessiblePartView::selection(int, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = 0;
}
