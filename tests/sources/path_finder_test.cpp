// PathFinder: worked walks, refusals, the 249-step limit, a step-by-step wave kept here as the reference
// for the queue-driven one, and the nearest free neighbour.
#include "sources/PathFinder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/math/fixed.h"
#include "tests/sources/location_data_fixture.h"
#include "tools/gamedata/fixtures.h"

namespace game_test {
namespace {

using lumora::Fixed;
using lumora::i16;
using lumora::Point;
using lumora::u8;

// The zone sits in the high four bits of a cell's byte and zone 0 means blocked. The low four bits
// do not affect walking, so any byte from 0x00 to 0x0F is a wall.
constexpr u8 kFree = 0x10;   // zone 1
constexpr u8 kFree2 = 0x20;  // zone 2
constexpr u8 kBlockedCell = 0x00;

// The casts are needed because brace initialisation refuses to narrow an int to i16.
Point P(int x, int y) {
    return Point{static_cast<i16>(x), static_cast<i16>(y)};
}

// Every cell free in zone 1.
void MakeOpenField(Location& location) {
    memset(location.scheme, kFree, sizeof(location.scheme));
}

// Does no range check: x and y have to lie in 0..27, or the write lands in another cell or outside
// the array.
void SetCell(Location& location, int x, int y, u8 byte) {
    location.scheme[SchemeIndex(x, y)] = byte;
}

// The steps in walking order (the path is stored backwards).
std::string Walk(const Path& path) {
    // Indexed by direction: 0 is left, 1 right, 2 up and 3 down. Other values come out as '?', so
    // a corrupt step shows up as a mismatch and does not read past the table.
    static const char kNames[] = "LRUD";
    std::string walk;
    for (int i = path.count - 1; i >= 0; --i)
        walk += path.steps[i] < 4 ? kNames[path.steps[i]] : '?';
    return walk;
}

// Free columns 0, 2, ..., 26 joined alternately at the bottom and the top through one cell of the odd
// columns between them: one corridor of 405 cells starting at (0, 0).
void MakeSerpentine(Location& location) {
    memset(location.scheme, kBlockedCell, sizeof(location.scheme));
    // The 14 even columns of 28 cells give 392 cells, and the 13 joining cells below bring the
    // corridor to 405. Column 27 stays blocked.
    for (int x = 0; x < Map_Total_Cells; x += 2)
        for (int y = 0; y < Map_Total_Cells; ++y)
            SetCell(location, x, y, kFree);
    // x / 2 numbers the joins from 0: x = 1 is join 0 and opens the bottom row, x = 3 is join 1
    // and opens the top row.
    for (int x = 1; x < Map_Total_Cells - 1; x += 2)
        SetCell(location, x, (x / 2) % 2 == 0 ? Map_Total_Cells - 1 : 0, kFree);
}

// Steps from `from` to every cell over free cells; -1 where no walk leads.
std::vector<int> Distances(const Location& location, Point from) {
    // A breadth-first search, where -1 also marks a cell as not yet visited.
    std::vector<int> distance(kSchemeSize, -1);
    std::deque<Point> queue{from};
    distance[SchemeIndex(from.x, from.y)] = 0;
    while (!queue.empty()) {
        Point c = queue.front();
        queue.pop_front();
        for (u8 d = 0; d < 4; ++d) {
            Point n = c;
            StepCell(n, d);
            // IsFree has to be asked first: it is false outside the grid, so the distance is not
            // looked up with an index that is out of range.
            if (!location.IsFree(n.x, n.y) || distance[SchemeIndex(n.x, n.y)] >= 0)
                continue;
            // The distance is set when the cell is queued, not when it is taken out, so no cell
            // enters the queue twice.
            distance[SchemeIndex(n.x, n.y)] = distance[SchemeIndex(c.x, c.y)] + 1;
            queue.push_back(n);
        }
    }
    return distance;
}

// The search as the wave is written down: every wave rescans the square around the start.
bool LiteralFindPath(Point from, Point to, Path& path, const Location& location, bool any_zone, u8* grid) {
    auto in_grid = [](int x, int y) { return x >= 0 && x < 28 && y >= 0 && y < 28; };
    // Cleared before any refusal, so a failed search leaves an empty path and not the caller's old
    // steps.
    path.count = 0;
    if (!in_grid(to.x, to.y) || !in_grid(from.x, from.y))
        return false;
    if (!any_zone && !location.SameZone(from.x, from.y, to.x, to.y))
        return false;
    // Comes after the zone check, so a blocked cell reaches itself only with any_zone. It returns
    // before the grid is filled, which is why the comparison test skips the grid in this case.
    if (from == to)
        return true;
    // 255 means not reached, 254 is the target and 0 the start. Wave numbers go no higher than
    // 250, so they cannot be mistaken for either mark.
    memset(grid, 255, kSchemeSize);
    grid[SchemeIndex(to.x, to.y)] = 254;
    grid[SchemeIndex(from.x, from.y)] = 0;
    int i = 0;
    for (;;) {
        // Noted and not acted on at once: the current wave is finished for all its cells, so the
        // grid left behind does not depend on the order of the scan.
        bool reached = false;
        // A cell numbered i is at most i steps away from the start, so this square, cut off at the
        // grid's edge, holds the whole wave.
        for (int x = std::max(from.x - i, 0); x <= std::min(from.x + i, 27); ++x) {
            for (int y = std::max(from.y - i, 0); y <= std::min(from.y + i, 27); ++y) {
                if (grid[SchemeIndex(x, y)] != i)
                    continue;
                const int around[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
                for (const auto& n : around) {
                    if (!in_grid(n[0], n[1]))
                        continue;
                    u8& value = grid[SchemeIndex(n[0], n[1])];
                    // Tested before IsFree, so a blocked target can still be reached when any_zone
                    // is set. The mark stays 254, and the walk does not pass through the target.
                    if (value == 254)
                        reached = true;
                    else if (location.IsFree(n[0], n[1]) && i < value)
                        value = static_cast<u8>(i + 1);
                }
            }
        }
        ++i;
        // Tested before `reached`, so a target touched by wave 249, which is 250 steps away, is
        // still refused, while one at 249 steps is found. It also ends the search when the target
        // cannot be reached and the waves have run dry.
        if (i == 250) {
            path.count = 0;
            return false;
        }
        if (reached)
            break;
    }
    // The number of the cells one step before the target. The way back visits one cell for each
    // number from n down to 0, so the path has n + 1 steps.
    const int n = i - 1;
    // 16.16 fixed point: each axis is split into its distance plus one parts. For a distance of 3,
    // sx is 1/4 and ax starts at 3/4. Adding one also avoids dividing by zero when the axis has no
    // distance.
    const Fixed sx = lumora::FixedDiv(lumora::kFixedOne, (std::abs(to.x - from.x) + 1) << 16);
    const Fixed sy = lumora::FixedDiv(lumora::kFixedOne, (std::abs(to.y - from.y) + 1) << 16);
    Fixed ax = lumora::kFixedOne - sx, ay = lumora::kFixedOne - sy;
    Point c = to;
    for (int v = n; v >= 0; --v) {
        struct Candidate {
            int x, y;
            // The step leading from this neighbour to the current cell, hence the opposite of the
            // side it lies on: the left neighbour carries 1, right.
            u8 direction;
        };
        const Candidate all[4] = {{c.x - 1, c.y, 1}, {c.x + 1, c.y, 0}, {c.x, c.y - 1, 3}, {c.x, c.y + 1, 2}};
        std::vector<Candidate> list;
        for (const Candidate& k : all)
            if (in_grid(k.x, k.y) && grid[SchemeIndex(k.x, k.y)] == v)
                list.push_back(k);
        // A reached cell numbered v + 1 has a neighbour numbered v, so the list is not empty; at()
        // would throw if that rule were broken.
        Candidate chosen = list.at(0);
        // With a choice, the axis with more left to go wins, and a tie goes to the vertical one.
        // From (0, 0) to (3, 3) both start at 3/4, so the last step is D and ay drops to 1/2; then
        // ax is larger and R follows. Read forwards, this gives RDRDRD.
        if (list.size() > 1) {
            for (const Candidate& k : list) {
                bool horizontal = k.direction <= 1;
                if (ax > ay ? horizontal : !horizontal) {
                    chosen = k;
                    break;
                }
            }
        }
        path.steps[path.count++] = chosen.direction;
        // Uses the column before the move. The share shrinks by one part for a step back towards
        // the start, and grows when the cell already lies past the start and the step leads
        // further away, as in a detour.
        if (chosen.direction == 1)
            ax += c.x < from.x ? sx : -sx;
        else if (chosen.direction == 0)
            ax += c.x > from.x ? sx : -sx;
        else if (chosen.direction == 3)
            ay += c.y < from.y ? sy : -sy;
        else
            ay += c.y > from.y ? sy : -sy;
        c = P(chosen.x, chosen.y);
    }
    return true;
}

// --- Worked walks on an open field ------------------------------------------------------------------------

struct WalkCase {
    const char* name;
    Point from, to;
    // The letters in walking order, as Walk returns them; empty when start and target are the same
    // cell.
    const char* walk;
};

class PathFinderWalk : public testing::TestWithParam<WalkCase> {};

TEST_P(PathFinderWalk, TakesTheStepsNearestTheStraightLine) {
    const WalkCase& c = GetParam();
    Location field;
    MakeOpenField(field);
    PathFinder finder;
    Path path;
    // A stale count that FindPath has to overwrite, even for same_cell, where no step is added.
    path.count = 77;
    ASSERT_TRUE(finder.FindPath(c.from, c.to, path, field));
    EXPECT_EQ(Walk(path), c.walk);
    // Replays the steps from the start, which checks the path against StepCell and not just
    // against the letters.
    Point at = c.from;
    for (int i = path.count - 1; i >= 0; --i)
        StepCell(at, path.steps[i]);
    EXPECT_EQ(at, c.to);
}

// In shallow_4_1 ax starts at 4/5 and ay at 1/2. Going back from the target, two R steps bring ax
// to 2/5, now below ay, so D comes next and two more R finish: RRDRR.
INSTANTIATE_TEST_SUITE_P(Cases, PathFinderWalk,
                         testing::Values(WalkCase{"same_cell", P(4, 4), P(4, 4), ""},
                                         WalkCase{"neighbour_right", P(5, 5), P(6, 5), "R"},
                                         WalkCase{"neighbour_up", P(5, 5), P(5, 4), "U"},
                                         WalkCase{"diagonal_3_3", P(0, 0), P(3, 3), "RDRDRD"},
                                         WalkCase{"shallow_4_1", P(0, 0), P(4, 1), "RRDRR"},
                                         WalkCase{"straight_down", P(2, 2), P(2, 9), "DDDDDDD"},
                                         WalkCase{"back_up_left", P(3, 3), P(0, 0), "LULULU"},
                                         WalkCase{"corner_to_corner", P(27, 0), P(0, 27),
                                                  "LDLDLDLDLDLDLDLDLDLDLDLDLDLDLDLDLDLDLDLDLDLDLDLDLDLDLD"}),
                         [](const auto& info) { return info.param.name; });

// --- Refusals
// -----------------------------------------------------------------------------------------------

struct PathRefusalCase {
    const char* name;
    Point from, to;
    bool any_zone;
    bool found;
    // The expected path.count, which is 0 for each refusal and also for a start that is already
    // the target.
    int steps;
};

class PathFinderRefusal : public testing::TestWithParam<PathRefusalCase> {
protected:
    // Zone 1 everywhere but a wall at x = 10 (a gap at y = 27), a zone-2 cell at (20, 20) and a blocked
    // cell at (3, 3); the column x = 24 walls off x 25..27, still zone 1.
    void SetUp() override {
        MakeOpenField(location_);
        // Stops before y = 27, which leaves the one gap in this wall. The wall at x = 24 below has
        // none.
        for (int y = 0; y < 27; ++y)
            SetCell(location_, 10, y, kBlockedCell);
        SetCell(location_, 20, 20, kFree2);
        SetCell(location_, 3, 3, kBlockedCell);
        for (int y = 0; y < 28; ++y)
            SetCell(location_, 24, y, kBlockedCell);
    }
    Location location_;
};

TEST_P(PathFinderRefusal, Answers) {
    const PathRefusalCase& c = GetParam();
    PathFinder finder;
    Path path;
    // Left over on purpose: a refusal has to reset it to 0.
    path.count = 5;
    EXPECT_EQ(finder.FindPath(c.from, c.to, path, location_, c.any_zone), c.found);
    EXPECT_EQ(path.count, c.steps);
}

// around_the_wall goes 27 down, 2 right through the gap and 27 up, 56 steps in all.
// walled_off_same_zone passes the zone check and fails only in the search. With any_zone the start
// and the target may be blocked or in another zone, but the target still has to be reached by a
// walk.
INSTANTIATE_TEST_SUITE_P(
    Cases, PathFinderRefusal,
    testing::Values(PathRefusalCase{"from_x_negative", P(-1, 0), P(1, 1), true, false, 0},
                    PathRefusalCase{"to_y_28", P(0, 0), P(1, 28), true, false, 0},
                    PathRefusalCase{"blocked_start", P(3, 3), P(5, 5), false, false, 0},
                    PathRefusalCase{"target_on_wall", P(0, 0), P(10, 5), false, false, 0},
                    PathRefusalCase{"target_other_zone", P(19, 20), P(20, 20), false, false, 0},
                    PathRefusalCase{"wall_reached_any_zone", P(9, 5), P(10, 5), true, true, 1},
                    PathRefusalCase{"other_zone_any_zone", P(19, 20), P(20, 20), true, true, 1},
                    PathRefusalCase{"blocked_start_any_zone", P(3, 3), P(3, 5), true, true, 2},
                    PathRefusalCase{"blocked_same_cell_any_zone", P(3, 3), P(3, 3), true, true, 0},
                    PathRefusalCase{"around_the_wall", P(9, 0), P(11, 0), false, true, 56},
                    PathRefusalCase{"walled_off_same_zone", P(0, 0), P(26, 5), false, false, 0}),
    [](const auto& info) { return info.param.name; });

// --- The step limit
// -----------------------------------------------------------------------------------------

TEST(PathFinderLimit, FindsTheTargetAt249StepsButNot250) {
    Location corridor;
    MakeSerpentine(corridor);
    const std::vector<int> distance = Distances(corridor, P(0, 0));
    // Confirms that the corridor has its full length before the limit is measured on it; cell 405
    // is 404 steps from the start.
    ASSERT_EQ(*std::max_element(distance.begin(), distance.end()), 404);
    PathFinder finder;
    for (int steps : {248, 249, 250, 251, 404}) {
        SCOPED_TRACE(steps);
        // The corridor does not branch, so each distance belongs to one cell. The position found
        // is a scheme index, x * 28 + y: index 55 is x = 1, y = 27, which is 28 steps from the
        // start.
        auto cell = std::find(distance.begin(), distance.end(), steps) - distance.begin();
        const Point to = P(static_cast<int>(cell) / 28, static_cast<int>(cell) % 28);
        Path path;
        const bool found = finder.FindPath(P(0, 0), to, path, corridor);
        EXPECT_EQ(found, steps <= 249);
        EXPECT_EQ(path.count, found ? steps : 0);
    }
}

// --- The queue-driven wave against the step-by-step one
// -----------------------------------------------------

TEST(PathFinderWave, MatchesTheStepByStepWaveOnRandomGrids) {
    // The fixed seed makes each run draw the same grids, so the round number in a failure is
    // enough to find it again.
    std::mt19937 random(20261215);
    // Shared by all rounds, so marks left over from an earlier search would show up as a
    // difference.
    PathFinder finder;
    u8 literal_grid[kSchemeSize];
    int found_count = 0, refused_count = 0;
    for (int round = 0; round < 1500; ++round) {
        Location location;
        // Every 50th round uses the long corridor, which offers distances around and beyond the
        // step limit that random grids seldom reach.
        if (round % 50 == 0) {
            MakeSerpentine(location);
        } else {
            const int blocked_percent = static_cast<int>(random() % 55);
            const bool two_zones = round % 7 == 0;
            for (u8& cell : location.scheme) {
                const bool blocked = static_cast<int>(random() % 100) < blocked_percent;
                // Blocked cells get a random kind in zone 0 and free cells a random kind in zone 1
                // or 2, so a search that takes the low four bits for walkability would differ from
                // the reference.
                cell = blocked
                           ? static_cast<u8>(random() % 16)
                           : static_cast<u8>((two_zones && random() % 2 ? kFree2 : kFree) | (random() % 16));
            }
        }
        // The start ranges over -1..28 and so sometimes falls outside the grid; the target stays
        // within 0..27.
        const Point from = P(static_cast<int>(random() % 30) - 1, static_cast<int>(random() % 30) - 1);
        const Point to = P(static_cast<int>(random() % 28), static_cast<int>(random() % 28));
        const bool any_zone = round % 5 == 0;
        Path expected, actual;
        const bool literal = LiteralFindPath(from, to, expected, location, any_zone, literal_grid);
        const bool found = finder.FindPath(from, to, actual, location, any_zone);
        SCOPED_TRACE(round);
        ASSERT_EQ(found, literal);
        ASSERT_EQ(actual.count, expected.count);
        // Compares just the steps in use, as the rest of the array is not part of the path.
        ASSERT_EQ(0, memcmp(actual.steps, expected.steps, static_cast<size_t>(expected.count)));
        if (found && !(from == to)) {
            // The whole wave has to agree, not just the path: the queue-driven search must number
            // the same cells, finish the last wave and keep the same marks for the target and for
            // cells not reached.
            ASSERT_EQ(0, memcmp(finder.wave, literal_grid, kSchemeSize));
        }
        (found ? found_count : refused_count)++;
    }
    // Both outcomes must be well represented for the comparison to mean anything.
    EXPECT_GT(found_count, 300);
    EXPECT_GT(refused_count, 300);
}

// --- The demo maze
// -------------------------------------------------------------------------------------------

class DemoMaze : public LocationDataTest {
protected:
    void SetUp() override {
        LocationDataTest::SetUp();
        gamedata::PackBuilder pack;
        gamedata::fixtures::AddWorld(pack);
        Mount(pack);
        maze_ = std::make_unique<Location>();
        maze_->g_data = &data_;
        // A fatal failure in SetUp makes the framework skip the test body, so no walk is tried on
        // a maze that did not load.
        ASSERT_TRUE(maze_->Load({11, 11, 0}));
    }
    void TearDown() override {
        maze_.reset();
        LocationDataTest::TearDown();
    }
    std::unique_ptr<Location> maze_;
};

TEST_F(DemoMaze, LeadsFromTheEntranceToItsFarEndButNotIntoThePocket) {
    PathFinder finder;
    ::Path path;
    struct {
        Point to;
        bool found;
        int steps;
    } walks[] = {{P(25, 15), true, 83}, {P(19, 1), true, 83}, {P(1, 25), true, 49}, {P(21, 21), false, 0}};
    for (const auto& walk : walks) {
        SCOPED_TRACE(testing::Message() << walk.to.x << "," << walk.to.y);
        // All targets share the entrance's zone, including the pocket at (21, 21). Its refusal
        // therefore comes from the search finding no way in, not from the zone check.
        EXPECT_TRUE(maze_->SameZone(0, 13, walk.to.x, walk.to.y));
        EXPECT_EQ(finder.FindPath(P(0, 13), walk.to, path, *maze_), walk.found);
        EXPECT_EQ(path.count, walk.steps);
        Point at = P(0, 13);
        // Each cell stepped on has to be free, so a path of the right length that cuts through a
        // wall still fails. After a refusal the count is 0 and the loop does nothing.
        for (int i = path.count - 1; i >= 0; --i) {
            StepCell(at, path.steps[i]);
            EXPECT_TRUE(maze_->IsFree(at.x, at.y));
        }
        if (walk.found) {
            EXPECT_EQ(at, walk.to);
        }
    }
}

// --- Cell helpers
// ---------------------------------------------------------------------------------------------

TEST(StepCell, MovesOneCellPerDirectionAndIgnoresOtherValues) {
    const std::pair<u8, Point> moves[] = {
        {DIR_LEFT, P(4, 5)}, {DIR_RIGHT, P(6, 5)}, {DIR_UP, P(5, 4)}, {DIR_DOWN, P(5, 6)}, {4, P(5, 5)}};
    for (const auto& [direction, expected] : moves) {
        Point cell = P(5, 5);
        StepCell(cell, direction);
        // Converted to int because a u8 would be printed as a character.
        EXPECT_EQ(cell, expected) << int{direction};
    }
}

struct NeighbourCase {
    const char* name;
    Point from, to;
    bool found;
    // What the target holds after the call; in the cases that find nothing it is the unchanged
    // input.
    Point result;
};

class NearestFreeNeighbour : public testing::TestWithParam<NeighbourCase> {
protected:
    // Zone 1 everywhere but zone 2 at (10, 9), blocked cells at (11, 10), (6, 6) and (14, 15), and a
    // blocked square x, y 20..27 with one free cell at (25, 25).
    void SetUp() override {
        MakeOpenField(location_);
        SetCell(location_, 10, 9, kFree2);
        SetCell(location_, 11, 10, kBlockedCell);
        SetCell(location_, 6, 6, kBlockedCell);
        SetCell(location_, 14, 15, kBlockedCell);
        for (int x = 20; x < 28; ++x)
            for (int y = 20; y < 28; ++y)
                SetCell(location_, x, y, kBlockedCell);
        // Has to follow the loops, which would otherwise block this cell again.
        SetCell(location_, 25, 25, kFree);
    }
    Location location_;
};

TEST_P(NearestFreeNeighbour, Answers) {
    const NeighbourCase& c = GetParam();
    // A copy, because the function replaces the target in place and the parameter is const.
    Point to = c.to;
    EXPECT_EQ(Location::NearestFreeNeighbour(c.from, to, location_), c.found);
    EXPECT_EQ(to, c.result);
}

// In nearest_wins the right neighbour (11, 10) is blocked and (10, 9) is in zone 2; of the two
// left, (10, 11) lies closer to (15, 10) than (9, 10) does. same_cell succeeds on a blocked cell,
// so equality is settled before the zones are looked at. In tie_up_before_down, (15, 14) and (15,
// 16) are equally far and the upper one is taken.
INSTANTIATE_TEST_SUITE_P(
    Cases, NearestFreeNeighbour,
    testing::Values(NeighbourCase{"same_cell", P(6, 6), P(6, 6), true, P(6, 6)},
                    NeighbourCase{"corner_skips_outside", P(5, 5), P(0, 0), true, P(1, 0)},
                    NeighbourCase{"tie_up_before_down", P(12, 15), P(15, 15), true, P(15, 14)},
                    NeighbourCase{"nearest_wins", P(15, 10), P(10, 10), true, P(10, 11)},
                    NeighbourCase{"other_zone_and_blocked_skipped", P(10, 0), P(10, 10), true, P(9, 10)},
                    NeighbourCase{"blocked_from", P(6, 6), P(2, 2), false, P(2, 2)},
                    NeighbourCase{"from_outside", P(-1, 0), P(2, 2), false, P(2, 2)},
                    NeighbourCase{"no_neighbour_qualifies", P(1, 1), P(22, 22), false, P(22, 22)},
                    NeighbourCase{"only_one_qualifies", P(1, 1), P(25, 24), true, P(25, 25)}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace game_test
