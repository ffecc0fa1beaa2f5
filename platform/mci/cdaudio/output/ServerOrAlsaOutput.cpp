// The player's sound output: the sound server itself when one answers, else ALSA's default
// device (a machine without a sound server, or with one that speaks only through ALSA).

#include <atomic>

#include "platform/mci/cdaudio/output/OutputBackends.h"

namespace cdaudio {
namespace {

class ServerOrAlsaOutput final : public AudioOutput {
public:
    std::string start(Render render, Failure onFailure) override {
        active_ = server_.get();
        std::string problem = server_->start(render, onFailure);
        if (problem.empty() || !server_->foundNoServer()) return problem;
        active_ = alsa_.get();
        return alsa_->start(std::move(render), std::move(onFailure));
    }
    void stop() override { active_.load()->stop(); }
    std::int64_t latencyFrames() const override { return active_.load()->latencyFrames(); }
    void wake() override { active_.load()->wake(); }
    // The server's stream keeps the loudness for its next start even while ALSA plays.
    bool setVolume(double volume) override {
        server_->setVolume(volume);
        return active_.load() == server_.get();
    }
    std::optional<double> reportedVolume() const override {
        if (active_.load() != server_.get()) return std::nullopt;
        return server_->reportedVolume();
    }

private:
    std::unique_ptr<ServerOutput> server_ = makePulseOutput();
    std::unique_ptr<AudioOutput> alsa_ = makeAlsaOutput();
    std::atomic<AudioOutput*> active_{server_.get()};
};

}  // namespace

std::unique_ptr<AudioOutput> makeSoundOutput() {
    return std::make_unique<ServerOrAlsaOutput>();
}

}  // namespace cdaudio
