// Writes the player's artwork: background.bmp, the five button icons, mainicon.ico (the same
// bytes as the stop icon) and rizur-player.svg (the same drawing, scalable, for the desktop's
// menus and docks) into the folder given. With --preview FILE it also writes a PNG mock
// of the whole window built from the files just written.

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QSvgGenerator>
#include <cstdio>

#include "tools/artwork/ArtworkEncoder.h"
#include "tools/artwork/ArtworkTheme.h"
#include "tools/artwork/BackgroundArt.h"
#include "tools/artwork/ButtonArt.h"
#include "tools/artwork/WindowMock.h"

namespace {

bool writeFile(const QString& path, const QByteArray& data) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// The application icon's drawing as SVG: 32 units square, as the icon's pixels.
QByteArray scalableIcon() {
    QBuffer svg;
    svg.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&svg);
    generator.setSize(QSize(32, 32));
    generator.setViewBox(QRect(0, 0, 32, 32));
    generator.setTitle(QStringLiteral("Rizur Player"));
    QPainter p(&generator);
    ButtonArt::draw(p, ButtonArt::Symbol::Stop);
    p.end();
    return svg.data();
}

bool writeArtwork(const QString& dir) {
    bool ok = writeFile(dir + "/background.bmp", ArtworkEncoder::bmp24(BackgroundArt::paint()));
    const struct {
        const char* name;
        ButtonArt::Symbol symbol;
    } buttons[] = {{"play", ButtonArt::Symbol::Play},
                   {"pause", ButtonArt::Symbol::Pause},
                   {"stop", ButtonArt::Symbol::Stop},
                   {"prev", ButtonArt::Symbol::Previous},
                   {"next", ButtonArt::Symbol::Next}};
    for (const auto& b : buttons) {
        const QByteArray ico = ArtworkEncoder::ico8(ButtonArt::paint(b.symbol), theme::kIconMatte);
        ok = writeFile(dir + "/" + b.name + ".ico", ico) && ok;
        // The application icon is the stop button, byte for byte.
        if (b.symbol == ButtonArt::Symbol::Stop) ok = writeFile(dir + "/mainicon.ico", ico) && ok;
    }
    return writeFile(dir + "/rizur-player.svg", scalableIcon()) && ok;
}

}  // namespace

int main(int argc, char** argv) {
    // Fonts for the preview need an application object; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2 && !(args.size() == 4 && args[2] == "--preview")) {
        std::fprintf(stderr, "usage: rizur_artwork RESOURCE_DIR [--preview FILE.png]\n");
        return 2;
    }
    if (!writeArtwork(args[1])) return 1;
    if (args.size() == 4 && !WindowMock::compose(args[1]).save(args[3])) {
        std::fprintf(stderr, "cannot write the preview %s\n", qPrintable(args[3]));
        return 1;
    }
    return 0;
}
