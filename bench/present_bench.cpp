// Render2D::Present of a whole 320 x 240 RGB565 back buffer through the desktop display and
// PresentBitmap into a 640 x 480 window, on a 24-bit (args 32) and a 16-bit desktop, against a memcpy of
// a 640 x 480 x 4 frame. Built twice: bench_present over the null backend and bench_present_sdl over
// SDL's offscreen driver. Counters from the median iteration of each: us_present, us_memcpy and ratio =
// present / memcpy (goal at 24 bits: at most 2).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#ifdef DM_BENCH_SDL
#include <SDL.h>
#endif

#include "bench/bench_median.h"
#include "engine/render/render2d.h"
#include "engine/render/screen.h"
#include "engine/shell/desktop_display.h"
#include "engine/system/system.h"
#include "host/gx.h"
#include "host/testing.h"
#include "host/win_user.h"

namespace {

using lumora::u32;

win::LRESULT Procedure(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
    return win::DefWindowProcW(window, message, wparam, lparam);
}

// A shown window at twice the screen size with the display opened on it and a renderer in direct colour.
class Desktop {
public:
    explicit Desktop(int desktop_bits) {
#ifdef DM_BENCH_SDL
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
#endif
        const std::string instance = "presentbench-" + std::to_string(getpid());
        host::test::SetInstanceNamespace(instance.c_str());
        host::test::SetDesktopBitsPerPixel(desktop_bits);
        win::WNDCLASSW window_class{};
        window_class.style = win::CS_HREDRAW | win::CS_VREDRAW;
        window_class.wnd_proc = &Procedure;
        window_class.icon = win::LoadIconW(nullptr, win::MAKEINTRESOURCEW(101));
        window_class.cursor = win::LoadCursorW(nullptr, win::IDC_ARROW);
        window_class.class_name = u"PresentBench";
        win::RegisterClassW(&window_class);
        window_ = win::CreateWindowExW(0, u"PresentBench", u"Present", 0x008A0008, win::CW_USEDEFAULT, 0,
                                       2 * 320 + 6,
                                       2 * 240 + 6 + 19, nullptr, nullptr, nullptr, nullptr);
        lumora::DesktopDisplay::SetScreenSize(320, 240);
        lumora::Screen::ReadFormat();
        const bool wide = lumora::Screen::GetProperties().format & win::kGxFormat888;
        system_.Init("bench", 0x159000);
        ok_ = window_ && render_.Init(wide ? 8 : 5, wide ? 8 : 6, wide ? 8 : 5);
        render_.EnableDirectColor();
        lumora::Screen::Open(window_);
        Pump();
        std::mt19937 random(7);
        for (int i = 0; i < render_.width * render_.height; ++i)
            render_.back_buffer[i] = random() & 0xFFFF;
    }
    ~Desktop() {
        lumora::Screen::Close();
        system_.Shutdown();
        host::test::ResetAll();
    }
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    bool ok() const { return ok_; }
    lumora::Render2D& render() { return render_; }

    static void Pump() {
        win::MSG msg;
        while (win::PeekMessageW(&msg, nullptr, 0, 0, win::PM_REMOVE)) {
            win::TranslateMessage(&msg);
            win::DispatchMessageW(&msg);
        }
    }

private:
    host::test::TempProgramFolder folder_;
    lumora::System system_;
    lumora::Render2D render_;
    win::HWND window_ = nullptr;
    bool ok_ = false;
};

// Each iteration presents (the time reported) and then copies a 640 x 480 x 4 frame.
void BM_Present(benchmark::State& state) {
    Desktop desktop(static_cast<int>(state.range(0)));
    if (!desktop.ok()) {
        state.SkipWithError("no window or renderer");
        return;
    }
    std::vector<u32> from(640 * 480, 0x123456), to(640 * 480);
    const uint32_t presents = host::test::PresentCount();
    std::vector<double> present, copy;
    for (auto _ : state) {
        const auto start = bench::Clock::now();
        desktop.render().Present();
        const auto presented = bench::Clock::now();
        memcpy(to.data(), from.data(), to.size() * sizeof(u32));
        benchmark::ClobberMemory();
        const auto copied = bench::Clock::now();
        present.push_back(bench::Seconds(start, presented));
        copy.push_back(bench::Seconds(presented, copied));
        state.SetIterationTime(present.back());
    }
    if (host::test::PresentCount() - presents != state.iterations())
        state.SkipWithError("a present did not reach the window");
    const double present_median = bench::Median(present), copy_median = bench::Median(copy);
    state.counters["us_present"] = present_median * 1e6;
    state.counters["us_memcpy"] = copy_median * 1e6;
    state.counters["ratio"] = copy_median > 0 ? present_median / copy_median : 0;
    state.SetLabel(state.range(0) == 16 ? "16-bit desktop" : "24-bit desktop");
}

}  // namespace

BENCHMARK(BM_Present)->Arg(32)->Arg(16)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(0.2);

BENCHMARK_MAIN();
