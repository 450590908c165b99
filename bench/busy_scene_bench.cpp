// A busy in-game scene stepped and drawn as the run loop does it, against the same location with the hero
// alone. The game object runs on the demo pack in a temporary program folder, on the manual clock and the
// null display backend, its game session fed by a quiet stand-in socket. The scene: a 28 x 28 location
// with its floor, misc and objects layers (flowers, butterflies, trees, water), other actors in view (the
// busy scene 40: 20 dressed heroes, 10 guards drawn as heroes from their doll, 10 animals; crowds of 10,
// 50 and 200 in the same shares) walking where they are sent, visual effects and missiles (particle,
// animated and lightning effects, arrows, spell bolts and bee swarms; one effect for every two actors and
// one missile for every four) whose damage leaves hit numbers, the in-game screen's panels over a target,
// and chat lines. Every step sends new walks, replaces the ended effects and missiles, mends worn health
// and adds a chat line now and then, untimed, before the timed step. Counters (microseconds over the timed
// steps): us_median / us_p99: update plus draw without the present; us_median_present / us_p99_present:
// with it (goal: p99 under 1000); us_update, us_world, us_hud, us_present: the medians of the four parts;
// items: draw items per step (median); row_builds: conversions of an image's rows (ImageRuns builds) per
// step on average, and row_builds_late over the second half of the steps (0 when the row caches hold
// every palette, remap and effects a frame draws its images with); actors, effects: what the scene held
// on average; mb_peak: the
// process's peak resident memory from the scene's start to its last step (goal: under 32 for the busy
// scene).
// Steadiness: p99_over_median (us_p99 / us_median; goal: at most 1.25); preempted: the steps during which
// the thread was switched out involuntarily (another process took its core); p99_over_median_kept: the
// same ratio over the other steps; p99_over_median_cpu: over the thread's processor time of each step.
// Against SDL (second argument 1): each step's frame drawn again untimed with its items recorded (it must
// equal the timed frame), then replayed through SDL2 (bench/sdl_frame_replay.h) and as a memcpy of the
// same rows, timed right after the step: us_draw (world and HUD), us_sdl, us_memcpy (medians),
// ratio_sdl = us_draw / us_sdl (goal: at most 1.0), ratio_memcpy = us_draw / us_memcpy;
// p99_over_median_draw and p99_over_median_sdl, the steadiness of our draw and of SDL's replay of the same
// frames (what the frames' own variation and the machine give a drawer that does no more); flushes, and
// the items SDL draws with its colour or alpha modulation (sdl_modulated) or with the nearest operation
// it has (sdl_nearest), per frame, and the share of the pixels SDL drew as we did (sdl_same_pixels)
// (medians). Then the frame's flushes are drawn once more item by item (bench/flush_profile.h; they must
// draw the same frame): us_flush_<kind> and items_<kind> for each kind of piece, us_sort for the sorts of
// the lists, us_flush their sum, us_queue what the draw spent besides (us_draw - us_flush: the game's
// walk over what it draws and the submissions), pixels the screen pixels the items cover (pixels_<kind>
// for each kind: their bounding boxes inside the clip), and
// ns_per_pixel and ns_per_pixel_sdl the draw's and SDL's time per covered pixel (medians).
// BUSY_SCENE_STEPS=PREFIX writes each step's times to PREFIX-<scene>.txt (alone, busy, crowd10, ...)
// (microseconds of update, world, HUD, present, processor time, then the involuntary switches, the draw
// items and the page faults).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_median.h"
#include "bench/busy_scene.h"
#include "bench/flush_profile.h"
#include "bench/sdl_frame_replay.h"
#include "engine/render/image_runs.h"
#include "engine/render/render2d.h"

namespace {

using bench::busy::kBusyCrowd;
using bench::busy::Scene;
using bench::busy::StepTimes;
using lumora::i32;
using lumora::u32;

constexpr int kSteps = 1000;

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty())
        return 0;
    const size_t at = std::min(values.size() - 1, static_cast<size_t>(fraction * values.size()));
    std::nth_element(values.begin(), values.begin() + at, values.end());
    return values[at];
}

// Starts a new peak of this process's resident memory: the kernel sets it to the present size.
void ResetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The peak of this process's resident memory (VmHWM) since ResetPeakMemory, in MiB; 0 where unknown.
double PeakMemoryMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    }
    return 0;
}

// Draws the frame of the last step again, its items recorded by the replay and the flush profile;
// false when it differs from the frame the step drew.
bool RecordFrame(Scene& scene, std::vector<u32>& drawn, bench::SdlFrameReplay& replay,
                 bench::FlushProfile& profile) {
    const size_t words = static_cast<size_t>(scene.render().width) * scene.render().height;
    drawn.assign(scene.render().back_buffer, scene.render().back_buffer + words);
    struct Both {
        bench::SdlFrameReplay* replay;
        bench::FlushProfile* profile;
        static void Observe(void* context, const lumora::Render2D& render, lumora::DrawItem* const* list,
                            i32 count) {
            auto* both = static_cast<Both*>(context);
            bench::SdlFrameReplay::Observe(both->replay, render, list, count);
            bench::FlushProfile::Observe(both->profile, render, list, count);
        }
    } both{&replay, &profile};
    replay.Start(scene.render());
    profile.Start();
    scene.render().flush_observer = &Both::Observe;
    scene.render().flush_observer_context = &both;
    scene.DrawWorld();
    scene.DrawHud();
    replay.Stop(scene.render());
    return std::equal(drawn.begin(), drawn.end(), scene.render().back_buffer);
}

// The recorded frame's flushes drawn again item by item and timed by kind; false when they do not
// draw the frame the step drew.
bool ProfileFlushes(Scene& scene, const std::vector<u32>& drawn, bench::FlushProfile& profile,
                    bench::FlushProfile::Times& times) {
    times = profile.Run(scene.render());
    return std::equal(drawn.begin(), drawn.end(), scene.render().back_buffer);
}

// Each iteration is one step of the scene; first argument the other actors in view (0: the hero alone,
// 40: the busy scene); second argument 1: each step's frame also replayed through SDL and copied as
// memcpy, timed after it, and its flushes drawn again item by item, timed by kind of piece.
void BM_Scene(benchmark::State& state) {
    const int crowd = static_cast<int>(state.range(0));
    const bool busy = crowd != 0;
    const bool peer = state.range(1) != 0;
    const std::string name = !busy ? "alone" : crowd == kBusyCrowd ? "busy" : "crowd" + std::to_string(crowd);
    const std::string label = !busy                 ? "hero alone"
                              : crowd == kBusyCrowd ? "busy scene"
                                                    : "crowd of " + std::to_string(crowd);
    ResetPeakMemory();
    Scene scene(crowd);
    if (!scene.ok()) {
        scene.LogHasFailures();
        state.SkipWithError(("the scene did not start: " + scene.first_failure()).c_str());
        return;
    }
    if (!scene.SplitFrameMatches()) {
        state.SkipWithError("the timed parts do not draw the game's frame");
        return;
    }
    std::unique_ptr<bench::SdlFrameReplay> replay;
    bench::FlushProfile profile;
    std::vector<bench::FlushProfile::Times> profiles;
    if (peer) {
        replay = std::make_unique<bench::SdlFrameReplay>(scene.render());
        if (!replay->ok()) {
            state.SkipWithError("no SDL surface");
            return;
        }
    }
    std::vector<double> sdl, copy, flushes, modulated, nearest, same;
    std::vector<StepTimes> steps;
    steps.reserve(kSteps);
    double actors = 0, effects = 0;
    std::vector<double> item_counts, row_builds;
    std::vector<u32> drawn;  // the last step's frame
    for (auto _ : state) {
        state.PauseTiming();
        scene.Refill();
        actors += scene.actor_count();
        effects += scene.effect_count();
        const u32 items_before = scene.render().items_flushed;
        state.ResumeTiming();
        const lumora::u64 builds_before = lumora::ImageRuns::Builds();
        const StepTimes times = scene.Step();
        state.SetIterationTime(times.Frame() + times.present);
        row_builds.push_back(static_cast<double>(lumora::ImageRuns::Builds() - builds_before));
        steps.push_back(times);
        item_counts.push_back(scene.render().items_flushed - items_before);
        if (!replay)
            continue;
        state.PauseTiming();
        if (!RecordFrame(scene, drawn, *replay, profile)) {
            state.ResumeTiming();
            state.SkipWithError("the recorded frame differs from the timed one");
            break;
        }
        flushes.push_back(replay->flushes());
        modulated.push_back(replay->modulated());
        nearest.push_back(replay->nearest());
        const auto start = bench::Clock::now();
        replay->Replay();
        const auto replayed = bench::Clock::now();
        replay->CopyRows();
        const auto copied = bench::Clock::now();
        benchmark::ClobberMemory();
        sdl.push_back(bench::Seconds(start, replayed));
        copy.push_back(bench::Seconds(replayed, copied));
        same.push_back(replay->SamePixels(scene.render()));
        profiles.emplace_back();
        if (!ProfileFlushes(scene, drawn, profile, profiles.back())) {
            state.ResumeTiming();
            state.SkipWithError("the flushes drawn item by item differ from the timed frame");
            break;
        }
        state.ResumeTiming();
    }
    if (state.error_occurred())
        return;
    if (!scene.ok() || scene.LogHasFailures()) {
        state.SkipWithError(("the scene failed: " + scene.first_failure()).c_str());
        return;
    }
    if (const char* shot = getenv("BUSY_SCENE_SHOT"))
        scene.SaveShot((std::string(shot) + "-" + name + ".bmp").c_str());
    if (const char* path = getenv("BUSY_SCENE_STEPS")) {
        std::ofstream out(std::string(path) + "-" + name + ".txt");
        for (size_t i = 0; i < steps.size(); ++i) {
            const StepTimes& t = steps[i];
            out << t.update * 1e6 << ' ' << t.world * 1e6 << ' ' << t.hud * 1e6 << ' ' << t.present * 1e6
                << ' ' << t.cpu * 1e6 << ' ' << t.preemptions << ' ' << item_counts[i] << ' ' << t.faults
                << '\n';
        }
    }
    std::vector<double> frame, with_present, update, world, hud, present;
    for (const StepTimes& t : steps) {
        frame.push_back(t.Frame());
        with_present.push_back(t.Frame() + t.present);
        update.push_back(t.update);
        world.push_back(t.world);
        hud.push_back(t.hud);
        present.push_back(t.present);
    }
    const double n = static_cast<double>(steps.size());
    state.counters["us_median"] = bench::Median(frame) * 1e6;
    state.counters["us_p99"] = Percentile(frame, 0.99) * 1e6;
    state.counters["us_median_present"] = bench::Median(with_present) * 1e6;
    state.counters["us_p99_present"] = Percentile(with_present, 0.99) * 1e6;
    std::vector<double> kept, cpu;
    double preempted = 0;
    for (const StepTimes& t : steps) {
        cpu.push_back(t.cpu);
        if (t.preemptions)
            ++preempted;
        else
            kept.push_back(t.Frame());
    }
    auto steadiness = [](const std::vector<double>& times) {
        const double median = bench::Median(times);
        return median > 0 ? Percentile(times, 0.99) / median : 0;
    };
    state.counters["p99_over_median"] = steadiness(frame);
    state.counters["p99_over_median_kept"] = steadiness(kept);
    state.counters["p99_over_median_cpu"] = steadiness(cpu);
    state.counters["preempted"] = preempted;
    state.counters["us_update"] = bench::Median(update) * 1e6;
    state.counters["us_world"] = bench::Median(world) * 1e6;
    state.counters["us_hud"] = bench::Median(hud) * 1e6;
    state.counters["us_present"] = bench::Median(present) * 1e6;
    state.counters["items"] = bench::Median(item_counts);
    const size_t half = row_builds.size() / 2;
    double builds = 0, late_builds = 0;
    for (size_t i = 0; i < row_builds.size(); ++i) {
        builds += row_builds[i];
        if (i >= half)
            late_builds += row_builds[i];
    }
    state.counters["row_builds"] = builds / n;
    state.counters["row_builds_late"] =
        row_builds.size() > half ? late_builds / double(row_builds.size() - half) : 0;
    state.counters["actors"] = actors / n;
    state.counters["effects"] = effects / n;
    if (!replay) {
        state.counters["mb_peak"] = PeakMemoryMb();
        state.SetLabel(label);
        return;
    }
    std::vector<double> draw;
    for (const StepTimes& t : steps)
        draw.push_back(t.world + t.hud);
    const double draw_median = bench::Median(draw), sdl_median = bench::Median(sdl),
                 copy_median = bench::Median(copy);
    state.counters["us_draw"] = draw_median * 1e6;
    state.counters["us_sdl"] = sdl_median * 1e6;
    state.counters["us_memcpy"] = copy_median * 1e6;
    state.counters["ratio_sdl"] = sdl_median > 0 ? draw_median / sdl_median : 0;
    state.counters["ratio_memcpy"] = copy_median > 0 ? draw_median / copy_median : 0;
    state.counters["p99_over_median_draw"] = steadiness(draw);
    state.counters["p99_over_median_sdl"] = steadiness(sdl);
    state.counters["flushes"] = bench::Median(flushes);
    state.counters["sdl_modulated"] = bench::Median(modulated);
    state.counters["sdl_nearest"] = bench::Median(nearest);
    state.counters["sdl_same_pixels"] = bench::Median(same);
    // The flushes by kind of piece, the sorts, and what is left of the draw: the queueing.
    std::vector<double> flush_total, queue, pixel_counts;
    for (size_t i = 0; i < profiles.size(); ++i) {
        flush_total.push_back(profiles[i].Flush());
        queue.push_back(steps[i].world + steps[i].hud - profiles[i].Flush());
        long long pixels = 0;
        for (long long p : profiles[i].pixels)
            pixels += p;
        pixel_counts.push_back(static_cast<double>(pixels));
    }
    for (int k = 0; k < bench::FlushProfile::kKinds; ++k) {
        std::vector<double> t, n, covered;
        for (const bench::FlushProfile::Times& p : profiles) {
            t.push_back(p.kind[k]);
            n.push_back(p.items[k]);
            covered.push_back(static_cast<double>(p.pixels[k]));
        }
        state.counters[std::string("us_flush_") + bench::FlushProfile::kNames[k]] = bench::Median(t) * 1e6;
        state.counters[std::string("items_") + bench::FlushProfile::kNames[k]] = bench::Median(n);
        state.counters[std::string("pixels_") + bench::FlushProfile::kNames[k]] = bench::Median(covered);
    }
    std::vector<double> sorts;
    for (const bench::FlushProfile::Times& p : profiles)
        sorts.push_back(p.sort);
    state.counters["us_sort"] = bench::Median(sorts) * 1e6;
    state.counters["us_flush"] = bench::Median(flush_total) * 1e6;
    state.counters["us_queue"] = bench::Median(queue) * 1e6;
    const double pixels = bench::Median(pixel_counts);
    state.counters["pixels"] = pixels;
    state.counters["ns_per_pixel"] = pixels > 0 ? draw_median * 1e9 / pixels : 0;
    state.counters["ns_per_pixel_sdl"] = pixels > 0 ? sdl_median * 1e9 / pixels : 0;
    state.SetLabel(label + " against SDL");
}

}  // namespace

BENCHMARK(BM_Scene)
    ->Args({0, 0})
    ->Args({kBusyCrowd, 0})
    ->Args({0, 1})
    ->Args({kBusyCrowd, 1})
    ->Args({10, 1})
    ->Args({50, 1})
    ->Args({200, 1})
    ->Iterations(kSteps)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
