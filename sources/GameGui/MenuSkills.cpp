// MenuSkills: the skills window.
#include "sources/GameGui/MenuSkills.h"

#include "engine/system/assert.h"
#include "sources/Actions_Effects/SkillsManager.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuWindow.h"
#include "sources/GameGui/SelectorRows.h"
#include "sources/GameGui/SkillSlot.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"
#include "sources/HelpManager.h"
#include "sources/Language.h"
#include "sources/Tables/DataTable.h"
#include "sources/Tables/SkillData.h"

using namespace lumora;

namespace {

// Window frame coordinates of the parts.
constexpr i16 kViewY = 2;
constexpr i16 kScrollY = 0;
constexpr i16 kScrollHeight = 164;
constexpr i16 kLabelMargin = 4;
constexpr i16 kNameX = 2;
constexpr i16 kNameY = 179;
// Used when the soft key reaches into the frame: the name then sits 12 pixels higher than at
// kNameY.
constexpr i16 kNameYAboveSoftKey = 167;
constexpr i16 kNameWidth = 172;
constexpr i16 kNameHeight = 14;
// At least this many slots; beyond, up to the next multiple of five.
constexpr u32 kMinSlots = 25;
constexpr u32 kLastSkillId = 255;

}  // namespace

MenuSkills::MenuSkills() = default;

MenuSkills::~MenuSkills() = default;

// Runs on disabling too, but only an enabled, visible window takes the focus back.
void MenuSkills::OnEnabledChanged() {
    MenuBase::OnEnabledChanged();
    if (Enabled() && Visible())
        RestoreFocus(true);
}

void MenuSkills::OnCommand(u16 command_id, u16 code) {
    if (command_id == kScrollId && code == GuiCommands::Changed) {
        grid.ScrollContent();
        return;
    }
    if (command_id >= kFirstSlotId && command_id <= kLastSlotId) {
        // Reverses the id given in RebuildSlots: command 9 is skill 5, and command 4 is skill 0,
        // an empty slot.
        const u32 skill_id = command_id - kFirstSlotId;
        if (code == GuiCommands::Click) {
            // A click on an empty slot is consumed here, so it neither trips RequireSkill's
            // assertion nor reaches the base window.
            if (skill_id == SkillTypes::BadSkill)
                return;
            if (const SkillData* sd = RequireSkill(skill_id))
                g_data->game_gui->ShowSkillInfo(sd);
            return;
        }
        if (code == GuiCommands::FocusGained) {
            SelectSkill(skill_id);
            return;
        }
    }
    MenuBase::OnCommand(command_id, code);
}

void MenuSkills::OnShow() {
    // The slots must exist before the common show steps put the focus on the first one. Layout and
    // focus are left to those steps, hence the two false arguments. RebuildSlots does nothing
    // unless the window already counts as visible.
    RebuildSlots(false, false);
    // RebuildSlots has just updated the scroll maximum, and the maximum is the top of the grid.
    grid.sl_scroll.SetValue(grid.sl_scroll.max_value);
    MenuBase::OnShow();
    if (g_data && g_data->help_manager)
        g_data->help_manager->ShowTopic(kHelpTopic);
}

// The remembered index must go with the slots, or the next show could return to a position from an
// older skill list.
void MenuSkills::OnHide() {
    MenuBase::OnHide();
    DestroySlots();
    focused_slot_index = -1;
}

void MenuSkills::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    SetupFakeWindowFrame(&fr_fake_window_frame, GuiPicture(GPI_MNU_SKILLS));
}

void MenuSkills::SetupLeftSoftKey() {
    MenuBase::SetupLeftSoftKey();
    left_soft_key.SetIcon(GuiPicture(GPI_ICON_CANCEL));
}

void MenuSkills::SetupRightSoftKey() {
    MenuBase::SetupRightSoftKey();
    right_soft_key.SetIcon(GuiPicture(GPI_ICON_SET_TO_HOTKEYS));
}

void MenuSkills::CreateContent() {
    grid.CreateView(this);
    window_frame.AddChild(&fr_fake_window_frame);
    window_frame.AddChild(&skill_name_label);
    SetupRowLabel(&skill_name_label, g_data ? g_data->font_5 : nullptr, kLabelMargin);
    skill_name_label.SetMode(LabelMode::Scroll);
    grid.CreateScrollBar(this, kScrollId);
}

void MenuSkills::Layout() {
    MenuBase::Layout();
    LM_ASSERT(fr_fake_window_frame.Picture());
    CenterWindowFrame(this, fr_fake_window_frame.Picture());
    PlaceFakeWindowFrame(&fr_fake_window_frame, this);
    const i16 frame_width = window_frame.width;
    grid.Place(frame_width, kViewY, kScrollY, kScrollHeight);
    // The label moves up when the soft key would otherwise overlap it.
    skill_name_label.SetPosition(kNameX, SoftKeyReachesIntoFrame(this) ? kNameYAboveSoftKey : kNameY);
    skill_name_label.SetSize(kNameWidth, kNameHeight);
    grid.LayoutSlots(frame_width);
}

void MenuSkills::FillContent() {
    // The id is tested first, so with nothing selected g_data is not touched.
    if (selected_name_id == 0 || !g_data->language) {
        skill_name_label.SetText(WString());
        return;
    }
    skill_name_label.SetText(WString(g_data->language->GetIngameString(static_cast<i32>(selected_name_id))));
}

// Tab order runs on through the padding slots, so Left and Right also stop on empty ones.
void MenuSkills::OnKeyLeft() {
    FocusPrev();
    ScrollToFocused();
}

void MenuSkills::OnKeyRight() {
    FocusNext();
    ScrollToFocused();
}

void MenuSkills::OnKeyUp() {
    MoveFocusByRows(-1);
}

void MenuSkills::OnKeyDown() {
    MoveFocusByRows(1);
}

void MenuSkills::MoveFocusByRows(i32 rows) {
    // When there is no row to move to, FocusRow returns false and the scroll position stays as it
    // is.
    if (grid.FocusRow(rows))
        ScrollToFocused();
}

void MenuSkills::OnLeftSoftKey() {
    Close();
}

// Works from the focused slot itself and not from the selection stored by SelectSkill. No focused
// slot is an assertion failure, while a slot without an icon picture is ignored quietly.
void MenuSkills::OnRightSoftKey() {
    const i32 k = grid.FocusedIndex();
    if (k < 0) {
        ReportAssertFailure("skill_slot", __FILE__, __LINE__);
        return;
    }
    const SkillSlot* slot = grid.slots[static_cast<u32>(k)];
    if (!slot->icon_frame.Picture())
        return;
    // The slot's id carries the skill: id 16 gives skill 12.
    const i32 skill_id = slot->id - kFirstSlotId;
    if (skill_id < 0 || skill_id > static_cast<i32>(kLastSkillId)) {
        ReportAssertFailure("is_in_range<size_type>(SkillTypes::BadSkill, skill_id, SkillTypes::MaxValue)",
                            __FILE__, __LINE__);
        return;
    }
    const SkillData* sd = RequireSkill(static_cast<u32>(skill_id));
    if (!sd)
        return;
    // SelectSkill hides the right soft key for passive skills, so one arriving here means the key
    // and the focus disagree.
    LM_ASSERT(sd->usage_type != SkillUsageTypes::Passive);
    g_data->game_gui->ShowHotkeys(sd, nullptr);
}

// A missing skills table and an id without a record both assert and give null, so callers must
// test the result before using it.
const SkillData* MenuSkills::RequireSkill(u32 skill_id) const {
    LM_ASSERT(g_data->skills_table, nullptr);
    const SkillData* sd = g_data->skills_table->Find(skill_id);
    LM_ASSERT(sd, nullptr);
    return sd;
}

// All slot objects are deleted and created anew, so no SkillSlot pointer may be kept across this
// call. The focus is remembered as an index for that reason.
void MenuSkills::RebuildSlots(bool layout, bool scroll) {
    if (!Visible())
        return;
    DestroySlots();
    LM_ASSERT(g_data->game_play);
    const SkillsManager& skills = g_data->game_play->skills_manager;
    // Counts on from the skills into the padding slots, so tab order matches the order in
    // grid.slots.
    i16 tab_order = 1;
    for (auto it = skills.skills.begin(); it != skills.skills.end(); ++it) {
        auto* slot = new SkillSlot;
        slot->Init(g_data);
        slot->id = static_cast<i16>(it->key + kFirstSlotId);
        grid.slots.push_back(slot);
        const SkillData* sd = g_data->skills_table ? g_data->skills_table->Find(it->key) : nullptr;
        LM_ASSERT(sd);
        slot->SetSkill(sd, it->value.progress, it->value.level);
        slot->tab_order = tab_order++;
        grid.w_slots.AddChild(slot);
    }
    const u32 n = grid.slots.size();
    // Rounds up to whole rows: 3 skills give 25 slots, 25 stay 25, and 27 give (27 + 4) / 5 * 5 =
    // 30.
    const u32 padded =
        n < kMinSlots ? kMinSlots
                      : (n + SkillSlotGrid::kColumns - 1) / SkillSlotGrid::kColumns * SkillSlotGrid::kColumns;
    for (u32 i = n; i < padded; ++i) {
        auto* slot = new SkillSlot;
        slot->Init(g_data);
        // The padding slots all share this id, which stands for skill 0. An id therefore can't
        // tell them apart; only the index in the grid can.
        slot->id = kFirstSlotId;
        slot->SetSkill(nullptr, -1, -1);
        slot->tab_order = tab_order++;
        grid.slots.push_back(slot);
        grid.w_slots.AddChild(slot);
    }
    grid.UpdateScrollMax();
    if (!layout)
        return;
    Layout();
    RestoreFocus(scroll);
}

void MenuSkills::DestroySlots() {
    grid.DeleteSlots();
}

void MenuSkills::RestoreFocus(bool scroll) {
    // A disabled window can't take the focus, so the freshly built slot is only marked as selected
    // to look focused. The real focus returns through OnEnabledChanged. The scroll argument has no
    // effect on this path.
    if (!Enabled() && grid.HasSlot(focused_slot_index)) {
        FocusedFrame& border = grid.slots[static_cast<u32>(focused_slot_index)]->slot_border;
        border.flags |= WidgetFlags::Selected;
        border.UpdatePicture();
        grid.sl_scroll.SetValue(grid.sl_scroll.value);
        return;
    }
    grid.RestoreFocus(focused_slot_index);
    if (scroll)
        ScrollToFocused();
}

void MenuSkills::ScrollToFocused() {
    if (!grid.ScrollToFocusedSlot())
        grid.sl_scroll.SetValue(grid.sl_scroll.max_value);
}

// Runs on each FocusGained of a slot, which keeps the remembered index, the name and the right
// soft key in step with the focus.
void MenuSkills::SelectSkill(u32 skill_id) {
    // Taken from the grid, not from skill_id, because the empty slots share one id.
    focused_slot_index = grid.FocusedIndex();
    LM_ASSERT(focused_slot_index >= 0);
    selected_name_id = 0;
    // Stays 0 for an empty slot, so the right soft key is shown only for a skill that is not
    // passive.
    u32 right_key = 0;
    if (skill_id != SkillTypes::BadSkill) {
        const SkillData* sd = RequireSkill(skill_id);
        if (!sd)
            return;
        selected_name_id = sd->name_id;
        right_key = sd->usage_type != SkillUsageTypes::Passive ? 1 : 0;
    }
    SetRightSoftKeyVisible(right_key);
    FillContent();
}
