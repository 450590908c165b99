// PlayerInfo: the panel that shows one actor: name, portrait, health and energy strips, rank, buffs, crown.
#pragma once

#include "engine/core/types.h"
#include "engine/math/fixed.h"
#include "sources/GameGui/Frame.h"
#include "sources/GameGui/LabelBox.h"

class BaseActor;
struct GlobalData;

// Which corner a panel stands in: the own hero's (Left) or the target's (Right).
struct Align {
    enum Enum : lumora::i32 { Left = 1, Right = 2 };
};

// Hidden while it shows no actor. The actor's setters push each change through one refresh; every refresh
// compares with what the panel shows and does nothing when nothing changed. Drawing reads only the
// panel's own shown values, never the actor. The owner unbinds the panel (SetActor(nullptr)) before the
// actor is deleted.
class PlayerInfo : public Frame {
public:
    static constexpr lumora::u32 kBuffIcons = 10;
    static constexpr lumora::i32 kHealthStripWidth = 56;  // pixels of a full strip

    PlayerInfo();

    // Nothing without an actor; else the panel, its parts, the two strips, then the outline in the pulse
    // tint of the panel's status.
    void Draw(lumora::Render2D* render) override;
    // Nothing while hidden.
    void Update() override;

    // Builds the panel for a corner; any other align asserts and leaves it unbuilt.
    void Init(GlobalData* data, lumora::i32 new_align);
    // Binds the actor (none hides the panel) and runs every refresh. The same actor (same object and id)
    // again does nothing.
    void SetActor(BaseActor* new_actor);
    // Places the parts by the border's size; a missing border or crown picture asserts.
    void Layout();

    // Strip scale: current over maximum in 16.16 plus 327, times 56; exactly 0 at a current or maximum
    // of 0.
    void UpdateHealthBar();
    void UpdateEnergyBar();
    // Class portrait (ids above 12 show the last class), or the actor's own class icon for an NPC.
    void UpdatePortrait();
    // A hero's small rank icon by its alliance and rank (ranks above 11 show rank 11), else "icon_rank_no".
    void UpdateRankIcon();
    // The same with the hero's faction and rank given: the refresh of a hero whose rank changed.
    void UpdateRankIcon(lumora::i32 faction, lumora::i32 rank);
    // The icons of the actor's first ten buffs; none without an actor.
    void UpdateBuffIcons();
    // The first count pictures, in buff id order, on the icons (at most ten); the others are emptied.
    void ShowBuffIcons(const lumora::Picture* const* pictures, lumora::u32 count);
    // panel_status follows a changed mode: 1 and 2 pulse the outline, anything else leaves it untinted.
    void UpdateStatusMark();
    // The target panel tints the name by the actor's attitude; the own panel never does.
    void UpdateNameColour();
    void UpdateName();
    // Only on the Left panel.
    void SetLeaderMarkVisible(bool visible);

    GlobalData* g_data = nullptr;
    BaseActor* actor = nullptr;  // the actor shown, or null
    Frame border;                // outline, drawn last by the panel itself (not a child)
    LabelBox name_label;
    Frame portrait;
    Frame rank_icon;
    Frame fr_lead;
    lumora::i32 align = Align::Left;
    Frame buff_icons[kBuffIcons];
    lumora::i16 shown_health = 0;
    lumora::u16 shown_max_health = 0;
    lumora::i16 shown_energy = 0;
    lumora::u16 shown_max_energy = 0;
    lumora::i32 last_class = 0;  // class id shown by the portrait
    const lumora::Picture* shown_class_icon = nullptr;
    lumora::i32 shown_npc = 0;
    lumora::i32 shown_rank = 0;
    lumora::i32 shown_alliance = 0;
    lumora::i32 shown_mode = 0;
    lumora::i32 shown_actor_id = -1;  // the bound actor's id: a new actor at a freed address is new
    lumora::Fixed health_scale = 0;
    lumora::Fixed energy_scale = 0;
    lumora::i16 bar_origin[2] = {0, 0};  // screen point of the health strip
    lumora::i32 panel_status = 0;        // 0 none, 1 or 2: the pulse tint of the outline

private:
    // One strip's refresh: value clamped by the actor, its maximum, the shown pair and the scale.
    void UpdateStrip(lumora::i32 value, lumora::i32 maximum, lumora::i16& shown, lumora::u16& shown_max,
                     lumora::Fixed& scale);
    void ShowRankPicture(lumora::i32 alliance, lumora::i32 rank);
};
