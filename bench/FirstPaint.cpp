// Benchmark tool: starts a program and reports how long it took until its first top-level
// window was mapped and painted, and the program's peak memory at that point plus a settle
// time. It watches the X server from outside (window creation, map, and the Damage extension
// for the first drawing), so the program under test needs no instrumentation.
//
// Usage: first-paint [--settle MS] -- PROGRAM [ARGS...]
// Prints: first_paint_ms=<float> peak_rss_kb=<int> connect_ms=<float> create_ms=<float>
//         map_ms=<float> cpu_ms=<float>
// The steps: the program's first window of any kind (the toolkit makes one of its own as soon
// as it is connected to the display), the painted window created, mapped, and first painted;
// cpu_ms is the program's time on a CPU, over all its threads, when it first painted.

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

long peakRssKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

// The process's time on a CPU so far, summed over its threads, in ms (nanoseconds from
// schedstat: the clock ticks of /proc/<pid>/stat are 10 ms, a third of a start).
double cpuMs(pid_t pid) {
    double ns = 0;
    std::error_code error;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream schedstat(task.path() / "schedstat");
        double onCpu = 0;
        if (schedstat >> onCpu) ns += onCpu;
    }
    return ns / 1e6;
}

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Steps {
    double connectMs = -1;
    double createMs = -1;
    double mapMs = -1;
    double paintMs = -1;
    double cpuMs = -1;
};

pid_t launch(char** argv) {
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[0], argv);
        std::perror("first-paint: exec");
        _exit(127);
    }
    return pid;
}

// Waits for the first damage to a mapped top-level window, noting when each step came; returns
// false on timeout or when the program ended first.
bool waitFirstPaint(xcb_connection_t* c, uint8_t damageEvent, pid_t pid, Clock::time_point start,
                    Steps& steps) {
    std::set<xcb_window_t> mapped;
    std::map<xcb_window_t, double> createdMs;
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (Clock::now() < deadline) {
        xcb_generic_event_t* e = xcb_poll_for_event(c);
        if (e == nullptr) {
            if (waitpid(pid, nullptr, WNOHANG) == pid) return false;
            // Sleeps until the X server speaks: a busy watcher would take CPU from the program
            // it measures. The timeout only notices a program that ended without a window.
            pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
            poll(&fd, 1, 10);
            continue;
        }
        const uint8_t type = e->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            auto* ev = reinterpret_cast<xcb_create_notify_event_t*>(e);
            if (!ev->override_redirect) {
                if (steps.connectMs < 0) steps.connectMs = msSince(start);
                createdMs[ev->window] = msSince(start);
                xcb_damage_create(c, xcb_generate_id(c), ev->window,
                                  XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                xcb_flush(c);
            }
        } else if (type == XCB_MAP_NOTIFY) {
            if (mapped.empty()) steps.mapMs = msSince(start);
            mapped.insert(reinterpret_cast<xcb_map_notify_event_t*>(e)->window);
        } else if (type == damageEvent + XCB_DAMAGE_NOTIFY) {
            auto* ev = reinterpret_cast<xcb_damage_notify_event_t*>(e);
            if (mapped.count(ev->drawable) != 0) {
                steps.paintMs = msSince(start);
                steps.createMs = createdMs.count(ev->drawable) ? createdMs[ev->drawable] : -1;
                steps.cpuMs = cpuMs(pid);
                std::free(e);
                return true;
            }
        }
        std::free(e);
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    int settleMs = 500;
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (std::strcmp(argv[i], "--settle") == 0 && i + 1 < argc) settleMs = std::atoi(argv[++i]);
    }
    if (i + 1 >= argc) {
        std::fprintf(stderr, "usage: first-paint [--settle MS] -- PROGRAM [ARGS...]\n");
        return 2;
    }
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "first-paint: no X display\n");
        return 2;
    }
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(c, &xcb_damage_id);
    if (damage == nullptr || !damage->present) {
        std::fprintf(stderr, "first-paint: the X server has no Damage extension\n");
        return 2;
    }
    xcb_discard_reply(c, xcb_damage_query_version(c, 1, 1).sequence);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);

    const auto start = Clock::now();
    const pid_t pid = launch(argv + i + 1);
    Steps steps;
    const bool painted = waitFirstPaint(c, damage->first_event, pid, start, steps);
    std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
    const long rss = peakRssKb(pid);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    xcb_disconnect(c);
    if (!painted) {
        std::fprintf(stderr, "first-paint: no window was painted\n");
        return 1;
    }
    std::printf(
        "first_paint_ms=%.1f peak_rss_kb=%ld connect_ms=%.1f create_ms=%.1f map_ms=%.1f "
        "cpu_ms=%.1f\n",
        steps.paintMs, rss, steps.connectMs, steps.createMs, steps.mapMs, steps.cpuMs);
    return 0;
}
