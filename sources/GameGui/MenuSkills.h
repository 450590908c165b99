// MenuSkills: the skills window.
#pragma once

#include "engine/core/types.h"
#include "sources/GameGui/Frame.h"
#include "sources/GameGui/LabelBox.h"
#include "sources/GameGui/MenuBase.h"
#include "sources/GameGui/SlotGrid.h"

struct SkillData;

// The hero's known skills in ascending skill id as a grid of rows of five (at least five rows, padded
// with empty slots), the focused skill's name below it. Fire or a tap on the focused slot opens the skill
// information; the right soft key, shown only for an active skill, hands it to the hotkeys window; the
// left soft key closes the window.
class MenuSkills : public MenuBase {
public:
    static constexpr lumora::i16 kScrollId = 3;
    static constexpr lumora::i16 kFirstSlotId = 4;  // a slot's id is its skill id + kFirstSlotId; 4 is empty
    static constexpr lumora::i16 kLastSlotId = kFirstSlotId + 254;
    static constexpr lumora::i16 kVisibleRows = 5;
    static constexpr lumora::i32 kHelpTopic = 9;

    MenuSkills();
    ~MenuSkills() override;

    // The soft keys, then, once the window is enabled again, the remembered slot takes the focus back.
    void OnEnabledChanged() override;
    // The scroll bar's Changed scrolls; a slot's Click opens its skill's information, FocusGained selects it.
    void OnCommand(lumora::u16 command_id, lumora::u16 code) override;
    // Rebuilds the slots, scrolls to the top, the common show steps (focus on the first slot), help topic 9.
    void OnShow() override;
    // Deletes the slots and forgets the focused one.
    void OnHide() override;
    void SetupWindowFrame() override;
    void SetupLeftSoftKey() override;
    void SetupRightSoftKey() override;
    void CreateContent() override;
    void Layout() override;
    // The focused skill's name, or the empty text.
    void FillContent() override;
    // The slot before or after in tab order, brought into view.
    void OnKeyLeft() override;
    void OnKeyRight() override;
    // The slot a row up or down, brought into view; nothing at the grid's edge or with one row.
    void OnKeyUp() override;
    void OnKeyDown() override;
    void OnLeftSoftKey() override;
    // The hotkeys window for the focused active skill.
    void OnRightSoftKey() override;

    // Rebuilds the slots from the session's skill list while the window is shown; with layout it is laid
    // out again and the remembered slot takes the focus back (scrolled into view with scroll).
    void RebuildSlots(bool layout, bool scroll);
    void DestroySlots();
    // The remembered slot focused again (the first without one, the last when it is gone); while another
    // window covers this one the slot only keeps its focused look. Then the scroll bar is clamped, and with
    // scroll the slot is brought into view.
    void RestoreFocus(bool scroll);
    // Brings the focused slot's row into view; without a focused slot the grid goes to its top.
    void ScrollToFocused();
    // The focused slot's skill (0 for an empty slot): its name and the right soft key.
    void SelectSkill(lumora::u32 skill_id);

    SkillSlotGrid grid{kFirstSlotId, kVisibleRows};  // the view, the slots and the scroll bar (id kScrollId)
    Frame fr_fake_window_frame;                      // the window picture, over the content
    LabelBox skill_name_label;
    lumora::i32 focused_slot_index = -1;  // index in the grid of the focused slot; -1 = none
    lumora::u32 selected_name_id = 0;     // in-game string id of the focused skill's name; 0 = none

private:
    // Up (-1) or Down (1) by a row.
    void MoveFocusByRows(lumora::i32 rows);
    // The skill record of a slot's skill id, or null after the assertion.
    const SkillData* RequireSkill(lumora::u32 skill_id) const;
};
