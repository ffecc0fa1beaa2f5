#pragma once
// A standard push button: a native child window of its form, always above the picture and
// label controls. It can take the keyboard focus; the focused button is the default one, so
// Enter and Space press it.

#include <QPointer>
#include <string>

#include "platform/ui/controls/ButtonWidget.h"
#include "platform/ui/controls/TControl.h"

class TButton : public TControl {
public:
    explicit TButton(TComponent* owner);
    ~TButton() override;

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);

    int TabOrder() const { return tabOrder_; }
    void SetTabOrder(int order) { tabOrder_ = order; }
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool stop) { tabStop_ = stop; }

    // Whether the focus may move here now: visible, enabled, in a shown window.
    bool CanFocus() const;
    void SetFocus();
    bool Focused() const;

    void SetParent(ControlHost* parent) override;
    QPushButton* widget() const { return button_; }

protected:
    void BoundsChanged(const QRect& oldBounds) override;
    void VisibleChanged() override;
    void EnabledChanged() override;
    void FontChanged() override;

private:
    QPointer<ButtonWidget> button_;
    std::string caption_;
    int tabOrder_ = -1;
    bool tabStop_ = true;
};
