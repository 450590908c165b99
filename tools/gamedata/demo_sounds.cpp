// The demo's sounds, made from noise, filters and struck partials, and their descriptions.
#include "tools/gamedata/demo_sounds.h"

#include <cmath>
#include <numbers>

#include "tools/gamedata/sound_synth.h"
#include "tools/gamedata/wav_writer.h"

namespace gamedata {

namespace {

using synth::Filter;
using synth::Noise;
using synth::Partial;
using synth::Signal;

// Rates: the wind's sound lies low enough for 8000 Hz; bells, birds and clicks need 11025 Hz. The kit takes
// any rate and plays it at its own. Every sound is written in 8 bits: a third of the packed size of 16, and
// the rounding lies some 40 dB below these sounds' peaks.
constexpr uint32_t kLowRate = 8000;
constexpr uint32_t kRate = 11025;

constexpr double kTau = 2 * std::numbers::pi;

// Gusts of wind: noise through two band-passes whose centre and loudness follow two slow swells, over a low
// rumble; faded at both ends, so that the loop starts again without a click.
Signal Wind() {
    Signal out(kLowRate, 4.0);
    Noise noise(11);
    Filter whistle(1.5), narrower(1.5), rumble(0.7);
    for (size_t i = 0; i < out.samples.size(); ++i) {
        const double t = out.Seconds(i);
        const double gust =
            0.55 + 0.25 * std::sin(kTau * t / 4.0 + 0.3) + 0.2 * std::sin(kTau * 0.73 * t + 1.1);
        const float in = noise.Next();
        const double centre = 280 + 520 * gust;
        whistle.Step(in, centre, out.rate);
        narrower.Step(whistle.band(), centre, out.rate);
        rumble.Step(in, 160, out.rate);
        out.samples[i] = static_cast<float>((0.9 * narrower.band() + 0.5 * rumble.low()) * gust);
    }
    synth::Normalize(out, 0.3f);
    synth::FadeEnds(out, 0.5, 0.5);
    return out;
}

// A chirp gliding from one pitch to another with a fast warble, rising and falling in loudness.
Signal Chirp(double seconds, double from, double to) {
    Signal out(kRate, seconds);
    double phase = 0;
    for (size_t i = 0; i < out.samples.size(); ++i) {
        const double t = out.Seconds(i);
        const double frequency = from + (to - from) * t / seconds + 120 * std::sin(kTau * 35 * t);
        phase += frequency / out.rate;
        const double envelope = std::pow(std::sin(std::numbers::pi * t / seconds), 2);
        out.samples[i] = static_cast<float>(envelope * std::sin(kTau * phase));
    }
    return out;
}

// Three chirps and a short trill.
Signal Birds() {
    Signal out(kRate, 1.3);
    out.Mix(Chirp(0.09, 3200, 4300), 0.00);
    out.Mix(Chirp(0.08, 3300, 4400), 0.14);
    out.Mix(Chirp(0.12, 4200, 2800), 0.28, 0.8);
    for (int note = 0; note < 6; ++note)
        out.Mix(Chirp(0.04, note % 2 ? 3900 : 3600, note % 2 ? 3700 : 3500), 0.62 + 0.07 * note, 0.6);
    synth::Normalize(out, 0.3f);
    return out;
}

// Crackles of a fire: sparse high pops and a few low ones, the same in every round of the loop.
Signal Hearth() {
    Signal out(kRate, 4.0);
    Noise noise(23);
    for (int pop = 0; pop < 18; ++pop) {
        const double at = noise.Between(0.05, 3.9);
        const double frequency = noise.Between(1200, 1800);
        const double decay = noise.Between(0.002, 0.008);
        out.Mix(synth::Click(out.rate, 0.05, frequency, decay, noise), at, noise.Between(0.15, 0.5));
    }
    for (double at : {0.7, 2.1, 3.3})
        out.Mix(synth::Click(out.rate, 0.12, 300, 0.02, noise), at, 0.6);
    synth::Normalize(out, 0.35f);
    synth::FadeEnds(out, 0.01, 0.01);
    return out;
}

// A small shop bell: a struck partial and two above it, each fading faster than the one below.
Signal Bell(double fundamental) {
    return synth::Strike(
        kRate, 1.2,
        {{fundamental, 0.5, 0.3}, {fundamental * 2.0, 0.25, 0.18}, {fundamental * 2.76, 0.2, 0.1}});
}

// A door's hinge: a stick-slip pulse train whose pace swells and falls, ringing in the wood's two
// resonances.
Signal Creak(double seconds) {
    Signal out(kRate, seconds);
    Filter wood(12), panel(8);
    double phase = 0;
    for (size_t i = 0; i < out.samples.size(); ++i) {
        const double t = out.Seconds(i);
        const double swell = std::sin(std::numbers::pi * t / seconds);
        phase += (30 + 40 * swell + 8 * std::sin(kTau * 7 * t)) / out.rate;
        float pulse = 0;
        if (phase >= 1) {
            phase -= 1;
            pulse = static_cast<float>(std::sqrt(swell));
        }
        wood.Step(pulse, 650, out.rate);
        panel.Step(pulse, 1500, out.rate);
        out.samples[i] = wood.band() + 0.6f * panel.band();
    }
    return out;
}

// A door falling shut: a low thud dropping in pitch, a burst of muffled noise and the latch's click.
Signal Thud() {
    Signal out(kRate, 0.4);
    Noise noise(31);
    Filter muffle(0.7);
    double phase = 0;
    for (size_t i = 0; i < out.samples.size(); ++i) {
        const double t = out.Seconds(i);
        phase += (55 + 35 * std::exp(-t / 0.05)) / out.rate;
        muffle.Step(noise.Next() * static_cast<float>(std::exp(-t / 0.03)), 400, out.rate);
        out.samples[i] =
            static_cast<float>(std::exp(-t / 0.09) * std::sin(kTau * phase)) + 0.8f * muffle.low();
    }
    out.Mix(synth::Click(out.rate, 0.03, 1700, 0.003, noise), 0.03, 0.4);
    return out;
}

// The shop's door opening, and its bell swinging twice.
Signal ShopEnter() {
    Signal out(kRate, 1.9);
    out.Mix(Creak(0.55), 0);
    synth::Normalize(out, 0.3f);
    out.Mix(Bell(1320), 0.5, 0.5);
    out.Mix(Bell(1480), 0.64, 0.35);
    synth::Normalize(out, 0.45f);
    return out;
}

// The bell once more, then the door shutting.
Signal ShopLeave() {
    Signal out(kRate, 1.3);
    out.Mix(Bell(1480), 0, 0.5);
    out.Mix(Bell(1320), 0.1, 0.3);
    out.Mix(Thud(), 0.42, 0.6);
    synth::Normalize(out, 0.45f);
    return out;
}

// A clock's tick and tock a second apart: a click and a short wooden ring each.
Signal ShopClock() {
    Signal out(kRate, 2.0);
    Noise noise(41);
    out.Mix(synth::Click(out.rate, 0.03, 1800, 0.0025, noise), 0.02);
    out.Mix(synth::Strike(out.rate, 0.08, {{1900, 0.3, 0.012}}), 0.02);
    out.Mix(synth::Click(out.rate, 0.03, 1400, 0.003, noise), 1.02);
    out.Mix(synth::Strike(out.rate, 0.08, {{1500, 0.3, 0.015}}), 1.02);
    synth::Normalize(out, 0.25f);
    return out;
}

// Coins dropped on the counter: five clinks of three high partials, each coin a little differently
// tuned, the later ones softer.
Signal ShopCoins() {
    Signal out(kRate, 0.9);
    Noise noise(53);
    const double times[] = {0.0, 0.11, 0.19, 0.33, 0.5};
    for (int coin = 0; coin < 5; ++coin) {
        const double tune = noise.Between(0.92, 1.08);
        const std::vector<Partial> partials = {
            {2900 * tune, 0.4, 0.06}, {3700 * tune, 0.3, 0.045}, {4700 * tune, 0.25, 0.03}};
        out.Mix(synth::Strike(out.rate, 0.3, partials), times[coin], 1.0 - 0.15 * coin);
    }
    synth::Normalize(out, 0.3f);
    return out;
}

}  // namespace

const std::vector<DemoSound>& DemoSounds() {
    static const std::vector<DemoSound> sounds = {
        {"wind", Wind()},
        {"birds", Birds()},
        {"hearth", Hearth()},
        {"shop_enter", ShopEnter()},
        {"shop_leave", ShopLeave()},
        {"shop_clock", ShopClock()},
        {"shop_coins", ShopCoins()},
    };
    return sounds;
}

std::vector<EnvLocationSound> DemoLocationSounds() {
    const std::vector<std::string> room = {PositionText(kDemoRoomX, kDemoRoomY, kDemoRoomZ)};
    return {
        {"wind", 0, 0, {{kDemoSoundSet, 0, room}}, {}, {}},
        {"birds", SoundSeconds(6), SoundSeconds(14), {{kDemoSoundSet, 0, room}}, {}, {}},
        {"hearth", 0, 0, {{kDemoSoundSet, 1, room}}, {}, {}},
    };
}

// The coins wait two, three or four seconds, counted from the shop's opening and then from their last
// start: a visit of a few seconds hears them, and they have long ended before they come again.
std::vector<EnvBuildingGroup> DemoBuildingSounds() {
    return {{"shop",
             "shop_enter",
             "shop_leave",
             {{"shop_clock", 0, 0}, {"shop_coins", SoundSeconds(2), SoundSeconds(5)}},
             {},
             {}}};
}

Bytes DemoSoundFile(const DemoSound& sound) {
    RawWav wav = PcmWav(sound.signal.rate, 1, 8, synth::Pcm8(sound.signal));
    wav.chunks.push_back(WavNameChunk(sound.name));
    return WriteRawWav(wav);
}

std::vector<NamedFile> DemoSoundFiles() {
    std::vector<NamedFile> files = {{"sounds/env_locations.dat", WriteEnvLocations(DemoLocationSounds())},
                                    {"sounds/env_buildings.dat", WriteEnvBuildings(DemoBuildingSounds())}};
    for (const DemoSound& sound : DemoSounds())
        files.push_back({"sounds/" + sound.name + ".wav", DemoSoundFile(sound)});
    return files;
}

}  // namespace gamedata
