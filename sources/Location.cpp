// Location: loading the current location and the tests on its cell grid.
#include "sources/Location.h"

#include <algorithm>

#include "engine/core/string.h"
#include "engine/math/fixed.h"
#include "engine/render/image_frame.h"
#include "engine/render/picture.h"
#include "engine/system/assert.h"
#include "host/services.h"
#include "sources/GlobalData.h"
#include "sources/LocationLoader.h"

using lumora::Fixed;
using lumora::i16;
using lumora::i32;
using lumora::i64;
using lumora::Rect;
using lumora::u32;
using lumora::u8;
using lumora::Vector3s;

namespace {

// Below this much available physical memory a tile set's tree is read for each load and freed after it.
constexpr u32 kReleaseExportDataBelow = 0x200000;
// 1/24 in 16.16: the product of a pixel count and this is that many cells, just under for whole cells.
constexpr i64 kOneTwentyFourth = 2730;
constexpr Fixed kHalf = 0x8000;

// low <= value <= high.
template <typename T>
bool is_in_range(T low, T value, T high) {
    return low <= value && value <= high;
}

bool InGrid(i32 x, i32 y) {
    return static_cast<u32>(x) < static_cast<u32>(Map_Total_Cells) &&
           static_cast<u32>(y) < static_cast<u32>(Map_Total_Cells);
}

// Pixels as cells, in 16.16.
Fixed PixelsToCells(i32 pixels) {
    return static_cast<Fixed>((static_cast<i64>(pixels) << 16) * kOneTwentyFourth >> 16);
}

// The whole part, toward minus infinity.
i32 Floor(Fixed value) {
    return value >> 16;
}

bool Failed(const char* expression, int line) {
    lumora::ReportAssertFailure(expression, __FILE__, line);
    return false;
}

}  // namespace

bool Location::Load(const Vector3s& new_pos) {
    LocationLoader* loader = g_data ? g_data->location_loader : nullptr;
    if (!loader || !loader->LoadInfo(new_pos, &descriptor, scheme))
        return Failed("g_data->location_loader->LoadInfo(world_pos, &descriptor, scheme)", __LINE__);
    if (!loader->LoadWorldLayerInfo(new_pos.z))
        return Failed("g_data->location_loader->LoadWorldLayerInfo(world_pos.z)", __LINE__);
    const bool release_export_data = host::AvailablePhysicalMemory() < kReleaseExportDataBelow;
    if (!loader->LoadMapLayer(&floor_layer, lumora::String("floor"), new_pos, descriptor.loc_set,
                              descriptor.loc_g_set, release_export_data))
        return Failed(
            "g_data->location_loader->LoadMapLayer(&floor_layer, string(\"floor\"), world_pos, "
            "descriptor.loc_set, "
            "descriptor.loc_g_set, release_export_data)",
            __LINE__);
    if (!loader->LoadMapLayer(&misc_layer, lumora::String("misc"), new_pos, descriptor.loc_set,
                              descriptor.loc_g_set))
        return Failed(
            "g_data->location_loader->LoadMapLayer(&misc_layer, string(\"misc\"), world_pos, "
            "descriptor.loc_set, "
            "descriptor.loc_g_set)",
            __LINE__);
    if (!loader->LoadMapLayer(&objects_layer, lumora::String("objects"), new_pos, descriptor.loc_set,
                              descriptor.loc_g_set))
        return Failed(
            "g_data->location_loader->LoadMapLayer(&objects_layer, string(\"objects\"), world_pos, "
            "descriptor.loc_set, descriptor.loc_g_set)",
            __LINE__);
    tile_animations = loader->LoadAnimations(descriptor.loc_g_set, descriptor.loc_set);
    world_pos = new_pos;
    g_data->debug_info.location_x = new_pos.x;
    g_data->debug_info.location_y = new_pos.y;
    g_data->debug_info.location_z = new_pos.z;
    BuildCellInfo();
    if (release_export_data)
        loader->FreeTree();
    loader->UncoverLocation(new_pos);
    return true;
}

void Location::BuildCellInfo() {
    for (Rect& rect : fade_rects)
        rect = Rect{};
    for (i32 y = 0; y < Map_Total_Cells; ++y) {
        for (i32 x = 0; x < Map_Total_Cells; ++x) {
            u32 tile = objects_layer.cells[objects_layer.CellIndex(x, y)];
            if (tile == lumora::kNoTile)
                continue;
            fade_rects[SchemeIndex(x, y)] = FadeRect(objects_layer.GetTilePicture(tile), x, y);
        }
    }
}

Rect Location::FadeRect(const lumora::Picture* picture, i32 x, i32 y) {
    if (!picture)
        return Rect{};
    i32 x0 = Map_Total_Cells, y0 = Map_Total_Cells, x1 = 0, y1 = 0;
    const Fixed cell_x = static_cast<Fixed>(x) << 16;
    const Fixed cell_y = static_cast<Fixed>(y) << 16;
    for (const lumora::Picture* piece = picture; piece; piece = piece->next) {
        i32 dx = piece->x - piece->offset_x;
        i32 dy = piece->y - piece->offset_y;
        i32 w = piece->frame ? piece->frame->w : 0;
        i32 h = piece->frame ? piece->frame->h : 0;
        x0 = std::min(x0, x + Floor(PixelsToCells(dx) + kHalf));
        y0 = std::min(y0, y + Floor(PixelsToCells(dy) + kHalf));
        x1 = std::max(x1, Floor(cell_x + PixelsToCells(dx + w) - kHalf));
        y1 = std::max(y1, Floor(cell_y + PixelsToCells(dy + h) - kHalf));
    }
    return Rect{static_cast<i16>(x0), static_cast<i16>(y0 + 1), static_cast<i16>(x1),
                static_cast<i16>(y1 - 1)};
}

bool Location::IsFree(i32 x, i32 y) const {
    return InGrid(x, y) && (scheme[SchemeIndex(x, y)] >> 4) != 0;
}

bool Location::SameZone(i32 ax, i32 ay, i32 bx, i32 by) const {
    if (!InGrid(ax, ay) || !InGrid(bx, by))
        return false;
    u8 zone = scheme[SchemeIndex(ax, ay)] >> 4;
    return zone != 0 && zone == (scheme[SchemeIndex(bx, by)] >> 4);
}

i32 Location::GetEntrance(i32 x, i32 y) const {
    LM_ASSERT(is_in_range(0, x, Map_Total_Cells - 1), 0);
    LM_ASSERT(is_in_range(0, y, Map_Total_Cells - 1), 0);
    u8 kind = scheme[SchemeIndex(x, y)] & 0x0F;
    return kind >= kCellEntranceFirst && kind <= kCellEntranceLast ? kind : 0;
}

bool Location::IsLayerPassage(i32 x, i32 y, bool& up) const {
    LM_ASSERT(is_in_range(0, x, Map_Total_Cells - 1), false);
    LM_ASSERT(is_in_range(0, y, Map_Total_Cells - 1), false);
    u8 kind = scheme[SchemeIndex(x, y)] & 0x0F;
    if (kind != kCellPassageUp && kind != kCellPassageDown)
        return false;
    up = kind == kCellPassageUp;
    return true;
}
