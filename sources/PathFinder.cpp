// PathFinder: a breadth-first wave over the cell grid, then a walk back from the destination that keeps
// near the straight line; and the two small cell helpers of the actors and the map cursor.
#include "sources/PathFinder.h"

#include <cstdlib>
#include <cstring>

#include "engine/math/fixed.h"

using lumora::Fixed;
using lumora::i32;
using lumora::Point;
using lumora::u16;
using lumora::u32;
using lumora::u8;

namespace {

bool IsFreeByte(u8 cell) {
    return cell >= 16;
}

bool IsHorizontal(u8 direction) {
    return direction == DIR_LEFT || direction == DIR_RIGHT;
}

}  // namespace

void StepCell(Point& cell, u8 direction) {
    switch (direction) {
        case DIR_LEFT:
            --cell.x;
            break;
        case DIR_RIGHT:
            ++cell.x;
            break;
        case DIR_UP:
            --cell.y;
            break;
        case DIR_DOWN:
            ++cell.y;
            break;
        default:
            break;
    }
}

// The wave runs from a queue rather than rescanning the square around the start at every step: each cell
// is visited once, and when the destination is reached the whole wave of that step is finished first, so
// the grid holds exactly the values of the step-by-step wave.
bool PathFinder::FindPath(Point from, Point to, Path& path, const u8* scheme, bool any_zone) {
    path.count = 0;
    if (!InGrid(from.x, from.y) || !InGrid(to.x, to.y))
        return false;
    if (!any_zone && !SameZoneIn(scheme, from.x, from.y, to.x, to.y))
        return false;
    if (from == to)
        return true;

    memset(wave, kUnreached, sizeof(wave));
    const u32 start = SchemeIndex(from.x, from.y);
    wave[SchemeIndex(to.x, to.y)] = kDestination;
    wave[start] = 0;
    queue_[0] = static_cast<u16>(start);
    u32 head = 0;
    u32 tail = 1;
    u32 wave_end = 1;  // queue_[head..wave_end) hold the cells of the current wave
    i32 step = 0;
    bool reached = false;
    while (head < tail) {
        const u32 cell = queue_[head++];
        const i32 x = static_cast<i32>(cell / Map_Total_Cells);
        const i32 y = static_cast<i32>(cell % Map_Total_Cells);
        const u8 next = static_cast<u8>(step + 1);
        const bool has[4] = {(x > 0), (x < Map_Total_Cells - 1), (y > 0), (y < Map_Total_Cells - 1)};
        const u32 around[4] = {cell - Map_Total_Cells, cell + Map_Total_Cells, cell - 1, cell + 1};
        for (i32 i = 0; i < 4; ++i) {
            if (!has[i])
                continue;
            const u32 neighbour = around[i];
            const u8 value = wave[neighbour];
            if (value == kDestination) {
                reached = true;
            } else if (value == kUnreached && IsFreeByte(scheme[neighbour])) {
                wave[neighbour] = next;
                queue_[tail++] = static_cast<u16>(neighbour);
            }
        }
        if (head != wave_end)
            continue;
        ++step;
        if (step >= kMaxWave)
            break;
        if (reached) {
            WalkBack(from, to, step - 1, path);
            return true;
        }
        wave_end = tail;
    }
    path.count = 0;
    return false;
}

void PathFinder::WalkBack(Point from, Point to, i32 n, Path& path) const {
    const Fixed sx = lumora::FixedDivInt(lumora::kFixedOne, static_cast<lumora::i16>(abs(to.x - from.x) + 1));
    const Fixed sy = lumora::FixedDivInt(lumora::kFixedOne, static_cast<lumora::i16>(abs(to.y - from.y) + 1));
    Fixed ax = lumora::kFixedOne - sx;
    Fixed ay = lumora::kFixedOne - sy;
    Point c = to;
    path.count = 0;
    for (i32 v = n; v >= 0; --v) {
        // The neighbours one step nearer the start, each with the direction of its step into c.
        struct Candidate {
            Point cell;
            u8 direction;
        };
        const Candidate around[4] = {
            {{static_cast<lumora::i16>(c.x - 1), c.y}, DIR_RIGHT},
            {{static_cast<lumora::i16>(c.x + 1), c.y}, DIR_LEFT},
            {{c.x, static_cast<lumora::i16>(c.y - 1)}, DIR_DOWN},
            {{c.x, static_cast<lumora::i16>(c.y + 1)}, DIR_UP},
        };
        Candidate found[4];
        i32 count = 0;
        for (const Candidate& candidate : around) {
            if (InGrid(candidate.cell.x, candidate.cell.y) &&
                wave[SchemeIndex(candidate.cell.x, candidate.cell.y)] == v)
                found[count++] = candidate;
        }
        const Candidate* chosen = &found[0];
        if (count > 1) {
            const bool want_horizontal = ax > ay;
            for (i32 i = 0; i < count; ++i) {
                if (IsHorizontal(found[i].direction) == want_horizontal) {
                    chosen = &found[i];
                    break;
                }
            }
        }
        path.steps[path.count++] = chosen->direction;
        switch (chosen->direction) {
            case DIR_RIGHT:
                ax += c.x < from.x ? sx : -sx;
                break;
            case DIR_LEFT:
                ax += c.x > from.x ? sx : -sx;
                break;
            case DIR_DOWN:
                ay += c.y < from.y ? sy : -sy;
                break;
            default:
                ay += c.y > from.y ? sy : -sy;
                break;
        }
        c = chosen->cell;
    }
}

bool Location::NearestFreeNeighbour(const Point& from, Point& to, const Location& location) {
    if (from == to)
        return true;
    if (!InGrid(from.x, from.y))
        return false;
    const u8 zone = location.scheme[SchemeIndex(from.x, from.y)] >> 4;
    if (zone == 0)
        return false;
    static constexpr i32 kOrder[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    bool found = false;
    Point best{};
    lumora::i16 best_distance = 0;
    for (const auto& offset : kOrder) {
        const i32 nx = to.x + offset[0];
        const i32 ny = to.y + offset[1];
        if (!InGrid(nx, ny) || (location.scheme[SchemeIndex(nx, ny)] >> 4) != zone)
            continue;
        const lumora::i16 distance =
            static_cast<lumora::i16>((nx - from.x) * (nx - from.x) + (ny - from.y) * (ny - from.y));
        if (!found || distance < best_distance) {
            found = true;
            best = Point{static_cast<lumora::i16>(nx), static_cast<lumora::i16>(ny)};
            best_distance = distance;
        }
    }
    if (found)
        to = best;
    return found;
}
