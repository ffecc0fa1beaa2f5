/*
 * Gives each widget that is an AccessibleWindow a view whose children are its painted parts
 * followed by its child widgets. The toolkit reaches it through formViewFactory once
 * installFormAccessibility has run. Part views are registered with the toolkit on first request
 * and remembered by id, so later requests return the same object. The announce functions fetch
 * their part through that same view, so an event names the object a screen reader already holds.
 */
#include "platform/ui/accessibility/FormAccessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <vector>

#include "platform/ui/accessibility/AccessiblePartView.h"
#include "platform/ui/accessibility/AccessibleWindow.h"

namespace {

// The window, with the parts before its own child widgets. A part's view is made when first
// asked for and lives as long as the window's: screen readers hold on to what they were given.
class FormWindowView final : public QAccessibleWidget {
public:
    explicit FormWindowView(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {}

    ~FormWindowView() override {
        // The toolkit's registry holds the part views, so they must be deleted by id here; an id
        // of 0 marks a part whose view was never asked for.
        for (QAccessible::Id id : partIds_)
            if (id != 0) QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return partCount() + QAccessibleWidget::childCount(); }

    QAccessibleInterface* child(int index) const override {
        if (index < 0) return nullptr;
        // Indexes past the parts shift down to the widgets: with 3 parts, child 4 is widget child
        // 1.
        if (index >= partCount()) return QAccessibleWidget::child(index - partCount());
        // The table grows only as far as the highest part asked for, with new slots at 0.
        if (partIds_.size() <= static_cast<std::size_t>(index)) partIds_.resize(index + 1, 0);
        QAccessible::Id& id = partIds_[index];
        if (id == 0)
            id = QAccessible::registerAccessibleInterface(
                new AccessiblePartView(widget(), static_cast<std::size_t>(index)));
        return QAccessible::accessibleInterface(id);
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        for (std::size_t i = 0; i < partIds_.size(); ++i)
            if (partIds_[i] != 0 && QAccessible::accessibleInterface(partIds_[i]) == child)
                return static_cast<int>(i);
        const int widgetIndex = QAccessibleWidget::indexOfChild(child);
        // Not found must stay -1; adding the part count to it would name the last part instead.
        return widgetIndex < 0 ? -1 : partCount() + widgetIndex;
    }

    // The push buttons lie above the painted controls, and later parts above earlier ones.
    QAccessibleInterface* childAt(int x, int y) const override {
        // Runs from the last child to the first, so the topmost one containing the point wins.
        for (int i = childCount(); i-- > 0;) {
            QAccessibleInterface* each = child(i);
            if (each && each->isValid() && !each->state().invisible && each->rect().contains(x, y))
                return each;
        }
        return nullptr;
    }

private:
    int partCount() const {
        const AccessibleWindow* window = AccessibleWindow::of(widget());
        return window ? static_cast<int>(window->accessibleParts().size()) : 0;
    }

    mutable std::vector<QAccessible::Id> partIds_;
};

// Found by what the widget is, not by its class's name: any widget that shows painted parts.
QAccessibleInterface* formViewFactory(const QString&, QObject* object) {
    auto* window = qobject_cast<QWidget*>(object);
    // Null tells the toolkit that this factory does not serve the object.
    return window && AccessibleWindow::of(window) ? new FormWindowView(window) : nullptr;
}

QAccessibleInterface* partView(QWidget& window, std::size_t index) {
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(&window);
    return view ? view->child(static_cast<int>(index)) : nullptr;
}

}  // namespace

void installFormAccessibility() {
    // A local static is initialized on the first call only, which keeps the factory from being
    // installed twice.
    static const bool installed = [] {
        QAccessible::installFactory(&formViewFactory);
        return true;
    }();
    (void)installed;
}

// Call this after the label has changed: the new text is read from the part, and only the old one
// is passed in. The event replaces the whole text from position 0. A button offers no text
// interface, so nothing is sent for it.
void announceTextChange(QWidget& window, std::size_t index, const std::string& oldText) {
    if (!QAccessible::isActive()) return;
    QAccessibleInterface* part = partView(window, index);
    QAccessibleTextInterface* text = part ? part->textInterface() : nullptr;
    if (text == nullptr) return;
    QAccessibleTextUpdateEvent event(part, 0, QString::fromStdString(oldText),
                                     text->text(0, text->characterCount()));
    QAccessible::updateAccessibility(&event);
}

// Carries no text; a listener asks the part for its new name, as when a button's caption changes.
void announceNameChange(QWidget& window, std::size_t index) {
    if (!QAccessible::isActive()) return;
    if (QAccessibleInterface* part = partView(window, index)) {
        QAccessibleEvent event(part, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}
