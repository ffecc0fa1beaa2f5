// The yardstick for start-up time and memory: the smallest Qt Widgets program that shows a
// window of the player's size, built with the same compiler, flags and Qt.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Bare window");
    window.setFixedSize(391, 267);
    window.move(378, 202);
    window.show();
    return QApplication::exec();
}
