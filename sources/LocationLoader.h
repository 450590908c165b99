// LocationLoader: reads location files, the layers' existence bits and tile sets from the pack, and keeps
// the locations the player has uncovered on each layer.
#pragma once

#include "engine/core/byte_stream.h"
#include "engine/core/geometry.h"
#include "engine/core/map.h"
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/core/vector.h"
#include "engine/data/palette.h"

namespace lumora {
class DtResource;
class TileMap;
}  // namespace lumora

struct GlobalData;
struct LocationDescriptor;

// An uncovered location of a layer.
struct LocationXY {
    lumora::u8 x = 0;
    lumora::u8 y = 0;
};

// Bytes of a layer's existence bit map: 256 x 256 locations, one bit each.
constexpr lumora::u32 kWorldLayerBytes = 8192;

// One for the whole run, owned by the game object. Files: "world/world_<z>.dat" (the existence bits of
// layer z: byte x * 32 + (y >> 3), bit y & 7), "world/<x>x<y>x<z>.map" (descriptor, then the cell grid) and
// the tile set trees "sets/set<graphics>-<tiles>" with the images "sets/set<graphics><n>".
class LocationLoader {
public:
    LocationLoader();
    ~LocationLoader();
    LocationLoader(const LocationLoader&) = delete;
    LocationLoader& operator=(const LocationLoader&) = delete;

    // Reads the location file into info_resource and fills the descriptor and the 784-byte grid, each when
    // given. A file shorter than the descriptor and the grid (788 bytes) fails an assertion and touches
    // neither; bytes after them are ignored.
    bool LoadInfo(const lumora::Vector3s& world_pos, LocationDescriptor* descriptor, lumora::u8* grid);
    // Makes world_layer_exist hold layer z.
    bool LoadWorldLayerInfo(lumora::i16 z);
    // Whether the layer's bit map marks the location; false for x or y outside 0..255 without reading the
    // layer.
    bool LocationExists(const lumora::Vector3s& world_pos);

    // Replaces resource with the tile set tree of the pair (cur_graph_set and cur_tile_set become -1).
    bool CreateResource(lumora::i32 tile_set, lumora::i32 graph_set);
    // Makes resource and palette those of the pair; the cached ones stay unless forced (or their tree
    // was freed).
    bool LoadPalette(lumora::i32 graph_set, lumora::i32 tile_set, bool force);
    // The named tile animations of the pair's tile set, exported once per resource; null when the set has
    // none or cannot be read.
    lumora::Palette* LoadAnimations(lumora::i32 graph_set, lumora::i32 tile_set);
    // Exports the grid node "<x>x<y>x<z>/<name>" of the current resource into layer, over palette; a grid
    // of any other size than 28 x 28 fails an assertion.
    bool ExportLayer(const lumora::Vector3s& world_pos, lumora::TileMap* layer, const lumora::String& name);
    // LoadPalette, then ExportLayer.
    bool LoadMapLayer(lumora::TileMap* layer, const lumora::String& name, const lumora::Vector3s& world_pos,
                      lumora::i32 tile_set, lumora::i32 graph_set, bool force = false);
    // Drops the current resource's parsed tree; the exported pictures stay, and the next load of the
    // same pair builds the resource again.
    void FreeTree();

    // Takes the pairs of a fog packet (u8 count at byte 2, u8 layer at byte 3, then count (x, y) pairs) of
    // size bytes: only the pairs the packet holds, each location kept once; a packet without its layer
    // byte is ignored.
    void AddUncoveredLocations(const lumora::u8* fog_data, lumora::u32 size);
    // Adds the location to its layer's list once.
    void UncoverLocation(const lumora::Vector3s& world_pos);
    // True while the console's fog switch is off; else whether the location is in its layer's list.
    bool IsUncovered(const lumora::Vector3s& world_pos) const;
    // Forgets every uncovered location.
    void ClearUncovered();

    lumora::DtResource* resource = nullptr;  // owned; the tile set of the pair below
    lumora::Palette palette;                 // node "palette": the tile pictures
    lumora::Palette animations;              // node "animation": the named tile animations
    lumora::i32 cur_graph_set = -1;
    lumora::i32 cur_tile_set = -1;
    GlobalData* g_data = nullptr;
    lumora::String dt_name;
    lumora::String gr_name;
    lumora::String node_name;
    lumora::ByteStream info_resource;                     // the last location file read
    lumora::u8 world_layer_exist[kWorldLayerBytes] = {};  // the existence bits of current_layer
    // Per layer, its uncovered locations sorted by x, then y.
    lumora::Map<lumora::u8, lumora::Vector<LocationXY>> uncovered;
    lumora::i16 current_layer = -1;  // -1 when none is loaded

private:
    // The list of the layer, made with room for 64 locations when new.
    lumora::Vector<LocationXY>& LayerList(lumora::u8 layer);
    // Whether resource holds the pair's tree with its nodes.
    bool HasTree(lumora::i32 graph_set, lumora::i32 tile_set) const;
};
