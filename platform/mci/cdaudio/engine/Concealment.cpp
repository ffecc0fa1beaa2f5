#include "platform/mci/cdaudio/engine/Concealment.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace cdaudio {
namespace {

// Samples of one channel a predictor is fitted to (93 ms), and its order. Low partials a few
// tens of hertz apart (a chord in the bass) need a long predictor to be told apart and carried
// on: below about 200 taps their prediction over a sector is hardly better than silence. Fitting
// one costs about four million multiplications a channel and side, a few milliseconds a loss.
constexpr std::size_t kContext = 4096;
constexpr std::size_t kOrder = 256;

// Prediction coefficients a[1..order] by Burg's method: x[t] ~ -sum a[k] x[t-k].
std::vector<double> burg(const std::vector<double>& x, std::size_t order) {
    std::vector<double> a(order + 1, 0.0);
    a[0] = 1.0;
    if (x.size() <= order + 1) return a;
    const std::size_t n = x.size() - 1;
    std::vector<double> f(x), b(x);
    double d = 0;
    for (double v : x) d += 2 * v * v;
    d -= f[0] * f[0] + b[n] * b[n];
    const double floor = d * 1e-12;
    for (std::size_t k = 0; k < order; ++k) {
        if (d <= floor || d <= 0) break;  // the sound is predicted exactly already
        double mu = 0;
        for (std::size_t i = 0; i + k < n; ++i) mu += f[i + k + 1] * b[i];
        mu *= -2 / d;
        for (std::size_t i = 0; i <= (k + 1) / 2; ++i) {
            const double t1 = a[i] + mu * a[k + 1 - i];
            const double t2 = a[k + 1 - i] + mu * a[i];
            a[i] = t1;
            a[k + 1 - i] = t2;
        }
        for (std::size_t i = 0; i + k < n; ++i) {
            const double t1 = f[i + k + 1] + mu * b[i];
            const double t2 = b[i] + mu * f[i + k + 1];
            f[i + k + 1] = t1;
            b[i] = t2;
        }
        d = (1 - mu * mu) * d - f[k + 1] * f[k + 1] - b[n - k - 1] * b[n - k - 1];
    }
    return a;
}

// One channel of `sound`, the `count` frames nearest the loss, in time order.
std::vector<double> channel(std::span<const std::int16_t> sound, int which, bool tail,
                            std::size_t count) {
    const std::size_t frames = sound.size() / 2;
    const std::size_t take = std::min(frames, count);
    const std::size_t first = tail ? frames - take : 0;
    std::vector<double> out(take);
    for (std::size_t i = 0; i < take; ++i) out[i] = sound[2 * (first + i) + which];
    return out;
}

// Carries `past` (in time order) on for `count` samples.
std::vector<double> extrapolate(std::vector<double> past, std::size_t count) {
    std::vector<double> out(count, 0.0);
    if (past.size() < 16) {
        // Too little to fit: hold the last value, which the ramps then take to silence.
        if (!past.empty()) std::fill(out.begin(), out.end(), past.back());
        return out;
    }
    const std::size_t order = std::min(kOrder, past.size() / 4);
    const std::vector<double> a = burg(past, order);
    const std::size_t known = past.size();
    past.resize(known + count);
    for (std::size_t t = known; t < past.size(); ++t) {
        double v = 0;
        for (std::size_t k = 1; k <= order; ++k) v -= a[k] * past[t - k];
        past[t] = std::clamp(v, -32768.0, 32767.0);
        out[t - known] = past[t];
    }
    return out;
}

// The sound before a loss carried forward over it, per channel.
std::vector<double> forward(std::span<const std::int16_t> before, int which, std::size_t count) {
    return extrapolate(channel(before, which, true, kContext), count);
}

// The sound after a loss carried back over it, per channel, in time order.
std::vector<double> backward(std::span<const std::int16_t> after, int which, std::size_t count) {
    std::vector<double> past = channel(after, which, false, kContext);
    std::reverse(past.begin(), past.end());
    std::vector<double> out = extrapolate(std::move(past), count);
    std::reverse(out.begin(), out.end());
    return out;
}

std::int16_t sample(double v) {
    return static_cast<std::int16_t>(std::lround(std::clamp(v, -32768.0, 32767.0)));
}

// A raised cosine from 1 at i = 0 to 0 at i = count - 1 (half steps in from both ends).
double fall(std::size_t i, std::size_t count) {
    return 0.5 + 0.5 * std::cos(std::numbers::pi * (static_cast<double>(i) + 0.5) /
                                static_cast<double>(count));
}

// How much of a loss of `count` frames a side with this sound takes in the cross-fade: all of it
// with a full fit's context, less in proportion with less, but never under a ramp.
std::size_t share(std::span<const std::int16_t> side, std::size_t count) {
    const std::size_t frames = side.size() / 2;
    if (frames >= kContext) return count;
    return std::min(count, std::max<std::size_t>(count * frames / kContext, kConcealRampFrames));
}

}  // namespace

std::vector<std::int16_t> fadeIntoLoss(std::span<const std::int16_t> before, std::int64_t frames) {
    const auto count = static_cast<std::size_t>(std::max<std::int64_t>(frames, 0));
    std::vector<std::int16_t> out(count * 2, 0);
    const std::size_t ramp = std::min(count, static_cast<std::size_t>(kConcealRampFrames));
    if (before.empty() || ramp == 0) return out;
    for (int c = 0; c < 2; ++c) {
        const std::vector<double> carried = forward(before, c, ramp);
        for (std::size_t i = 0; i < ramp; ++i) out[2 * i + c] = sample(carried[i] * fall(i, ramp));
    }
    return out;
}

std::vector<std::int16_t> fadeOutOfLoss(std::span<const std::int16_t> after, std::int64_t frames) {
    const auto count = static_cast<std::size_t>(std::max<std::int64_t>(frames, 0));
    std::vector<std::int16_t> out(count * 2, 0);
    const std::size_t ramp = std::min(count, static_cast<std::size_t>(kConcealRampFrames));
    if (after.empty() || ramp == 0) return out;
    for (int c = 0; c < 2; ++c) {
        const std::vector<double> carried = backward(after, c, ramp);
        for (std::size_t i = 0; i < ramp; ++i)
            out[2 * (count - ramp + i) + c] = sample(carried[i] * fall(ramp - 1 - i, ramp));
    }
    return out;
}

std::vector<std::int16_t> concealLoss(std::span<const std::int16_t> before,
                                      std::span<const std::int16_t> after, std::int64_t frames) {
    const auto count = static_cast<std::size_t>(std::max<std::int64_t>(frames, 0));
    if (frames > kMaxConcealedFrames || (before.empty() && after.empty())) {
        std::vector<std::int16_t> out = fadeIntoLoss(before, frames);
        const std::vector<std::int16_t> in = fadeOutOfLoss(after, frames);
        // Where the ramps meet in a loss shorter than two of them, both are heard.
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = sample(static_cast<double>(out[i]) + in[i]);
        return out;
    }
    std::vector<std::int16_t> out(count * 2, 0);
    for (int c = 0; c < 2; ++c) {
        // One side alone (the start or end of a play) is carried over the loss and faded to
        // silence at the far end, where nothing follows it.
        const std::vector<double> ahead =
            before.empty() ? std::vector<double>(count, 0.0) : forward(before, c, count);
        const std::vector<double> back =
            after.empty() ? std::vector<double>(count, 0.0) : backward(after, c, count);
        // A side with less sound than a full fit predicts worse: the cross-fade shrinks
        // towards it, so that it only joins its edge and the other side carries the rest.
        const std::size_t backPart = share(after, count);
        const std::size_t aheadPart = share(before, count);
        for (std::size_t i = 0; i < count; ++i) {
            double v = 0;
            if (!before.empty() && !after.empty()) {
                // The forward prediction's weight as each side would have it.
                const double byAfter =
                    i + backPart < count ? 1.0 : fall(i + backPart - count, backPart);
                const double byBefore = i < aheadPart ? fall(i, aheadPart) : 0.0;
                double mix = fall(i, count);
                if (backPart < count && aheadPart < count)
                    mix = (byAfter + byBefore) / 2;
                else if (backPart < count)
                    mix = byAfter;
                else if (aheadPart < count)
                    mix = byBefore;
                v = ahead[i] * mix + back[i] * (1 - mix);
            } else if (!before.empty())
                v = ahead[i] * fall(i, count);
            else
                v = back[i] * (1 - fall(i, count));
            out[2 * i + c] = sample(v);
        }
    }
    return out;
}

}  // namespace cdaudio
