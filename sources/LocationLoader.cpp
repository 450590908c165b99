// LocationLoader: location files, layer existence bits, tile sets and the uncovered locations.
#include "sources/LocationLoader.h"

#include <algorithm>
#include <cstring>

#include "engine/core/text.h"
#include "engine/data/dt_resource.h"
#include "engine/data/tile_map.h"
#include "engine/pack/pack_dir.h"
#include "engine/system/assert.h"
#include "engine/system/system.h"
#include "sources/Console.h"
#include "sources/GlobalData.h"
#include "sources/Location.h"

using lumora::i16;
using lumora::i32;
using lumora::PackDir;
using lumora::String;
using lumora::u32;
using lumora::u8;
using lumora::Vector;
using lumora::Vector3s;

namespace {

// Stands for a file the pack does not have, in place of the negative result of Find.
constexpr u32 npos = 0xFFFFFFFFu;
// A new layer list makes room for this many locations.
constexpr u32 kLayerListReserve = 64;
// A fog packet: u8 length, u8 type, u8 count, u8 layer, then the pairs.
constexpr u32 kFogHeaderSize = 4;
// The descriptor at the head of a location file.
constexpr u32 kDescriptorSize = 4;

// Orders by x, then y. Sorting and searching must share this order, or the binary search would
// miss entries.
bool LessXY(const LocationXY& a, const LocationXY& b) {
    return a.x != b.x ? a.x < b.x : a.y < b.y;
}

void SortList(Vector<LocationXY>& list) {
    std::sort(list.begin(), list.end(), LessXY);
}

// The list must be sorted by LessXY, so each change to a list is followed by SortList before the
// next lookup.
bool ListHolds(const Vector<LocationXY>& list, LocationXY xy) {
    return std::binary_search(list.begin(), list.end(), xy, LessXY);
}

// "<x>x<y>x<z>", the decimal position as the data names locations.
String PositionName(const Vector3s& world_pos) {
    // Position (12, 5, 0) gives "12x5x0". The name serves both for location files and for the
    // layer nodes of a tile set.
    String name = lumora::IntToStr(world_pos.x);
    name += "x";
    name += lumora::IntToStr(world_pos.y);
    name += "x";
    name += lumora::IntToStr(world_pos.z);
    return name;
}

// Reports the assertion with its text and gives the failure value.
bool Failed(const char* expression, int line) {
    lumora::ReportAssertFailure(expression, __FILE__, line);
    return false;
}

// Null when a link on the way is missing. Callers then treat the file as not found, so they need
// no null test of their own.
PackDir* PackOf(GlobalData* g_data) {
    return g_data && g_data->system ? g_data->system->GetPackDir() : nullptr;
}

}  // namespace

LocationLoader::LocationLoader() = default;

LocationLoader::~LocationLoader() {
    palette.clear();
    animations.clear();
    delete resource;
}

// Both outputs are optional and are written only after the file was found, loaded and checked for
// size, so a failure leaves the caller's data as it was.
bool LocationLoader::LoadInfo(const Vector3s& world_pos, LocationDescriptor* descriptor, u8* grid) {
    String name = "world/";
    name += PositionName(world_pos);
    name += ".map";
    PackDir* pack = PackOf(g_data);
    int found = pack ? pack->Find(name.c_str()) : -1;
    u32 item_id = found < 0 ? npos : static_cast<u32>(found);
    LM_ASSERT(item_id != npos, false);
    if (!pack->LoadFile(static_cast<int>(item_id), info_resource))
        return Failed("g_data->render->GetPackDir()->LoadFile(item_id, info_resource)", __LINE__);
    // A file without its whole grid is no location file: taking it would keep the previous location's cells.
    LM_ASSERT(info_resource.Remaining() >= kDescriptorSize + kSchemeSize, false);
    u32 bytes = 0;
    info_resource.ReadU32(bytes);
    if (descriptor) {
        // The descriptor is taken from the low byte up: 0x00020103 gives loc_set 3, loc_g_set 1
        // and loc_kind 2.
        descriptor->loc_set = static_cast<u8>(bytes);
        descriptor->loc_g_set = static_cast<u8>(bytes >> 8);
        descriptor->loc_kind = static_cast<u8>(bytes >> 16);
        descriptor->unused = static_cast<u8>(bytes >> 24);
    }
    if (grid)
        info_resource.ReadBytes(grid, kSchemeSize);
    else
        info_resource.Skip(kSchemeSize);
    return true;
}

// Keeps the bits of one layer at a time; asking for the layer already held reads nothing.
bool LocationLoader::LoadWorldLayerInfo(i16 z) {
    if (z == current_layer)
        return true;
    memset(world_layer_exist, 0, sizeof(world_layer_exist));
    // The bits no longer hold the old layer: a failed load must not leave them standing for it.
    current_layer = -1;
    String name = "world/";
    name += "world_";
    name += lumora::IntToStr(z);
    name += ".dat";
    PackDir* pack = PackOf(g_data);
    int found = pack ? pack->Find(name.c_str()) : -1;
    u32 item = found < 0 ? npos : static_cast<u32>(found);
    LM_ASSERT(item != npos, false);
    u32 file_size = pack->GetFileSize(static_cast<int>(item));
    // The file is read straight into the fixed array, so its size must match exactly before the
    // load.
    LM_ASSERT(file_size == sizeof(world_layer_exist), false);
    if (!pack->LoadFile(static_cast<int>(item), world_layer_exist))
        return Failed("g_data->render->GetPackDir()->LoadFile(item, world_layer_exist.begin()->data())",
                      __LINE__);
    // Set only after the read succeeded, so a layer that failed is tried again on the next call.
    current_layer = z;
    return true;
}

// Asking about another layer replaces the stored bits with that layer's.
bool LocationLoader::LocationExists(const Vector3s& world_pos) {
    // The bit map has no bits beyond 255: a position there is outside the world.
    if (world_pos.x < 0 || world_pos.y < 0 || world_pos.x > 255 || world_pos.y > 255)
        return false;
    if (!LoadWorldLayerInfo(world_pos.z))
        return false;
    // Each x has 32 bytes, one bit for each y: x 3, y 10 is byte 3 * 32 + 1 = 97, bit 2.
    u8 bits = world_layer_exist[world_pos.x * 32 + (world_pos.y >> 3)];
    return (bits >> (world_pos.y & 7) & 1) != 0;
}

// Drops everything exported from the old resource before deleting it. The current set ids stay at
// -1 until the caller has exported the palette, so a half-made set does not pass HasTree. Graphics
// set 2 with tile set 5 gives the names "sets/set2-5" and "sets/set2". The tile set comes first
// here, unlike in LoadPalette.
bool LocationLoader::CreateResource(i32 tile_set, i32 graph_set) {
    palette.clear();
    animations.clear();
    delete resource;
    resource = nullptr;
    cur_graph_set = -1;
    cur_tile_set = -1;
    dt_name = "sets/set";
    dt_name += lumora::IntToStr(graph_set);
    dt_name += "-";
    dt_name += lumora::IntToStr(tile_set);
    gr_name = "sets/set";
    gr_name += lumora::IntToStr(graph_set);
    resource = new lumora::DtResource;
    if (!g_data || !resource->Init(g_data, dt_name.c_str(), gr_name.c_str()))
        return Failed("resource->Init(g_data, dt_name.c_str(), gr_name.c_str())", __LINE__);
    return true;
}

// Tests the nodes as well as the ids: a resource without its tree has nothing to export from, so
// the set is then created again.
bool LocationLoader::HasTree(i32 graph_set, i32 tile_set) const {
    return resource && resource->nodes && graph_set == cur_graph_set && tile_set == cur_tile_set;
}

// With force the set is created again even if it is the current one, which clears the palette and
// animations exported before.
bool LocationLoader::LoadPalette(i32 graph_set, i32 tile_set, bool force) {
    if (!force && HasTree(graph_set, tile_set))
        return true;
    LM_ASSERT(CreateResource(tile_set, graph_set), false);
    if (!resource->ExportNode("palette", &palette))
        return Failed("resource->ExportNode(\"palette\", palette)", __LINE__);
    cur_graph_set = graph_set;
    cur_tile_set = tile_set;
    return true;
}

// Returns the loader's own member, which stays the loader's property. Its contents go when another
// set is created, so players using its frames must be dropped or set again by then.
lumora::Palette* LocationLoader::LoadAnimations(i32 graph_set, i32 tile_set) {
    if (!HasTree(graph_set, tile_set)) {
        // A new resource needs its palette again, or its tile layers could not be exported.
        LM_ASSERT(CreateResource(tile_set, graph_set), nullptr);
        if (!resource->ExportNode("palette", &palette))
            return nullptr;
        cur_graph_set = graph_set;
        cur_tile_set = tile_set;
    }
    // Exported once for each resource; later calls for the same set return the stored animations.
    if (animations.empty()) {
        if (!resource->ExportAnimation("animation", &animations))
            return nullptr;
    }
    return &animations;
}

// The node for the floor of (12, 5, 0) is "12x5x0/floor". The size is checked after the export, so
// on that failure the caller's layer has already been replaced.
bool LocationLoader::ExportLayer(const Vector3s& world_pos, lumora::TileMap* layer, const String& name) {
    node_name = PositionName(world_pos);
    node_name += "/";
    node_name += name;
    if (!resource || !resource->ExportTileMap(node_name.c_str(), layer, &palette))
        return Failed("resource->ExportTileMap(node_name.c_str(), layer, &palette)", __LINE__);
    // The cell grid, the fade rectangles and the tile objects are all 28 x 28.
    LM_ASSERT(layer->width == Map_Total_Cells && layer->height == Map_Total_Cells, false);
    return true;
}

// The tile set comes first here, but LoadPalette takes the graphics set first. Both are i32, so
// the compiler would not notice a swap.
bool LocationLoader::LoadMapLayer(lumora::TileMap* layer, const String& name, const Vector3s& world_pos,
                                  i32 tile_set, i32 graph_set, bool force) {
    return LoadPalette(graph_set, tile_set, force) && ExportLayer(world_pos, layer, name);
}

// The palette and animations are not cleared here; only the resource's tree goes.
void LocationLoader::FreeTree() {
    if (resource)
        resource->FreeTree();
}

// Creates the layer's list on first use, so callers can add to it directly. IsUncovered searches
// the map itself, since a query should not create lists.
Vector<LocationXY>& LocationLoader::LayerList(u8 layer) {
    auto found = uncovered.find(layer);
    if (found != uncovered.end())
        return found->value;
    Vector<LocationXY>& list = uncovered[layer];
    list.reserve(kLayerListReserve);
    return list;
}

void LocationLoader::AddUncoveredLocations(const u8* fog_data, u32 size) {
    LM_ASSERT(fog_data);
    if (size < kFogHeaderSize)
        return;
    u32 count = fog_data[2];
    u32 present = (size - kFogHeaderSize) / 2;
    // The count in the packet is limited to the pairs really present: 9 bytes with a count of 4
    // hold (9 - 4) / 2 = 2 whole pairs, and the odd last byte is ignored.
    if (count > present)
        count = present;
    Vector<LocationXY>& list = LayerList(fog_data[3]);
    const u8* pair = fog_data + kFogHeaderSize;
    for (u32 i = 0; i < count; ++i, pair += 2)
        list.push_back(LocationXY{pair[0], pair[1]});
    // Must come before the unique step, which removes only equal neighbours.
    SortList(list);
    // Each location once: a server repeating its fog would grow the list for the whole session.
    auto same = [](const LocationXY& a, const LocationXY& b) { return a.x == b.x && a.y == b.y; };
    list.erase(std::unique(list.begin(), list.end(), same), list.end());
}

// Positions are cut to bytes, as they arrive in fog packets, and IsUncovered cuts them the same
// way, so both use the same keys.
void LocationLoader::UncoverLocation(const Vector3s& world_pos) {
    Vector<LocationXY>& list = LayerList(static_cast<u8>(world_pos.z));
    LocationXY xy{static_cast<u8>(world_pos.x), static_cast<u8>(world_pos.y)};
    if (ListHolds(list, xy))
        return;
    list.push_back(xy);
    SortList(list);
}

// Without a console, or with its fog flag off, every location counts as uncovered. Otherwise a
// layer that has no list yet is wholly covered.
bool LocationLoader::IsUncovered(const Vector3s& world_pos) const {
    if (!g_data || !g_data->console || !(g_data->console->flags & kConsoleFog))
        return true;
    auto found = uncovered.find(static_cast<u8>(world_pos.z));
    if (found == uncovered.end())
        return false;
    return ListHolds(found->value, LocationXY{static_cast<u8>(world_pos.x), static_cast<u8>(world_pos.y)});
}

// Afterwards, with the fog flag on, every location is covered again until it is loaded or a fog
// packet names it.
void LocationLoader::ClearUncovered() {
    for (auto it = uncovered.begin(); it != uncovered.end(); ++it)
        it->value.clear();
    uncovered.clear();
}
