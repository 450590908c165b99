// The demo world: its locations as ASCII maps with a legend of cell symbols, and the world files and tile
// sets made from them.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "tools/gamedata/named_file.h"
#include "tools/gamedata/world_writer.h"

namespace gamedata {

// What one map symbol stands for: the cell byte's zone and kind, and the tile of each layer (null for
// none).
struct CellLegend {
    char symbol;
    uint8_t zone;  // 0 blocked, else the walkable area
    uint8_t kind;  // 3 respawn, 4..7 entrance, 9 passage up, 10 passage down, else 0
    const char* floor;
    const char* misc;
    const char* objects;
};

// One location: its place, its descriptor and 28 rows of 28 symbols (row y, column x).
struct WorldLocation {
    int x, y, z;
    uint8_t tile_set;
    uint8_t graph_set;
    uint8_t kind;
    std::array<std::string_view, kLocationCells> rows;
};

// The legend of every map symbol.
const std::vector<CellLegend>& WorldLegend();
// Four locations on layer 0 and, above the stairs of the first, one on layer 1. In the first, (10, 10, 0),
// cell (13, 9) is blocked: the demo's chest stands there. Location (11, 11, 0) is a maze of kind 4 (items
// are used there only while the hero is bonded) entered from the west at cell (0, 13), with butterflies
// ("+0") at its entrance and a pocket of free cells at x, y 19..23 that no walk reaches. The path east from
// (27, 12) of (10, 10, 0) arrives at (0, 12) of (11, 10, 0); the stairs up at (6, 5) of (10, 10, 0) arrive
// at (6, 6) above, and the stairs down at (7, 4) of (10, 10, 1) at (7, 5) below.
const std::vector<WorldLocation>& DemoWorld();

// The location file of a map: its descriptor and the cell bytes of its symbols.
LocationFile MakeLocationFile(const WorldLocation& location);
// The layer files of every layer the locations lie on, the location files, and the tile sets with their
// pictures.
std::vector<NamedFile> WorldFiles(const std::vector<WorldLocation>& locations);

}  // namespace gamedata
