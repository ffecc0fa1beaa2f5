#include "Drive.h"

#include <time.h>

#include <cstdlib>

#include "DriveLog.h"
#include "RealLibc.h"

namespace vdrive {
namespace {

constexpr std::size_t kMaxControlBytes = 64 * 1024;

std::int64_t monotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

std::string environment(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : fallback;
}

// What identifies one version of a file: a test replaces files by renaming new ones over them,
// which always gives a new inode.
std::string signatureOf(const std::string& path) {
    struct stat info {};
    if (path.empty() || real::stat(path.c_str(), &info) != 0) return "absent";
    return std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino) + ":" +
           std::to_string(info.st_size) + ":" + std::to_string(info.st_mtim.tv_sec) + "." +
           std::to_string(info.st_mtim.tv_nsec);
}

std::string rawSignatureOf(int fd) {
    struct stat info {};
    if (real::fstat(fd, &info) != 0) return "?";
    return std::to_string(info.st_ino) + ":" + std::to_string(info.st_size) + ":" +
           std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec);
}

}  // namespace

Drive& Drive::instance() {
    // Never destroyed: the program may still call into the drive while it exits.
    static Drive* drive = new Drive;
    return *drive;
}

Drive::Drive()
    : devicePath_(environment("RIZUR_VDRIVE_DEVICE", "/dev/cdrom")),
      controlPath_(environment("RIZUR_VDRIVE_CONTROL", "")),
      lastChangeMs_(monotonicMs()) {}

bool Drive::spinningUp() const {
    return monotonicMs() < readyAtMs_;
}

bool Drive::trayOpen() const {
    if (hostTray_ != HostTray::AsOrdered) return hostTray_ == HostTray::Opened;
    return control_.trayOpen;
}

void Drive::refresh() {
    const std::string signature = signatureOf(controlPath_);
    if (signature == controlSignature_) return;
    // The drive powers up holding what the first look finds, so that is no change.
    const bool first = controlSignature_ == "unread";
    const std::string before = mediumKey();
    controlSignature_ = signature;
    reloadControl();
    if (!first) noteMedium(before);
}

void Drive::reloadControl() {
    hostTray_ = HostTray::AsOrdered;
    std::string text, fault;
    if (controlSignature_ != "absent")
        fault = real::readTextFile(controlPath_, kMaxControlBytes, text);
    if (fault.empty()) fault = parseControl(text, control_);
    if (!fault.empty()) {
        warnOnce("control file %s: %s; the drive is empty", controlPath_.c_str(), fault.c_str());
        control_ = Control{};
    }
    jitterState_ = control_.jitterSeed * 0x9E3779B97F4A7C15ull | 1;
    loaded_ = false;
    discIdentity_.clear();
    if (control_.discPath.empty()) {
        unloadDisc(disc_);
        return;
    }
    fault = loadCueSheet(control_.discPath, disc_);
    if (!fault.empty()) {
        warnOnce("cannot load the disc: %s; the drive is empty", fault.c_str());
        return;
    }
    loaded_ = true;
    discIdentity_ = control_.discPath + "|" + signatureOf(control_.discPath) + "|" +
                    rawSignatureOf(disc_.rawFd);
}

std::string Drive::mediumKey() const {
    if (trayOpen()) return "tray open";
    return loaded_ ? "disc " + discIdentity_ : "no disc";
}

void Drive::noteMedium(const std::string& before) {
    const std::string after = mediumKey();
    if (after == before) return;
    mediaChanged_ = true;
    lastChangeMs_ = monotonicMs();
    readyAtMs_ = discIn() ? lastChangeMs_ + control_.spinupMs : 0;
    head = -1;
    pendingEvent_ = discIn() ? MediaEvent::NewMedia : MediaEvent::MediaRemoval;
    const std::string now = trayOpen() ? "tray open"
                            : loaded_  ? "disc " + control_.discPath
                                       : "no disc";
    logLine("# medium changed: %s", now.c_str());
}

void Drive::ejectByHost() {
    const std::string before = mediumKey();
    readRetries = savedReadRetries;
    hostTray_ = HostTray::Opened;
    noteMedium(before);
}

void Drive::closeTrayByHost() {
    const std::string before = mediumKey();
    hostTray_ = HostTray::Closed;
    noteMedium(before);
}

bool Drive::takeMediaChanged() {
    const bool changed = mediaChanged_;
    mediaChanged_ = false;
    return changed;
}

MediaEvent Drive::takeMediaEvent() {
    const MediaEvent event = pendingEvent_;
    pendingEvent_ = MediaEvent::None;
    return event;
}

int Drive::nextJitterFrames() {
    const int frames = control_.jitterFrames;
    if (frames == 0) return 0;
    // xorshift64*: small, and the same shifts for the same seed on every run.
    jitterState_ ^= jitterState_ >> 12;
    jitterState_ ^= jitterState_ << 25;
    jitterState_ ^= jitterState_ >> 27;
    const std::uint64_t value = jitterState_ * 0x2545F4914F6CDD1Dull;
    return static_cast<int>((value >> 33) % static_cast<std::uint64_t>(2 * frames + 1)) - frames;
}

}  // namespace vdrive
