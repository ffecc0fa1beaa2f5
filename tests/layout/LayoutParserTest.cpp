// The layout reader on small texts: every kind of value, comments and line endings, and the
// message and line of each kind of mistake.

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/layout/LayoutParser.h"
#include "tests/support/TableRows.h"

namespace {

using layout::Object;

// A compact, unambiguous rendering of a tree, so expectations fit on one line.
std::string render(const layout::Value& value) {
    // std::visit needs an overload for each alternative of layout::Value, so a new kind of value
    // stops this file compiling until it gets a rendering here.
    struct Visitor {
        std::string operator()(std::int64_t n) const { return std::to_string(n); }
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
        std::string operator()(const layout::Identifier& id) const { return id.name; }
        std::string operator()(const layout::IdentifierSet& set) const {
            std::string out = "[";
            // The bracket alone has size 1, so a comma goes in front of every member but the
            // first: "[" becomes "[a", then "[a,b". An empty set stays "[]".
            for (const auto& m : set.members) out += (out.size() > 1 ? "," : "") + m;
            return out + "]";
        }
        // Parentheses join the kind and the file, so TIcon "x.ico" gives TIcon(x.ico) and can't be
        // mistaken for an identifier followed by a string.
        std::string operator()(const layout::PictureRef& p) const {
            return p.kind + "(" + p.file + ")";
        }
    };
    return std::visit(Visitor{}, value);
}

// Properties come out first, each closed by a semicolon, then the children recursively with
// nothing between them: "A B{X=1;C D{Y=2;}G H{}}". Both keep their stored order, so a parser that
// reordered them would fail. Line numbers are left out and have a test of their own.
std::string render(const Object& object) {
    std::string out = object.className + " " + object.name + "{";
    for (const auto& p : object.properties) out += p.name + "=" + render(p.value) + ";";
    for (const auto& c : object.children) out += render(c);
    return out + "}";
}

// One row: the layout text and the rendering expected of it. The text is a C string, so a row ends
// at its first NUL byte.
struct ValidCase {
    const char* name;
    const char* text;
    const char* tree;
};

class ValidLayout : public testing::TestWithParam<ValidCase> {};

TEST_P(ValidLayout, ParsesToTree) {
    const auto result = layout::parse(GetParam().text);
    // The streamed operands are evaluated only when the assertion fails, which is when the error
    // holds a value to dereference. The check stands before the one on the root so that a failure
    // prints the parser's own message.
    ASSERT_FALSE(result.error) << result.error->line << ": " << result.error->message;
    ASSERT_TRUE(result.root);
    EXPECT_EQ(render(*result.root), GetParam().tree);
}

// The rows pin down edges as well as plain syntax: -0 reads as 0, both ends of the 64-bit range
// are accepted, a # within quotes is text, an empty string and an empty set are values, and a
// picture's kind and file may stand on different lines.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValidLayout,
    testing::Values(
        ValidCase{"EmptyObject", "@A B {}", "A B{}"},
        ValidCase{"NoSpaces", "@A B{X:1}", "A B{X=1;}"},
        ValidCase{"NegativeAndZeroIntegers", "@A B { X: -11 Y: 0 Z: -0 }", "A B{X=-11;Y=0;Z=0;}"},
        ValidCase{"Int64Limits", "@A B { Lo: -9223372036854775808 Hi: 9223372036854775807 }",
                  "A B{Lo=-9223372036854775808;Hi=9223372036854775807;}"},
        ValidCase{"StringEscapesAndHash", R"(@A B { S: "say \"hi\" \\ #not a comment" E: "" })",
                  R"(A B{S="say "hi" \ #not a comment";E="";})"},
        ValidCase{"Utf8String", "@A B { U: \"Caf\xc3\xa9\" }", "A B{U=\"Caf\xc3\xa9\";}"},
        ValidCase{"Identifiers", "@A B { V: True C: clBtnFace }", "A B{V=True;C=clBtnFace;}"},
        ValidCase{"IdentifierSets", "@A B { S: [] T: [ fsBold ] U: [a, b,c] }",
                  "A B{S=[];T=[fsBold];U=[a,b,c];}"},
        ValidCase{"PictureReferences", "@A B { P: TBitmap \"bg.bmp\" Q: TIcon\n\"x.ico\" }",
                  "A B{P=TBitmap(bg.bmp);Q=TIcon(x.ico);}"},
        ValidCase{"DottedPropertyNames", "@A B { Font.Height: -11 VertScrollBar.Visible: False }",
                  "A B{Font.Height=-11;VertScrollBar.Visible=False;}"},
        ValidCase{"Comments", "# head\n@A B { # after brace\n X: 1 # after value\n}\n# tail\n",
                  "A B{X=1;}"},
        ValidCase{"CrLfAndTabs", "@A B {\r\n\tX: 1\r\n}\r\n", "A B{X=1;}"},
        ValidCase{"NestedObjects", "@A B { X: 1 @C D { Y: 2 @E F {} } @G H {} }",
                  "A B{X=1;C D{Y=2;E F{}}G H{}}"}),
    RowName{});

struct BrokenCase {
    const char* name;
    const char* text;
    // Lines count from 1, and this is where the parser notices the mistake, which can be later
    // than where it was made.
    int line;
    const char* message;
};

class BrokenLayout : public testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenLayout, ReportsLineAndMessage) {
    const auto result = layout::parse(GetParam().text);
    // A broken text must give no partial tree, even when the mistake comes after a complete root
    // object, as in "@A B {} }".
    EXPECT_FALSE(result.root);
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->message, GetParam().message);
    EXPECT_EQ(result.error->line, GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Structure, BrokenLayout,
    testing::Values(
        BrokenCase{"EmptyText", "", 1, "Expected an object ('@Class Name {')"},
        BrokenCase{"OnlyAComment", "# only a comment\n", 2, "Expected an object ('@Class Name {')"},
        BrokenCase{"PropertyWithoutObject", "Left: 1", 1, "Expected an object ('@Class Name {')"},
        BrokenCase{"MissingClassName", "@ {", 1, "Expected a class name after '@'"},
        BrokenCase{"DottedClassName", "@A.B C {}", 1, "Expected a class name after '@'"},
        BrokenCase{"MissingObjectName", "@A {", 1, "Expected an object name"},
        BrokenCase{"MissingOpeningBrace", "@A B\nX: 1", 2, "Expected '{'"},
        BrokenCase{"MissingClosingBrace", "@A B {\n X: 1\n", 3, "Expected '}'"},
        BrokenCase{"MissingPropertyName", "@A B {\n : 1\n}", 2,
                   "Expected a property, an object or '}'"},
        BrokenCase{"PropertyAfterChild", "@A B {\n @C D {}\n X: 1\n}", 3,
                   "Property 'X' must come before child objects"},
        BrokenCase{"DuplicateProperty", "@A B {\n X: 1\n X: 2\n}", 3, "Duplicate property 'X'"},
        BrokenCase{"SecondRootObject", "@A B {}\n@C D {}", 2,
                   "Expected end of input after the root object"},
        BrokenCase{"StrayClosingBrace", "@A B {} }", 1,
                   "Expected end of input after the root object"}),
    RowName{});

INSTANTIATE_TEST_SUITE_P(
    Values, BrokenLayout,
    testing::Values(
        BrokenCase{"MissingColon", "@A B {\n Left 1\n}", 2, "Expected ':'"},
        BrokenCase{"ValueMissingBeforeBrace", "@A B {\n Left:\n}", 3, "Expected a value"},
        BrokenCase{"CommaAsValue", "@A B { X: , }", 1, "Expected a value"},
        BrokenCase{"DottedIdentifierValue", "@A B { X: a.b }", 1, "Expected a value"},
        BrokenCase{"IntegerAboveMax", "@A B { X: 9223372036854775808 }", 1, "Integer out of range"},
        BrokenCase{"IntegerBelowMin", "@A B { X: -9223372036854775809 }", 1,
                   "Integer out of range"},
        BrokenCase{"NumberWithUnit", "@A B { X: 12px }", 1, "Invalid number"},
        BrokenCase{"SpaceAfterMinus", "@A B { X: - 1 }", 1, "Unexpected character '-'"},
        BrokenCase{"TrailingCommaInSet", "@A B { X: [a,] }", 1, "Expected a name in the set"},
        BrokenCase{"MissingCommaInSet", "@A B { X: [a b] }", 1, "Expected ',' or ']'"},
        BrokenCase{"NumberInSet", "@A B { X: [1] }", 1, "Expected a name in the set"},
        BrokenCase{"UnclosedSet", "@A B { X: [a", 1, "Expected ',' or ']'"}),
    RowName{});

// A string must close on the line where it opens; a newline, the end of input or a final backslash
// all leave it unterminated. In the UnknownEscape row the doubled backslash puts a backslash and
// the letter n into the text, not a line break, and the message quotes those two characters.
INSTANTIATE_TEST_SUITE_P(
    Characters, BrokenLayout,
    testing::Values(
        BrokenCase{"NewlineInString", "@A B {\n Caption: \"abc\n}", 2, "Unterminated string"},
        BrokenCase{"StringAtEndOfInput", "@A B {\n Caption: \"abc", 2, "Unterminated string"},
        BrokenCase{"BackslashAtEndOfInput", "@A B {\n Caption: \"abc\\", 2, "Unterminated string"},
        BrokenCase{"UnknownEscape", "@A B {\n Caption: \"a\\nb\"\n}", 2,
                   "Unknown escape sequence '\\n'"},
        BrokenCase{"PercentSign", "@A B {\n X: %\n}", 2, "Unexpected character '%'"},
        BrokenCase{"Semicolon", "@A B {\n X: 1;\n}", 2, "Unexpected character ';'"},
        BrokenCase{"EmptyNameAfterDot", "@A B { Font.: 1 }", 1, "Expected a name after '.'"}),
    RowName{});

TEST(LayoutParser, NulAndHighBytesAreReportedInHex) {
    // The length is given because a view made from the bare literal would stop at the NUL, after
    // 11 characters, and the parser would never meet that byte. The 14 counts the NUL and the two
    // characters after it.
    const auto nul = layout::parse(std::string_view("@A B {\n X: \0 }", 14));
    ASSERT_TRUE(nul.error);
    EXPECT_EQ(nul.error->message, "Unexpected character 0x00");
    // Where char is signed this byte is negative, so the two digits FF come out only if it is
    // converted as unsigned.
    const auto high = layout::parse("@A B { \xff }");
    ASSERT_TRUE(high.error);
    EXPECT_EQ(high.error->message, "Unexpected character 0xFF");
}

TEST(LayoutParser, RecordsLinesOfObjectsAndProperties) {
    const auto result = layout::parse("# c\n@A B {\n  X: 1\n\n  @C D {\n    Y: \"s\"\n  }\n}\n");
    ASSERT_TRUE(result.root);
    const Object& root = *result.root;
    EXPECT_EQ(root.line, 2);
    EXPECT_EQ(root.properties.at(0).line, 3);
    EXPECT_EQ(root.children.at(0).line, 5);
    EXPECT_EQ(root.children.at(0).properties.at(0).line, 6);
}

// Builds balanced text, so depth is the only thing that can be wrong with it: a depth of 2 gives
// "@A B {@A B {}}".
std::string nested(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "@A B {";
    return text + std::string(depth, '}');
}

TEST(LayoutParser, LimitsNestingDepth) {
    // The root counts as a level, so exactly kMaxNestingDepth objects inside one another are
    // accepted and one more is refused. The message below spells out 64, so a change of the
    // constant must change that text as well.
    EXPECT_TRUE(layout::parse(nested(layout::kMaxNestingDepth)).root);
    const auto tooDeep = layout::parse(nested(layout::kMaxNestingDepth + 1));
    ASSERT_TRUE(tooDeep.error);
    EXPECT_EQ(tooDeep.error->message, "Objects are nested too deeply (more than 64 levels)");
    // Far deeper text must fail the same way instead of exhausting the stack.
    EXPECT_TRUE(layout::parse(nested(200000)).error);
}

}  // namespace
