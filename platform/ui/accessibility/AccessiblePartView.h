#pragma once
// One painted part of a window (AccessiblePart.h) as assistive technology sees it: a push
// button whose press clicks its picture, or a read-only label with its text: a value, which its
// title labels, or the title. It holds the
// window and the part's place, not the part: the window's list is read at every question, so a
// part that the window has let go of (on its way out) answers as no longer valid.

#include <QAccessible>
#include <QPointer>
#include <QWidget>
#include <cstddef>

struct AccessiblePart;

class AccessiblePartView final : public QAccessibleInterface,
                                 public QAccessibleActionInterface,
                                 public QAccessibleTextInterface {
public:
    AccessiblePartView(QWidget* window, std::size_t index);

    bool isValid() const override { return part() != nullptr; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text type) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match = QAccessible::AllRelations) const override;

    // A button's one action: press.
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    // A label's text: read only, with no caret and no selection.
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;
    void selection(int, int* startOffset, int* endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    void scrollToSubstring(int, int) override {}

private:
    const AccessiblePart* part() const;
    QString shownText() const;
    // Client pixels to the screen's.
    QRect onScreen(const QRect& client) const;

    QPointer<QWidget> window_;
    std::size_t index_;
};
