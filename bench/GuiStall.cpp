// Benchmark: how long the GUI thread is kept busy while the real player window plays, pauses,
// skips and stops a disc image through the real CD-audio driver and the system's sound output.
//
// The window is built the way the program builds it (stored layout, registered components and
// drivers, the disc set as the media player's element). A scripted sequence of the window's
// handlers then runs from the event loop with short gaps, many times over. Two figures come out:
//  - handler: the wall time of each handler call and display tick, timed around the call;
//  - loop lateness: a 1 ms timer notes how much later than due each of its ticks arrives, which
//    catches everything else the loop runs (painting, completion notices, the window's own
//    1 s display timer).
//  - loop stall: the same lateness less the time the GUI thread spent waiting for a CPU (the
//    kernel's run-queue delay), i.e. the time it was busy or blocked itself. On a machine with
//    few cores the lateness also holds time when every core was taken by something else.
//
// With --idle the same probe runs for as long in a process with no window and no driver:
// the lateness the machine itself adds (other processes, the scheduler), as a yardstick.
// With --lookup URL it runs beside the disc lookup of a disc the server at URL knows (a stand-in
// on 127.0.0.1), from its request to its stored cover, until the cover is there.
//
// Usage: bench-gui-stall [--rounds N] [--gap MS] (DISC | --idle | --lookup URL)
// Prints: handler_max_ms=.. handler_p99_ms=.. loop_late_max_ms=.. loop_late_p99_ms=..
//         loop_stall_max_ms=.. loop_stall_p99_ms=.. calls=.. errors=.. worst_step=..
//         worst_stall_after=..  and with --lookup: named=0|1 covered=0|1 lookup_ms=..

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "app/DeviceDrivers.h"
#include "platform/media/TMediaPlayer.h"
#include "platform/titles/TitleLookup.h"
#include "platform/ui/application/TApplication.h"
#include "player/ComponentClasses.h"
#include "player/TForm1.h"

namespace {

using Clock = std::chrono::steady_clock;
using Handler = void (TForm1::*)(TObject*);

double msBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Sorted copy, so the percentile is read off by index.
double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    return values[index];
}

// The calling thread's total wait for a CPU so far, in ms, from /proc/thread-self/schedstat
// (its second field, in ns); 0 where the kernel does not keep it.
class RunQueueDelay {
public:
    RunQueueDelay() : fd_(open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC)) {}
    ~RunQueueDelay() {
        if (fd_ >= 0) close(fd_);
    }
    RunQueueDelay(const RunQueueDelay&) = delete;
    RunQueueDelay& operator=(const RunQueueDelay&) = delete;

    double totalMs() const {
        char text[128];
        const ssize_t n = fd_ < 0 ? -1 : pread(fd_, text, sizeof text - 1, 0);
        if (n <= 0) return 0.0;
        text[n] = '\0';
        unsigned long long onCpu = 0, waiting = 0;
        if (std::sscanf(text, "%llu %llu", &onCpu, &waiting) != 2) return 0.0;
        return static_cast<double>(waiting) / 1e6;
    }

private:
    int fd_;
};

struct Step {
    const char* name;
    Handler handler;
};

// One round: what a restless listener does with the buttons, with a display tick after most
// presses as the window's own timer would give.
const Step kRound[] = {
    {"play", &TForm1::Image2Click},  {"tick", &TForm1::Timer1Timer},
    {"next", &TForm1::Image6Click},  {"tick", &TForm1::Timer1Timer},
    {"next", &TForm1::Image6Click},  {"prev", &TForm1::Image5Click},
    {"tick", &TForm1::Timer1Timer},  {"prev", &TForm1::Image5Click},
    {"pause", &TForm1::Image3Click}, {"tick", &TForm1::Timer1Timer},
    {"pause", &TForm1::Image3Click}, {"tick", &TForm1::Timer1Timer},
    {"next", &TForm1::Image6Click},  {"stop", &TForm1::Image4Click},
    {"tick", &TForm1::Timer1Timer},
};
constexpr std::size_t kRoundSteps = sizeof kRound / sizeof kRound[0];

// The disc asked for with --lookup; the stand-in server answers for any.
constexpr const char* kLookupDisc = "49HHV7Eb8UKF3aQiNmu1GR8vKTY-";

struct Options {
    int rounds = 20;
    int gapMs = 40;
    std::string disc;
    bool idle = false;
    QString lookupUrl;
};

// Runs the script from a repeating timer and the 1 ms lateness probe beside it.
class StallMeter {
public:
    explicit StallMeter(const Options& options) : options_(options) {}

    void start() {
        probe_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&probe_, &QTimer::timeout, [this] { probeTick(); });
        probe_.start(1);
        script_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&script_, &QTimer::timeout, [this] { nextStep(); });
        script_.start(options_.gapMs);
    }

    // One line of figures, `more` at its end.
    void report(const std::string& more = {}) const {
        std::printf(
            "handler_max_ms=%.3f handler_p99_ms=%.3f loop_late_max_ms=%.3f "
            "loop_late_p99_ms=%.3f loop_stall_max_ms=%.3f loop_stall_p99_ms=%.3f calls=%zu "
            "errors=%d worst_step=%s worst_stall_after=%s%s\n",
            percentile(handlerMs_, 1.0), percentile(handlerMs_, 0.99), percentile(lateMs_, 1.0),
            percentile(lateMs_, 0.99), percentile(stallMs_, 1.0), percentile(stallMs_, 0.99),
            handlerMs_.size(), errors_, worstStep_, stallAfter_, more.c_str());
    }

private:
    void probeTick() {
        const auto now = Clock::now();
        const double waited = runQueue_.totalMs();
        if (lastProbe_ != Clock::time_point{}) {
            const double late = std::max(0.0, msBetween(lastProbe_, now) - 1.0);
            lateMs_.push_back(late);
            const double stall = std::max(0.0, late - (waited - lastWaited_));
            if (stall > longestStall_) {
                longestStall_ = stall;
                stallAfter_ = lastStep_;
            }
            stallMs_.push_back(stall);
        }
        lastProbe_ = now;
        lastWaited_ = waited;
    }

    void nextStep() {
        if (step_ == kRoundSteps * static_cast<std::size_t>(options_.rounds)) {
            script_.stop();
            probe_.stop();
            if (Form1 != nullptr)
                Form1->Close();
            else
                QApplication::quit();
            return;
        }
        if (Form1 == nullptr) {
            ++step_;
            return;
        }
        const Step& s = kRound[step_++ % kRoundSteps];
        lastStep_ = s.name;
        const auto begin = Clock::now();
        call(s);
        const double ms = msBetween(begin, Clock::now());
        if (ms > longestHandler_) {
            longestHandler_ = ms;
            worstStep_ = s.name;
        }
        handlerMs_.push_back(ms);
    }

    // A refused command (no sound server, say) is counted, not fatal: the figure still says
    // how long the refusal kept the loop waiting.
    void call(const Step& s) {
        try {
            (Form1->*s.handler)(nullptr);
        } catch (const std::exception& e) {
            if (errors_++ == 0) std::fprintf(stderr, "bench-gui-stall: %s: %s\n", s.name, e.what());
        }
    }

    Options options_;
    QTimer probe_;
    QTimer script_;
    Clock::time_point lastProbe_{};
    RunQueueDelay runQueue_;  // of the GUI thread, which runs the probe
    double lastWaited_ = 0.0;
    std::size_t step_ = 0;
    std::vector<double> handlerMs_;
    std::vector<double> lateMs_;
    std::vector<double> stallMs_;
    int errors_ = 0;
    // Running maxima: the probe ticks every millisecond, so it must not sort its history.
    double longestHandler_ = 0.0;
    double longestStall_ = 0.0;
    const char* worstStep_ = "none";
    const char* lastStep_ = "none";
    const char* stallAfter_ = "none";  // the step that ran last before the longest stall
};

bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
            options.rounds = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--gap") == 0 && i + 1 < argc) {
            options.gapMs = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--idle") == 0) {
            options.idle = true;
        } else if (std::strcmp(argv[i], "--lookup") == 0 && i + 1 < argc) {
            options.idle = true;
            options.lookupUrl = QString::fromLocal8Bit(argv[++i]);
        } else {
            options.disc = argv[i];
        }
    }
    return options.disc.empty() == options.idle && options.rounds > 0 && options.gapMs > 0;
}

// The probe beside a lookup, from an empty cache: the answer fetched and parsed, the cover
// fetched, checked, decoded, scaled and stored. Ends a little after the cover is there.
int runLookup(const Options& options, StallMeter& meter) {
    QTemporaryDir cache;
    titles::LookupSettings settings;
    settings.userAgent = "bench-gui-stall/1 ( bench )";
    settings.serviceUrl = options.lookupUrl;
    settings.coverUrl = options.lookupUrl;
    settings.cacheFolder = cache.path();
    settings.networkModule = QStringLiteral(RIZUR_NETWORK_MODULE);
    titles::TitleLookup lookup(settings);
    bool named = false, covered = false;
    QElapsedTimer took;
    double lookupMs = 0.0;
    // Started once the probe has ticked a while, so that the start-up's own work is not in it.
    QTimer::singleShot(200, [&] {
        took.start();
        lookup.lookUp({{kLookupDisc, {}}}, 3, [&](const titles::DiscTitles& found) {
            named = named || !found.album.empty();
            if (covered || found.coverFile.empty()) return;
            covered = true;
            lookupMs = static_cast<double>(took.nsecsElapsed()) / 1e6;
            QTimer::singleShot(200, [] { QApplication::quit(); });
        });
    });
    QApplication::exec();
    char more[96];
    std::snprintf(more, sizeof more, " named=%d covered=%d lookup_ms=%.1f", named ? 1 : 0,
                  covered ? 1 : 0, lookupMs);
    meter.report(more);
    return 0;
}

// The probe alone, in a process with nothing else to do.
int runIdle(const Options& options, char* program) {
    int qtArgc = 1;
    QApplication app(qtArgc, &program);
    StallMeter meter(options);
    meter.start();
    if (!options.lookupUrl.isEmpty()) return runLookup(options, meter);
    QApplication::exec();
    meter.report();
    return 0;
}

// The player's window as the program builds it, with the disc as the media player's element.
int runPlayer(const Options& options, char* program) {
    int qtArgc = 1;
    TApplication application(qtArgc, &program);
    registerComponentClasses();
    registerDeviceDrivers();
    Application->OnFormRead = [&options](TForm& form) {
        if (auto* player = dynamic_cast<TForm1*>(&form); player && player->MediaPlayer1)
            player->MediaPlayer1->FileName = options.disc;
    };
    Application->CreateForm(Form1);
    StallMeter meter(options);
    meter.start();
    Application->Run();
    meter.report();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(
            stderr,
            "usage: bench-gui-stall [--rounds N] [--gap MS] (DISC | --idle | --lookup URL)\n");
        return 2;
    }
    // Headless unless told otherwise; the sound output is whatever ALSA's default reaches.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return options.idle ? runIdle(options, argv[0]) : runPlayer(options, argv[0]);
}
