// Click to sound: how soon a transport click is heard at the sound server's sink.
//
// The sink's monitor is recorded with a short latency, and every chunk is stamped with the
// monotonic clock when it arrives; a frame's time is its chunk's stamp less the frames after it.
// The disc played is coded: each frame holds its own disc frame number, so the recording tells
// which frame of the disc was heard when. Clicks are sent through the X server's test
// extension and stamped just before they are sent.
//
//   bench-click-to-sound --player X Y T2
//       the player's window has its client origin at X Y; track 2 of the coded disc starts at
//       disc frame T2 (frame 0 is the start of track 1). Plays, then clicks NEXT, PREV, PAWS
//       (twice), STOP, PLAY and Quit, and prints key=value figures in milliseconds.
//   bench-click-to-sound --first X Y AT_MS click|panel -- PROGRAM [ARGS...]
//       starts the player (PROGRAM), whose window will have its client origin at X Y, and
//       AT_MS after starting it asks it to play from stopped: a click on PLAY, or the media
//       panel's Play sent over the session bus (stamped before dbus-send is started, so its
//       start counts too). Prints first_ms, the time to the disc's first frame at the sink,
//       or -1 when it never came, then clicks Quit.
//   bench-click-to-sound --paplay WAVE
//       starts paplay on the coded WAVE and prints the time to its first frame at the sink.
//
// Frames are coded as left = 0x4000 | (frame & 0x3fff), right = 0x4000 | (frame >> 14).

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kRate = 44100.0;

double msSince(Clock::time_point origin, Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(t - origin).count();
}

pid_t spawn(std::vector<std::string> args, int stdoutFd = -1) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdoutFd >= 0) posix_spawn_file_actions_adddup2(&actions, stdoutFd, 1);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Records the null sink's monitor; frame i of the recording was heard at times[i].
class MonitorRecording {
public:
    bool start() {
        int fds[2];
        if (pipe(fds) != 0) return false;
        pid_ = spawn({"parec", "-d", "nul.monitor", "--format=s16le", "--rate=44100",
                      "--channels=2", "--raw", "--latency-msec=5"},
                     fds[1]);
        close(fds[1]);
        if (pid_ < 0) return false;
        fd_ = fds[0];
        reader_ = std::thread([this] { read(); });
        // The recording is ready once it delivers its first silence.
        for (int i = 0; i < 500 && frames() == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return frames() > 0;
    }

    void stop() {
        if (pid_ > 0) kill(pid_, SIGTERM), waitpid(pid_, nullptr, 0);
        if (reader_.joinable()) reader_.join();
        if (fd_ >= 0) close(fd_);
        pid_ = fd_ = -1;
    }

    std::size_t frames() {
        std::lock_guard lock(mutex_);
        return times_.size();
    }

    // The disc frame heard as recording frame i, or nothing for silence or foreign sound.
    std::optional<std::int64_t> discFrame(std::size_t i) {
        std::lock_guard lock(mutex_);
        const std::int16_t l = pcm_[i * 2], r = pcm_[i * 2 + 1];
        if ((l & 0x4000) == 0 || (r & 0x4000) == 0 || l < 0 || r < 0) return std::nullopt;
        return static_cast<std::int64_t>(r & 0x3fff) << 14 | (l & 0x3fff);
    }

    Clock::time_point time(std::size_t i) {
        std::lock_guard lock(mutex_);
        return times_[i];
    }

private:
    void read() {
        std::vector<std::int16_t> chunk(4096);
        std::size_t carry = 0;  // bytes of a partial frame kept from the last read
        auto* bytes = reinterpret_cast<char*>(chunk.data());
        while (true) {
            const ssize_t n = ::read(fd_, bytes + carry, chunk.size() * 2 - carry);
            if (n <= 0) return;
            const Clock::time_point now = Clock::now();
            const std::size_t total = carry + static_cast<std::size_t>(n);
            const std::size_t frames = total / 4;
            std::lock_guard lock(mutex_);
            pcm_.insert(pcm_.end(), chunk.begin(), chunk.begin() + static_cast<long>(frames * 2));
            for (std::size_t f = 0; f < frames; ++f) {
                const double before = static_cast<double>(frames - 1 - f) / kRate;
                times_.push_back(now - std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(before)));
            }
            carry = total - frames * 4;
            std::memmove(bytes, bytes + frames * 4, carry);
        }
    }

    pid_t pid_ = -1;
    int fd_ = -1;
    std::thread reader_;
    std::mutex mutex_;
    std::vector<std::int16_t> pcm_;
    std::vector<Clock::time_point> times_;
};

class Clicker {
public:
    bool open() {
        connection_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection_)) return false;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        auto* reply = xcb_test_get_version_reply(connection_,
                                                 xcb_test_get_version(connection_, 2, 2), nullptr);
        const bool ok = reply != nullptr;
        std::free(reply);
        return ok;
    }

    // Moves the pointer there first, then stamps the time and presses and releases button 1.
    Clock::time_point click(int x, int y) {
        xcb_test_fake_input(connection_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_,
                            static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 0);
        syncWithServer();
        const Clock::time_point at = Clock::now();
        xcb_test_fake_input(connection_, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, root_, 0, 0, 0);
        xcb_test_fake_input(connection_, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, root_, 0, 0, 0);
        xcb_flush(connection_);
        return at;
    }

    ~Clicker() {
        if (connection_) xcb_disconnect(connection_);
    }

private:
    void syncWithServer() {
        std::free(
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
};

void sleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// What a click did to the sound: when the old sound was last heard and when the new first was.
struct ClickEffect {
    double oldLastMs = 0;    // the old sound's last frame after the click (0 if none)
    double newFirstMs = -1;  // the target's first frame, or -1 if it never came
};

// Whether `frame`, heard at `t`, is the new play going on from its first frame (`target`, heard
// at `started`): its place in the play matches the time since, within a quarter of a second.
bool continuesNewPlay(std::int64_t frame, Clock::time_point t, std::int64_t target,
                      Clock::time_point started) {
    const double played = static_cast<double>(frame - target) / 44100.0;
    const double elapsed = std::chrono::duration<double>(t - started).count();
    return frame >= target && std::abs(played - elapsed) < 0.25;
}

// The old sound is the play going on from the frame heard at the click; the new sound starts at
// `target` (when given). Looks at the recording from `from` on. Once the new play started, a
// frame that is where the new play has got to is the new play's, even if the old play had it
// too: PREV to the start of the track heard at the click plays the old frames again later.
ClickEffect effectOf(MonitorRecording& rec, Clock::time_point click, std::size_t from,
                     std::optional<std::int64_t> target) {
    ClickEffect effect;
    std::optional<std::int64_t> heardAtClick;
    std::optional<Clock::time_point> newStarted;
    const std::size_t end = rec.frames();
    for (std::size_t i = from; i < end; ++i) {
        const auto frame = rec.discFrame(i);
        const Clock::time_point t = rec.time(i);
        if (t <= click) {
            if (frame) heardAtClick = frame;
            continue;
        }
        if (!frame) continue;
        if (!newStarted && target && *frame >= *target && *frame < *target + 44100) {
            newStarted = t;
            effect.newFirstMs = msSince(click, t);
            continue;
        }
        if (newStarted && continuesNewPlay(*frame, t, *target, *newStarted)) continue;
        if (heardAtClick && *frame > *heardAtClick && *frame < *heardAtClick + 5 * 44100) {
            effect.oldLastMs = msSince(click, t);
        }
    }
    return effect;
}

int runPlayer(int x, int y, std::int64_t track2) {
    MonitorRecording rec;
    Clicker clicker;
    if (!clicker.open()) return std::fprintf(stderr, "no X test extension\n"), 1;
    if (!rec.start()) return std::fprintf(stderr, "the sink's monitor cannot be recorded\n"), 1;
    auto at = [&](int bx, int by) { return clicker.click(x + bx, y + by); };
    struct Step {
        const char* name;
        int bx, by;
        std::optional<std::int64_t> target;
        int settleMs;
        bool measured;
    };
    const Step steps[] = {
        {"play", 40, 200, std::nullopt, 2500, false},
        {"next", 280, 200, track2, 2500, true},
        {"prev", 216, 200, track2, 2500, true},
        {"paws", 96, 200, std::nullopt, 1000, true},
        {"resume", 96, 200, std::nullopt, 2500, false},
        {"stop", 152, 200, std::nullopt, 1000, true},
        {"replay", 40, 200, std::nullopt, 2500, false},
        {"quit", 360, 16, std::nullopt, 1500, true},
    };
    std::string out;
    for (const Step& step : steps) {
        const std::size_t from = rec.frames() > 44100 ? rec.frames() - 44100 : 0;
        const Clock::time_point click = at(step.bx, step.by);
        sleepMs(step.settleMs);
        if (!step.measured) continue;
        const ClickEffect effect = effectOf(rec, click, from, step.target);
        char line[128];
        std::snprintf(line, sizeof line, "%s_old_ms=%.1f ", step.name, effect.oldLastMs);
        out += line;
        if (step.target) {
            std::snprintf(line, sizeof line, "%s_new_ms=%.1f ", step.name, effect.newFirstMs);
            out += line;
        }
    }
    rec.stop();
    std::printf("%s\n", out.c_str());
    return 0;
}

// The first frame of the disc heard after `since`, in ms after it; -1 when it does not come
// within `waitMs`.
double firstDiscFrameMs(MonitorRecording& rec, std::size_t from, Clock::time_point since,
                        int waitMs) {
    for (int waited = 0; waited <= waitMs; waited += 10) {
        sleepMs(10);
        const std::size_t end = rec.frames();
        for (std::size_t f = from; f < end; ++f)
            if (rec.discFrame(f) && rec.time(f) > since) return msSince(since, rec.time(f));
        from = end;
    }
    return -1;
}

int runFirst(int x, int y, int atMs, bool panel, char** program) {
    MonitorRecording rec;
    Clicker clicker;
    if (!clicker.open()) return std::fprintf(stderr, "no X test extension\n"), 1;
    if (!rec.start()) return std::fprintf(stderr, "the sink's monitor cannot be recorded\n"), 1;
    std::vector<std::string> args;
    for (char** a = program; *a != nullptr; ++a) args.emplace_back(*a);
    const Clock::time_point started = Clock::now();
    const pid_t pid = spawn(args);
    if (pid < 0) return std::fprintf(stderr, "the player did not start\n"), 1;
    std::this_thread::sleep_until(started + std::chrono::milliseconds(atMs));
    const std::size_t from = rec.frames();
    Clock::time_point asked;
    if (panel) {
        asked = Clock::now();
        const pid_t send = spawn({"dbus-send", "--session", "--type=method_call",
                                  "--dest=org.mpris.MediaPlayer2.rizur_player",
                                  "/org/mpris/MediaPlayer2", "org.mpris.MediaPlayer2.Player.Play"});
        if (send > 0) waitpid(send, nullptr, 0);
    } else {
        asked = clicker.click(x + 40, y + 200);
    }
    const double firstMs = firstDiscFrameMs(rec, from, asked, 3000);
    clicker.click(x + 360, y + 16);
    for (int i = 0; i < 100 && waitpid(pid, nullptr, WNOHANG) == 0; ++i) sleepMs(50);
    if (waitpid(pid, nullptr, WNOHANG) == 0) kill(pid, SIGKILL), waitpid(pid, nullptr, 0);
    rec.stop();
    std::printf("first_ms=%.1f\n", firstMs);
    return 0;
}

int runPaplay(const char* wave) {
    MonitorRecording rec;
    if (!rec.start()) return std::fprintf(stderr, "the sink's monitor cannot be recorded\n"), 1;
    const std::size_t from = rec.frames();
    const Clock::time_point started = Clock::now();
    const pid_t pid = spawn({"paplay", "-d", "nul", wave});
    if (pid < 0) return std::fprintf(stderr, "paplay did not start\n"), 1;
    double firstMs = -1;
    for (int i = 0; i < 300 && firstMs < 0; ++i) {
        sleepMs(10);
        const std::size_t end = rec.frames();
        for (std::size_t f = from; f < end && firstMs < 0; ++f)
            if (rec.discFrame(f)) firstMs = msSince(started, rec.time(f));
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    rec.stop();
    if (firstMs < 0) return std::fprintf(stderr, "paplay's sound never reached the sink\n"), 1;
    std::printf("paplay_first_ms=%.1f\n", firstMs);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "--player") == 0)
        return runPlayer(std::atoi(argv[2]), std::atoi(argv[3]), std::atoll(argv[4]));
    if (argc == 3 && std::strcmp(argv[1], "--paplay") == 0) return runPaplay(argv[2]);
    if (argc >= 8 && std::strcmp(argv[1], "--first") == 0 && std::strcmp(argv[6], "--") == 0)
        return runFirst(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]),
                        std::strcmp(argv[5], "panel") == 0, argv + 7);
    std::fprintf(stderr,
                 "usage: bench-click-to-sound --player X Y TRACK2 | --paplay WAVE |\n"
                 "       --first X Y AT_MS click|panel -- PROGRAM [ARGS...]\n");
    return 2;
}
