// Sound synthesis for the demo's sounds: a deterministic noise source, filters, envelopes and the PCM of a
// mono signal.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/gamedata/bytes.h"

namespace gamedata::synth {

// A mono signal: samples from -1 to 1 at a rate of its own.
struct Signal {
    uint32_t rate;
    std::vector<float> samples;

    Signal(uint32_t sample_rate, double seconds);
    double Seconds(size_t index) const { return static_cast<double>(index) / rate; }
    size_t Index(double seconds) const;
    // Adds other (of the same rate) from the given time on; what would run past the end is dropped.
    void Mix(const Signal& other, double at, double gain = 1.0);
    // The largest magnitude.
    float Peak() const;
};

// Uniform noise from -1 to 1, the same sequence for the same seed everywhere.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 1) {}
    float Next();
    // A whole number from 0 to n - 1.
    uint32_t Below(uint32_t n);
    // A number from low to high.
    double Between(double low, double high);

private:
    uint32_t state_;
};

// A state-variable filter: low-pass and band-pass of the same input, with a cutoff that may change at every
// sample. Stable for a resonance of 0.7 or more; the cutoff is held at a sixth of the rate at most.
class Filter {
public:
    explicit Filter(double resonance) : damping_(1.0 / resonance) {}
    // Takes one sample at the cutoff (Hz) for the rate; the band-pass output is band(), the low-pass low().
    void Step(float in, double cutoff, uint32_t rate);
    float low() const { return low_; }
    float band() const { return band_; }

private:
    double damping_;
    float low_ = 0, band_ = 0;
};

// A decaying sine partial: frequency (Hz), level, and the seconds for it to fall to a third (e^-1).
struct Partial {
    double frequency;
    double level;
    double decay;
};

// A struck sound of partials from its start, every partial beginning at phase 0; its last tenth fades
// out, so that what is left of the partials ends without a click.
Signal Strike(uint32_t rate, double seconds, const std::vector<Partial>& partials);

// A noise burst through a band-pass at that frequency, falling to a third in decay seconds.
Signal Click(uint32_t rate, double seconds, double frequency, double decay, Noise& noise);

// Scales the signal so that its peak is the given level (nothing for silence).
void Normalize(Signal& signal, float peak);

// Fades the first and last seconds in and out along a quarter sine.
void FadeEnds(Signal& signal, double in, double out);

// Unsigned 8-bit PCM of the samples, rounded and clamped to full scale.
Bytes Pcm8(const Signal& signal);

}  // namespace gamedata::synth
