// Start-up of the desktop program as a regression guard: each iteration starts duskmere-desktop in a fresh
// process, from a folder holding only the program and the demo pack (a first run), on a virtual X server
// (Xvfb, 24 bits, black root), and times it from the start until its first frame shows on the server's
// screen; the program is then ended with SIGTERM. The frame is seen in the server's screen memory (Xvfb
// -fbdir), so that nothing in the program is told it is measured. Counters from the median iteration:
// ms_first_frame (goal: under 50) and the peak resident memory mb_peak (goal: under 24); ms_cpu is the
// processor time the program used up to its end after SIGTERM, which a busy machine hardly moves.
// Baselines, started the same way in every iteration: platform_first_frame, the platform layer alone (the
// program's window and one present, no game), as ms_platform_first_frame and mb_platform_peak: what the
// libraries and the machine cost before any of the game's work, and ratio_platform, the median over the
// iterations of the program's first frame over the platform's in the same iteration (goal: at most 1.15);
// and /bin/true (ms_bare_start). Needs Xvfb;
// the program and the pack are taken from the release build beside this benchmark, the platform program
// from beside the benchmark itself (override with DM_BENCH_PROGRAM, DM_BENCH_PACK and DM_BENCH_PLATFORM).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_median.h"

extern char** environ;

namespace {

std::string Here() {
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return ".";
    std::string self(path, static_cast<size_t>(n));
    return self.substr(0, self.rfind('/'));
}

std::string Setting(const char* name, const std::string& fallback) {
    const char* value = getenv(name);
    return value && *value ? value : fallback;
}

bool CopyFile(const std::string& from, const std::string& to, mode_t mode) {
    FILE* in = fopen(from.c_str(), "rb");
    if (!in)
        return false;
    const int fd = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, mode);
    bool ok = fd >= 0;
    char buffer[1 << 16];
    size_t n;
    while (ok && (n = fread(buffer, 1, sizeof buffer, in)) > 0)
        ok = write(fd, buffer, n) == static_cast<ssize_t>(n);
    fclose(in);
    if (fd >= 0)
        close(fd);
    return ok;
}

void Sleep(long nanoseconds) {
    timespec pause{0, nanoseconds};
    nanosleep(&pause, nullptr);
}

// Xvfb on a free display with its screen in a memory-mapped file.
class VirtualScreen {
public:
    VirtualScreen() {
        char folder[] = "/tmp/dm-startup-XXXXXX";
        if (!mkdtemp(folder))
            return;
        folder_ = folder;
        int fds[2];
        if (pipe(fds) != 0)
            return;
        const std::string display_fd = std::to_string(fds[1]);
        std::vector<std::string> args = {"Xvfb", "-displayfd", display_fd, "-screen", "0", "1024x768x24",
                                         "-fbdir", folder_, "-nolisten", "tcp", "-br", "-noreset"};
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        if (posix_spawnp(&server_, "Xvfb", nullptr, nullptr, argv.data(), environ) != 0) {
            server_ = 0;
            close(fds[0]);
            close(fds[1]);
            return;
        }
        close(fds[1]);
        char number[16] = {};
        size_t got = 0;
        while (got < sizeof number - 1) {
            const ssize_t n = read(fds[0], number + got, 1);
            if (n <= 0 || number[got] == '\n')
                break;
            ++got;
        }
        close(fds[0]);
        number[got] = 0;
        if (got == 0)
            return;
        display_ = std::string(":") + number;
        Map();
    }
    ~VirtualScreen() {
        if (map_)
            munmap(const_cast<uint8_t*>(map_), map_size_);
        if (server_ > 0) {
            kill(server_, SIGTERM);
            waitpid(server_, nullptr, 0);
        }
        if (!folder_.empty()) {
            unlink((folder_ + "/Xvfb_screen0").c_str());
            rmdir(folder_.c_str());
        }
    }
    VirtualScreen(const VirtualScreen&) = delete;
    VirtualScreen& operator=(const VirtualScreen&) = delete;

    bool ok() const { return pixels_ != nullptr; }
    const std::string& display() const { return display_; }

    // Whether anything but black shows (every fourth pixel of every fourth row is looked at).
    bool Drawn() const {
        for (uint32_t y = 0; y < height_; y += 4) {
            const uint8_t* row = pixels_ + size_t{y} * stride_;
            for (uint32_t x = 0; x < width_; x += 4) {
                uint32_t pixel;
                memcpy(&pixel, row + 4 * x, 4);
                if (pixel & 0xFFFFFF)
                    return true;
            }
        }
        return false;
    }

private:
    static uint32_t Big32(const uint8_t* at) {
        return uint32_t{at[0]} << 24 | uint32_t{at[1]} << 16 | uint32_t{at[2]} << 8 | at[3];
    }

    // The screen file is an XWD image: a header of big-endian 32-bit fields, a colour map of 12-byte
    // entries, then the pixels.
    void Map() {
        const std::string file = folder_ + "/Xvfb_screen0";
        const int fd = open(file.c_str(), O_RDONLY);
        if (fd < 0)
            return;
        struct stat info;
        if (fstat(fd, &info) == 0 && info.st_size > 100) {
            map_size_ = static_cast<size_t>(info.st_size);
            void* map = mmap(nullptr, map_size_, PROT_READ, MAP_SHARED, fd, 0);
            map_ = map == MAP_FAILED ? nullptr : static_cast<const uint8_t*>(map);
        }
        close(fd);
        if (!map_)
            return;
        const uint32_t header = Big32(map_), bits = Big32(map_ + 44), colours = Big32(map_ + 76);
        width_ = Big32(map_ + 16);
        height_ = Big32(map_ + 20);
        stride_ = Big32(map_ + 48);
        const size_t start = size_t{header} + size_t{colours} * 12;
        if (bits == 32 && start + size_t{stride_} * height_ <= map_size_)
            pixels_ = map_ + start;
    }

    std::string folder_;
    std::string display_;
    pid_t server_ = 0;
    const uint8_t* map_ = nullptr;
    size_t map_size_ = 0;
    const uint8_t* pixels_ = nullptr;
    uint32_t width_ = 0, height_ = 0, stride_ = 0;
};

// One start: seconds until drawn() (or until the process ended, for a program that draws nothing), and
// the peak resident memory in bytes. Negative seconds when it could not start, ended before it drew, or
// nothing showed within ten seconds.
template <typename Drawn>
double StartOnce(const std::string& program, const std::string& display, Drawn drawn, bool must_draw,
                 double& peak, double& cpu) {
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) {
        if (strncmp(*e, "DISPLAY=", 8) != 0)
            environment.push_back(*e);
    }
    environment.push_back("DISPLAY=" + display);
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string name = program;
    char* argv[] = {name.data(), nullptr};

    const auto start = bench::Clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
        return -1;
    double seconds = -1;
    int status = 0;
    rusage usage{};
    bool ended = false;
    while (bench::Seconds(start, bench::Clock::now()) < 10) {
        if (drawn()) {
            seconds = bench::Seconds(start, bench::Clock::now());
            break;
        }
        if (wait4(child, &status, WNOHANG, &usage) == child) {
            ended = true;
            if (!must_draw)
                seconds = bench::Seconds(start, bench::Clock::now());
            break;
        }
        Sleep(100000);
    }
    if (!ended) {
        kill(child, SIGTERM);
        wait4(child, &status, 0, &usage);
    }
    peak = double(usage.ru_maxrss) * 1024;
    cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
          double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    return seconds;
}

// A first-run folder: the program (as name) and the pack, nothing else.
bool FreshFolder(const std::string& folder, const std::string& program, const std::string& name,
                 const std::string& pack) {
    std::string clear = "rm -rf '" + folder + "'";
    if (system(clear.c_str()) != 0 || mkdir(folder.c_str(), 0755) != 0)
        return false;
    return CopyFile(program, folder + "/" + name, 0755) && CopyFile(pack, folder + "/duskmere.pak", 0644);
}

// Starts a program that draws from a fresh first-run folder once the screen is black again (the last
// program's window gone); seconds to its first frame, negative when it showed none. The folder's filling
// and the wait are outside the benchmark's timing.
double FirstFrame(benchmark::State& state, VirtualScreen& screen, const std::string& folder,
                  const std::string& program, const std::string& name, const std::string& pack, double& peak,
                  double& cpu) {
    state.PauseTiming();
    const bool ready = FreshFolder(folder, program, name, pack);
    const auto since = bench::Clock::now();
    while (screen.Drawn() && bench::Seconds(since, bench::Clock::now()) < 5)
        Sleep(1000000);
    state.ResumeTiming();
    if (!ready)
        return -1;
    return StartOnce(
        folder + "/" + name, screen.display(), [&screen] { return screen.Drawn(); }, true, peak, cpu);
}

void BM_StartUp(benchmark::State& state) {
    const std::string build = Here() + "/..";
    const std::string program = Setting("DM_BENCH_PROGRAM", build + "/duskmere-desktop");
    const std::string pack = Setting("DM_BENCH_PACK", build + "/duskmere.pak");
    const std::string platform = Setting("DM_BENCH_PLATFORM", Here() + "/platform_first_frame");
    if (access(program.c_str(), X_OK) != 0 || access(pack.c_str(), R_OK) != 0 ||
        access(platform.c_str(), X_OK) != 0) {
        state.SkipWithError("no program, pack or platform program in the release build");
        return;
    }
    VirtualScreen screen;
    if (!screen.ok()) {
        state.SkipWithError("Xvfb did not start with its screen in a file");
        return;
    }
    char base[] = "/tmp/dm-startup-run-XXXXXX";
    if (!mkdtemp(base)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string folder = std::string(base) + "/game";
    std::vector<double> first, bare, peaks, cpus, platform_first, platform_peaks, ratios;
    for (auto _ : state) {
        double peak = 0, cpu = 0;
        const double seconds =
            FirstFrame(state, screen, folder, program, "duskmere-desktop", pack, peak, cpu);
        if (seconds < 0) {
            state.SkipWithError("the program did not start or showed no frame within 10 s");
            break;
        }
        first.push_back(seconds);
        peaks.push_back(peak);
        cpus.push_back(cpu);
        double unused = 0, unused_cpu = 0;
        bare.push_back(StartOnce(
            "/bin/true", screen.display(), [] { return false; }, false, unused, unused_cpu));
        double platform_peak = 0;
        const double platform_seconds = FirstFrame(state, screen, folder, platform, "platform_first_frame",
                                                   pack, platform_peak, unused_cpu);
        if (platform_seconds < 0) {
            state.SkipWithError("the platform program did not start or showed no frame within 10 s");
            break;
        }
        platform_first.push_back(platform_seconds);
        platform_peaks.push_back(platform_peak);
        ratios.push_back(seconds / platform_seconds);
        state.SetIterationTime(seconds);
    }
    std::string clear = std::string("rm -rf '") + base + "'";
    if (system(clear.c_str()) != 0)
        state.SkipWithError("could not remove the program's folder");
    state.counters["ms_first_frame"] = bench::Median(first) * 1e3;
    state.counters["mb_peak"] = bench::Median(peaks) / (1024.0 * 1024.0);
    state.counters["ms_cpu"] = bench::Median(cpus) * 1e3;
    state.counters["ms_platform_first_frame"] = bench::Median(platform_first) * 1e3;
    state.counters["mb_platform_peak"] = bench::Median(platform_peaks) / (1024.0 * 1024.0);
    state.counters["ms_bare_start"] = bench::Median(bare) * 1e3;
    state.counters["ratio_platform"] = bench::Median(ratios);
}

}  // namespace

BENCHMARK(BM_StartUp)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
