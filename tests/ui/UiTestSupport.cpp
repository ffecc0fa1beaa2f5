/*
 * Builds the windows and files that the window tests work on. Both recording forms bind one lambda
 * per handler name, which appends that name to the form's `calls`, so a test can see what ran.
 * Loading goes through `loadForm`, either for the player's stored layout or for a text that
 * `loadError` first writes to a temporary folder. Failures of the support code itself are thrown
 * as `std::runtime_error`, apart from the load errors under test.
 */
#include "UiTestSupport.h"

#include <QFile>
#include <QFontMetrics>
#include <QTest>

#include "platform/ui/base/Exceptions.h"
#include "platform/ui/builder/FormLoader.h"
#include "player/ComponentClasses.h"

namespace uitest {

namespace {

// Each lambda copies its name but holds `calls` by reference, so the list must live as long as the
// form can run handlers; both callers pass a member of the form itself.
void recordEachHandler(TForm& form, const std::vector<std::string>& names,
                       std::vector<std::string>& calls) {
    for (const std::string& name : names)
        form.bindings().bindHandler(name, [&calls, name](TObject*) { calls.push_back(name); });
}

// Track 5 of a five-track disc ends at 42:05.
constexpr std::uint32_t kDiscLength = 0x00052A05;

}  // namespace

// `calls` is already constructed when the body runs, so handing out a reference to it is valid
// here.
RecordingForm::RecordingForm(const std::vector<std::string>& handlers) : TForm(nullptr) {
    recordEachHandler(*this, handlers, calls);
}

FakeCdDrive::FakeCdDrive() {
    fake.disc = fakemci::FakeDisc::withTracks(5, kDiscLength);
}

RecordingPlayerForm::RecordingPlayerForm() : TForm1(nullptr) {
    // The names are read after the TForm1 base is built, so the handlers it binds while being
    // constructed are in the list.
    recordEachHandler(*this, bindings().handlerNames(), calls);
}

QString sourcePath(const QString& relative) {
    return QStringLiteral(RIZUR_SOURCE_DIR "/") + relative;
}

QString resourceFolder() {
    return sourcePath("resources");
}

std::unique_ptr<RecordingPlayerForm> loadPlayerForm(TForm::TextHeightMeasure measure) {
    // The layout names its components by class, so the classes must be registered before
    // `loadForm` reads it.
    registerComponentClasses();
    auto form = std::make_unique<RecordingPlayerForm>();
    // An empty measure leaves the form's default in place.
    if (measure) form->setTextHeightMeasure(std::move(measure));
    loadForm(*form, sourcePath("player/TForm1.layout"), resourceFolder());
    return form;
}

void showAndExpose(TForm& form) {
    form.Show();
    // Throwing ends the test here, before it compares pixels of a window that never appeared.
    if (!QTest::qWaitForWindowExposed(form.widget())) throw std::runtime_error("not exposed");
}

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& text) {
    const QString path = dir.filePath(name);
    QFile file(path);
    // A short write counts as a failure too. The file is closed when `file` goes out of scope, so
    // a caller can read it at once.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        throw std::runtime_error("cannot write test file");
    return path;
}

std::string loadError(const std::string& text, const std::vector<std::string>& handlers,
                      const QString& pictureFolder) {
    QTemporaryDir dir;
    // The fixed name matters: messages that carry a position begin with "test.layout:" and the
    // line.
    const QString path = writeFile(dir, "test.layout", QByteArray::fromStdString(text));
    RecordingForm form(handlers);
    try {
        loadForm(form, path, pictureFolder);
    } catch (const Exception& e) {
        return std::string(e.ClassName()) + ": " + e.Message();
    }
    return "";
}

int textWidth(const TFont& font, const QString& text) {
    // TextSingleLine treats a line break as a space, so the text is never measured as several
    // lines.
    return QFontMetrics(font.toQFont()).size(Qt::TextSingleLine, text).width();
}

QImage backgroundPicture() {
    // RGB32 pixels read back with full alpha, so they compare directly with a window shot in the
    // same format.
    return QImage(resourceFolder() + "/background.bmp").convertToFormat(QImage::Format_RGB32);
}

QImage iconPicture(const QString& file) {
    // ARGB32 keeps the icon's mask as alpha, which tells transparent pixels from painted ones.
    return QImage(resourceFolder() + "/" + file).convertToFormat(QImage::Format_ARGB32);
}

}  // namespace uitest
