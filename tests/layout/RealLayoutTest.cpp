// The player's own stored layout: it must read completely, with the components that the player
// window declares in order, and every cut of it must fail cleanly rather than half-succeed.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ui/layout/LayoutParser.h"
#include "player/TForm1.h"

namespace {

std::string readLayoutFile() {
    std::ifstream in(RIZUR_SOURCE_DIR "/player/TForm1.layout", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

const layout::Property* find(const layout::Object& object, const std::string& name) {
    for (const auto& p : object.properties) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

// The components are those that the player window binds fields for, in the order it binds
// them, which is the stored order.
TEST(RealLayout, ReadsWindowAndEveryComponentInOrder) {
    const auto result = layout::parse(readLayoutFile());
    ASSERT_FALSE(result.error) << result.error->line << ": " << result.error->message;
    const layout::Object& form = *result.root;
    EXPECT_EQ(form.className, "TForm1");
    EXPECT_EQ(form.name, "Form1");
    std::vector<std::string> names;
    for (const auto& child : form.children) {
        names.push_back(child.name);
        EXPECT_TRUE(child.children.empty()) << child.name;
    }
    EXPECT_EQ(names, TForm1(nullptr).bindings().fieldNames());
}

TEST(RealLayout, CarriesEachKindOfValue) {
    const auto result = layout::parse(readLayoutFile());
    ASSERT_TRUE(result.root);
    const layout::Object& form = *result.root;
    ASSERT_TRUE(find(form, "Caption") && find(form, "BorderIcons") && find(form, "Font.Height"));
    EXPECT_EQ(find(form, "Caption")->value, layout::Value(std::string("Duvor Dored")));
    EXPECT_EQ(find(form, "BorderIcons")->value,
              layout::Value(layout::IdentifierSet{{"biSystemMenu", "biMinimize"}}));
    EXPECT_EQ(find(form, "Font.Height")->value, layout::Value(std::int64_t{-11}));
    EXPECT_EQ(find(form, "Font.Style")->value, layout::Value(layout::IdentifierSet{}));
    const layout::Object& image1 = form.children.at(0);
    EXPECT_EQ(find(image1, "Left")->value, layout::Value(std::int64_t{-8}));
    EXPECT_EQ(find(image1, "Picture")->value,
              layout::Value(layout::PictureRef{"TBitmap", "background.bmp"}));
    const layout::Object& image2 = form.children.at(2);
    EXPECT_EQ(find(image2, "Picture")->value,
              layout::Value(layout::PictureRef{"TIcon", "play.ico"}));
    EXPECT_EQ(find(image2, "OnClick")->value, layout::Value(layout::Identifier{"Image2Click"}));
}

// Any prefix of a valid layout is either a complete layout (only once the final brace is in)
// or an error with a line inside the text: never both, never neither. The text is the window's
// head with its first two components, which holds every kind of value; cutting the whole file
// at every byte would cost quadratic time for nothing new.
TEST(RealLayout, EveryTruncationFailsCleanly) {
    const std::string full = readLayoutFile();
    const std::size_t endOfLabel1 = full.find("    }\n", full.find("@TLabel Label1"));
    ASSERT_NE(endOfLabel1, std::string::npos);
    const std::string text = full.substr(0, endOfLabel1 + 6) + "}\n";
    ASSERT_TRUE(layout::parse(text).root);
    const std::size_t lastBrace = text.rfind('}');
    ASSERT_NE(lastBrace, std::string::npos);
    const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    for (std::size_t length = 0; length <= text.size(); ++length) {
        const auto result = layout::parse(std::string_view(text).substr(0, length));
        ASSERT_NE(result.root.has_value(), result.error.has_value()) << length;
        ASSERT_EQ(result.root.has_value(), length > lastBrace) << length;
        if (result.error) {
            ASSERT_GE(result.error->line, 1);
            ASSERT_LE(result.error->line, lines);
            ASSERT_FALSE(result.error->message.empty());
        }
    }
}

}  // namespace
