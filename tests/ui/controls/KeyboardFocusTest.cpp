// The keyboard on the player window: the focus starts on Button1 and moves between the two
// push buttons; Enter and Space press the focused one, Enter with Shift, Ctrl or Alt does not;
// Escape does nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "platform/ui/controls/TButton.h"
#include "tests/ui/UiTestSupport.h"

using namespace uitest;

namespace {

// Sends keys to the player window and checks two things: which push button holds the focus, and
// which handler names the form has recorded. SetUp gives each test a new form that is shown and
// active, so the recorded calls start afresh. Keys go to the focused widget, so the keys a test
// sent earlier decide which button a later one reaches. The calls add up within a test, and an
// expectation lists the whole sequence so far.
class KeyboardFocusTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = loadPlayerForm();
        button1 = dynamic_cast<TButton*>(form->FindComponent("Button1"));
        button2 = dynamic_cast<TButton*>(form->FindComponent("Button2"));
        showAndExpose(*form);
        form->widget()->activateWindow();
        // Activation is asynchronous, and Qt reports a focus widget only for an active window. A
        // failed ASSERT in SetUp skips the test body.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form->widget()));
    }

    // Sends the key to whatever holds the focus, as the keyboard would.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        // focusWidget() is null when nothing holds the focus; the key then goes to the form's own
        // widget.
        QWidget* target =
            QApplication::focusWidget() ? QApplication::focusWidget() : form->widget();
        QTest::keyClick(target, key, modifiers);
    }

    std::unique_ptr<RecordingPlayerForm> form;
    TButton* button1 = nullptr;
    TButton* button2 = nullptr;
};

TEST_F(KeyboardFocusTest, ActivationFocusesTheFirstButtonInTabOrder) {
    EXPECT_TRUE(button1->Focused());
    EXPECT_TRUE(button1->widget()->isDefault()) << "the focused button is the default one";
}

TEST_F(KeyboardFocusTest, NavigationKeysAlternateBetweenTheButtons) {
    // With two buttons a step in either direction lands on the other one, so forward and backward
    // keys share one expectation.
    const std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys{
        {Qt::Key_Tab, {}},
        {Qt::Key_Tab, {}},
        {Qt::Key_Tab, Qt::ShiftModifier},
        {Qt::Key_Backtab, Qt::ShiftModifier},
        {Qt::Key_Right, {}},
        {Qt::Key_Down, {}},
        {Qt::Key_Left, {}},
        {Qt::Key_Up, {}},
    };
    // True because activation put the focus on Button1. The first Tab makes it false, the second
    // true again; after all eight keys the focus is back on Button1.
    bool onFirst = true;
    for (const auto& [key, modifiers] : keys) {
        press(key, modifiers);
        onFirst = !onFirst;
        EXPECT_EQ(button1->Focused(), onFirst) << "key " << key;
        EXPECT_EQ(button2->Focused(), !onFirst) << "key " << key;
    }
    // Moving the focus must not press a button.
    EXPECT_TRUE(form->calls.empty());
}

TEST_F(KeyboardFocusTest, EnterAndSpacePressTheFocusedButton) {
    press(Qt::Key_Return);
    EXPECT_EQ(form->calls, std::vector<std::string>{"Button1Click"});
    press(Qt::Key_Tab);
    press(Qt::Key_Enter);
    press(Qt::Key_Space);
    // Return ran on Button1, then Tab moved the focus, so Enter and Space both count for Button2.
    EXPECT_EQ(form->calls,
              (std::vector<std::string>{"Button1Click", "Button2Click", "Button2Click"}));
}

TEST_F(KeyboardFocusTest, EnterWithShiftCtrlOrAltPressesNothing) {
    const std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys{
        {Qt::Key_Return, Qt::ShiftModifier},
        {Qt::Key_Return, Qt::ControlModifier},
        {Qt::Key_Return, Qt::AltModifier},
        {Qt::Key_Enter, Qt::KeypadModifier | Qt::ShiftModifier},
        {Qt::Key_Enter, Qt::KeypadModifier | Qt::ControlModifier},
        {Qt::Key_Enter, Qt::KeypadModifier | Qt::AltModifier},
    };
    for (TButton* focused : {button1, button2}) {
        // Focus is set directly, so no navigation key takes part: two buttons by six combinations
        // give twelve presses, none of them recorded.
        focused->widget()->setFocus();
        for (const auto& [key, modifiers] : keys) press(key, modifiers);
    }
    EXPECT_TRUE(form->calls.empty());
    // The keypad's Enter alone still presses the focused button.
    press(Qt::Key_Enter, Qt::KeypadModifier);
    // Button2, because the loop above focused it last.
    EXPECT_EQ(form->calls, std::vector<std::string>{"Button2Click"});
}

TEST_F(KeyboardFocusTest, EscapeDoesNothing) {
    press(Qt::Key_Escape);
    EXPECT_TRUE(form->calls.empty());
    EXPECT_TRUE(button1->Focused());
    // Closing the window would leave no entry in the calls, so it is checked separately.
    EXPECT_TRUE(form->Showing());
}

TEST_F(KeyboardFocusTest, ButtonsClickWithTheMouse) {
    // Without a position QTest clicks the centre of the widget.
    QTest::mouseClick(button2->widget(), Qt::LeftButton);
    EXPECT_EQ(form->calls, std::vector<std::string>{"Button2Click"});
}

}  // namespace
