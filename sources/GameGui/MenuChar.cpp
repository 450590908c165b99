// MenuChar: the character window.
#include "sources/GameGui/MenuChar.h"

#include "engine/core/text.h"
#include "engine/math/fixed.h"
#include "engine/render/render2d.h"
#include "engine/system/assert.h"
#include "sources/Actors/LocalPlayer.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuWindow.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"
#include "sources/Language.h"
#include "sources/Tables/ClassData.h"
#include "sources/Tables/DataTable.h"

using namespace lumora;

namespace {

// The grid of doll slots: the slot index at each row and column. Tab order runs row by row.
constexpr i32 kGridColumns = 3;
constexpr i32 kGridRows = 4;
// Each index from 0 to 11 stands here exactly once. CreateContent and Layout reach the slots
// through this table, so a repeated index would leave another slot without a place and a tab
// order.
constexpr u8 kGrid[kGridRows][kGridColumns] = {{0, 1, 7}, {2, 3, 4}, {11, 8, 5}, {9, 6, 10}};
constexpr i16 kGridX = 4;
constexpr i16 kGridY = 60;
constexpr i16 kGridStep = 32;

constexpr u16 kSlotCountThreshold = 2;
constexpr i32 kDollX = 23;  // the preview's feet from the window's corner
constexpr i32 kDollY = 34;
constexpr i16 kFactionX = 141;
constexpr i16 kFactionY = 9;
constexpr i16 kFactionSize = 24;

// A label's rectangle inside the window, its alignment and its bottom margin.
struct LabelPlace {
    i16 x;
    i16 y;
    i16 width;
    i16 height;
    u16 align;
    i16 bottom_margin;
};

constexpr u16 kBottomCentre = Alignment::AlignBottom | Alignment::AlignCenterX;
constexpr u16 kBottomLeft = Alignment::AlignBottom | Alignment::AlignLeft;

constexpr LabelPlace kNamePlace{41, 4, 89, 15, kBottomCentre, 5};
constexpr LabelPlace kClassPlace{42, 23, 89, 15, kBottomCentre, 5};
constexpr LabelPlace kHealthPlace{17, 44, 54, 15, kBottomLeft, 5};
constexpr LabelPlace kEnergyPlace{83, 44, 42, 15, kBottomLeft, 5};
constexpr LabelPlace kReputationPlace{137, 44, 38, 15, kBottomLeft, 5};
constexpr LabelPlace kStatByte1Place{120, 171, 28, 12, kBottomCentre, 4};
constexpr LabelPlace kStatByte2Place{120, 156, 28, 12, kBottomCentre, 4};
// Damage type n's labels stand kDamageRowStep pixels below type n - 1's.
constexpr LabelPlace kPowerPlace{100, 77, 28, 12, kBottomCentre, 4};
constexpr LabelPlace kResistPlace{140, 77, 34, 12, kBottomCentre, 4};
constexpr i16 kDamageRowStep = 15;

// Reputation above 0 is shown red, else cyan-grey.
constexpr i32 kGoodReputationTint[3] = {-255, 0, 0};
constexpr i32 kBadReputationTint[3] = {0, -127, -127};

// The place is held by value, so that the damage rows can carry a shifted copy of a shared
// constant.
struct PlacedLabel {
    LabelBox* label;
    LabelPlace place;
};

// Every label of the window with its place.
template <typename Visit>
void ForEachLabel(MenuChar& menu, Visit visit) {
    // CreateContent and Layout both walk this list, so a label added here is attached, styled and
    // placed without further changes; one left out gets none of that.
    for (u32 n = 0; n < MenuChar::kDamageLabels; ++n) {
        const i16 dy = static_cast<i16>(kDamageRowStep * n);
        // Copies, because the constants describe row 0 only. For n = 4 the shift is 15 * 4 = 60,
        // which puts the last row at y 77 + 60 = 137.
        LabelPlace power = kPowerPlace;
        LabelPlace resist = kResistPlace;
        power.y = static_cast<i16>(power.y + dy);
        resist.y = static_cast<i16>(resist.y + dy);
        visit(PlacedLabel{&menu.power_labels[n], power});
        visit(PlacedLabel{&menu.resist_labels[n], resist});
    }
    visit(PlacedLabel{&menu.name_label, kNamePlace});
    visit(PlacedLabel{&menu.class_label, kClassPlace});
    visit(PlacedLabel{&menu.health_label, kHealthPlace});
    visit(PlacedLabel{&menu.energy_label, kEnergyPlace});
    visit(PlacedLabel{&menu.reputation_label, kReputationPlace});
    visit(PlacedLabel{&menu.stat_byte1_label, kStatByte1Place});
    visit(PlacedLabel{&menu.stat_byte2_label, kStatByte2Place});
}

// "current/maximum" with the current value kept within 0..maximum; the maximum is unsigned 16-bit.
WString VitalText(i32 current, i32 maximum) {
    // The cast comes before the clamp, so a maximum of -1 counts as 65535 and the upper bound
    // can't be negative. With a maximum of 100, a current value of 120 gives "100/100" and -5
    // gives "0/100".
    const i32 shown_maximum = static_cast<u16>(maximum);
    const i32 shown = current < 0 ? 0 : current > shown_maximum ? shown_maximum : current;
    WString text = IntToWStr(shown);
    text += u'/';
    text += IntToWStr(shown_maximum);
    return text;
}

// The magnitude of signed 32-bit points, which for the lowest value only fits unsigned.
u32 Magnitude(i32 points) {
    // Widened before the sign change, since negating -2147483648 in 32 bits would overflow; in 64
    // bits it gives 2147483648, which fits u32.
    const i64 wide = points;
    return static_cast<u32>(wide < 0 ? -wide : wide);
}

// Label n shows the hero's value of damage type n, a signed byte.
void ShowDamageValues(LabelBox (&labels)[MenuChar::kDamageLabels], const LocalPlayer& hero,
                      u8 (LocalPlayer::*value)(u32) const) {
    // The getter arrives as a member pointer, so powers and resistances share this loop. It
    // returns an unsigned byte, and the cast restores the sign: 251 is shown as -5.
    for (u32 n = 0; n < MenuChar::kDamageLabels; ++n)
        labels[n].SetText(IntToWStr(static_cast<i8>((hero.*value)(n))));
}

}  // namespace

MenuChar::MenuChar() = default;

MenuChar::~MenuChar() = default;

void MenuChar::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    window_frame.SetPicture(GuiPicture(GPI_MNU_CHAR));
}

void MenuChar::SetupLeftSoftKey() {
    MenuBase::SetupLeftSoftKey();
    left_soft_key.SetIcon(GuiPicture(GPI_ICON_CANCEL));
}

void MenuChar::SetupRightSoftKey() {
    MenuBase::SetupRightSoftKey();
    right_soft_key.SetIcon(GuiPicture(GPI_ICON_MENU));
}

void MenuChar::CreateContent() {
    for (u32 i = 0; i < kDollSlots; ++i) {
        ItemSlot& slot = doll_slots[i];
        window_frame.AddChild(&slot);
        slot.Init(g_data);
        // Ids run from 3 for slot 0 to 14 for slot 11, above the three common keys. OnCommand and
        // OnRightSoftKey subtract kFirstSlotId to get the index back, so the ids must stay
        // consecutive.
        slot.id = static_cast<i16>(kFirstSlotId + i);
        slot.SetEmptyBackground(0);
        // Slots start without an item; RefreshHero gives them the hero's worn ones once the window
        // is shown.
        slot.SetItem(nullptr, kSlotCountThreshold, 0);
    }
    Font* font = g_data ? g_data->font_5b : nullptr;
    ForEachLabel(*this, [&](const PlacedLabel& placed) {
        window_frame.AddChild(placed.label);
        placed.label->SetFont(font);
        placed.label->SetAlignment(placed.place.align);
        placed.label->SetMargins(0, 0, 0, placed.place.bottom_margin);
        // Labels stay out of the focus order because MoveInGrid counts focus steps and expects
        // each step to land on the next doll slot.
        placed.label->SetFocusable(false);
        placed.label->SetEnabled(false);
    });
    window_frame.AddChild(&faction_icon);
    faction_icon.SetFocusable(false);
    faction_icon.SetEnabled(false);
    // The actor part only: the hair colour is the hero's, looked up when the preview is dressed.
    preview.BaseActor::Init(g_data);
    // Tab orders run from 1 to 12 along the rows, whatever the slot index: slot 8, at row 2 and
    // column 1, gets 2 * 3 + 1 + 1 = 8, while slot 11 to its left gets 7. MoveInGrid turns these
    // numbers back into rows and columns, so both must use the same formula.
    for (i32 row = 0; row < kGridRows; ++row) {
        for (i32 column = 0; column < kGridColumns; ++column)
            doll_slots[kGrid[row][column]].tab_order = static_cast<i16>(row * kGridColumns + column + 1);
    }
    DisableDrag();
}

void MenuChar::Layout() {
    MenuBase::Layout();
    // SetupWindowFrame supplies this picture, and Init runs the set-up operations before the first
    // Layout.
    LM_ASSERT(window_frame.Picture());
    CenterWindowFrame(this, window_frame.Picture());
    for (i32 row = 0; row < kGridRows; ++row) {
        for (i32 column = 0; column < kGridColumns; ++column) {
            ItemSlot& slot = doll_slots[kGrid[row][column]];
            // Slot 5, at row 2 and column 2, lands at x 4 + 32 * 2 = 68 and y 60 + 32 * 2 = 124
            // inside the window.
            slot.SetPosition(static_cast<i16>(kGridX + kGridStep * column),
                             static_cast<i16>(kGridY + kGridStep * row));
            slot.FitToBorder();
        }
    }
    ForEachLabel(*this, [](const PlacedLabel& placed) {
        placed.label->SetSize(placed.place.width, placed.place.height);
        placed.label->SetPosition(placed.place.x, placed.place.y);
    });
    faction_icon.SetSize(kFactionSize, kFactionSize);
    faction_icon.SetPosition(kFactionX, kFactionY);
}

void MenuChar::FillContent() {
    // Init also calls this while the window is still hidden. ShownHero then returns null and each
    // refresh leaves its widgets alone, so no hero has to exist yet.
    RefreshHero();
    UpdateVitals();
    UpdatePowers();
    UpdateResists();
    UpdateStatBytes();
}

void MenuChar::Draw(Render2D* render) {
    MenuBase::Draw(render);
    // Set again at each draw from the frame's current screen position, so the doll follows the
    // window when a layout moves it. The preview is not a child widget and would otherwise stay
    // behind. Pixels are scaled to fixed point by kFixedOne.
    preview.SetPixelPosition(FixedPoint{(window_frame.screen_x + kDollX) * kFixedOne,
                                        (window_frame.screen_y + kDollY) * kFixedOne});
    preview.DrawDoll();
    render->Flush();
}

void MenuChar::Update() {
    preview.Update();
    MenuBase::Update();
}

void MenuChar::OnCommand(u16 command_id, u16 code) {
    // The 16-bit cast makes one comparison enough for both ends of the range: id 0 minus 3 wraps
    // to 65533, which is no slot, so the soft keys and the keyboard key fall through to MenuBase.
    const u32 slot_index = static_cast<u16>(command_id - kFirstSlotId);
    if (code == GuiCommands::Click && slot_index < kDollSlots && g_data && g_data->game_gui) {
        g_data->game_gui->ShowItems(slot_index);
        return;
    }
    MenuBase::OnCommand(command_id, code);
}

void MenuChar::OnLeftSoftKey() {
    Close();
}

void MenuChar::OnRightSoftKey() {
    const i32 focused = FocusedSlot();
    const ItemSlot* slot = focused >= 0 ? &doll_slots[focused] : nullptr;
    // Without a focused doll slot there is no item to act on, and slot must not be read below.
    LM_ASSERT(slot);
    // The index is taken from the widget id, the reverse of the numbering in CreateContent, and is
    // checked before the GUI gets it.
    const u32 slot_index = static_cast<u16>(slot->id - kFirstSlotId);
    if (slot_index >= kDollSlots) {
        ReportAssertFailure("is_in_range<size_type>(0, slot_index, doll_slots.size())", __FILE__, __LINE__);
        return;
    }
    LM_ASSERT(g_data && g_data->game_gui);
    g_data->game_gui->ShowDollItemOperations(static_cast<u16>(slot_index));
}

void MenuChar::OnKeyLeft() {
    MoveInGrid(-1, 0);
}

void MenuChar::OnKeyRight() {
    MoveInGrid(1, 0);
}

void MenuChar::OnKeyUp() {
    MoveInGrid(0, -1);
}

void MenuChar::OnKeyDown() {
    MoveInGrid(0, 1);
}

i32 MenuChar::FocusedSlot() const {
    for (u32 i = 0; i < kDollSlots; ++i) {
        if (doll_slots[i].IsFocused())
            return static_cast<i32>(i);
    }
    return -1;
}

void MenuChar::MoveInGrid(i32 columns, i32 rows) {
    const i32 focused = FocusedSlot();
    const ItemSlot* selected_slot = focused >= 0 ? &doll_slots[focused] : nullptr;
    LM_ASSERT(selected_slot);
    // Back to a zero-based position. Slot 8 has tab order 8, so tab is 7, which is column 1 and
    // row 2; moving down gives row 3 and three forward steps, ending on slot 6.
    const i32 tab = selected_slot->tab_order - 1;
    const i32 column = tab % kGridColumns + columns;
    const i32 row = tab / kGridColumns + rows;
    // Both axes are tested because the focus order itself has no row ends: a step right from slot
    // 7 in the last column would otherwise land on slot 2, the first of the next row.
    if (column < 0 || column >= kGridColumns || row < 0 || row >= kGridRows)
        return;
    // A negative count means moving backwards, so at most one of the two loops below runs: up is
    // -3 and left is -1.
    const i32 steps = columns + rows * kGridColumns;
    for (i32 step = 0; step < steps; ++step)
        FocusNext();
    for (i32 step = 0; step > steps; --step)
        FocusPrev();
}

LocalPlayer* MenuChar::ShownHero() {
    if (!Visible() || !g_data || !g_data->game_play)
        return nullptr;
    // A hidden window or an absent session has already returned quietly, so callers may refresh at
    // any time; only a running session without a hero is reported.
    LocalPlayer* hero = LocalHero(g_data);
    if (!hero)
        ReportAssertFailure("g_data->game_play->local_player", __FILE__, __LINE__);
    return hero;
}

void MenuChar::RefreshHero() {
    LocalPlayer* hero = ShownHero();
    if (!hero)
        return;
    name_label.SetText(hero->name);
    const ClassData* cd = g_data->classes_table ? g_data->classes_table->Find(hero->class_id) : nullptr;
    LM_ASSERT(cd);
    // Without a language object the class label becomes empty instead of stopping the refresh.
    class_label.SetText(WString(g_data->language ? g_data->language->GetIngameString(cd->name_id) : u""));
    const i32 faction = hero->Faction();
    LM_ASSERT(faction != CharacterFactions::Undefined);
    // The icon is found by adding the faction to the first faction picture's id, so only a valid
    // faction may be used as an offset; any other value clears the icon.
    faction_icon.SetPicture(CharacterFactions::IsValid(faction)
                                ? GuiPicture(static_cast<GuiPictureId>(GPI_FACTION_BASE + faction))
                                : nullptr);

    // Done on the first refresh that gets this far, as CreateContent sets up only the actor part.
    // The flag keeps later refreshes from binding again.
    if (!preview.c_actor.bound)
        preview.c_actor.Bind(g_data->hero_animation_db, g_data->render);
    preview.gender = hero->gender;
    preview.SetClass(hero->class_id);
    preview.SetFaction(faction);
    preview.SetHairStyle(hero->hair_style);
    preview.SetHairColor(hero->hair_color_id);
    preview.SetDirection(Facing_Down);
    preview.SetState(State_Idle, false);
    // Doll slot i shows inventory entry i, and the same entry goes into the preview's equipment,
    // so the grid and the doll agree after a refresh.
    for (u32 i = 0; i < kDollSlots; ++i) {
        const InventorySlot& worn = hero->inventory.slots[i];
        doll_slots[i].SetItem(&worn, kSlotCountThreshold, 1);
        preview.equipment[i] = worn.item;
    }
    // Comes last so that the doll is dressed from the complete look and equipment set above.
    preview.RefreshDoll();
}

void MenuChar::UpdateVitals() {
    const LocalPlayer* hero = ShownHero();
    if (!hero)
        return;
    health_label.SetText(VitalText(hero->health, hero->max_health));
    energy_label.SetText(VitalText(hero->energy, hero->max_energy));
    // The sign is not written; only the tint carries it. Reputations of 250 and -250 both read
    // "250", the first red and the second cyan-grey.
    reputation_label.SetText(UIntToWStr(Magnitude(hero->reputation)));
    const i32* tint = hero->reputation > 0 ? kGoodReputationTint : kBadReputationTint;
    reputation_label.SetTint(tint[0], tint[1], tint[2]);
}

void MenuChar::UpdatePowers() {
    if (const LocalPlayer* hero = ShownHero())
        ShowDamageValues(power_labels, *hero, &LocalPlayer::GetPower);
}

void MenuChar::UpdateResists() {
    if (const LocalPlayer* hero = ShownHero())
        ShowDamageValues(resist_labels, *hero, &LocalPlayer::GetResist);
}

void MenuChar::UpdateStatBytes() {
    const LocalPlayer* hero = ShownHero();
    if (!hero)
        return;
    // Entry 0 goes to the lower of the two lines, at y 171, and entry 1 to the one above it, at y
    // 156.
    stat_byte1_label.SetText(UIntToWStr(hero->stat_bytes[0]));
    stat_byte2_label.SetText(UIntToWStr(hero->stat_bytes[1]));
}

void MenuChar::UpdateDollSlot(u16 slot_index) {
    // ShownHero is not used here, so a slot can be updated while the window is hidden, but a
    // missing session is reported instead of ignored. Only the slot widget changes; the preview's
    // equipment is written by RefreshHero.
    if (!g_data || !g_data->game_play) {
        ReportAssertFailure("g_data->game_play", __FILE__, __LINE__);
        return;
    }
    const LocalPlayer* hero = LocalHero(g_data);
    if (!hero) {
        ReportAssertFailure("g_data->game_play->local_player", __FILE__, __LINE__);
        return;
    }
    // The index comes from the caller and is used for both the widget array and the inventory, so
    // it is checked before either is touched.
    if (slot_index >= kDollSlots) {
        ReportAssertFailure("slot_index < doll_slots.size()", __FILE__, __LINE__);
        return;
    }
    doll_slots[slot_index].SetItem(&hero->inventory.slots[slot_index], kSlotCountThreshold, 1);
}
