// The locations the game server knows: which exist, their cell grids, where exits and passages lead, the
// way a walker goes round a taken cell, and the client's walks over them.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/testserver/value.h"

namespace testserver {

// A location's world position as packets carry it: one byte each of x, y and the layer.
struct Place {
    uint8_t x = 0, y = 0, z = 0;

    auto operator<=>(const Place&) const = default;
    // "10,10,0"
    std::string ToString() const;
    // The value of a location field.
    Value ToValue() const { return Location{x, y, z}; }
};

// "12,7"
std::string CellText(const Cell& cell);

constexpr int kLocationCells = 28;

// Where a crossing leads: the location and the cell the hero arrives on.
struct Arrival {
    Place place;
    Cell cell;
};

class WorldMap {
public:
    // Cell kinds of the low nibble.
    static constexpr uint8_t kPassageUp = 9;
    static constexpr uint8_t kPassageDown = 10;
    // Bytes of a location file: the 4-byte descriptor, then the cell bytes column by column.
    static constexpr size_t kLocationFileSize = 4 + kLocationCells * kLocationCells;

    // Adds (or replaces) a location from the bytes of its location file; throws Error for another size.
    void AddLocationFile(const Place& place, const Bytes& file);

    bool Exists(const Place& place) const { return grids_.contains(place); }
    bool Empty() const { return grids_.empty(); }
    // The cell's byte: zone in the high nibble, kind in the low one; 0 (blocked) outside the grid or for a
    // location that does not exist.
    uint8_t CellByte(const Place& place, const Cell& cell) const;
    // Inside the grid and in a walkable zone.
    bool IsFree(const Place& place, const Cell& cell) const { return CellByte(place, cell) >= 0x10; }

    // Where stopping on the cell leads, as the client computes it: a border cell (x or y 0 or 27) to the
    // neighbour beyond that edge, arriving on the opposite edge; a passage (kind 9 or 10) to the same x, y
    // one layer up or down, arriving one row below the passage. None when the cell is neither or the
    // location it leads to does not exist. The arrival cell is as computed, free or not.
    std::optional<Arrival> CrossingAt(const Place& place, const Cell& cell) const;
    // The free cell nearest to `cell` (the cell itself when free; on a tie the first in column order);
    // none when the location has no free cell.
    std::optional<Cell> NearestFree(const Place& place, const Cell& cell) const;
    // The cell nearest to `cell` by steps over the free cells of its zone (the cell itself, then a wave of
    // steps left, right, up and down, in that order) for which `taken` is false; none when `cell` is not
    // free or every cell so reached is taken. Among the clear cells as few steps away, the one nearest to
    // `mover` (the cell of the figure going round) wins, so that it stops on its own side; on a tie, and
    // without a mover, the first in the wave's order. The client's path finder reaches it from any cell of
    // the zone that reaches `cell`.
    std::optional<Cell> NearestClear(const Place& place, const Cell& cell, const std::optional<Cell>& mover,
                                     const std::function<bool(const Cell&)>& taken) const;
    // The cells a client's hero steps into, in order, walking from `from` to `to`: the walk its path
    // finder (PathFinder::FindPath over the location's cell bytes; actors do not block) gives, `to` last,
    // free or not. Empty when the two are equal or there is no walk: a cell outside the grid, a location
    // that does not exist, and unless `any_zone` a `from` that is not free or a `to` in another zone.
    std::vector<Cell> Walk(const Place& place, const Cell& from, const Cell& to, bool any_zone) const;
    // The cells of that walk a hero takes to act on `to` from within `range` steps of it: all but the last
    // `range`, the last of them where it stops; empty when the walk is no longer than the range.
    std::vector<Cell> Approach(const Place& place, const Cell& from, const Cell& to, int range,
                               bool any_zone) const;

private:
    std::map<Place, std::array<uint8_t, kLocationCells * kLocationCells>> grids_;  // by column
};

// How many steps a walker (a walking spawned hero, a monster on its route) waits while the cell it heads for
// is taken, before it goes round.
constexpr int kWalkerWaits = 3;

// What a figure heading for a cell does this step.
enum class Going {
    kStep,   // onto the cell, which is clear
    kRound,  // to the clear cell nearest to it on the figure's side, the cell being taken
    kStay,   // nowhere: that nearest clear cell is the figure's own
    kWait,   // nowhere: the cell is taken and no cell of its zone is clear (or a walker still waits)
};
struct GoingTo {
    Going going = Going::kWait;
    Cell cell;  // where it goes (kStep, kRound) or stays (kStay)
};

// Where a figure on `own` (none when it enters or walks) heading for `goal` goes: onto `goal` while `taken`
// is false for it, else round to the cell NearestClear finds for it with `side` as the mover; it stays when
// that cell is `own`, and waits when there is none.
GoingTo GoRound(const WorldMap& map, const Place& place, const Cell& goal, const std::optional<Cell>& side,
                const std::optional<Cell>& own, const std::function<bool(const Cell&)>& taken);

// Where a walker heading for `next` (the end of its route's leg, or its entry cell) goes this step. While
// `taken` is false for `next`: a step onto it, and `waited` goes back to 0. While it is taken: a wait for
// kWalkerWaits steps, counted in `waited`; then GoRound with `from` (the walker's own cell, which `taken`
// must leave clear; none when it enters) as its side and own cell, and a wait while no cell is clear.
GoingTo WalkerStep(const WorldMap& map, const Place& place, const Cell& next, const std::optional<Cell>& from,
                   int& waited, const std::function<bool(const Cell&)>& taken);

// How long the client takes to walk its hero one cell at the wire speed (16.16, as SVP_INIT_HERO carries it):
// the hero moves twice the speed in pixels on each of 30 updates a second over a cell of 24 pixels, a
// step that does not reach the next cell's centre taking another update (0x10000: 12 updates, 400 ms). A
// speed of 0 or less, which the client takes for a step of 0, ends a cell at every update.
int64_t CellWalkMs(int32_t speed);

// The demo world, read from the location files the demo pack holds.
WorldMap DemoWorldMap();

}  // namespace testserver
