// A second yardstick for start-up time and memory: the bare window with one line of text.
// Drawing any text makes Qt read the system's font configuration and font list and load a
// font, which the bare window never does; this window shows what that alone costs.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Text window");
    window.setFixedSize(391, 267);
    window.move(378, 202);
    QLabel label("00:00", &window);
    label.move(10, 10);
    window.show();
    return QApplication::exec();
}
