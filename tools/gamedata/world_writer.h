// Writers of the world files: the existence bit map of a layer, location files and their pack names.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "tools/gamedata/bytes.h"

namespace gamedata {

// Cells on each side of a location.
constexpr int kLocationCells = 28;
// Bytes of a layer file: one bit per location of the 256 x 256 of a layer.
constexpr size_t kLayerFileSize = 8192;

// "world/world_<z>.dat"
std::string LayerFileName(int z);
// "world/<x>x<y>x<z>.map"
std::string LocationFileName(int x, int y, int z);
// "<x>x<y>x<z>", the name of a location's node in its tile set tree.
std::string LocationNodeName(int x, int y, int z);
// "sets/set<graph_set>-<tile_set>", the tile set tree (without ".dt").
std::string TileSetName(int graph_set, int tile_set);
// "sets/set<graph_set>", the base name of the tile set's images.
std::string TileGraphicsName(int graph_set);

// The locations that exist on one layer.
class LayerBits {
public:
    // Marks location (x, y); both in 0..255.
    void Set(int x, int y);
    bool Get(int x, int y) const;
    // 8192 bytes: location (x, y) is bit y & 7 (from the least significant) of byte x * 32 + (y >> 3).
    Bytes Write() const;

private:
    std::array<uint8_t, kLayerFileSize> bits_{};
};

// A location file's content: the descriptor and the cell grid.
struct LocationFile {
    uint8_t loc_set = 0;
    uint8_t loc_g_set = 0;
    uint8_t loc_kind = 0;
    uint8_t unused = 0;
    std::array<uint8_t, kLocationCells * kLocationCells> scheme{};  // by column: cell (x, y) at x * 28 + y

    uint8_t& Cell(int x, int y);
    uint8_t Cell(int x, int y) const;
};

// A cell byte: zone (0 blocked, 1..15 a walkable area) in the high nibble, kind in the low one.
uint8_t CellByte(int zone, int kind);

// The descriptor's four bytes, then the 784 grid bytes.
Bytes WriteLocationFile(const LocationFile& location);

}  // namespace gamedata
