/*
 * Fills a class registry with the form, the common control properties and the picture, label,
 * button and timer classes, binding stored property names to setters or to small readers. The
 * readers turn a stored value into the setter's type and throw EReadError when it does not fit.
 * TImage, TLabel and TButton name "TControl" when they are added and bind no place, visibility or
 * click of their own. Pictures take a second path: loadPicture either decodes at once or leaves
 * the work to the PicturesAhead object of the load context.
 */
#include "platform/ui/builder/StandardClasses.h"

#include "platform/ui/builder/ClassRegistry.h"
#include "platform/ui/builder/PicturesAhead.h"
#include "platform/ui/controls/TButton.h"
#include "platform/ui/controls/TImage.h"
#include "platform/ui/controls/TLabel.h"
#include "platform/ui/controls/TTimer.h"
#include "platform/ui/form/TForm.h"

namespace builder {
namespace {

// A name missing from this table makes lookUp throw EReadError; it does not fall back to
// DEFAULT_CHARSET.
const EnumTable<int> kCharsets{
    {"ANSI_CHARSET", ANSI_CHARSET}, {"DEFAULT_CHARSET", DEFAULT_CHARSET},
    {"SYMBOL_CHARSET", 2},          {"SHIFTJIS_CHARSET", 128},
    {"GREEK_CHARSET", 161},         {"TURKISH_CHARSET", 162},
    {"RUSSIAN_CHARSET", 204},       {"EASTEUROPE_CHARSET", 238},
    {"OEM_CHARSET", 255},
};

// readEnumSet ors these values together, so each style must keep a bit of its own. An empty set
// gives 0, and a style named twice changes nothing.
const EnumTable<TFontStyle> kFontStyles{
    {"fsBold", TFontStyle::fsBold},
    {"fsItalic", TFontStyle::fsItalic},
    {"fsUnderline", TFontStyle::fsUnderline},
    {"fsStrikeOut", TFontStyle::fsStrikeOut},
};

// A border style is one identifier, not a set, so registerForm can pass this table beside the
// setter without a lambda.
const EnumTable<TFormBorderStyle> kBorderStyles{
    {"bsNone", TFormBorderStyle::bsNone},
    {"bsSingle", TFormBorderStyle::bsSingle},
    {"bsSizeable", TFormBorderStyle::bsSizeable},
    {"bsDialog", TFormBorderStyle::bsDialog},
    {"bsToolWindow", TFormBorderStyle::bsToolWindow},
    {"bsSizeToolWin", TFormBorderStyle::bsSizeToolWin},
};

// Used as a set like kFontStyles: biSystemMenu with biHelp becomes the or of the two values, so
// their bits must not overlap.
const EnumTable<TBorderIcon> kBorderIcons{
    {"biSystemMenu", TBorderIcon::biSystemMenu},
    {"biMinimize", TBorderIcon::biMinimize},
    {"biMaximize", TBorderIcon::biMaximize},
    {"biHelp", TBorderIcon::biHelp},
};

// A colour is a name such as clRed or a number 0x00BBGGRR.
TColor readColor(const layout::Value& value) {
    // Numbers must be taken first, because readIdentifier throws on them. For example 255 is
    // 0x000000FF, which is full red without green or blue.
    if (std::holds_alternative<std::int64_t>(value)) return readInteger<TColor>(value);
    const std::string name = readIdentifier(value);
    // A value that is neither a number nor an identifier has already thrown in readIdentifier;
    // here only the name itself can be unknown.
    if (const auto color = colorFromIdentifier(name)) return *color;
    throw EReadError("unknown colour " + name);
}

// Font.* properties of any class with a Font() accessor.
template <class T>
void addFontProperties(ClassBinder<T>& b) {
    using V = const layout::Value&;
    using C = const LoadContext&;
    // These setters belong to the font and not to T, so lambdas reach them through Font(), which
    // for a control is a reference to its own font. When the font reports a change,
    // TControl::onFontChange clears ParentFont, so a font stored for a control is kept when the
    // window's font changes later.
    b.property("Font.Name", [](T& c, V v, C) { c.Font().SetName(readString(v)); })
        .property("Font.Height", [](T& c, V v, C) { c.Font().SetHeight(readInteger<int>(v)); })
        .property("Font.Color", [](T& c, V v, C) { c.Font().SetColor(readColor(v)); })
        .property("Font.Charset", [](T& c, V v, C) { c.Font().SetCharset(readEnum(v, kCharsets)); })
        .property("Font.Style",
                  [](T& c, V v, C) { c.Font().SetStyle(readEnumSet(v, kFontStyles)); });
}

void registerForm(ClassRegistry& registry) {
    // The binder is kept in a variable because addFontProperties adds to the same class after the
    // chain.
    auto b = registry.add<TForm>("TForm", Kind::Abstract);
    b.property("Caption", &TForm::SetCaption)
        .property("Left", &TForm::SetLeft)
        .property("Top", &TForm::SetTop)
        .property("ClientWidth", &TForm::SetClientWidth)
        .property("ClientHeight", &TForm::SetClientHeight)
        .property("BorderStyle", &TForm::SetBorderStyle, kBorderStyles)
        .property("BorderIcons",
                  [](TForm& f, const layout::Value& v, const LoadContext&) {
                      // The stored set has to be folded into bits before the setter can take it,
                      // hence a lambda where BorderStyle needs only a table.
                      f.SetBorderIcons(readEnumSet(v, kBorderIcons));
                  })
        .property("PixelsPerInch", &TForm::SetPixelsPerInch)
        .property("TextHeight", &TForm::SetTextHeight)
        .property("VertScrollBar.Visible", &TForm::SetVertScrollBarVisible)
        .property("HorzScrollBar.Visible", &TForm::SetHorzScrollBarVisible)
        .property("Visible", &TForm::SetVisible);
    addFontProperties(b);
}

void registerControl(ClassRegistry& registry) {
    // Left, Top, Width and Height each go through SetBounds with the other three values kept, so
    // the order in which a layout stores them does not alter the final rectangle.
    registry.add<TControl>("TControl", Kind::Abstract)
        .property("Left", &TControl::SetLeft)
        .property("Top", &TControl::SetTop)
        .property("Width", &TControl::SetWidth)
        .property("Height", &TControl::SetHeight)
        .property("Visible", &TControl::SetVisible)
        .property("Enabled", &TControl::SetEnabled)
        .property("ParentFont", &TControl::SetParentFont)
        .event("OnClick", &TControl::OnClick);
}

// The picture file lies in the picture folder; it is wrapped in a block as the layout would
// hold it, so that the picture's own checks of the data apply. A build that decodes pictures
// meanwhile hands the picture to the control when it finishes.
void loadPicture(TImage& image, const layout::Value& value, const LoadContext& context) {
    // This throws for a value that is not a picture, before anything is queued, so such a fault is
    // raised at once even when decoding is put off.
    const layout::PictureRef& ref = readPicture(value);
    if (context.pictures) {
        // A queued picture fails only in finish(), when the reader has moved on, so its line and
        // property are handed over now. The image must stay alive until then.
        context.pictures->add(image, context.pictureFolder, ref.file, ref.kind, context.line,
                              context.property);
        // The image keeps its present picture until finish() hands over the new one; nothing that
        // runs earlier may rely on the picture's size.
        return;
    }
    // Without a queue, a file that cannot be opened or decoded throws from here, and the image is
    // left unchanged.
    image.SetPicture(readPictureFile(context.pictureFolder, ref.file, ref.kind));
}

void registerPictureAndText(ClassRegistry& registry) {
    // Picture is bound to a function instead of a setter because it needs the folder, line and
    // queue held by the load context.
    registry.add<TImage>("TImage", Kind::Control, "TControl")
        .property("Center", &TImage::SetCenter)
        .property("Stretch", &TImage::SetStretch)
        .property("Picture", loadPicture);
    auto label = registry.add<TLabel>("TLabel", Kind::Control, "TControl");
    label.property("Caption", &TLabel::SetCaption)
        .property("Transparent", &TLabel::SetTransparent)
        .property("AutoSize", &TLabel::SetAutoSize)
        .property("ShowAccelChar", &TLabel::SetShowAccelChar);
    addFontProperties(label);
}

void registerButtonAndTimer(ClassRegistry& registry) {
    auto button = registry.add<TButton>("TButton", Kind::Control, "TControl");
    button.property("Caption", &TButton::SetCaption)
        .property("TabOrder", &TButton::SetTabOrder)
        .property("TabStop", &TButton::SetTabStop);
    addFontProperties(button);
    // The timer names no "TControl", so it binds an Enabled of its own.
    registry.add<TTimer>("TTimer")
        .property("Enabled", &TTimer::SetEnabled)
        .property("Interval", &TTimer::SetInterval)
        .event("OnTimer", &TTimer::SetOnTimer);
}

}  // namespace

// TControl is added before the three classes that name it; keep that order when adding another
// control class.
void registerStandardClasses(ClassRegistry& registry) {
    registerForm(registry);
    registerControl(registry);
    registerPictureAndText(registry);
    registerButtonAndTimer(registry);
}

}  // namespace builder
