// The PortAudio backend: a callback stream on the default output device.

#include <alsa/asoundlib.h>
#include <dlfcn.h>
#include <portaudio.h>

#include <atomic>
#include <mutex>

#include "platform/mci/cdaudio/AudioOutput.h"
#include "platform/mci/cdaudio/DiscToc.h"

namespace cdaudio {
namespace {

void dropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}
void dropJackMessage(const char*) {}

// ALSA and JACK print their probing noise on stderr while PortAudio looks for devices; both
// offer a hook to take it. JACK is reached through the symbol table because PortAudio loads it,
// and the player does not link it itself.
void quietSoundLibraries() {
    snd_lib_error_set_handler(dropAlsaMessage);
    using SetHandler = void (*)(void (*)(const char*));
    for (const char* name : {"jack_set_error_function", "jack_set_info_function"}) {
        if (auto set = reinterpret_cast<SetHandler>(dlsym(RTLD_DEFAULT, name)))
            set(dropJackMessage);
    }
}

// Pa_Initialize and Pa_Terminate count their calls but are not thread-safe.
std::mutex& libraryMutex() {
    static std::mutex m;
    return m;
}

class PortAudioOutput final : public AudioOutput {
public:
    ~PortAudioOutput() override {
        stop();
        std::lock_guard lock(libraryMutex());
        if (initialized_) Pa_Terminate();
    }

    std::string start(Render render, Failure onFailure) override;
    void stop() override;
    std::int64_t latencyFrames() const override { return latency_.load(); }

private:
    static int callback(const void*, void* output, unsigned long frames,
                        const PaStreamCallbackTimeInfo*, PaStreamCallbackFlags, void* self) {
        auto* me = static_cast<PortAudioOutput*>(self);
        me->render_(static_cast<std::int16_t*>(output), frames);
        return paContinue;
    }

    // PortAudio ends a stream by itself only when the device fails.
    static void finished(void* self) {
        auto* me = static_cast<PortAudioOutput*>(self);
        if (!me->stopping_.load()) me->onFailure_("the output stream ended unexpectedly");
    }

    std::string openStream();

    bool initialized_ = false;
    PaStream* stream_ = nullptr;
    Render render_;
    Failure onFailure_;
    std::atomic<bool> stopping_{false};
    std::atomic<std::int64_t> latency_{0};
};

std::string PortAudioOutput::openStream() {
    std::lock_guard lock(libraryMutex());
    if (!initialized_) {
        quietSoundLibraries();
        if (PaError e = Pa_Initialize(); e != paNoError) return Pa_GetErrorText(e);
        initialized_ = true;
    }
    const PaDeviceIndex device = Pa_GetDefaultOutputDevice();
    if (device == paNoDevice) return "no output device";
    PaStreamParameters out{};
    out.device = device;
    out.channelCount = 2;
    out.sampleFormat = paInt16;
    // The high latency is plenty for a player and survives a busy machine without gaps.
    out.suggestedLatency = Pa_GetDeviceInfo(device)->defaultHighOutputLatency;
    PaError e = Pa_OpenStream(&stream_, nullptr, &out, kSampleRate, paFramesPerBufferUnspecified,
                              paNoFlag, callback, this);
    if (e != paNoError) {
        stream_ = nullptr;
        return Pa_GetErrorText(e);
    }
    return {};
}

std::string PortAudioOutput::start(Render render, Failure onFailure) {
    render_ = std::move(render);
    onFailure_ = std::move(onFailure);
    stopping_ = false;
    if (std::string problem = openStream(); !problem.empty()) return problem;
    Pa_SetStreamFinishedCallback(stream_, finished);
    if (PaError e = Pa_StartStream(stream_); e != paNoError) {
        stopping_ = true;
        Pa_CloseStream(stream_);
        stream_ = nullptr;
        return Pa_GetErrorText(e);
    }
    const PaStreamInfo* info = Pa_GetStreamInfo(stream_);
    latency_ = info ? static_cast<std::int64_t>(info->outputLatency * kSampleRate) : 0;
    return {};
}

void PortAudioOutput::stop() {
    if (stream_ == nullptr) return;
    stopping_ = true;
    Pa_AbortStream(stream_);
    Pa_CloseStream(stream_);
    stream_ = nullptr;
}

}  // namespace

std::unique_ptr<AudioOutput> makePortAudioOutput() {
    return std::make_unique<PortAudioOutput>();
}

}  // namespace cdaudio
