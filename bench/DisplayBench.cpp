// Micro-benchmarks of the position display, on the real player window built from its stored
// layout with the real CD-audio driver, offscreen:
//  - one display tick (the window's timer handler: three position queries, two captions),
//    with the disc stopped and while it plays (the latter needs a sound output);
//  - one label repaint: a changed caption and a synchronous repaint of the window.
//
// Usage: bench-display --disc=PATH [Google Benchmark options]

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "app/DeviceDrivers.h"
#include "platform/media/TMediaPlayer.h"
#include "platform/ui/application/TApplication.h"
#include "player/ComponentClasses.h"
#include "player/TForm1.h"

namespace {

// Counts the paint events a widget receives, so a benchmark can show that its repaint did
// paint (a repaint of a hidden window returns at once and would measure nothing).
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) : widget_(widget) { widget_->installEventFilter(this); }
    ~PaintCounter() override { widget_->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
    int paints = 0;

private:
    QWidget* widget_;
};

void BM_DisplayTickStopped(benchmark::State& state) {
    Form1->Image4Click(nullptr);
    for (auto _ : state) Form1->Timer1Timer(nullptr);
}
BENCHMARK(BM_DisplayTickStopped)->Unit(benchmark::kMicrosecond);

void BM_DisplayTickPlaying(benchmark::State& state) {
    try {
        Form1->Image2Click(nullptr);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    for (auto _ : state) Form1->Timer1Timer(nullptr);
    Form1->Image4Click(nullptr);
}
BENCHMARK(BM_DisplayTickPlaying)->Unit(benchmark::kMicrosecond);

// Two captions of the same width, as the time display changes once a second.
void BM_LabelRepaint(benchmark::State& state) {
    const std::string captions[] = {"01:23", "01:24"};
    QWidget* window = Form1->widget();
    PaintCounter counter(window);
    std::size_t i = 0;
    for (auto _ : state) {
        Form1->Label11->SetCaption(captions[i++ % 2]);
        window->repaint();
    }
    state.counters["paints"] =
        benchmark::Counter(counter.paints, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LabelRepaint)->Unit(benchmark::kMicrosecond);

// The yardstick for the one above: the same repaint with nothing changed.
void BM_WindowRepaintOnly(benchmark::State& state) {
    QWidget* window = Form1->widget();
    PaintCounter counter(window);
    for (auto _ : state) window->repaint();
    state.counters["paints"] =
        benchmark::Counter(counter.paints, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WindowRepaintOnly)->Unit(benchmark::kMicrosecond);

// A window paints only once the platform has exposed it, which takes a turn of the event loop.
bool waitExposed(QWidget* window) {
    QElapsedTimer waited;
    waited.start();
    while (!(window->windowHandle() && window->windowHandle()->isExposed())) {
        if (waited.elapsed() > 5000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Takes --disc=PATH out of the arguments, leaving the rest to Google Benchmark.
std::string takeDisc(int& argc, char** argv) {
    std::string disc;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--disc=", 7) == 0) {
            disc = argv[i] + 7;
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    return disc;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string disc = takeDisc(argc, argv);
    if (disc.empty()) {
        std::fprintf(stderr, "usage: bench-display --disc=PATH [benchmark options]\n");
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    int qtArgc = 1;
    TApplication application(qtArgc, argv);
    registerComponentClasses();
    registerDeviceDrivers();
    Application->OnFormRead = [&disc](TForm& form) {
        if (auto* player = dynamic_cast<TForm1*>(&form); player && player->MediaPlayer1)
            player->MediaPlayer1->FileName = disc;
    };
    Application->CreateForm(Form1);
    if (!waitExposed(Form1->widget())) {
        std::fprintf(stderr, "bench-display: the window was never exposed\n");
        return 1;
    }

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
