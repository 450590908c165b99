// Sound synthesis: noise, the state-variable filter, struck partials, clicks, fades and PCM.
#include "tools/gamedata/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace gamedata::synth {

Signal::Signal(uint32_t sample_rate, double seconds)
    : rate(sample_rate), samples(static_cast<size_t>(std::lround(seconds * sample_rate)), 0.0f) {}

size_t Signal::Index(double seconds) const {
    return static_cast<size_t>(std::max(0L, std::lround(seconds * rate)));
}

void Signal::Mix(const Signal& other, double at, double gain) {
    const size_t start = Index(at);
    for (size_t i = 0; i < other.samples.size() && start + i < samples.size(); ++i)
        samples[start + i] += static_cast<float>(other.samples[i] * gain);
}

float Signal::Peak() const {
    float peak = 0;
    for (float sample : samples)
        peak = std::max(peak, std::fabs(sample));
    return peak;
}

float Noise::Next() {
    // xorshift32: the same numbers on every machine, unlike the standard library's distributions.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ / 2147483647.5 - 1.0);
}

uint32_t Noise::Below(uint32_t n) {
    Next();
    return n ? state_ % n : 0;
}

double Noise::Between(double low, double high) {
    return low + (high - low) * (Next() + 1.0) / 2.0;
}

void Filter::Step(float in, double cutoff, uint32_t rate) {
    const double f = 2.0 * std::sin(std::numbers::pi * std::min(cutoff, rate / 6.0) / rate);
    low_ += static_cast<float>(f * band_);
    const float high = static_cast<float>(in - low_ - damping_ * band_);
    band_ += static_cast<float>(f * high);
}

Signal Strike(uint32_t rate, double seconds, const std::vector<Partial>& partials) {
    Signal out(rate, seconds);
    for (size_t i = 0; i < out.samples.size(); ++i) {
        const double t = out.Seconds(i);
        double sum = 0;
        for (const Partial& partial : partials)
            sum += partial.level * std::exp(-t / partial.decay) *
                   std::sin(2 * std::numbers::pi * partial.frequency * t);
        out.samples[i] = static_cast<float>(sum);
    }
    FadeEnds(out, 0, seconds / 10);
    return out;
}

Signal Click(uint32_t rate, double seconds, double frequency, double decay, Noise& noise) {
    Signal out(rate, seconds);
    Filter filter(4.0);
    for (size_t i = 0; i < out.samples.size(); ++i) {
        filter.Step(noise.Next() * static_cast<float>(std::exp(-out.Seconds(i) / decay)), frequency, rate);
        out.samples[i] = filter.band();
    }
    return out;
}

void Normalize(Signal& signal, float peak) {
    const float now = signal.Peak();
    if (now <= 0)
        return;
    for (float& sample : signal.samples)
        sample *= peak / now;
}

void FadeEnds(Signal& signal, double in, double out) {
    const size_t count = signal.samples.size();
    const size_t fade_in = std::min(count, signal.Index(in));
    const size_t fade_out = std::min(count, signal.Index(out));
    for (size_t i = 0; i < fade_in; ++i)
        signal.samples[i] *= static_cast<float>(std::sin(std::numbers::pi / 2 * i / fade_in));
    for (size_t i = 0; i < fade_out; ++i)
        signal.samples[count - 1 - i] *= static_cast<float>(std::sin(std::numbers::pi / 2 * i / fade_out));
}

Bytes Pcm8(const Signal& signal) {
    Bytes out;
    out.reserve(signal.samples.size());
    for (float sample : signal.samples)
        out.push_back(static_cast<uint8_t>(std::clamp(std::lround(sample * 127.0) + 128, 0L, 255L)));
    return out;
}

}  // namespace gamedata::synth
