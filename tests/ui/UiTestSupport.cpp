#include "UiTestSupport.h"

#include <QFile>
#include <QFontMetrics>
#include <QTest>

#include "platform/ui/base/Exceptions.h"
#include "platform/ui/builder/ClassRegistry.h"
#include "platform/ui/builder/FormLoader.h"

namespace uitest {

const std::vector<std::string> kPlayerHandlers{
    "Image2Click",  "Image3Click",  "Image4Click",  "Image5Click", "Image6Click",
    "Label2Click",  "Label3Click",  "Label4Click",  "Label5Click", "Label6Click",
    "Label11Click", "Button1Click", "Button2Click", "Timer1Timer",
};

RecordingForm::RecordingForm(const std::vector<std::string>& handlers) : TForm(nullptr) {
    for (const std::string& name : handlers)
        bindings().bindHandler(name, [this, name](TObject*) { calls.push_back(name); });
}

namespace {

enum class DeviceKind { dtAutoSelect, dtCDAudio };

struct MediaPlayerStandIn : TComponent {
    using TComponent::TComponent;
    bool AutoOpen = false;
    DeviceKind DeviceType = DeviceKind::dtAutoSelect;
    bool Shareable = false;
    bool Visible = true;
    int Left = 0, Top = 0, Width = 0, Height = 0;
    long TabOrder = -1;
};

struct GoToWebStandIn : TComponent {
    using TComponent::TComponent;
    std::string Url;
    std::string EMail;
};

}  // namespace

void registerStandIns() {
    using M = MediaPlayerStandIn;
    builder::ClassRegistry::global()
        .add<M>("TMediaPlayer", builder::Kind::Control)
        .property("AutoOpen", &M::AutoOpen)
        .property(
            "DeviceType", &M::DeviceType,
            {{"dtAutoSelect", DeviceKind::dtAutoSelect}, {"dtCDAudio", DeviceKind::dtCDAudio}})
        .property("Shareable", &M::Shareable)
        .property("Visible", &M::Visible)
        .property("Left", &M::Left)
        .property("Top", &M::Top)
        .property("Width", &M::Width)
        .property("Height", &M::Height)
        .property("TabOrder", &M::TabOrder);
    builder::ClassRegistry::global()
        .add<GoToWebStandIn>("TGoToWeb")
        .property("Url", &GoToWebStandIn::Url)
        .property("EMail", &GoToWebStandIn::EMail);
}

QString sourcePath(const QString& relative) {
    return QStringLiteral(RIZUR_SOURCE_DIR "/") + relative;
}

QString resourceFolder() {
    return sourcePath("resources");
}

std::unique_ptr<RecordingForm> loadPlayerForm(TForm::TextHeightMeasure measure) {
    registerStandIns();
    auto form = std::make_unique<RecordingForm>();
    if (measure) form->setTextHeightMeasure(std::move(measure));
    loadForm(*form, sourcePath("player/TForm1.layout"), resourceFolder());
    return form;
}

void showAndExpose(TForm& form) {
    form.Show();
    if (!QTest::qWaitForWindowExposed(form.Widget())) throw std::runtime_error("not exposed");
}

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& text) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        throw std::runtime_error("cannot write test file");
    return path;
}

std::string loadError(const std::string& text, const std::vector<std::string>& handlers,
                      const QString& pictureFolder) {
    QTemporaryDir dir;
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
    return QFontMetrics(font.toQFont()).size(Qt::TextSingleLine, text).width();
}

QImage backgroundPicture() {
    return QImage(resourceFolder() + "/background.bmp").convertToFormat(QImage::Format_RGB32);
}

QImage iconPicture(const QString& file) {
    return QImage(resourceFolder() + "/" + file).convertToFormat(QImage::Format_ARGB32);
}

}  // namespace uitest
