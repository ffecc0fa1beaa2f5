// Faults in a stored layout and its pictures: each aborts the load with a precise message.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/ui/builder/ClassRegistry.h"
#include "platform/ui/builder/FormLoader.h"
#include "platform/ui/controls/TImage.h"
#include "platform/ui/controls/TLabel.h"
#include "tests/ui/UiTestSupport.h"

using namespace uitest;

namespace {

// `expected` is the complete text returned by `loadError`, class name included, and is compared
// exactly. `what` only labels a failing case.
struct ErrorCase {
    const char* what;
    std::string layout;
    std::string expected;
};

TEST(LayoutErrorTest, FaultsNameFileLineAndCause) {
    const std::vector<ErrorCase> cases{
        {"unknown class", "@TForm1 F {\n  @TFoo A {\n  }\n}\n",
         "EReadError: test.layout:2: Class TFoo not found"},
        {"abstract class", "@TForm1 F {\n  @TControl A {}\n}\n",
         "EReadError: test.layout:2: Class TControl not found"},
        {"unknown property", "@TForm1 F {\n  @TLabel L {\n    Foo: 1\n  }\n}\n",
         "EReadError: test.layout:3: Property Foo of TLabel does not exist"},
        {"image has no caption", "@TForm1 F {\n  @TImage I {\n    Caption: \"x\"\n  }\n}\n",
         "EReadError: test.layout:3: Property Caption of TImage does not exist"},
        {"unknown window property", "@TForm1 F {\n  Colour: clRed\n}\n",
         "EReadError: test.layout:2: Property Colour of TForm does not exist"},
        {"unknown handler", "@TForm1 F {\n  @TLabel L {\n    OnClick: NoSuchClick\n  }\n}\n",
         "EReadError: test.layout:3: Handler NoSuchClick not found"},
        {"string for integer", "@TForm1 F {\n  @TLabel L {\n    Left: \"8\"\n  }\n}\n",
         "EReadError: test.layout:3: Invalid value for Left: expected an integer"},
        {"integer for boolean", "@TForm1 F {\n  Visible: 1\n}\n",
         "EReadError: test.layout:2: Invalid value for Visible: expected True or False"},
        {"integer out of range", "@TForm1 F {\n  Left: 99999999999\n}\n",
         "EReadError: test.layout:2: Invalid value for Left: integer out of range"},
        {"unknown enumeration value", "@TForm1 F {\n  BorderStyle: bsRound\n}\n",
         "EReadError: test.layout:2: Invalid value for BorderStyle: unknown value bsRound"},
        {"unknown set member", "@TForm1 F {\n  Font.Style: [fsBold, fsShiny]\n}\n",
         "EReadError: test.layout:2: Invalid value for Font.Style: unknown value fsShiny"},
        {"unknown colour", "@TForm1 F {\n  Font.Color: clMauve\n}\n",
         "EReadError: test.layout:2: Invalid value for Font.Color: unknown colour clMauve"},
        {"duplicate name", "@TForm1 F {\n  @TLabel L {}\n  @TImage L {}\n}\n",
         "EReadError: test.layout:3: A component named L already exists"},
        {"nested component", "@TForm1 F {\n  @TLabel L {\n    @TLabel M {}\n  }\n}\n",
         "EReadError: test.layout:3: L cannot hold components"},
        {"missing picture", "@TForm1 F {\n  @TImage I {\n    Picture: TIcon \"gone.ico\"\n  }\n}\n",
         "EReadError: test.layout:3: Invalid value for Picture: picture file gone.ico not found"},
    };
    // Every case gets its own folder and form inside `loadError`, so one fault cannot affect the
    // next. No handler names are passed, which is why NoSuchClick is unknown.
    for (const ErrorCase& c : cases) EXPECT_EQ(loadError(c.layout), c.expected) << c.what;
}

TEST(LayoutErrorTest, SyntaxErrorCarriesTheParsersLineAndMessage) {
    const std::string message = loadError("@TForm1 F {\n  Left 3\n}\n");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The parser's own wording is left open.
    EXPECT_EQ(message.rfind("EReadError: test.layout:2: ", 0), 0u) << message;
    // Something must follow the prefix: a message made of the position alone would fail.
    EXPECT_GT(message.size(), std::string("EReadError: test.layout:2: ").size());
}

TEST(LayoutErrorTest, MissingLayoutFileIsAReadError) {
    RecordingForm form;
    // `loadError` always writes its file first, so a missing layout needs a direct call.
    EXPECT_THROW(loadForm(form, "/nonexistent/x.layout", resourceFolder()), EReadError);
}

TEST(LayoutErrorTest, DamagedPicturesRaiseInvalidGraphic) {
    QTemporaryDir dir;
    // A bitmap file starts with "BM", so these 102 bytes fail by their content while the file
    // itself exists. That separates this fault from a picture that is not found.
    writeFile(dir, "bad.bmp", QByteArray("XM") + QByteArray(100, '\0'));
    writeFile(dir, "bad.ico", QByteArray("not an icon at all"));
    // The empty handler list is there only to reach the third argument, which makes the temporary
    // folder the place where pictures are looked up. These messages carry no file or line, unlike
    // the read errors.
    EXPECT_EQ(
        loadError("@TForm1 F {\n @TImage I { Picture: TBitmap \"bad.bmp\" }\n}\n", {}, dir.path()),
        "EInvalidGraphic: Bitmap image is not valid");
    EXPECT_EQ(
        loadError("@TForm1 F {\n @TImage I { Picture: TIcon \"bad.ico\" }\n}\n", {}, dir.path()),
        "EInvalidGraphic: Icon image is not valid");
}

// Pictures are decoded while the rest of the layout is read: a bad one is still the fault
// reported when a later line has one too, and pictures after it never reach their controls.
TEST(LayoutErrorTest, ABadPictureIsReportedBeforeLaterFaults) {
    QTemporaryDir dir;
    writeFile(dir, "bad.bmp", QByteArray("XM") + QByteArray(100, '\0'));
    EXPECT_EQ(loadError("@TForm1 F {\n @TImage I { Picture: TBitmap \"bad.bmp\" }\n"
                        " @TLabel L { Foo: 1 }\n}\n",
                        {}, dir.path()),
              "EInvalidGraphic: Bitmap image is not valid");
    EXPECT_EQ(
        loadError("@TForm1 F {\n @TImage I { Picture: TIcon \"gone.ico\" }\n"
                  " @TImage J { Picture: TBitmap \"bad.bmp\" }\n @TFoo X {}\n}\n",
                  {}, dir.path()),
        "EReadError: test.layout:2: Invalid value for Picture: picture file gone.ico not found");
    EXPECT_EQ(loadError("@TForm1 F {\n @TLabel L { Foo: 1 }\n"
                        " @TImage I { Picture: TBitmap \"bad.bmp\" }\n}\n",
                        {}, dir.path()),
              "EReadError: test.layout:2: Property Foo of TLabel does not exist");
}

// A window that declares fields wants one of the right type for every component.
TEST(LayoutErrorTest, FieldsAreCheckedByNameAndType) {
    QTemporaryDir dir;
    const QString path =
        writeFile(dir, "f.layout", "@TForm1 F {\n  @TLabel Label1 {}\n  @TLabel Other {}\n}\n");
    RecordingForm form;
    TLabel* label = nullptr;
    // Binding a single field is enough to switch the check on; forms without bound fields, such as
    // those in `loadError`, load components freely.
    form.bindings().bindField("Label1", label);
    try {
        loadForm(form, path, dir.path());
        // Reached only if nothing was thrown; without it a load that wrongly succeeds would pass
        // unnoticed.
        FAIL() << "loaded";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), "f.layout:3: Field Other not found");
    }
    EXPECT_EQ(label, form.FindComponent("Label1"));

    RecordingForm typed;
    TImage* image = nullptr;
    typed.bindings().bindField("Label1", image);
    try {
        loadForm(typed, path, dir.path());
        FAIL() << "loaded";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), "f.layout:2: Component Label1 does not match the type of its field");
    }
}

// Loaded hooks run after everything was read, form first, then in read order; the first
// failure ends the load and later hooks do not run.
struct HookLog {
    // Shared by the hook tests and kept for the whole process, so each test clears it before
    // loading.
    static std::vector<std::string>& entries() {
        static std::vector<std::string> log;
        return log;
    }
};

struct HookedComponent : TComponent {
    using TComponent::TComponent;
    bool Fail = false;
    // The name is logged before the throw, so a component whose hook fails still appears in the
    // log.
    void Loaded() override {
        HookLog::entries().push_back(Name);
        if (Fail) throw Exception("hook failed");
    }
};

TEST(LayoutErrorTest, AfterReadRunsBeforeTheLoadedHooks) {
    builder::ClassRegistry::global().add<HookedComponent>("THooked");
    QTemporaryDir dir;
    const QString path = writeFile(dir, "f.layout", "@TForm1 F {\n @THooked A {}\n}\n");
    HookLog::entries().clear();
    RecordingForm form;
    // The callback can already find A by name, so it runs once the components exist. Its entry has
    // the prefix "read " to tell it from the one the hook of A adds.
    loadForm(form, path, dir.path(), [](TForm& read) {
        HookLog::entries().push_back("read " + read.FindComponent("A")->Name);
    });
    EXPECT_EQ(HookLog::entries(), (std::vector<std::string>{"read A", "A"}));
}

TEST(LayoutErrorTest, LoadedHooksRunInReadOrderAndStopAtTheFirstFailure) {
    // Registering the member as a property lets the layout set it; components that do not mention
    // Fail keep its default of false.
    builder::ClassRegistry::global().add<HookedComponent>("THooked").property(
        "Fail", &HookedComponent::Fail);
    HookLog::entries().clear();
    // The hook of A returns, that of B throws, and C is never called although it was read. The
    // exception leaves `loadForm` unchanged, with neither file nor line added to its message.
    EXPECT_EQ(loadError("@TForm1 F {\n @THooked A {}\n @THooked B { Fail: True }\n"
                        " @THooked C {}\n}\n"),
              "Exception: hook failed");
    EXPECT_EQ(HookLog::entries(), (std::vector<std::string>{"A", "B"}));
}

}  // namespace
