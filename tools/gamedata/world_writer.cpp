// Writers of layer bit maps and location files.
#include "tools/gamedata/world_writer.h"

#include "tools/gamedata/write_mode.h"

namespace gamedata {

namespace {

void CheckCell(int x, int y) {
    Require(x >= 0 && x < kLocationCells && y >= 0 && y < kLocationCells, "cell outside the location");
}

void CheckLocation(int x, int y) {
    Require(x >= 0 && x <= 255 && y >= 0 && y <= 255, "location outside the layer");
}

}  // namespace

std::string LayerFileName(int z) {
    return "world/world_" + std::to_string(z) + ".dat";
}

std::string LocationNodeName(int x, int y, int z) {
    return std::to_string(x) + "x" + std::to_string(y) + "x" + std::to_string(z);
}

std::string LocationFileName(int x, int y, int z) {
    return "world/" + LocationNodeName(x, y, z) + ".map";
}

std::string TileSetName(int graph_set, int tile_set) {
    return TileGraphicsName(graph_set) + "-" + std::to_string(tile_set);
}

std::string TileGraphicsName(int graph_set) {
    return "sets/set" + std::to_string(graph_set);
}

void LayerBits::Set(int x, int y) {
    CheckLocation(x, y);
    bits_[x * 32 + (y >> 3)] |= static_cast<uint8_t>(1 << (y & 7));
}

bool LayerBits::Get(int x, int y) const {
    CheckLocation(x, y);
    return (bits_[x * 32 + (y >> 3)] >> (y & 7) & 1) != 0;
}

Bytes LayerBits::Write() const {
    return Bytes(bits_.begin(), bits_.end());
}

uint8_t& LocationFile::Cell(int x, int y) {
    CheckCell(x, y);
    return scheme[x * kLocationCells + y];
}

uint8_t LocationFile::Cell(int x, int y) const {
    CheckCell(x, y);
    return scheme[x * kLocationCells + y];
}

uint8_t CellByte(int zone, int kind) {
    Require(zone >= 0 && zone <= 15 && kind >= 0 && kind <= 15, "cell zone and kind are nibbles");
    return static_cast<uint8_t>(zone << 4 | kind);
}

Bytes WriteLocationFile(const LocationFile& location) {
    Bytes out;
    out.reserve(4 + location.scheme.size());
    PutU8(out, location.loc_set);
    PutU8(out, location.loc_g_set);
    PutU8(out, location.loc_kind);
    PutU8(out, location.unused);
    out.insert(out.end(), location.scheme.begin(), location.scheme.end());
    return out;
}

}  // namespace gamedata
