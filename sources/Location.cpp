// Location: loading the current location and the tests on its cell grid.
#include "sources/Location.h"

#include <algorithm>

#include "engine/core/string.h"
#include "engine/core/text.h"
#include "engine/math/fixed.h"
#include "engine/render/image_frame.h"
#include "engine/render/picture.h"
#include "engine/render/render2d.h"
#include "engine/system/assert.h"
#include "host/services.h"
#include "sources/Animation/DrawAnimationFrame.h"
#include "sources/Console.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"
#include "sources/LocationLoader.h"
#include "sources/Markers/MarkersManager.h"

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
// Half a cell. Added before Floor it rounds a near edge to the closest cell; subtracted from a far
// edge it gives the last cell that is covered by about half or more.
constexpr Fixed kHalf = 0x8000;
// Objects-layer tiles over the local hero's cell.
constexpr u8 kFadedAlpha = 150;
// The console's cell grid: white lines low in the list.
constexpr u32 kGridColour = 0xFFFF;
constexpr i32 kGridDepth = 50000;
constexpr i32 kCursorCellDepth = 60000;

// low <= value <= high.
template <typename T>
bool is_in_range(T low, T value, T high) {
    return low <= value && value <= high;
}

// Pixels as cells, in 16.16.
Fixed PixelsToCells(i32 pixels) {
    // The result is pixels * 2730: 24 pixels give 65520, 16 short of a whole cell (65536). The
    // product needs 64 bits on the way, as 24 pixels already take it past the range of an i32.
    return static_cast<Fixed>((static_cast<i64>(pixels) << 16) * kOneTwentyFourth >> 16);
}

// The whole part, toward minus infinity.
i32 Floor(Fixed value) {
    // The shift rounds negative values down, as offsets to the left of or above a cell need:
    // -98304 (-1.5 cells) gives -2, where a division would give -1.
    return value >> 16;
}

// The box around a cell's top-left corner that the corners of the layer's tile pictures reach, any tile of
// its palette in any cell; x0 > x1 when there is none.
Rect TileReach(const lumora::TileMap& layer) {
    // The limits start reversed, so the first corner replaces all of them. If no corner is found
    // the box stays reversed, and DrawLayer then skips every row.
    Rect reach{INT16_MAX, INT16_MAX, INT16_MIN, INT16_MIN};
    if (!layer.palette)
        return reach;
    for (u32 i = 0; i < layer.palette->size(); ++i) {
        // A picture can be a chain of pieces linked by next, and each piece widens the box.
        for (const lumora::Picture* piece = (*layer.palette)[i]; piece; piece = piece->next) {
            for (const lumora::Point& corner : piece->corners) {
                reach.x0 = std::min(reach.x0, corner.x);
                reach.y0 = std::min(reach.y0, corner.y);
                reach.x1 = std::max(reach.x1, corner.x);
                reach.y1 = std::max(reach.y1, corner.y);
            }
        }
    }
    return reach;
}

// The caller passes its own line, so the report points at the failing step and not at this helper.
bool Failed(const char* expression, int line) {
    lumora::ReportAssertFailure(expression, __FILE__, line);
    return false;
}

}  // namespace

// The steps depend on each other: LoadInfo fills the descriptor, which names the tile sets for the
// layers and animations, and the cell data needs both of those. The descriptor and scheme are
// overwritten in place, while world_pos changes only once all layers are loaded.
bool Location::Load(const Vector3s& new_pos) {
    LocationLoader* loader = g_data ? g_data->location_loader : nullptr;
    if (!loader || !loader->LoadInfo(new_pos, &descriptor, scheme))
        return Failed("g_data->location_loader->LoadInfo(world_pos, &descriptor, scheme)", __LINE__);
    if (!loader->LoadWorldLayerInfo(new_pos.z))
        return Failed("g_data->location_loader->LoadWorldLayerInfo(world_pos.z)", __LINE__);
    const bool release_export_data = host::AvailablePhysicalMemory() < kReleaseExportDataBelow;
    // From here a failure may have replaced the tile set whose animations the tile objects play.
    const bool layers_loaded = LoadLayers(loader, new_pos, release_export_data);
    // Taken even after a failure, because some layers may already be replaced and Draw tests its
    // cells against these boxes.
    floor_reach = TileReach(floor_layer);
    misc_reach = TileReach(misc_layer);
    objects_reach = TileReach(objects_layer);
    if (!layers_loaded) {
        ClearTileObjects();
        return false;
    }
    // May be null. BuildCellInfo then takes no special tiles, and they stay in their layers as
    // ordinary ones.
    tile_animations = loader->LoadAnimations(descriptor.loc_g_set, descriptor.loc_set);
    world_pos = new_pos;
    g_data->debug_info.location_x = new_pos.x;
    g_data->debug_info.location_y = new_pos.y;
    g_data->debug_info.location_z = new_pos.z;
    object_depth_base = objects_layer.depth;
    BuildCellInfo();
    // Freed only after LoadAnimations: without a tree that call would create a new resource and
    // clear the loader's palette, from which the layers were just exported.
    if (release_export_data)
        loader->FreeTree();
    // Comes last, so a location that failed to load is not marked as uncovered.
    loader->UncoverLocation(new_pos);
    return true;
}

// Only the floor passes release_export_data, which makes the loader create the set anew. The next
// two layers are exported from that same set. Forcing it again for them would clear the palette
// the floor was exported with.
bool Location::LoadLayers(LocationLoader* loader, const Vector3s& new_pos, bool release_export_data) {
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
    return true;
}

void Location::ClearTileObjects() {
    floor_tile_objects.clear();
    misc_tile_objects.clear();
    objects_tile_objects.clear();
}

void Location::BuildCellInfo() {
    ClearTileObjects();
    effect_tiles.clear();
    // Both ends are inclusive, so an all-zero rectangle does contain cell (0, 0). That has no
    // effect, because DrawLayer skips a cell without a tile or picture before it reads the
    // rectangle.
    for (Rect& rect : fade_rects)
        rect = Rect{};
    for (i32 y = 0; y < Map_Total_Cells; ++y) {
        for (i32 x = 0; x < Map_Total_Cells; ++x) {
            if (tile_animations) {
                TakeSpecialTile(floor_layer, floor_tile_objects, x, y);
                TakeSpecialTile(misc_layer, misc_tile_objects, x, y);
                TakeSpecialTile(objects_layer, objects_tile_objects, x, y);
            }
            // Read after the special tiles were taken: a cell emptied by TakeSpecialTile gets no
            // fade rectangle, so animated objects are not faded.
            u32 tile = objects_layer.cells[objects_layer.CellIndex(x, y)];
            if (tile == lumora::kNoTile)
                continue;
            fade_rects[SchemeIndex(x, y)] = FadeRect(objects_layer.GetTilePicture(tile), x, y);
        }
    }
}

// The first character of the picture's tree_ref decides: '-' makes an animated object, '+' starts
// an effect, and any other tile stays in the layer untouched.
void Location::TakeSpecialTile(lumora::TileMap& layer, lumora::Vector<TileObject>& tile_objects, i32 x,
                               i32 y) {
    const u32 tile = layer.cells[layer.CellIndex(x, y)];
    if (tile == lumora::kNoTile)
        return;
    const lumora::Picture* picture = layer.GetTilePicture(tile);
    if (!picture || !picture->tree_ref)
        return;
    tile_name = picture->tree_ref;
    if (tile_name[0] == '-') {
        TileObject object;
        // Pixel positions in 16.16: cell 3 gives 72 pixels, or 4718592. The largest, cell 27,
        // gives 648 pixels, which still fits an i32.
        object.x = x * kCellSide * lumora::kFixedOne;
        object.y = y * kCellSide * lumora::kFixedOne;
        object.cell_x = static_cast<i16>(x);
        object.cell_y = static_cast<i16>(y);
        // The animation is looked up under the full name with its '-', while an effect's number is
        // read without its '+'.
        object.player.Set(tile_animations->FindByName(tile_name.c_str()), 1);
        tile_objects.push_back(object);
        // Without this, DrawLayer would draw the still tile as well as the animated object.
        layer.ClearCell(x, y);
    } else if (tile_name[0] == '+') {
        i32 fx_type = 0;
        // "+12" gives effect 12. When the rest of the name is no number, the tile stays in the
        // layer as an ordinary one.
        if (!lumora::StrToInt(lumora::String(tile_name.c_str() + 1), fx_type))
            return;
        const EffectTile effect{fx_type, x * kCellSide * lumora::kFixedOne,
                                y * kCellSide * lumora::kFixedOne};
        // Recorded even when there is no game_play to start the effect.
        effect_tiles.push_back(effect);
        if (g_data->game_play)
            g_data->game_play->fx_manager.PlayFx(fx_type, nullptr, FixedPoint{effect.x, effect.y}, nullptr,
                                                 0);
        layer.ClearCell(x, y);
    }
}

void Location::SetHeroCells(const lumora::Point& next, const lumora::Point& current) {
    hero_next_cell = next;
    hero_cell = current;
}

void Location::Draw() {
    lumora::Render2D* render = g_data->render;
    DrawLayer(floor_layer, floor_reach, false);
    DrawTileObjects(floor_layer, floor_tile_objects);
    // Flushing here settles the floor before the misc layer is queued, so the depth keys of the
    // two layers do not compete.
    render->Flush();
    DrawLayer(misc_layer, misc_reach, false);
    DrawTileObjects(misc_layer, misc_tile_objects);
    render->Flush();
    if (g_data->game_play)
        g_data->game_play->markers_manager.Draw();
    DrawLayer(objects_layer, objects_reach, true);
    DrawTileObjects(objects_layer, objects_tile_objects);
    const u32 console_flags = g_data->console ? g_data->console->flags : 0;
    if (console_flags & kConsoleGrid) {
        const i32 side = Map_Total_Cells * kCellSide;
        // Lines run along the top and left edge of each cell, so the outer edges at 28 * 24 = 672
        // pixels get none.
        for (i32 i = 0; i < Map_Total_Cells; ++i) {
            render->DrawLine(0, kCellSide * i, side, kCellSide * i, kGridColour, kGridDepth);
            render->DrawLine(kCellSide * i, 0, kCellSide * i, side, kGridColour, kGridDepth);
        }
    }
    if ((console_flags & kConsoleCursor) && g_data->game_play) {
        const lumora::Point cell = g_data->game_play->cursor.CellPosition();
        const i32 x = kCellSide * cell.x;
        const i32 y = kCellSide * cell.y;
        render->DrawRect(x, y, x + kCellSide, y + kCellSide, kGridColour, kCursorCellDepth);
    }
}

// Tests whole rows first, then single cells, by shifting the layer's reach to the cell's corner.
// With a reach.y0 of -24, row 2 (top at 48) is skipped when the view ends at 24 or above.
void Location::DrawLayer(const lumora::TileMap& layer, const Rect& reach, bool fade) {
    // A cell whose tile cannot reach the view would only be culled by the renderer.
    const Rect& view = g_data->render->cull_rect;
    for (i32 r = 0; r < layer.height; ++r) {
        const i32 top = kCellSide * r;
        if (top + reach.y0 >= view.y1 || top + reach.y1 <= view.y0)
            continue;
        // The keys run row by row, so a tile in a lower row has a higher key than any tile above
        // it. The step sits in the loop header, so skipped cells still count and each key depends
        // only on its cell.
        i32 key = layer.depth + r * layer.width * kCellDepthStep;
        for (i32 c = 0; c < layer.width; ++c, key += kCellDepthStep) {
            const i32 left = kCellSide * c;
            if (left + reach.x0 >= view.x1 || left + reach.x1 <= view.x0)
                continue;
            const u32 tile = layer.cells[layer.CellIndex(c, r)];
            if (tile == lumora::kNoTile)
                continue;
            const lumora::Picture* picture = layer.GetTilePicture(tile);
            if (!picture)
                continue;
            u8 tile_alpha = 255;
            // The loops follow the layer's own size, while fade_rects holds only 28 x 28 entries;
            // the grid test keeps the index inside it.
            if (fade && InGrid(c, r)) {
                const Rect& rect = fade_rects[SchemeIndex(c, r)];
                // A tile fades while the hero's current cell lies in its rectangle, edges
                // included; hero_next_cell plays no part.
                if (rect.x0 <= hero_cell.x && hero_cell.x <= rect.x1 && rect.y0 <= hero_cell.y &&
                    hero_cell.y <= rect.y1)
                    tile_alpha = kFadedAlpha;
            }
            DrawAnimationFrame(g_data, picture, static_cast<i16>(kCellSide * c),
                               static_cast<i16>(kCellSide * r), lumora::kFixedOne, lumora::kFixedOne, 0, 0, 0,
                               key, lumora::ColorShift{}, tile_alpha, 0xFFFF, nullptr);
        }
    }
}

void Location::DrawTileObjects(const lumora::TileMap& layer, lumora::Vector<TileObject>& tile_objects) {
    for (u32 i = 0; i < tile_objects.size(); ++i) {
        TileObject& object = tile_objects[i];
        // The same key the tile would have had in DrawLayer, as the loader accepts only layers 28
        // cells wide. The object therefore sorts exactly where its tile stood.
        const i32 key = layer.depth + (object.cell_y * Map_Total_Cells + object.cell_x) * kCellDepthStep;
        DrawAnimationFrame(g_data, object.player.current_frame, static_cast<i16>(object.x >> 16),
                           static_cast<i16>(object.y >> 16), lumora::kFixedOne, lumora::kFixedOne, 0, 0, 0,
                           key, lumora::ColorShift{}, 255, 0xFFFF, nullptr);
        // Advances after drawing, so the first frame is shown too. It runs for objects outside the
        // view as well, which ties the animation speed to the number of Draw calls.
        object.player.Advance(1);
    }
}

// Example: cell (5, 10) with a picture 24 wide and 72 high that starts 48 pixels above the cell.
// The edges come out as x 5 to 5 and y 8 to 10; dropping the top and bottom row leaves {5, 9, 5,
// 9}, so only a hero in (5, 9) sees it faded. A picture two cells high, starting one cell up,
// gives y 10 to 9, which is empty.
Rect Location::FadeRect(const lumora::Picture* picture, i32 x, i32 y) {
    if (!picture)
        return Rect{};
    i32 x0 = Map_Total_Cells, y0 = Map_Total_Cells, x1 = 0, y1 = 0;
    const Fixed cell_x = static_cast<Fixed>(x) << 16;
    const Fixed cell_y = static_cast<Fixed>(y) << 16;
    for (const lumora::Picture* piece = picture; piece; piece = piece->next) {
        i32 dx = piece->x - piece->offset_x;
        i32 dy = piece->y - piece->offset_y;
        // A piece without a frame counts as a point at its offset.
        i32 w = piece->frame ? piece->frame->w : 0;
        i32 h = piece->frame ? piece->frame->h : 0;
        x0 = std::min(x0, x + Floor(PixelsToCells(dx) + kHalf));
        y0 = std::min(y0, y + Floor(PixelsToCells(dy) + kHalf));
        x1 = std::max(x1, Floor(cell_x + PixelsToCells(dx + w) - kHalf));
        y1 = std::max(y1, Floor(cell_y + PixelsToCells(dy + h) - kHalf));
    }
    // The rectangle is not clipped to the grid: a picture reaching left of column 0 gives a
    // negative x0. Readers only compare it with a cell and do not use it as an index.
    return Rect{static_cast<i16>(x0), static_cast<i16>(y0 + 1), static_cast<i16>(x1),
                static_cast<i16>(y1 - 1)};
}

bool Location::IsFree(i32 x, i32 y) const {
    // InGrid has to come first, since it guards the index into scheme.
    return InGrid(x, y) && (scheme[SchemeIndex(x, y)] >> 4) != 0;
}

bool Location::SameZone(i32 ax, i32 ay, i32 bx, i32 by) const {
    return SameZoneIn(scheme, ax, ay, bx, by);
}

// Grid byte 0x35 is zone 3, kind 5, and gives 5; 0x33 is kind 3 and gives 0. Zero can stand for
// "no entrance" because the entrance kinds start at 4.
i32 Location::GetEntrance(i32 x, i32 y) const {
    LM_ASSERT(is_in_range(0, x, Map_Total_Cells - 1), 0);
    LM_ASSERT(is_in_range(0, y, Map_Total_Cells - 1), 0);
    u8 kind = scheme[SchemeIndex(x, y)] & 0x0F;
    return kind >= kCellEntranceFirst && kind <= kCellEntranceLast ? kind : 0;
}

// up is written only when the result is true; otherwise the caller's value stays. Byte 0x19 has
// kind 9, so it gives true with up set.
bool Location::IsLayerPassage(i32 x, i32 y, bool& up) const {
    LM_ASSERT(is_in_range(0, x, Map_Total_Cells - 1), false);
    LM_ASSERT(is_in_range(0, y, Map_Total_Cells - 1), false);
    u8 kind = scheme[SchemeIndex(x, y)] & 0x0F;
    if (kind != kCellPassageUp && kind != kCellPassageDown)
        return false;
    up = kind == kCellPassageUp;
    return true;
}
