// Build tool: converts the application icon to PNG for the desktop's icon theme.
#include <QGuiApplication>
#include <QImage>
#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: rizur-icon-export ICON.ico OUT.png\n");
        return 2;
    }
    const QImage icon(QString::fromLocal8Bit(argv[1]));
    if (icon.isNull() || !icon.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "rizur-icon-export: cannot convert %s\n", argv[1]);
        return 1;
    }
    return 0;
}
