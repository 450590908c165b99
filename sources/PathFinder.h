// PathFinder: the shortest walk between two cells of the current location, kept near the straight line.
#pragma once

#include "engine/core/geometry.h"
#include "engine/core/types.h"
#include "sources/Location.h"

// One step of a walk; a Path holds one byte per step.
enum Directions : lumora::u8 {
    DIR_LEFT = 0,   // x - 1
    DIR_RIGHT = 1,  // x + 1
    DIR_UP = 2,     // y - 1
    DIR_DOWN = 3,   // y + 1
};

// Steps a Path can hold.
constexpr lumora::i32 kPathCapacity = 252;

// A walk stored backwards: steps[count - 1] is the first step out of the start cell and steps[0] the step
// into the destination. The walker takes steps[count - 1] and decrements count.
struct Path {
    lumora::u8 steps[kPathCapacity] = {};
    lumora::i32 count = 0;
};

// Moves the cell one step in a Directions value; any other value leaves it.
void StepCell(lumora::Point& cell, lumora::u8 direction);

// One for the whole run (g_data->path_finder). Holds nothing between searches but the last wave.
class PathFinder {
public:
    // Wave values besides the step counts 0..249.
    static constexpr lumora::u8 kUnreached = 255;
    static constexpr lumora::u8 kDestination = 254;
    // A destination this many steps away or more is out of reach: paths hold at most 249 steps.
    static constexpr lumora::i32 kMaxWave = 250;

    // Fills path with the shortest walk over free cells from `from` to `to`; among walks of equal length
    // the one keeping nearest to the straight line between the two. False with an empty path when a cell
    // lies outside the grid, when (unless any_zone) `from` is not free or `to` lies in another zone, or when
    // no walk of at most 249 steps exists. `to` itself need not be free. True with no steps when the two
    // are equal.
    bool FindPath(lumora::Point from, lumora::Point to, Path& path, const Location& location,
                  bool any_zone = false) {
        return FindPath(from, to, path, location.scheme, any_zone);
    }
    // The same over a cell grid alone: kSchemeSize bytes indexed like Location::scheme.
    bool FindPath(lumora::Point from, lumora::Point to, Path& path, const lumora::u8* scheme,
                  bool any_zone = false);

    // The last search's wave, indexed like a cell grid: steps from the start, kUnreached or kDestination.
    lumora::u8 wave[kSchemeSize] = {};

private:
    // Writes the walk from `to` back to the start over cells of the wave values n, n - 1, ..., 0.
    void WalkBack(lumora::Point from, lumora::Point to, lumora::i32 n, Path& path) const;

    lumora::u16 queue_[kSchemeSize] = {};  // cells in the order the wave reached them
};
