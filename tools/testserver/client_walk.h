// Where a client has a figure it walks: the cells it steps into, each with when it reaches it.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "tools/testserver/value.h"

namespace testserver {

// A client walks a figure one cell at a time: it steps from a cell's centre into the next cell, and the
// moment it reaches that cell's centre it picks the next. The cell it steps into (or stands on) is the
// client's "next cell", which a chasing actor walks to.
class ClientWalk {
public:
    // Standing on `cell`.
    explicit ClientWalk(const Cell& cell) : from_(cell) {}
    // From `from`, stepping into each of `cells` in turn: the first reached at `first_ms`, each next one
    // `cell_ms` later.
    ClientWalk(const Cell& from, const std::vector<Cell>& cells, int64_t first_ms, int64_t cell_ms);

    // The cell it steps into at `ms`, or stands on once the walk is over.
    Cell NextCell(int64_t ms) const;
    // The cell it steps from at `ms`; its cell once the walk is over.
    Cell StepsFrom(int64_t ms) const;
    // The cell it steps from into `cell` on this walk; none when the walk does not step into it.
    std::optional<Cell> Before(const Cell& cell) const;
    // True while it still steps at `ms`.
    bool UnderWay(int64_t ms) const { return !steps_.empty() && ms < steps_.back().second; }
    // When it reaches the cell it steps into at `ms` (and steps on into the next one, if any); none once it
    // stands.
    std::optional<int64_t> Arrival(int64_t ms) const;

private:
    // The first step not reached at `ms`; steps_.size() once it stands.
    size_t Current(int64_t ms) const;

    Cell from_;
    std::vector<std::pair<Cell, int64_t>> steps_;  // each cell with when it is reached
};

}  // namespace testserver
