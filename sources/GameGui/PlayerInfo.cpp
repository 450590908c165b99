// PlayerInfo: the refreshes of the actor panel, its layout and its drawing.
#include "sources/GameGui/PlayerInfo.h"

#include "sources/Buffs/BaseBuff.h"

#include "engine/render/render2d.h"
#include "engine/system/assert.h"
#include "sources/Actors/BaseActor.h"
#include "sources/Actors/ObjectClassID.h"
#include "sources/Actors/Player.h"
#include "sources/Animation/DrawAnimationFrame.h"
#include "sources/GameGraphics.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/GuiPicture.h"
#include "sources/GameGui/MenuGame.h"
#include "sources/GlobalData.h"
#include "sources/Tables/ItemRules.h"

using lumora::ColorShift;
using lumora::Fixed;
using lumora::i16;
using lumora::i32;
using lumora::i64;
using lumora::kFixedOne;
using lumora::u32;

namespace {

// Highest class with a portrait; UpdatePortrait clamps to it because ClassPortrait adds the class
// to a picture id without a check.
constexpr i32 kLastClass = 12;
constexpr i32 kLastRank = 11;
constexpr i32 kRatioRounding = 327;  // about 0.005 in 16.16

// Buff pictures of the actor in ascending buff id order, at most max; actors keep no buffs yet.
u32 CollectBuffIcons(const BaseActor& actor, const lumora::Picture** pictures, u32 capacity) {
    u32 count = 0;
    // Stops at capacity, so buffs past it are left out: with five buffs and room for three, the
    // first three are taken. An entry's value is dereferenced unchecked and must not be null.
    for (auto it = actor.buffs.begin(); it != actor.buffs.end() && count < capacity; ++it)
        pictures[count++] = it->value->icon;
    return count;
}

// A hero's faction and rank; false for an actor that is no hero.
bool ReadHeroRank(const BaseActor& actor, i32& faction, i32& rank) {
    // The class id check is what permits the cast to Player below. When it fails, faction and rank
    // keep the caller's values.
    if (!ObjectClassID::IsCollected(actor.GetClassID()))
        return false;
    const auto& player = static_cast<const Player&>(actor);
    faction = player.Faction();
    rank = player.Rank();
    return true;
}

lumora::Picture* ClassPortrait(const GlobalData* g_data, i32 class_id) {
    return SharedPicture(g_data, GPI_ICON_CLASS_0 + class_id);
}

}  // namespace

PlayerInfo::PlayerInfo() {
    SetFocusable(false);
    SetEnabled(false);
}

// Builds the panel for one side; the side picks the background, the border and, in Layout, the
// mirrored positions. border is deliberately no child here: Draw paints it itself after the bars.
void PlayerInfo::Init(GlobalData* data, i32 new_align) {
    LM_ASSERT(new_align == Align::Left || new_align == Align::Right);
    g_data = data;
    align = new_align;
    AddChild(&name_label);
    AddChild(&portrait);
    AddChild(&rank_icon);
    AddChild(&fr_lead);
    for (Frame& icon : buff_icons)
        AddChild(&icon);
    const bool left = align == Align::Left;
    SetPicture(SharedPicture(g_data, left ? GPI_BCK_PLAYER_INFO : GPI_BCK_ENEMY_INFO));
    SetAlignment(Alignment::kTopLeft);
    SetEnabled(false);
    name_label.SetFont(g_data ? g_data->font_5b : nullptr);
    name_label.SetAlignment(Alignment::AlignCenterX);
    name_label.SetMode(LabelMode::Scroll);
    name_label.ClearMargins();
    name_label.SetEnabled(false);
    portrait.SetPicture(ClassPortrait(g_data, last_class));
    rank_icon.SetPicture(SharedPicture(g_data, GPI_ICON_RANK_NO));
    fr_lead.SetPicture(SharedPicture(g_data, GPI_ICON_CROWN));
    fr_lead.SetEnabled(false);
    fr_lead.Hide();
    border.SetPicture(SharedPicture(g_data, left ? GPI_FR_PLAYER_INFO : GPI_FR_ENEMY_INFO));
    border.SetEnabled(false);
    UpdateName();
    // Has to come after the pictures are set, since Layout asserts those of border and fr_lead and
    // takes sizes from them.
    Layout();
}

void PlayerInfo::Layout() {
    LM_ASSERT(border.Picture());
    const bool left = align == Align::Left;
    const i16 w = border.picture_width;
    const i16 h = border.picture_height;
    SetSize(w, h);
    border.SetSize(w, h);
    // border has no parent to offset it, so it gets the panel's screen position. Like bar_origin
    // below, this is a copy made now: after the panel moves, Layout has to run again or border and
    // bars stay behind.
    border.SetPosition(screen_x, screen_y);
    border.UpdateScreenPosition();
    name_label.SetSize(static_cast<i16>(w - 8), 12);
    name_label.SetPosition(static_cast<i16>((w - name_label.width) / 2), 0);
    i16 cw = 0;
    i16 ch = 0;
    PictureSize(ClassPortrait(g_data, 0), cw, ch);
    portrait.SetSize(cw, ch);
    portrait.SetPosition(left ? 1 : 71, 13);
    PictureSize(SharedPicture(g_data, GPI_ICON_RANK_NO), cw, ch);
    rank_icon.SetSize(cw, ch);
    rank_icon.SetPosition(left ? 18 : 60, 13);
    bar_origin[0] = static_cast<i16>(screen_x + (left ? 29 : 3));
    bar_origin[1] = static_cast<i16>(screen_y + 13);
    LM_ASSERT(fr_lead.Picture());
    fr_lead.SetSize(fr_lead.picture_width, fr_lead.picture_height);
    fr_lead.SetPosition(72, 4);
    PictureSize(SharedPicture(g_data, GPI_BUFF_ICON_1), cw, ch);
    for (u32 i = 0; i < kBuffIcons; ++i) {
        const i32 column = static_cast<i32>(i % 5);
        const i32 row = static_cast<i32>(i / 5);
        buff_icons[i].SetSize(cw, ch);
        // Five icons to a row, running rightwards in the left panel and leftwards in the right
        // one. With icons 8 wide, icon 7 is column 2 of row 1: x is 18 + 16 = 34 on the left and
        // 58 - 16 = 42 on the right.
        buff_icons[i].SetPosition(static_cast<i16>(left ? 18 + column * cw : 58 - column * cw),
                                  static_cast<i16>(24 + row * ch));
    }
}

// Switches the panel to another actor, or to none with null, and refreshes what depends on it.
// actor is set first because the Update methods read it.
void PlayerInfo::SetActor(BaseActor* new_actor) {
    // The id is compared as well, so an object that now carries another actor_id under the same
    // address is still refreshed. The old actor is read only when it is also the new one;
    // replacing it does not touch it.
    if (new_actor == actor && (!actor || actor->actor_id == shown_actor_id))
        return;
    actor = new_actor;
    shown_actor_id = actor ? actor->actor_id : -1;
    SetVisible(actor != nullptr);
    UpdateHealthBar();
    UpdateEnergyBar();
    UpdatePortrait();
    UpdateRankIcon();
    UpdateBuffIcons();
    UpdateStatusMark();
    UpdateNameColour();
    UpdateName();
}

// Turns a value and its maximum into the horizontal scale of a bar and remembers the pair. The
// scale depends on nothing but that pair, so the early return holds even when another actor has
// the same numbers.
void PlayerInfo::UpdateStrip(i32 value, i32 maximum, i16& shown, lumora::u16& shown_max, Fixed& scale) {
    if (value == shown && maximum == shown_max)
        return;
    Fixed ratio = 0;
    // The 64-bit shift keeps values of 32768 and more from overflowing. 50 of 100 gives 32768 +
    // 327 = 33095, just over one half. A value or maximum of 0 or less leaves the ratio at 0,
    // which also avoids dividing by zero.
    if (value > 0 && maximum > 0)
        ratio = static_cast<Fixed>((i64{value} << 16) / maximum + kRatioRounding);
    scale = ratio * kHealthStripWidth;
    shown = static_cast<i16>(value);
    shown_max = static_cast<lumora::u16>(maximum);
}

void PlayerInfo::UpdateHealthBar() {
    if (!actor) {
        // Matches what UpdateStrip yields for 0 of 0, so the next actor's comparison starts from a
        // consistent state.
        shown_health = 0;
        shown_max_health = 0;
        health_scale = 0;
        return;
    }
    UpdateStrip(actor->GetHealth(), actor->max_health, shown_health, shown_max_health, health_scale);
}

void PlayerInfo::UpdateEnergyBar() {
    if (!actor) {
        shown_energy = 0;
        shown_max_energy = 0;
        energy_scale = 0;
        return;
    }
    UpdateStrip(actor->GetEnergy(), actor->max_energy, shown_energy, shown_max_energy, energy_scale);
}

// An NPC shows its own class_icon, any other actor the shared portrait of its class. The fields
// compared are those of the kind shown, and a change of kind forces a refresh.
void PlayerInfo::UpdatePortrait() {
    if (!actor) {
        last_class = 0;
        shown_npc = 0;
        portrait.SetPicture(ClassPortrait(g_data, 0));
        return;
    }
    const i32 npc = actor->is_npc ? 1 : 0;
    if (npc == shown_npc && (npc ? actor->class_icon == shown_class_icon : actor->class_id == last_class))
        return;
    shown_npc = npc;
    if (npc) {
        shown_class_icon = actor->class_icon;
        portrait.SetPicture(actor->class_icon);
        return;
    }
    last_class = actor->class_id;
    // last_class keeps the raw id for the comparison; only the picture index is clamped, so -1
    // shows portrait 0 and 15 shows portrait 12.
    const i32 shown_class = last_class < 0 ? 0 : last_class > kLastClass ? kLastClass : last_class;
    portrait.SetPicture(ClassPortrait(g_data, shown_class));
}

void PlayerInfo::UpdateRankIcon() {
    i32 faction = 0;
    i32 rank = 0;
    // The overload falls back to this method for an actor that is no hero, and this one calls the
    // overload only for a hero, so the two cannot call each other endlessly.
    if (actor && ObjectClassID::IsCollected(actor->GetClassID()) && ReadHeroRank(*actor, faction, rank)) {
        UpdateRankIcon(faction, rank);
        return;
    }
    shown_rank = 0;
    shown_alliance = 0;
    ShowRankPicture(0, 0);
}

void PlayerInfo::UpdateRankIcon(i32 faction, i32 rank) {
    if (!actor || !ObjectClassID::IsCollected(actor->GetClassID())) {
        UpdateRankIcon();
        return;
    }
    // Factions 2 and 4 form alliance 0, all others alliance 1. Rank is limited to 0..11 before the
    // comparison, so ranks 11 and 14 count as the same picture.
    const i32 alliance = faction == 2 || faction == 4 ? 0 : 1;
    if (rank < 0)
        rank = 0;
    if (rank > kLastRank)
        rank = kLastRank;
    if (alliance == shown_alliance && rank == shown_rank)
        return;
    shown_alliance = alliance;
    shown_rank = rank;
    ShowRankPicture(alliance, rank);
}

void PlayerInfo::ShowRankPicture(i32 alliance, i32 rank) {
    lumora::Picture* picture = nullptr;
    // Rank 0 has one picture for both alliances. Other ranks come from game_graphics; without it
    // the picture is null and the icon is cleared.
    if (rank == 0)
        picture = SharedPicture(g_data, GPI_ICON_RANK_NO);
    else if (g_data && g_data->game_graphics)
        picture = g_data->game_graphics->GetSmallRankIcon(alliance, rank);
    rank_icon.SetPicture(picture);
    rank_icon.SetSize(rank_icon.picture_width, rank_icon.picture_height);
}

void PlayerInfo::UpdateBuffIcons() {
    const lumora::Picture* pictures[kBuffIcons] = {};
    const u32 count = actor ? CollectBuffIcons(*actor, pictures, kBuffIcons) : 0;
    ShowBuffIcons(pictures, count);
}

void PlayerInfo::ShowBuffIcons(const lumora::Picture* const* pictures, u32 count) {
    for (u32 i = 0; i < kBuffIcons; ++i) {
        Frame& icon = buff_icons[i];
        // Slots from count on are set to null, which removes icons left from a longer list.
        // Positions stay as Layout set them.
        icon.SetPicture(i < count ? pictures[i] : nullptr);
        icon.SetSize(icon.picture_width, icon.picture_height);
    }
}

void PlayerInfo::UpdateStatusMark() {
    if (!actor) {
        panel_status = 0;
        shown_mode = 0;
        return;
    }
    if (actor->mode == shown_mode)
        return;
    // Only modes 1 and 2 mark the panel; mode 3, for example, gives status 0. shown_mode keeps the
    // raw mode so that an unchanged one is skipped.
    panel_status = actor->mode == 1 || actor->mode == 2 ? actor->mode : 0;
    shown_mode = actor->mode;
}

void PlayerInfo::UpdateNameColour() {
    if (align == Align::Right && actor)
        name_label.tint = AttitudeColorShift(static_cast<u32>(actor->attitude));
    else
        name_label.tint = ColorShift();
    // tint is written directly as a field, so the label has to be marked for redrawing by hand.
    name_label.dirty = 1;
}

void PlayerInfo::UpdateName() {
    name_label.SetText(actor ? actor->name : lumora::WString());
}

void PlayerInfo::SetLeaderMarkVisible(bool visible) {
    // Calls for the right panel are ignored, so its mark stays hidden as Init left it.
    if (align == Align::Left)
        fr_lead.SetVisible(visible);
}

void PlayerInfo::Update() {
    if (Visible())
        Frame::Update();
}

// Paints from back to front: background, children, the two bars, then border on top. The bars are
// no widgets but pictures scaled horizontally by health_scale and energy_scale, the energy bar 5
// pixels below the health bar.
void PlayerInfo::Draw(lumora::Render2D* render) {
    if (!actor)
        return;
    DrawPicture(render);
    DrawChildren(render);
    dirty = 0;
    DrawAnimationFrame(g_data, SharedPicture(g_data, GPI_ENERGY_HEALTH), bar_origin[0], bar_origin[1],
                       health_scale, kFixedOne, 0, 0, 0, 0, ColorShift(), 255, 0xFFFF, nullptr);
    DrawAnimationFrame(g_data, SharedPicture(g_data, GPI_ENERGY_MAGIC), bar_origin[0],
                       static_cast<i16>(bar_origin[1] + 5), energy_scale, kFixedOne, 0, 0, 0, 0, ColorShift(),
                       255, 0xFFFF, nullptr);
    ColorShift outline;
    // The border is tinted only for status 1 or 2 and only when the in-game menu exists; otherwise
    // the plain ColorShift is used. UpdateStatusMark yields nothing but 0, 1 and 2, so any other
    // value is reported and the border is left out.
    if (panel_status == 1 || panel_status == 2) {
        MenuGame* menu = g_data && g_data->game_gui ? g_data->game_gui->menu_game : nullptr;
        if (menu)
            outline = menu->PulseTint(panel_status);
    } else if (panel_status != 0) {
        lumora::ReportAssertFailure("false", __FILE__, __LINE__);
        return;
    }
    border.SetColorShift(outline);
    border.Draw(render);
}
