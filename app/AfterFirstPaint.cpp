#include "app/AfterFirstPaint.h"

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

namespace {

constexpr int kLatestMs = 1000;

// Watches the window's events until the first paint; deletes itself once the work has run.
class FirstPaintWatch final : public QObject {
public:
    FirstPaintWatch(QWidget& window, std::function<void()> work)
        : QObject(&window), work_(std::move(work)) {
        window.installEventFilter(this);
        QTimer::singleShot(kLatestMs, this, [this] { runOnce(); });
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // Queued, so the work runs after the painted picture has been sent to the screen.
        if (event->type() == QEvent::Paint) QTimer::singleShot(0, this, [this] { runOnce(); });
        return false;
    }

private:
    void runOnce() {
        if (!work_) return;
        parent()->removeEventFilter(this);
        const std::function<void()> work = std::move(work_);
        work_ = nullptr;
        deleteLater();
        work();
    }

    std::function<void()> work_;
};

}  // namespace

void afterFirstPaint(QWidget& window, std::function<void()> work) {
    new FirstPaintWatch(window, std::move(work));
}
