// Layouts and pictures compiled into the executable load like files on disk.
#include <gtest/gtest.h>

#include <QTest>

#include "platform/ui/builder/FormLoader.h"
#include "platform/ui/controls/TImage.h"
#include "platform/ui/controls/TLabel.h"
#include "tests/ui/UiTestSupport.h"

using namespace uitest;

namespace {

// Loads a layout and its pictures from Qt resource paths into a recording form, checks the form's
// name, its size and the icon, then clicks the icon to prove that its handler was connected too.
TEST(ResourceLoadTest, LayoutAndPicturesComeFromQtResources) {
    RecordingForm form({"IconClick"});
    loadForm(form, ":/uitest/small.layout", ":/uitest/pictures");
    EXPECT_EQ(form.Name, "Small");
    EXPECT_EQ(form.widget()->size(), QSize(100, 60));
    const auto* icon = dynamic_cast<TImage*>(form.FindComponent("Icon"));
    // Fatal on a null result, because the next lines dereference the pointer.
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->Picture().IsIcon());
    EXPECT_EQ(icon->Picture().Width(), 32);
    showAndExpose(form);
    QTest::mouseClick(form.widget(), Qt::LeftButton, {}, QPoint(36, 10));
    EXPECT_EQ(form.calls, std::vector<std::string>{"IconClick"});
}

}  // namespace
