#pragma once
// The top-level widget of a TForm: passes painting, mouse, activation, focus moves and closing
// on to the form, which holds the rules. The form keeps those entry points private to this
// class. It shows the form's painted parts to screen readers as an AccessibleWindow, by which
// the toolkit finds the window's view (FormAccessibility.h).

#include <QWidget>

#include "platform/ui/accessibility/AccessibleWindow.h"

class TForm;

class FormWidget : public QWidget, public AccessibleWindow {
    Q_OBJECT

public:
    explicit FormWidget(TForm& form);

    TForm& form() const { return form_; }
    const std::vector<AccessiblePart>& accessibleParts() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    TForm& form_;
};
