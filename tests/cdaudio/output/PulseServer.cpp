/*
 * Runs a PulseAudio process for the lifetime of one object and points the whole test process at it
 * through environment variables. The constructor starts the server and polls for its socket, which
 * decides running(). On a running server, startRecording attaches a recorder to the sink's
 * monitor, and stopRecording then ends it and returns what it heard. The destructor ends both
 * processes but leaves the variables set.
 */
#include "PulseServer.h"

#include <QFileInfo>
#include <QProcessEnvironment>
#include <chrono>
#include <cstring>
#include <thread>

namespace cdaudio::test {

PulseServer::PulseServer() {
    if (!dir_.isValid()) return;
    QFile::setPermissions(dir_.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString socket = dir_.path() + "/pulse/native";
    // Both the server and this process (ALSA, through its pulse plugin) use it.
    qputenv("XDG_RUNTIME_DIR", dir_.path().toUtf8());
    qputenv("PULSE_SERVER", ("unix:" + socket).toUtf8());
    // The client library reports a harmless fallback of its shared-memory transport on stderr.
    qputenv("PULSE_LOG", "0");
    // Taken after the qputenv calls, so that the recorder inherits the private server's address.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    server_.setProcessEnvironment(env);
    recorder_.setProcessEnvironment(env);
    server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server_.setStandardOutputFile(QProcess::nullDevice());
    server_.setStandardErrorFile(QProcess::nullDevice());
    server_.start("pulseaudio",
                  {"-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                   "--load=module-null-sink sink_name=nul rate=44100 format=s16le channels=2",
                   "--load=module-native-protocol-unix"});
    if (!server_.waitForStarted(5000)) return;
    // At most 500 polls of 10 ms, about 5 s; on a timeout ready_ stays false.
    for (int i = 0; i < 500 && !ready_; ++i) {
        ready_ = QFileInfo::exists(socket);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

PulseServer::~PulseServer() {
    // The recorder goes before the server it is connected to, and dir_ is removed only after both.
    for (QProcess* p : {&recorder_, &server_}) {
        if (p->state() == QProcess::NotRunning) continue;
        p->kill();
        p->waitForFinished(5000);
    }
}

void PulseServer::startRecording() {
    recorder_.start(
        "parec", {"-d", "nul.monitor", "--format=s16le", "--rate=44100", "--channels=2", "--raw"});
    recorder_.setStandardErrorFile(QProcess::nullDevice());
    recorder_.waitForStarted(5000);
    // The recorder hears only what plays after it has connected: wait for its first silence.
    for (int i = 0; i < 50 && recorded_.isEmpty(); ++i) {
        recorder_.waitForReadyRead(100);
        recorded_ += recorder_.readAllStandardOutput();
    }
}

std::vector<std::int16_t> PulseServer::stopRecording() {
    QByteArray bytes = recorded_ + recorder_.readAllStandardOutput();
    recorder_.terminate();
    recorder_.waitForFinished(5000);
    // A second read picks up what the recorder wrote before it exited.
    bytes += recorder_.readAllStandardOutput();
    // An odd last byte is dropped: 7 bytes give 3 samples, and 6 bytes are copied.
    std::vector<std::int16_t> samples(static_cast<std::size_t>(bytes.size()) / 2);
    std::memcpy(samples.data(), bytes.constData(), samples.size() * 2);
    return samples;
}

}  // namespace cdaudio::test
