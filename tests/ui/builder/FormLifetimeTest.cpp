// Closing the window and releasing it with its components.
#include <gtest/gtest.h>

#include <QWidget>

#include "platform/ui/builder/ClassRegistry.h"
#include "platform/ui/builder/FormLoader.h"
#include "platform/ui/controls/TButton.h"
#include "platform/ui/controls/TImage.h"
#include "platform/ui/controls/TLabel.h"
#include "tests/ui/UiTestSupport.h"

using namespace uitest;

namespace {

// One list serves all instantiations of `Logged`, so releases of different classes land in a
// single sequence. It lives for the whole process and has to be cleared before a test relies on
// it.
std::vector<std::string>& releaseLog() {
    static std::vector<std::string> log;
    return log;
}

template <class Base>
struct Logged : Base {
    using Base::Base;
    // This body runs before the destructor of `Base`, so `Name` can still be read.
    ~Logged() override { releaseLog().push_back(this->Name); }
};

TEST(FormLifetimeTest, ControlsAreReleasedBeforeNonVisualComponentsEachLastFirst) {
    auto& registry = builder::ClassRegistry::global();
    registry.add<Logged<TLabel>>("TLoggedLabel", builder::Kind::Control, "TLabel");
    registry.add<Logged<TImage>>("TLoggedImage", builder::Kind::Control, "TImage");
    registry.add<Logged<TButton>>("TLoggedButton", builder::Kind::Control, "TButton");
    // A plain TComponent registered as a control: Media1 is expected among the controls, so the
    // release order follows the registered kind and not the C++ base class.
    registry.add<Logged<TComponent>>("TLoggedWindowed", builder::Kind::Control);
    registry.add<Logged<TComponent>>("TLoggedComponent");
    QTemporaryDir dir;
    const QString path = writeFile(dir, "f.layout",
                                   "@TForm1 F {\n"
                                   "  @TLoggedImage Image1 {}\n"
                                   "  @TLoggedLabel Label1 {}\n"
                                   "  @TLoggedWindowed Media1 {}\n"
                                   "  @TLoggedButton Button1 {}\n"
                                   "  @TLoggedComponent Web1 {}\n"
                                   "  @TLoggedComponent Timer1 {}\n"
                                   "}\n");
    releaseLog().clear();
    {
        // The inner block releases the form, and its components with it, before the log is
        // compared.
        RecordingForm form;
        loadForm(form, path, dir.path());
    }
    // Read order is Image1, Label1, Media1, Button1 for the controls and Web1, Timer1 for the
    // rest. Each group is reversed and the controls go first, although the others were read last.
    EXPECT_EQ(releaseLog(), (std::vector<std::string>{"Button1", "Media1", "Label1", "Image1",
                                                      "Timer1", "Web1"}));
}

TEST(FormLifetimeTest, EveryWayOfClosingHidesTheWindowAndTellsTheListener) {
    const auto form = loadPlayerForm();
    int closed = 0;
    form->setCloseListener([&closed] { ++closed; });
    showAndExpose(*form);
    // Closing from code must tell the listener exactly once, hence a count and not a flag.
    form->Close();
    EXPECT_FALSE(form->Showing());
    EXPECT_EQ(closed, 1);
    // The close box and Alt+F4 reach the window as a close request of the system.
    showAndExpose(*form);
    // The form is shown a second time first, which also proves that closing only hid it.
    // QWidget::close() sends the widget a close event, and the count has to go from 1 to 2.
    form->widget()->close();
    EXPECT_FALSE(form->Showing());
    EXPECT_EQ(closed, 2);
    EXPECT_TRUE(form->calls.empty()) << "no handler runs on closing";
}

}  // namespace
