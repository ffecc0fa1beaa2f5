// Build tool: writes the application icon as PNG in every size the desktop's icon theme uses,
// as OUT_DIR/<size>x<size>/apps/rizur-player.png. The icon is pixel art drawn at 32 x 32: it is
// enlarged by whole pixels (each pixel a k x k square, never a blur between them), and only
// then brought down to a size that is not a multiple of 32.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>

namespace {

constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

QImage iconAt(const QImage& icon, int size) {
    const int whole = (size + icon.width() - 1) / icon.width();
    QImage big = icon.scaled(icon.width() * whole, icon.height() * whole, Qt::IgnoreAspectRatio,
                             Qt::FastTransformation);
    if (big.width() == size) return big;
    return big.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: rizur-icon-export ICON.ico OUT_DIR\n");
        return 2;
    }
    const QImage icon =
        QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_ARGB32);
    if (icon.isNull() || icon.width() != icon.height()) {
        std::fprintf(stderr, "rizur-icon-export: cannot read a square icon from %s\n", argv[1]);
        return 1;
    }
    for (const int size : kSizes) {
        const QString dir = QString("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[2])).arg(size);
        if (!QDir().mkpath(dir) || !iconAt(icon, size).save(dir + "/rizur-player.png", "PNG")) {
            std::fprintf(stderr, "rizur-icon-export: cannot write %s\n", qPrintable(dir));
            return 1;
        }
    }
    return 0;
}
