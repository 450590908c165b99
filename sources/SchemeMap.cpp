// SchemeMap: painting the world overview from the location files and placing its marks.
#include "sources/SchemeMap.h"

#include <algorithm>
#include <iterator>

#include "engine/core/color.h"
#include "engine/render/color_table.h"
#include "engine/render/render2d.h"
#include "engine/system/assert.h"
#include "sources/Actors/BaseActor.h"
#include "sources/GameGraphics.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"
#include "sources/GuiPictureId.h"
#include "sources/LocationLoader.h"

using lumora::i16;
using lumora::i32;
using lumora::Point;
using lumora::u16;
using lumora::u32;
using lumora::u8;
using lumora::Vector;
using lumora::Vector3s;

namespace {

// Paints the locations around centre into a 128 x 128 image, one pixel per cell, and keeps the
// marks that Draw submits over it. Centre and view_offset together fix where each location falls:
// its origin is its distance from the centre in locations times 28, less the offset. Init must
// come before any painting, because the painting code uses the image without a check. SetCentre
// and ResetView move only the hero, group and quest marks, so the picture needs a call of
// UpdateVisibleLocations afterwards; Scroll makes that call itself.
constexpr i32 kSide = kSchemeMapSide;
constexpr i32 kLocationPixels = Map_Total_Cells;
// Marks stay this far inside the image's edges.
constexpr i32 kMarkMin = 2;
// 128 - 3 = 125, so marks range over 2..125 and keep two free pixels on either side.
constexpr i32 kMarkMax = kSide - 3;
// Plain mode's colour key, and its direct-colour form (magenta, alpha 0).
constexpr u16 kKeyColor = 0x0F0F;
constexpr u32 kDirectKeyColor = 0x0000F81F;
constexpr i32 kDrawDepth = 1000;
// Location kinds that hide their surroundings on the map.
constexpr u8 kSecludedKindFirst = 3;
constexpr u8 kSecludedKindLast = 4;
// Locations of the window: x and y are limited to this range.
constexpr i32 kWindowMin = -10;
constexpr i32 kWindowMax = 255;

// Clamps before narrowing to 16 bits, so a far position ends at the edge instead of wrapping:
// 40000 gives 125.
i16 ClampMark(i32 value) {
    return static_cast<i16>(std::clamp(value, kMarkMin, kMarkMax));
}

// A negative coordinate turns into a huge unsigned number, so one comparison per axis covers both
// ends.
bool InImage(i32 x, i32 y) {
    return static_cast<u32>(x) < static_cast<u32>(kSide) && static_cast<u32>(y) < static_cast<u32>(kSide);
}

// Whole-number division rounding toward minus infinity.
i32 FloorDiv(i32 a, i32 b) {
    i32 q = a / b;
    // Division in C++ truncates toward zero, so the quotient is lowered by one when there is a
    // remainder and the signs differ: -50 / 28 gives -1 with remainder -22, and the result is -2.
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Sets a mark picture's depth and recomputes its corners; a missing picture stays missing.
void PrepareMark(lumora::Picture* picture, i32 depth) {
    if (!picture)
        return;
    picture->depth = depth;
    picture->UpdateCorners();
}

// Submits a picture at a screen position, optionally tinted.
void DrawAt(lumora::Render2D* render, const lumora::Picture* picture, i32 x, i32 y,
            const lumora::ColorShift* tint) {
    if (!picture)
        return;
    lumora::Picture params;
    params.x = static_cast<i16>(x);
    params.y = static_cast<i16>(y);
    params.alpha = 255;
    params.UpdateCorners();
    lumora::ColorShift saved;
    // The colour shift is state of the renderer, not of the picture, so the previous one is put
    // back after the draw; otherwise the tint would carry over to whatever is drawn next.
    if (tint) {
        saved = render->GetColorShift();
        render->SetColorShift(*tint);
    }
    render->DrawPicture(params, picture, kDrawDepth, nullptr);
    if (tint)
        render->SetColorShift(saved);
}

}  // namespace

// The layers of the group slots have no initial value in the class, so they must be set to
// kNoMember here before Draw can compare them.
SchemeMap::SchemeMap() {
    ClearGroupMarks();
    SetDefaultColors();
}

void SchemeMap::SetDefaultColors() {
    static constexpr u32 kDefaults[kColorCount] = {
        0xFF70C4D0, 0xFFB38C77, 0xFF55A555, 0xFFF77BB7, 0xFF7F5804, 0xFF7F5804, 0xFF7F5804,
        0xFF7F5804, 0xFF7F5804, 0xFF55A555, 0xFF55A555, 0xFF0066FF, 0xFF3E5D77,
    };
    std::copy(std::begin(kDefaults), std::end(kDefaults), map_colors);
}

// Kinds 12 to 15 fit in a cell's low nibble but have no colour of their own and come out white.
// The blocked colour at index 12 is therefore not reachable through this method; the painting code
// reads it from map_colors directly.
u32 SchemeMap::GetColor(i32 value) const {
    return value >= 0 && value < kBlockedColor ? map_colors[value] : 0xFFFFFFFFu;
}

lumora::ColorShift SchemeMap::HouseTint(i32 kind) const {
    const u32 rgba = GetColor(kind);
    lumora::ColorShift tint;
    // Red is the lowest byte. For kind 11 with the default 0xFF0066FF the parts are 255, 102 and
    // 0, which give the tint (127, -26, -128).
    tint.Set(static_cast<i32>(rgba & 0xFF) - 128, static_cast<i32>((rgba >> 8) & 0xFF) - 128,
             static_cast<i32>((rgba >> 16) & 0xFF) - 128);
    return tint;
}

// Keeps the upper nibble of each byte and swaps red and blue into 4444 order: 0xFF70C4D0 becomes
// 0xFDC7.
u16 SchemeMap::To4444(u32 rgba) {
    const u32 r = (rgba >> 4) & 0xF;
    const u32 g = (rgba >> 12) & 0xF;
    const u32 b = (rgba >> 20) & 0xF;
    const u32 a = (rgba >> 28) & 0xF;
    return static_cast<u16>(a << 12 | r << 8 | g << 4 | b);
}

u16 SchemeMap::DimColor(u16 color) {
    // With whole-number division this lowers each nibble from 1 to 15 by exactly one and leaves 0
    // alone, so 0xFDC7 becomes 0xFCB6.
    auto dim = [](u32 nibble) { return nibble * 14 / 15; };
    return static_cast<u16>((color & 0xF000) | dim((color >> 8) & 0xF) << 8 | dim((color >> 4) & 0xF) << 4 |
                            dim(color & 0xF));
}

void SchemeMap::Init(GlobalData* data) {
    g_data = data;
    lumora::Render2D* render = g_data ? g_data->render : nullptr;
    image = lumora::Image::Create();
    lumora::Image::InitBlank(image.Get(), render, lumora::String("scheme map"));
    // The image holds either 4444 pixels or palette indices, depending on the colour mode. In the
    // second case the key colour must first get a palette entry, whose index then fills the image.
    if (image->pixels) {
        std::fill(image->pixels, image->pixels + kSide * kSide, kKeyColor);
    } else if (image->indices) {
        const i32 key = image->palettes[0].FindOrAdd(kDirectKeyColor);
        std::fill(image->indices, image->indices + kSide * kSide, static_cast<u8>(key));
    }
    image->flags |= lumora::kImageKeyed;
    frame.Set(image, 0, 0, kSide, kSide, false, -1);
    map_picture.frame = &frame;
    map_picture.UpdateCorners();

    lumora::Picture** slots = g_data && g_data->game_graphics ? g_data->game_graphics->pictures : nullptr;
    // Without the shared graphics the mark pictures stay null. The map can still be drawn, since
    // DrawAt skips a null picture.
    if (!slots)
        return;
    hero_picture = slots[GPI_MAP_MARK_HERO];
    quest_picture = slots[GPI_MAP_MARK_QUEST];
    house_picture = slots[GPI_MAP_MARK_HOUSE];
    resp_picture = slots[GPI_MAP_MARK_RESP];
    PrepareMark(hero_picture, 100);
    PrepareMark(quest_picture, 99);
    PrepareMark(house_picture, 98);
    PrepareMark(resp_picture, 97);
    for (i32 i = 0; i < kGroupMarkSlots; ++i) {
        // Relies on the seven group mark ids being consecutive from GPI_MAP_MARK_GM_2. Depths run
        // from 7 for slot 0 down to 1 for slot 6, below those of the other marks.
        group_pictures[i] = slots[GPI_MAP_MARK_GM_2 + i];
        PrepareMark(group_pictures[i], kGroupMarkSlots - i);
    }
}

void SchemeMap::SetCentre(const Vector3s& world_pos) {
    centre = world_pos;
    UpdateHeroMark();
    UpdateGroupMarks();
    UpdateQuestMark();
}

void SchemeMap::SetQuestMark(const Vector3s& world_pos) {
    quest_pos = world_pos;
    UpdateQuestMark();
}

void SchemeMap::ClearQuestMark() {
    quest_pos = Vector3s{-1, -1, -1};
    UpdateQuestMark();
}

void SchemeMap::ResetView() {
    // (128 - 28) / 2 = 50, so the centre location covers pixels 50 to 77 on both axes.
    view_offset = Point{-50, -50};
    UpdateHeroMark();
    UpdateGroupMarks();
    UpdateQuestMark();
}

void SchemeMap::Scroll(i32 dx, i32 dy) {
    view_offset.x = static_cast<i16>(view_offset.x + dx);
    view_offset.y = static_cast<i16>(view_offset.y + dy);
    UpdateHeroMark();
    UpdateGroupMarks();
    UpdateQuestMark();
    UpdateVisibleLocations();
}

void SchemeMap::UpdateHeroMark() {
    const GamePlay* play = g_data ? g_data->game_play : nullptr;
    if (play && play->local_player)
        PlaceHeroMark(play->local_player->CellPosition());
}

// Slots are emptied first, so that a member who has left the group leaves no mark behind. Members
// beyond the seventh get none.
void SchemeMap::UpdateGroupMarks() {
    ClearGroupMarks();
    const GamePlay* play = g_data ? g_data->game_play : nullptr;
    if (!play)
        return;
    const Vector<GroupMember*>& members = play->group.members;
    for (u32 i = 0; i < members.size() && i < static_cast<u32>(kGroupMarkSlots); ++i)
        PlaceGroupMark(static_cast<i32>(i), members[i]->Location(), members[i]->CellPosition(),
                       play->location.world_pos);
}

void SchemeMap::PlaceHeroMark(Point cell) {
    hero_mark = Point{ClampMark(cell.x - view_offset.x), ClampMark(cell.y - view_offset.y)};
}

void SchemeMap::PlaceGroupMark(i32 slot, const Vector3s& member_pos, Point cell, const Vector3s& hero_pos) {
    if (slot < 0 || slot >= kGroupMarkSlots)
        return;
    // The distance in locations is turned into pixels and added to the cell. With offset -50, a
    // member on cell 5 one location to the east lands at 5 + 28 + 50 = 83; three locations to the
    // east gives 139, which is clamped to 125.
    const i32 x = cell.x + (member_pos.x - hero_pos.x) * kLocationPixels - view_offset.x;
    const i32 y = cell.y + (member_pos.y - hero_pos.y) * kLocationPixels - view_offset.y;
    group_marks[slot] = Point{ClampMark(x), ClampMark(y)};
    group_mark_layers[slot] = member_pos.z;
}

void SchemeMap::ClearGroupMarks() {
    for (i32 i = 0; i < kGroupMarkSlots; ++i) {
        group_marks[i] = Point{};
        // Layers are 16-bit values, so -65536 can't equal one and an empty slot is never drawn.
        group_mark_layers[i] = kNoMember;
    }
}

void SchemeMap::UpdateQuestMark() {
    if (quest_pos.x == -1 || quest_pos.z != centre.z) {
        quest_mark = Point{-1, -1};
        return;
    }
    // Aims at the middle of the quest location, 14 pixels from its corner. With offset -50, a
    // quest two locations to the east gives 56 + 50 + 14 = 120, which is inside, so the mark is
    // hidden; three locations give 148, and the mark sits at 125.
    const i32 x = (quest_pos.x - centre.x) * kLocationPixels - view_offset.x + kLocationPixels / 2;
    const i32 y = (quest_pos.y - centre.y) * kLocationPixels - view_offset.y + kLocationPixels / 2;
    if (InImage(x, y))
        quest_mark = Point{-1, -1};
    else
        quest_mark = Point{ClampMark(x), ClampMark(y)};
}

i32 SchemeMap::HeroLocationKind() const {
    return g_data && g_data->game_play ? g_data->game_play->location.descriptor.loc_kind : 0;
}

bool SchemeMap::IsQuestLocation(const Vector3s& pos) const {
    return pos.x == quest_pos.x && pos.y == quest_pos.y && pos.z == quest_pos.z;
}

bool SchemeMap::IsCentre(const Vector3s& pos) const {
    return pos.x == centre.x && pos.y == centre.y && pos.z == centre.z;
}

void SchemeMap::UpdateVisibleLocations() {
    struct {
        i32 x1, y1, x2, y2;
    } vis_locations;
    auto limit = [](i32 value) { return std::clamp(value, kWindowMin, kWindowMax); };
    // The left and top edges need rounding down, because the offset is often negative. With offset
    // -50 the window runs from centre - 2 to centre + 2: floor(-50 / 28) = -2 and (-50 + 128) / 28
    // = 2. Truncation would give -1 and leave the partly visible first column unpainted.
    vis_locations.x1 = limit(centre.x + FloorDiv(view_offset.x, kLocationPixels));
    vis_locations.y1 = limit(centre.y + FloorDiv(view_offset.y, kLocationPixels));
    vis_locations.x2 = limit(centre.x + (view_offset.x + kSide) / kLocationPixels);
    vis_locations.y2 = limit(centre.y + (view_offset.y + kSide) / kLocationPixels);
    LM_ASSERT(vis_locations.x2 >= vis_locations.x1);
    LM_ASSERT(vis_locations.y2 >= vis_locations.y1);
    // Both lists are rebuilt by PaintLocation during the loop, so they must be empty before it
    // starts; otherwise each repaint would add the same marks again.
    resp_marks.clear();
    house_marks.clear();
    LocationLoader* loader = g_data ? g_data->location_loader : nullptr;
    const i32 hero_kind = HeroLocationKind();
    // While the hero is in a location of kind 3 or 4, only the centre location is painted in
    // detail and its neighbours become fog.
    const bool secluded = hero_kind >= kSecludedKindFirst && hero_kind <= kSecludedKindLast;
    for (i32 y = vis_locations.y1; y <= vis_locations.y2; ++y) {
        for (i32 x = vis_locations.x1; x <= vis_locations.x2; ++x) {
            const Vector3s pos{static_cast<i16>(x), static_cast<i16>(y), centre.z};
            const i32 origin_x = (x - centre.x) * kLocationPixels - view_offset.x;
            const i32 origin_y = (y - centre.y) * kLocationPixels - view_offset.y;
            // The order of the tests matters: negative coordinates, which the window allows, and a
            // null loader are ruled out before the loader is asked.
            const bool detail = x >= 0 && y >= 0 && loader && loader->LocationExists(pos) &&
                                loader->IsUncovered(pos) && (!secluded || IsCentre(pos));
            if (!detail) {
                PaintFog(pos, origin_x, origin_y);
            } else if (!PaintLocation(pos, origin_x, origin_y)) {
                // Pixels have already been written by the time a location fails to load, so the
                // image is reported as changed on this way out too.
                image->MarkChanged();
                return;
            }
        }
    }
    image->MarkChanged();
}

// Expects a loader, which the caller has already checked. The scheme buffer is shared and
// overwritten for each location, so nothing may rely on its content after the next call.
bool SchemeMap::PaintLocation(const Vector3s& pos, i32 origin_x, i32 origin_y) {
    if (!g_data->location_loader->LoadInfo(pos, nullptr, scheme)) {
        lumora::ReportAssertFailure("g_data->location_loader->LoadInfo(curr_loc_world_pos, 0, scheme)",
                                    __FILE__, __LINE__);
        return false;
    }
    const bool quest = IsQuestLocation(pos);
    const bool dim = !IsCentre(pos);
    for (i32 cy = 0; cy < Map_Total_Cells; ++cy) {
        for (i32 cx = 0; cx < Map_Total_Cells; ++cx) {
            const i32 px = origin_x + cx;
            const i32 py = origin_y + cy;
            // Clipping comes before the marks are collected, so a building or respawn cell outside
            // the image adds no mark.
            if (!InImage(px, py))
                continue;
            const u8 cell = scheme[SchemeIndex(cx, cy)];
            const i32 kind = cell & 0x0F;
            const Point pixel{static_cast<i16>(px), static_cast<i16>(py)};
            if (kind == kCellRespawn) {
                // One mark is added per matching cell, not per building.
                resp_marks.push_back(pixel);
            } else if ((kind >= 4 && kind <= 8) || kind == 11) {
                HouseMark mark;
                mark.pos = pixel;
                mark.tint = HouseTint(kind);
                house_marks.push_back(mark);
            }
            // The low nibble is the kind, and the upper nibble must be zero as well: cell 0x00
            // takes the blocked colour at index 12, while 0x10 is also kind 0 but takes colour 0.
            const bool blocked_plain = cell < 16 && kind == 0;
            u16 color = To4444(blocked_plain ? map_colors[kBlockedColor] : GetColor(kind));
            if (quest)
                color |= kQuestTint;
            if (dim)
                color = DimColor(color);
            WritePixel(px, py, color);
        }
    }
    return true;
}

void SchemeMap::PaintFog(const Vector3s& pos, i32 origin_x, i32 origin_y) {
    // The same colour as a dimmed blocked cell. With the defaults 0xFF3E5D77 gives 0xF753, dimmed
    // 0xF642; the quest location's fog becomes 0xF672.
    u16 color = DimColor(To4444(map_colors[kBlockedColor]));
    if (IsQuestLocation(pos))
        color |= kQuestTint;
    // Clips the square once, so the loops need no test per pixel. An origin of 106 paints columns
    // 106 to 127; a square wholly outside gives an empty range.
    const i32 x0 = std::max(origin_x, 0), x1 = std::min(origin_x + kLocationPixels, kSide);
    const i32 y0 = std::max(origin_y, 0), y1 = std::min(origin_y + kLocationPixels, kSide);
    for (i32 y = y0; y < y1; ++y)
        for (i32 x = x0; x < x1; ++x)
            WritePixel(x, y, color);
}

// Does no bounds check: callers must have clipped x and y to the image.
void SchemeMap::WritePixel(i32 x, i32 y, u16 color) {
    const i32 at = y * kSide + x;
    if (image->pixels) {
        image->pixels[at] = color;
        return;
    }
    // The low 16 bits hold the colour as 565 and the alpha goes above them: nibble 15 becomes 240
    // in bits 16 to 23. With that alpha a painted pixel can't match the key colour's palette
    // entry, whose alpha is 0.
    const u32 direct = lumora::Color444To565(color) | static_cast<u32>((color >> 12) * 16) << 16;
    const i32 index = image->palettes[0].FindOrAdd(direct);
    // When the palette yields no index, the pixel keeps its former one.
    if (index >= 0)
        image->indices[at] = static_cast<u8>(index);
}

// Mark positions are relative to the image, so p is added to each. Submission runs from the map
// through respawn, house, quest and group marks to the hero.
void SchemeMap::Draw(Point p) {
    lumora::Render2D* render = g_data ? g_data->render : nullptr;
    if (!render || !image)
        return;
    DrawAt(render, &map_picture, p.x, p.y, nullptr);
    for (const Point& mark : resp_marks)
        DrawAt(render, resp_picture, p.x + mark.x, p.y + mark.y, nullptr);
    for (const HouseMark& mark : house_marks)
        DrawAt(render, house_picture, p.x + mark.pos.x, p.y + mark.pos.y, &mark.tint);
    if (!(quest_mark.x == -1 && quest_mark.y == -1))
        DrawAt(render, quest_picture, p.x + quest_mark.x, p.y + quest_mark.y, nullptr);
    for (i32 i = 0; i < kGroupMarkSlots; ++i) {
        // The layer is compared here rather than when the mark is placed, so members on another
        // layer keep their slot but are not shown.
        if (group_mark_layers[i] == centre.z)
            DrawAt(render, group_pictures[i], p.x + group_marks[i].x, p.y + group_marks[i].y, nullptr);
    }
    DrawAt(render, hero_picture, p.x + hero_mark.x, p.y + hero_mark.y, nullptr);
}
