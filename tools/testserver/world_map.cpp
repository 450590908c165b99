// The world map's cell grids, its crossings, free-cell search and the client's walks, and the demo world's
// map.
#include "tools/testserver/world_map.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "sources/Location.h"
#include "sources/PathFinder.h"
#include "tools/gamedata/world.h"
#include "tools/gamedata/world_writer.h"
#include "tools/testserver/schema.h"

namespace testserver {

// Keeps a 28 by 28 grid of cell bytes for each known location and answers where a figure can
// stand, cross or walk. AddLocationFile fills the grids; the searches and crossings then read them
// through CellByte, whose 0 for anything absent fails every walkability test. Walk instead hands
// the raw grid to the client's path finder, and Approach shortens its result. GoRound turns a
// NearestClear search into a decision, and WalkerStep puts a short wait before it, counted in a
// variable its caller keeps between steps.
std::string Place::ToString() const {
    return std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(z);
}

std::string CellText(const Cell& cell) {
    return std::to_string(cell.x) + "," + std::to_string(cell.y);
}

void WorldMap::AddLocationFile(const Place& place, const Bytes& file) {
    // The check comes before the grid is touched: a longer file would make the copy below run past
    // the array, and a refused file leaves an earlier grid of the place as it was.
    if (file.size() != kLocationFileSize)
        throw Error("location " + place.ToString() + ": a location file holds " +
                    std::to_string(kLocationFileSize) + " bytes, not " + std::to_string(file.size()));
    auto& grid = grids_[place];
    // Skips the 4-byte descriptor; the 784 bytes left fill the grid exactly.
    std::copy(file.begin() + 4, file.end(), grid.begin());
}

uint8_t WorldMap::CellByte(const Place& place, const Cell& cell) const {
    auto it = grids_.find(place);
    if (it == grids_.end() || cell.x < 0 || cell.y < 0 || cell.x >= kLocationCells ||
        cell.y >= kLocationCells)
        return 0;
    // The index runs by column: cell 12,7 is byte 12 * 28 + 7 = 343.
    return it->second[static_cast<size_t>(cell.x * kLocationCells + cell.y)];
}

std::optional<Arrival> WorldMap::CrossingAt(const Place& place, const Cell& cell) const {
    // The location needs its own test, as the border branches below do not look at the cell's byte
    // and would lead out of a location that does not exist.
    if (!Exists(place) || cell.x < 0 || cell.y < 0 || cell.x >= kLocationCells || cell.y >= kLocationCells)
        return std::nullopt;
    // The order of the tests decides cells that fit several: a passage on the border changes the
    // layer, and a corner crosses in x, so 27,27 arrives on 0,27 of the place at x + 1.
    constexpr int kLast = kLocationCells - 1;
    Arrival arrival{place, cell};
    const uint8_t kind = CellByte(place, cell) & 0x0F;
    // The neighbour's coordinates wrap as bytes, as the client computes them.
    if (kind == kPassageUp || kind == kPassageDown) {
        arrival.place.z = static_cast<uint8_t>(place.z + (kind == kPassageUp ? 1 : -1));
        arrival.cell.y = cell.y + 1;
    } else if (cell.x == kLast) {
        arrival.place.x = static_cast<uint8_t>(place.x + 1);
        arrival.cell.x = 0;
    } else if (cell.x == 0) {
        arrival.place.x = static_cast<uint8_t>(place.x - 1);
        arrival.cell.x = kLast;
    } else if (cell.y == kLast) {
        arrival.place.y = static_cast<uint8_t>(place.y + 1);
        arrival.cell.y = 0;
    } else if (cell.y == 0) {
        arrival.place.y = static_cast<uint8_t>(place.y - 1);
        arrival.cell.y = kLast;
    } else {
        return std::nullopt;
    }
    if (!Exists(arrival.place))
        return std::nullopt;
    return arrival;
}

std::optional<Cell> WorldMap::NearestFree(const Place& place, const Cell& cell) const {
    std::optional<Cell> nearest;
    int best = 0;
    for (int x = 0; x < kLocationCells; ++x) {
        for (int y = 0; y < kLocationCells; ++y) {
            // Counts steps along the two axes and ignores walls and zones, so the cell found may
            // not be reachable from `cell`.
            const int distance = std::abs(x - cell.x) + std::abs(y - cell.y);
            if (IsFree(place, {x, y}) && (!nearest || distance < best)) {
                nearest = Cell{x, y};
                best = distance;
            }
        }
    }
    return nearest;
}

std::optional<Cell> WorldMap::NearestClear(const Place& place, const Cell& cell,
                                           const std::optional<Cell>& mover,
                                           const std::function<bool(const Cell&)>& taken) const {
    if (!IsFree(place, cell))
        return std::nullopt;
    const uint8_t zone = CellByte(place, cell) >> 4;
    // Marks cells already put in a wave. Each cell enters one wave at most, which is what ends the
    // search.
    std::array<bool, kLocationCells * kLocationCells> reached{};
    auto index = [](const Cell& c) { return static_cast<size_t>(c.x * kLocationCells + c.y); };
    // The squared straight distance, enough for comparing: from a mover on 10,10 the cell 12,11 is
    // 5 away. Without a mover every cell counts 0, and the strict comparison below keeps the
    // first.
    auto away = [&](const Cell& c) {
        return mover ? (c.x - mover->x) * (c.x - mover->x) + (c.y - mover->y) * (c.y - mover->y) : 0;
    };
    std::vector<Cell> wave{cell};
    reached[index(cell)] = true;
    while (!wave.empty()) {
        std::optional<Cell> nearest;
        std::vector<Cell> next_wave;
        for (const Cell& here : wave) {
            if (!taken(here) && (!nearest || away(here) < away(*nearest)))
                nearest = here;
            for (const Cell step : {Cell{-1, 0}, Cell{1, 0}, Cell{0, -1}, Cell{0, 1}}) {
                // The zone is at least 1 because `cell` is free, so a cell outside the grid fails
                // the zone test before its index could be used on `reached`.
                const Cell next{here.x + step.x, here.y + step.y};
                // CellByte is 0 outside the grid: only cells of the grid pass.
                if (CellByte(place, next) >> 4 != zone || reached[index(next)])
                    continue;
                // Marked when queued, not when visited, or a cell with two neighbours in this wave
                // would be queued twice.
                reached[index(next)] = true;
                next_wave.push_back(next);
            }
        }
        // Decided only after the whole wave, since a later cell of the same wave may lie nearer to
        // the mover.
        if (nearest)
            return nearest;
        wave = std::move(next_wave);
    }
    return std::nullopt;
}

std::vector<Cell> WorldMap::Walk(const Place& place, const Cell& from, const Cell& to, bool any_zone) const {
    auto it = grids_.find(place);
    auto on_grid = [](const Cell& cell) {
        return cell.x >= 0 && cell.y >= 0 && cell.x < kLocationCells && cell.y < kLocationCells;
    };
    // Also keeps the coordinates within the 16 bits they are cast to below.
    if (it == grids_.end() || !on_grid(from) || !on_grid(to))
        return {};
    // The client's own path finder over the cell bytes, which both keep by column.
    static_assert(sizeof(it->second) == kSchemeSize);
    PathFinder finder;
    Path path;
    auto point = [](const Cell& cell) {
        return lumora::Point{static_cast<lumora::i16>(cell.x), static_cast<lumora::i16>(cell.y)};
    };
    if (!finder.FindPath(point(from), point(to), path, it->second.data(), any_zone))
        return {};
    std::vector<Cell> cells;
    lumora::Point at = point(from);
    // The path holds its steps last first, so they are replayed from the end; each one moves `at`
    // to the next cell.
    for (lumora::i32 i = path.count - 1; i >= 0; --i) {
        StepCell(at, path.steps[i]);
        cells.push_back({at.x, at.y});
    }
    return cells;
}

std::vector<Cell> WorldMap::Approach(const Place& place, const Cell& from, const Cell& to, int range,
                                     bool any_zone) const {
    std::vector<Cell> cells = Walk(place, from, to, any_zone);
    const size_t reach = static_cast<size_t>(std::max(range, 0));
    // The test keeps the unsigned subtraction from wrapping. A walk of 6 cells with range 2 keeps
    // the first 4; one of 2 cells keeps none.
    cells.resize(cells.size() > reach ? cells.size() - reach : 0);
    return cells;
}

int64_t CellWalkMs(int32_t speed) {
    constexpr int64_t kCellFixed = int64_t{kCellSide} << 16;
    constexpr int64_t kUpdatesPerSecond = 30;
    // Doubled in 64 bits, as twice a large speed does not fit in 32.
    const int64_t step = std::min<int64_t>(int64_t{speed} * 2, INT32_MAX);
    // Rounds up to whole updates: speed 0x14000 needs 9.6 of them, so 10, which gives 333 ms.
    const int64_t updates = step <= 0 ? 1 : (kCellFixed + step - 1) / step;
    return updates * 1000 / kUpdatesPerSecond;
}

GoingTo GoRound(const WorldMap& map, const Place& place, const Cell& goal, const std::optional<Cell>& side,
                const std::optional<Cell>& own, const std::function<bool(const Cell&)>& taken) {
    if (!taken(goal))
        return {Going::kStep, goal};
    const std::optional<Cell> clear = map.NearestClear(place, goal, side, taken);
    if (!clear)
        return {Going::kWait, goal};
    // `clear` holds a cell here, so an `own` of none never equals it and the figure goes round.
    return {clear == own ? Going::kStay : Going::kRound, *clear};
}

GoingTo WalkerStep(const WorldMap& map, const Place& place, const Cell& next, const std::optional<Cell>& from,
                   int& waited, const std::function<bool(const Cell&)>& taken) {
    // The counter goes 0, 1, 2 and the fourth step in a row with the cell taken goes round.
    if (taken(next) && waited < kWalkerWaits) {
        ++waited;
        return {Going::kWait, next};
    }
    const GoingTo to = GoRound(map, place, next, from, from, taken);
    // A failed search leaves the counter full, so the next step searches again at once; staying
    // resets it and costs three more waits.
    if (to.going != Going::kWait)
        waited = 0;
    return to;
}

WorldMap DemoWorldMap() {
    WorldMap map;
    for (const gamedata::WorldLocation& location : gamedata::DemoWorld()) {
        const Place place{static_cast<uint8_t>(location.x), static_cast<uint8_t>(location.y),
                          static_cast<uint8_t>(location.z)};
        map.AddLocationFile(place, gamedata::WriteLocationFile(gamedata::MakeLocationFile(location)));
    }
    return map;
}

}  // namespace testserver
