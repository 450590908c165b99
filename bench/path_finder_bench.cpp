// Path finding on 28 x 28 grids (open field, the demo maze, a serpentine corridor at the longest walk
// accepted, a target walled off) against a plain breadth-first search with a plain walk back. The counter
// "ratio" is PathFinder's time over the baseline's, measured in alternating batches (goal: at most 1.5);
// "us_per_path" is PathFinder's time per search (goal: under 20 in the worst case).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>

#include "sources/Location.h"
#include "sources/PathFinder.h"
#include "tools/gamedata/world.h"

namespace {

using lumora::Point;
using lumora::u8;

struct Case {
    const char* name;
    std::unique_ptr<Location> location;
    Point from, to;
};

Point P(int x, int y) {
    return Point{static_cast<lumora::i16>(x), static_cast<lumora::i16>(y)};
}

std::unique_ptr<Location> OpenField() {
    auto location = std::make_unique<Location>();
    memset(location->scheme, 0x10, sizeof(location->scheme));
    return location;
}

std::unique_ptr<Location> DemoMaze() {
    auto location = std::make_unique<Location>();
    for (const gamedata::WorldLocation& world : gamedata::DemoWorld()) {
        if (world.x == 11 && world.y == 11 && world.z == 0) {
            const gamedata::LocationFile file = gamedata::MakeLocationFile(world);
            memcpy(location->scheme, file.scheme.data(), sizeof(location->scheme));
        }
    }
    return location;
}

// Free columns 0, 2, ..., 26 joined alternately at the bottom and the top: one corridor from (0, 0).
// Cell (16, 17) lies 249 steps along it, the longest walk a search accepts.
std::unique_ptr<Location> Serpentine() {
    auto location = std::make_unique<Location>();
    for (int x = 0; x < Map_Total_Cells; x += 2)
        for (int y = 0; y < Map_Total_Cells; ++y)
            location->scheme[SchemeIndex(x, y)] = 0x10;
    for (int x = 1; x < Map_Total_Cells - 1; x += 2)
        location->scheme[SchemeIndex(x, (x / 2) % 2 == 0 ? Map_Total_Cells - 1 : 0)] = 0x10;
    return location;
}

Case* Cases() {
    static Case cases[] = {
        {"open_field", OpenField(), P(0, 0), P(27, 27)},
        {"maze", DemoMaze(), P(0, 13), P(25, 15)},
        {"serpentine_249", Serpentine(), P(0, 0), P(16, 17)},
        {"walled_off", DemoMaze(), P(0, 13), P(21, 21)},
    };
    return cases;
}

// The baseline: a breadth-first search with a plain queue that stops when it takes the target, then walks
// back over any neighbour one step nearer.
class PlainBfs {
public:
    bool Find(Point from, Point to, Path& path, const Location& location) {
        path.count = 0;
        for (short& d : distance_)
            d = -1;
        int head = 0, tail = 0;
        queue_[tail++] = SchemeIndex(from.x, from.y);
        distance_[queue_[0]] = 0;
        const int target = static_cast<int>(SchemeIndex(to.x, to.y));
        while (head < tail) {
            const int cell = queue_[head++];
            if (cell == target)
                break;
            const int x = cell / Map_Total_Cells, y = cell % Map_Total_Cells;
            const int nx[4] = {x - 1, x + 1, x, x};
            const int ny[4] = {y, y, y - 1, y + 1};
            for (int i = 0; i < 4; ++i) {
                if (!location.IsFree(nx[i], ny[i]))
                    continue;
                const int n = static_cast<int>(SchemeIndex(nx[i], ny[i]));
                if (distance_[n] >= 0)
                    continue;
                distance_[n] = static_cast<short>(distance_[cell] + 1);
                queue_[tail++] = n;
            }
        }
        if (distance_[target] < 0 || distance_[target] > 249)
            return false;
        Point c = to;
        while (!(c == from)) {
            const int here = distance_[SchemeIndex(c.x, c.y)];
            const Point around[4] = {P(c.x - 1, c.y), P(c.x + 1, c.y), P(c.x, c.y - 1), P(c.x, c.y + 1)};
            const u8 directions[4] = {DIR_RIGHT, DIR_LEFT, DIR_DOWN, DIR_UP};
            for (int i = 0; i < 4; ++i) {
                const Point& n = around[i];
                if (n.x >= 0 && n.x < 28 && n.y >= 0 && n.y < 28 &&
                    distance_[SchemeIndex(n.x, n.y)] == here - 1) {
                    path.steps[path.count++] = directions[i];
                    c = n;
                    break;
                }
            }
        }
        return true;
    }

private:
    short distance_[kSchemeSize];
    int queue_[kSchemeSize];
};

constexpr int kBatch = 64;

void BM_PlainBfs(benchmark::State& state) {
    const Case& c = Cases()[state.range(0)];
    PlainBfs bfs;
    Path path;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bfs.Find(c.from, c.to, path, *c.location));
        benchmark::ClobberMemory();
    }
    state.SetLabel(c.name);
}

// Each iteration times a batch of searches (the time reported) and then a batch of the baseline's, so that
// the ratio compares batches run under the same conditions.
void BM_FindPath(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const Case& c = Cases()[state.range(0)];
    PathFinder finder;
    PlainBfs bfs;
    Path path;
    finder.FindPath(c.from, c.to, path, *c.location);
    const int steps = path.count;
    double ours = 0, plain = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int i = 0; i < kBatch; ++i) {
            benchmark::DoNotOptimize(finder.FindPath(c.from, c.to, path, *c.location));
            benchmark::ClobberMemory();
        }
        const auto found = Clock::now();
        for (int i = 0; i < kBatch; ++i) {
            benchmark::DoNotOptimize(bfs.Find(c.from, c.to, path, *c.location));
            benchmark::ClobberMemory();
        }
        const auto done = Clock::now();
        const double batch = std::chrono::duration<double>(found - start).count();
        ours += batch;
        plain += std::chrono::duration<double>(done - found).count();
        state.SetIterationTime(batch);
    }
    state.SetLabel(c.name);
    state.counters["ratio"] = plain > 0 ? ours / plain : 0;
    state.counters["us_per_path"] =
        state.iterations() ? ours * 1e6 / (double(state.iterations()) * kBatch) : 0;
    state.counters["steps"] = steps;
}

}  // namespace

BENCHMARK(BM_PlainBfs)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindPath)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond)->UseManualTime();

BENCHMARK_MAIN();
