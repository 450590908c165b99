// Tile sets of one graphics set over shared image pages.
#include "tools/gamedata/tile_set_builder.h"

#include <algorithm>

#include "tools/gamedata/write_mode.h"

namespace gamedata {

// Collects tile pictures, animations and locations of one graphics set and turns them into files.
// AddTile hands out indexes in the order of adding; the caller writes them into LocationTiles
// through At, and AddLocation checks them against the tiles known by then, so a tile has to be
// added before a location that uses it. Build makes one picture set per tile set, starting from
// BaseSet, and returns the trees followed by the image pages they share. A new LocationTiles
// starts with kNoTileIndex in its cells.
LocationTiles::LocationTiles() {
    for (auto& layer : layers)
        layer.assign(kLocationCells * kLocationCells, kNoTileIndex);
}

uint16_t& LocationTiles::At(size_t layer, int x, int y) {
    // Both coordinates are checked, not just the resulting offset: x = 28, y = 0 would otherwise
    // give 28, which is cell (0, 1).
    Require(layer < layers.size() && x >= 0 && x < kLocationCells && y >= 0 && y < kLocationCells,
            "tile outside the location");
    return layers[layer][y * kLocationCells + x];
}

TileSetBuilder::TileSetBuilder(int graph_set) : graph_set_(graph_set) {
    Require(graph_set >= 0 && graph_set <= 255, "graphics set numbers are bytes");
}

uint16_t TileSetBuilder::AddTile(std::string_view name, std::vector<PicturePiece> pieces) {
    Require(std::find(tile_names_.begin(), tile_names_.end(), name) == tile_names_.end(),
            "tile added twice: " + std::string(name));
    // An index has to stay below 0xFFFF, the mark of an empty cell, so the highest one handed out
    // is 65534. Both checks run before the two lists grow, which keeps names and pieces in step.
    Require(tile_names_.size() < LocationTiles::kNoTileIndex, "too many tiles");
    tile_names_.emplace_back(name);
    tile_pieces_.push_back(std::move(pieces));
    return static_cast<uint16_t>(tile_names_.size() - 1);
}

uint16_t TileSetBuilder::AddTile(std::string_view name, const Canvas& image) {
    return AddTile(name, std::vector<PicturePiece>{{image, DtBlock{}}});
}

void TileSetBuilder::AddAnimation(std::string_view name, std::vector<AnimationFrame> frames) {
    animations_.emplace_back(std::string(name), std::move(frames));
}

uint16_t TileSetBuilder::TileIndex(std::string_view name) const {
    auto found = std::find(tile_names_.begin(), tile_names_.end(), name);
    Require(found != tile_names_.end(), "no tile named " + std::string(name));
    return static_cast<uint16_t>(found - tile_names_.begin());
}

void TileSetBuilder::AddLocation(int tile_set, int x, int y, int z, const LocationTiles& tiles) {
    Require(tile_set >= 0 && tile_set <= 255, "tile set numbers are bytes");
    for (const auto& layer : tiles.layers)
        for (uint16_t tile : layer)
            Require(tile == LocationTiles::kNoTileIndex || tile < tile_names_.size(),
                    "tile index without a tile");
    // operator[] creates the tile set with its first location.
    tile_sets_[tile_set].push_back({x, y, z, tiles});
}

PictureSet TileSetBuilder::BaseSet(int tile_set) const {
    PictureSet set(TileSetName(graph_set_, tile_set), TileGraphicsName(graph_set_));
    set.AddGroup("palette");
    // Pictures go in by ascending index, because the cells of the layers refer to a picture by its
    // place in "palette".
    for (size_t i = 0; i < tile_names_.size(); ++i)
        set.AddPicture("palette", tile_names_[i], tile_pieces_[i]);
    if (!animations_.empty()) {
        for (const auto& [name, frames] : animations_)
            set.AddAnimation("animation", name, frames);
    }
    return set;
}

// The map yields the trees by ascending tile set number. Without a location there is no tile set,
// and the result is empty even if tiles were added.
std::vector<NamedFile> TileSetBuilder::Build() const {
    std::vector<NamedFile> files;
    std::vector<NamedFile> pages;
    for (const auto& [tile_set, locations] : tile_sets_) {
        PictureSet set = BaseSet(tile_set);
        for (const Location& location : locations) {
            const std::string node = LocationNodeName(location.x, location.y, location.z);
            for (size_t layer = 0; layer < kTileLayerNames.size(); ++layer) {
                DtBlock block;
                // Depths and layer names are parallel arrays: "misc" is layer 1 and gets depth
                // 1000.
                block.depth = kLayerDepths[layer];
                set.AddTileLayer(node, kTileLayerNames[layer], block,
                                 DtTileGrid{kLocationCells, kLocationCells, location.tiles.layers[layer]});
            }
        }
        std::vector<NamedFile> built = set.Build();
        // The tree is the first file of a built set; the files after it are the image pages.
        files.push_back(std::move(built.front()));
        std::vector<NamedFile> set_pages(std::make_move_iterator(built.begin() + 1),
                                         std::make_move_iterator(built.end()));
        // The layers add no pictures, so every tile set cuts the same pages from the same tiles.
        if (pages.empty()) {
            Require(set_pages.size() <= kMaxPages, "a graphics set of more than 10 image pages");
            pages = std::move(set_pages);
        } else {
            // With both end iterators given, a different number of pages fails the comparison too.
            Require(std::equal(pages.begin(), pages.end(), set_pages.begin(), set_pages.end(),
                               [](const NamedFile& a, const NamedFile& b) {
                                   return a.name == b.name && a.bytes == b.bytes;
                               }),
                    "tile sets of one graphics set cut different pages");
        }
    }
    files.insert(files.end(), std::make_move_iterator(pages.begin()), std::make_move_iterator(pages.end()));
    return files;
}

}  // namespace gamedata
