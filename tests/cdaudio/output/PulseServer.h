#pragma once
// A private sound server for tests: PulseAudio with one null sink, in a temporary runtime
// folder, and a recorder on that sink's monitor. The test process is pointed at it through
// the environment, so the default output that ALSA opens is this sink.

#include <QProcess>
#include <QTemporaryDir>
#include <cstdint>
#include <vector>

namespace cdaudio::test {

class PulseServer {
public:
    PulseServer();
    ~PulseServer();
    PulseServer(const PulseServer&) = delete;
    PulseServer& operator=(const PulseServer&) = delete;

    // False when the server could not be started (no pulseaudio installed, for instance).
    bool running() const { return ready_; }

    void startRecording();
    // Stops the recorder and answers the samples it heard.
    std::vector<std::int16_t> stopRecording();

private:
    QTemporaryDir dir_;
    QProcess server_;
    QProcess recorder_;
    QByteArray recorded_;
    bool ready_ = false;
};

}  // namespace cdaudio::test
