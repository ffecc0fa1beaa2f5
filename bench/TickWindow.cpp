// The floor for a playing window: the smallest Qt Widgets program that shows what the player
// shows while it plays. A window of the player's size with the player's background picture and
// two labels in the player's label font whose text changes once a second, as the track time and
// the disc time do. It ticks from its start, so no click is needed.
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace {

// Paints the picture under everything, as the player does; the labels are transparent.
class PictureWindow : public QWidget {
public:
    PictureWindow() : picture_(":/resources/background.bmp") {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(QPoint(-8, 0), picture_);
    }

private:
    QImage picture_;
};

QLabel* makeLabel(QWidget* parent, int left, int top, const QColor& color) {
    auto* label = new QLabel("00:00", parent);
    QFont font("DejaVu Sans");
    font.setPixelSize(16);
    font.setBold(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setGeometry(left, top, 80, 20);
    return label;
}

QString minutesSeconds(qint64 seconds) {
    return QString("%1:%2")
        .arg(seconds / 60, 2, 10, QChar('0'))
        .arg(seconds % 60, 2, 10, QChar('0'));
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    PictureWindow window;
    window.setWindowTitle("Tick window");
    window.setFixedSize(391, 267);
    window.move(378, 202);
    QLabel* trackTime = makeLabel(&window, 128, 104, Qt::red);
    QLabel* discTime = makeLabel(&window, 128, 136, Qt::red);
    QElapsedTimer clock;
    clock.start();
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 seconds = clock.elapsed() / 1000;
        trackTime->setText(minutesSeconds(seconds));
        discTime->setText(minutesSeconds(seconds + 2));
    });
    tick.start(1000);
    window.show();
    return QApplication::exec();
}
