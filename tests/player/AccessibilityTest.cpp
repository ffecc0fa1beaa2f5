// The player window as a screen reader sees it, through the toolkit's accessibility interfaces:
// which nodes there are, their roles, names, states and text, and what a press does.
#include <QAccessible>
#include <QCoreApplication>
#include <QWidget>

#include "tests/player/PlayerWindowFixture.h"
#include "tests/support/TableRows.h"

namespace {

using ::testing::ElementsAre;

// Helpers that reach the window's nodes the way a screen reader does. They read form, which is
// null until buildWindow has run, so a test builds the window before calling them.
class AccessibilityTest : public PlayerWindowFixture {
protected:
    // Qt's accessibility cache owns the returned interface, so callers must not delete it.
    QAccessibleInterface* windowView() {
        return QAccessible::queryAccessibleInterface(form->widget());
    }

    // The window's child of this role and name; fails the test when there is not exactly one.
    QAccessibleInterface* node(QAccessible::Role role, const QString& name) {
        QAccessibleInterface* found = nullptr;
        QAccessibleInterface* view = windowView();
        for (int i = 0; i < view->childCount(); ++i) {
            QAccessibleInterface* each = view->child(i);
            if (each->role() != role || each->text(QAccessible::Name) != name) continue;
            // Passes at the first match, while found is still null, and fails at a second one. The
            // search then goes on, so with duplicates the last match is returned.
            EXPECT_EQ(found, nullptr) << "two nodes named " << name.toStdString();
            found = each;
        }
        // A fatal assertion needs a function returning void, so this one only records the failure.
        // The caller still gets null and has to check it before use.
        EXPECT_NE(found, nullptr) << "no node named " << name.toStdString();
        return found;
    }

    // Presses through the action interface, as a screen reader does; the click comes from the
    // event loop.
    void press(const QString& name) {
        QAccessibleInterface* button = node(QAccessible::Button, name);
        // These assertions leave press only, not the calling test, which runs on after the
        // failure.
        ASSERT_NE(button, nullptr);
        ASSERT_NE(button->actionInterface(), nullptr);
        button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // This check needs an empty log on entry. buildWindow leaves one; a test that sends
        // commands first must clear the log before pressing.
        EXPECT_TRUE(fake.log().empty()) << "the press ran before the screen reader was answered";
        // Delivers the queued click. Without this the handler would not have run when the caller
        // reads the log.
        QCoreApplication::processEvents();
    }
};

TEST_F(AccessibilityTest, TheWindowHoldsTheDisplayThePictureButtonsAndThePushButtons) {
    buildWindow();
    QAccessibleInterface* view = windowView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->role(), QAccessible::Window);
    EXPECT_EQ(view->text(QAccessible::Name), "Duvor Dored");
    // Both lists are filled in child order, so the comparisons below fix the reading order as well
    // as the content.
    std::vector<std::string> names;
    std::vector<QAccessible::Role> roles;
    for (int i = 0; i < view->childCount(); ++i) {
        QAccessibleInterface* each = view->child(i);
        names.push_back(each->text(QAccessible::Name).toStdString());
        roles.push_back(each->role());
        // Walks down and back up: child i must report index i and the window as its parent, and
        // have no children of its own.
        EXPECT_EQ(view->indexOfChild(each), i);
        EXPECT_EQ(each->parent(), view);
        EXPECT_EQ(each->childCount(), 0);
    }
    // Eleven nodes in all: four labels, each title directly before its number, then five picture
    // buttons and two push buttons.
    EXPECT_THAT(names,
                ElementsAre("Track Number:", "Track Number", "Track Time:", "Track Time", "PLAY",
                            "PAWS", "STOP", "PREV", "NEXT", "DOD Entertainment", "Quit"));
    const auto label = QAccessible::StaticText;
    const auto button = QAccessible::Button;
    EXPECT_THAT(roles, ElementsAre(label, label, label, label, button, button, button, button,
                                   button, button, button));
}

// Read line by line, as a screen reader's flat review does, each number comes after the title
// that says what it is; each title says it labels its number, and each number that it is
// labelled by its title.
TEST_F(AccessibilityTest, EachNumberIsLabelledByTheTitleBesideIt) {
    buildWindow();
    // The tick may change the captions, yet the nodes are still found below, because their names
    // are fixed and only their text follows the display.
    run(&TForm1::Timer1Timer);
    for (const auto& [value, title] :
         {std::pair("Track Number", "Track Number:"), std::pair("Track Time", "Track Time:")}) {
        QAccessibleInterface* number = node(QAccessible::StaticText, value);
        QAccessibleInterface* label = node(QAccessible::StaticText, title);
        ASSERT_NE(number, nullptr);
        ASSERT_NE(label, nullptr);
        // Neighbouring indexes are what put the title just before its number in reading order: 0
        // and 1 for the track, 2 and 3 for the time.
        EXPECT_EQ(windowView()->indexOfChild(label) + 1, windowView()->indexOfChild(number))
            << value;
        ASSERT_NE(label->textInterface(), nullptr) << title;
        EXPECT_EQ(label->textInterface()->text(0, -1), title);
        using Related = QPair<QAccessibleInterface*, QAccessible::Relation>;
        // The link is checked from both ends, and ElementsAre allows exactly one partner on each
        // side.
        EXPECT_THAT(number->relations(QAccessible::Label),
                    ElementsAre(Related(label, QAccessible::Label)))
            << value;
        EXPECT_THAT(label->relations(QAccessible::Labelled),
                    ElementsAre(Related(number, QAccessible::Labelled)))
            << title;
        EXPECT_TRUE(number->relations(QAccessible::Controller).isEmpty()) << value;
    }
}

TEST_F(AccessibilityTest, OnlyThePushButtonsTakeTheFocus) {
    buildWindow();
    // The window is shown first so that the check for invisible nodes below speaks of a window on
    // the screen.
    form->widget()->show();
    QAccessibleInterface* view = windowView();
    for (int i = 0; i < view->childCount(); ++i) {
        QAccessibleInterface* each = view->child(i);
        const QString name = each->text(QAccessible::Name);
        // Chosen by name because the five picture buttons have the same Button role as these two,
        // so the role could not tell them apart.
        const bool pushButton = name == "DOD Entertainment" || name == "Quit";
        EXPECT_EQ(bool(each->state().focusable), pushButton) << name.toStdString();
        EXPECT_FALSE(each->state().invisible) << name.toStdString();
        EXPECT_FALSE(each->state().disabled) << name.toStdString();
    }
}

// The button covers its picture and its caption; the label, what it paints.
TEST_F(AccessibilityTest, EachNodeCoversWhatItShowsOnTheScreen) {
    buildWindow();
    form->widget()->show();
    // BoundsRect is relative to the window while a node's rect is in screen coordinates, so each
    // expected rectangle is moved by the window's origin.
    const QPoint origin = form->widget()->mapToGlobal(QPoint(0, 0));
    // United gives the smallest rectangle around both, so any gap between picture and caption
    // belongs to the button too.
    const QRect play = form->Image2->BoundsRect().united(form->Label2->BoundsRect());
    EXPECT_EQ(node(QAccessible::Button, "PLAY")->rect(), play.translated(origin));
    EXPECT_EQ(node(QAccessible::StaticText, "Track Time")->rect(),
              form->Label11->BoundsRect().translated(origin));
    QAccessibleInterface* view = windowView();
    // Label4 is the caption of STOP, so a hit on the caption has to find the button and not a
    // separate label.
    const QPoint onCaption = form->Label4->BoundsRect().center() + origin;
    EXPECT_EQ(view->childAt(onCaption.x(), onCaption.y()), node(QAccessible::Button, "STOP"));
    const QPoint onQuit = form->Button2->BoundsRect().center() + origin;
    EXPECT_EQ(view->childAt(onQuit.x(), onQuit.y()), node(QAccessible::Button, "Quit"));
    const QPoint onTitle = form->Label7->BoundsRect().center() + origin;
    EXPECT_EQ(view->childAt(onTitle.x(), onTitle.y()), nullptr) << "the title is decoration";
}

TEST_F(AccessibilityTest, TheLabelsReadWhatTheTickPainted) {
    buildWindow();
    fake.disc.position = tmsf(3, 1, 7);
    run(&TForm1::Timer1Timer);
    for (const auto& [name, label] :
         {std::pair("Track Number", form->Label10), std::pair("Track Time", form->Label11)}) {
        QAccessibleTextInterface* text = node(QAccessible::StaticText, name)->textInterface();
        ASSERT_NE(text, nullptr) << name;
        // Reads the whole text in two ways, with the exact character count and with -1 as the end,
        // and both must agree with the painted caption.
        EXPECT_EQ(text->text(0, text->characterCount()).toStdString(), label->Caption());
        EXPECT_EQ(text->text(0, -1).toStdString(), label->Caption());
    }
    // A literal for minute 1, second 7, so the test cannot pass merely because node and label are
    // wrong in the same way.
    EXPECT_EQ(node(QAccessible::StaticText, "Track Time")->textInterface()->text(0, -1), "01:07");
    // Buttons offer no text and labels no action, so a screen reader is not led to press a number.
    EXPECT_EQ(node(QAccessible::Button, "PLAY")->textInterface(), nullptr);
    EXPECT_EQ(node(QAccessible::StaticText, "Track Number")->actionInterface(), nullptr);
}

// A press runs what a click on the picture runs, command for command.
struct PressCase {
    // The row's name, the accessible name of the button to press, and the handler whose commands
    // serve as the reference.
    const char* name;
    const char* button;
    void (TForm1::*click)(TObject*);
};

class PressRunsTheClick : public AccessibilityTest,
                          public ::testing::WithParamInterface<PressCase> {};

TEST_P(PressRunsTheClick, SameCommands) {
    // What a click sends may depend on the device's mode, so the comparison is made afresh in each
    // of the three.
    for (std::uint32_t mode : {mci::mode::Stop, mci::mode::Play, mci::mode::Pause}) {
        buildWindow();
        fake.disc.position = tmsf(2, 0, 30);
        fake.disc.mode = mode;
        run(GetParam().click);
        // log() returns its own vector, so this copy outlives the clearing done by the next
        // buildWindow.
        const auto byClick = fake.log();
        destroyWindow();

        // A new window and the same position and mode again, because the first click may have
        // changed the disc; Play, for one, sets its mode.
        buildWindow();
        fake.disc.position = tmsf(2, 0, 30);
        fake.disc.mode = mode;
        press(GetParam().button);
        EXPECT_EQ(fake.log(), byClick) << "mode " << mode;
        // Guards against two empty logs counting as a match.
        EXPECT_FALSE(byClick.empty());
        destroyWindow();
    }
}

INSTANTIATE_TEST_SUITE_P(PictureButtons, PressRunsTheClick,
                         ::testing::Values(PressCase{"Play", "PLAY", &TForm1::Image2Click},
                                           PressCase{"Paws", "PAWS", &TForm1::Image3Click},
                                           PressCase{"Stop", "STOP", &TForm1::Image4Click},
                                           PressCase{"Prev", "PREV", &TForm1::Image5Click},
                                           PressCase{"Next", "NEXT", &TForm1::Image6Click}),
                         RowName{});

TEST_F(AccessibilityTest, AHiddenPictureIsNotPressed) {
    buildWindow();
    // The button stands for the picture and its caption together, so both are hidden.
    form->Image2->SetVisible(false);
    form->Label2->SetVisible(false);
    // A hidden button stays among the window's children and keeps its action interface; it is the
    // state flag that tells it apart, and its press that has no effect.
    QAccessibleInterface* play = node(QAccessible::Button, "PLAY");
    EXPECT_TRUE(play->state().invisible);
    press("PLAY");
    EXPECT_TRUE(fake.log().empty());
}

// A screen reader may still hold a node when the window goes; asked then, it answers as gone.
TEST_F(AccessibilityTest, APressStillQueuedWhenTheWindowGoesDoesNothing) {
    buildWindow();
    QAccessibleInterface* play = node(QAccessible::Button, "PLAY");
    // Calls doAction directly, since press would run the event loop and deliver the click while
    // the window still exists.
    play->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    destroyWindow();
    // Destroying the window sends a Close to the device. That is dropped here so that only a late
    // click could fill the log.
    fake.clearLog();
    QCoreApplication::processEvents();
    EXPECT_TRUE(fake.log().empty());
}

TEST_F(AccessibilityTest, ANodeHeldAcrossTheWindowsEndIsNoLongerValid) {
    buildWindow();
    // An id is kept instead of the pointer, which would dangle once the window is gone; looking up
    // an id afterwards is allowed and gives null.
    const QAccessible::Id id = QAccessible::uniqueId(node(QAccessible::Button, "NEXT"));
    // Shows that the id resolves while the window lives, without which the null at the end would
    // prove nothing.
    ASSERT_NE(QAccessible::accessibleInterface(id), nullptr);
    destroyWindow();
    EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr);
}

}  // namespace
