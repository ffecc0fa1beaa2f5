// Build tool: writes the application icon in every size the desktop's icon theme uses, as
// OUT_DIR/<size>x<size>/apps/rizur-player.png, and the scalable icon as
// OUT_DIR/scalable/apps/rizur-player.svg. Up to 32 px the pictures are the 32 px icon's pixels
// (a size below it brought down smoothly); above it they are rendered from the scalable icon,
// which is the same drawing, so that they are sharp in a dock or a software centre.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

namespace {

constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

QImage iconAt(const QImage& icon, QSvgRenderer& scalable, int size) {
    if (size == icon.width()) return icon;
    if (size < icon.width())
        return icon.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    scalable.render(&p, QRectF(0, 0, size, size));
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

bool fail(const char* what, const QString& path) {
    std::fprintf(stderr, "rizur-icon-export: %s %s\n", what, qPrintable(path));
    return false;
}

bool exportIcons(const QString& icoPath, const QString& svgPath, const QString& out) {
    const QImage icon = QImage(icoPath).convertToFormat(QImage::Format_ARGB32);
    if (icon.isNull() || icon.width() != icon.height())
        return fail("cannot read a square icon from", icoPath);
    QSvgRenderer scalable(svgPath);
    if (!scalable.isValid()) return fail("cannot read a scalable icon from", svgPath);
    for (const int size : kSizes) {
        const QString dir = QString("%1/%2x%2/apps").arg(out).arg(size);
        if (!QDir().mkpath(dir) || !iconAt(icon, scalable, size).save(dir + "/rizur-player.png"))
            return fail("cannot write", dir);
    }
    const QString scalableDir = out + "/scalable/apps";
    const QString copy = scalableDir + "/rizur-player.svg";
    QFile::remove(copy);
    if (!QDir().mkpath(scalableDir) || !QFile::copy(svgPath, copy))
        return fail("cannot write", copy);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: rizur-icon-export ICON.ico ICON.svg OUT_DIR\n");
        return 2;
    }
    return exportIcons(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]),
                       QString::fromLocal8Bit(argv[3]))
               ? 0
               : 1;
}
