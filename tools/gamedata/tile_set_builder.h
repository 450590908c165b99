// Builds the tile sets of one graphics set: the trees "sets/set<g>-<s>" with their tile pictures, tile
// animations and location layers, and the images "sets/set<g><n>" they share.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tools/gamedata/canvas.h"
#include "tools/gamedata/named_file.h"
#include "tools/gamedata/picture_set.h"
#include "tools/gamedata/world_writer.h"

namespace gamedata {

// The three tile layers of a location, as the client exports them.
inline constexpr std::array<const char*, 3> kTileLayerNames = {"floor", "misc", "objects"};

// One location's tiles: per layer (floor, misc, objects) the tile index of cell (x, y) at y * 28 + x,
// kNoTileIndex for none.
struct LocationTiles {
    static constexpr uint16_t kNoTileIndex = 0xFFFF;

    LocationTiles();
    uint16_t& At(size_t layer, int x, int y);

    std::array<std::vector<uint16_t>, 3> layers;
};

class TileSetBuilder {
public:
    // The depth of each layer node, the base of the layer's draw keys.
    static constexpr std::array<int32_t, 3> kLayerDepths = {0, 1000, 2000};
    // Image numbers stay single digits, so that "sets/set1" and "sets/set10" never share an image name.
    static constexpr int kMaxPages = 10;

    explicit TileSetBuilder(int graph_set);

    // A tile picture in every tile set's node "palette"; its index there is the returned tile index. A
    // name starting with '-' names the animation that plays in its place.
    uint16_t AddTile(std::string_view name, std::vector<PicturePiece> pieces);
    uint16_t AddTile(std::string_view name, const Canvas& image);
    // A named animation in every tile set's node "animation".
    void AddAnimation(std::string_view name, std::vector<AnimationFrame> frames);
    // The index of a tile added before; throws for an unknown name.
    uint16_t TileIndex(std::string_view name) const;

    // The nodes "<x>x<y>x<z>/floor", "/misc" and "/objects" of tile set `tile_set`.
    void AddLocation(int tile_set, int x, int y, int z, const LocationTiles& tiles);

    // Every tile set's tree (a tile set without locations too, once named by AddLocation) and the shared
    // image pages.
    std::vector<NamedFile> Build() const;

private:
    struct Location {
        int x, y, z;
        LocationTiles tiles;
    };
    PictureSet BaseSet(int tile_set) const;

    int graph_set_;
    std::vector<std::string> tile_names_;
    std::vector<std::vector<PicturePiece>> tile_pieces_;
    std::vector<std::pair<std::string, std::vector<AnimationFrame>>> animations_;
    std::map<int, std::vector<Location>> tile_sets_;
};

}  // namespace gamedata
