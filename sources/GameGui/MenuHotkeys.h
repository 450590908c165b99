// MenuHotkeys: the window that puts a skill or an item on a hotkey.
#pragma once

#include "engine/core/types.h"
#include "sources/GameGui/IconSlot.h"
#include "sources/GameGui/MenuBase.h"
#include "sources/GameGui/TextBox.h"
#include "sources/Inventory.h"
#include "sources/Tables/SkillData.h"

struct Hotkey;

// A prompt, the source's icon and the five hotkeys of a page as a cross laid out like the hotkeys radial
// menu's buttons. An arrow key, Fire or a tap on a hotkey binds the source to it, writes the per-server
// hotkey file and closes the window; the right soft key shows the other page, the left one cancels.
class MenuHotkeys : public MenuBase {
public:
    static constexpr lumora::i16 kFirstSlotId = 3;  // dest_slots[k] has the id kFirstSlotId + k
    static constexpr lumora::u32 kSlots = 5;        // left, right, up, down, centre
    static constexpr lumora::u8 kPages = 2;
    static constexpr lumora::i32 kPromptText = 38;  // GUI string id

    MenuHotkeys();
    ~MenuHotkeys() override;

    // Click from a hotkey slot binds to it and closes the window.
    void OnCommand(lumora::u16 command_id, lumora::u16 code) override;
    // Page 0, the slots refreshed, then the common show steps.
    void OnShow() override;
    void SetupWindowFrame() override;
    void SetupLeftSoftKey() override;
    void SetupRightSoftKey() override;
    void CreateContent() override;
    void Layout() override;
    void FillContent() override;
    // Each clicks its hotkey slot while the slot is enabled.
    void OnKeyLeft() override;
    void OnKeyRight() override;
    void OnKeyUp() override;
    void OnKeyDown() override;
    void OnKeyFire() override;
    void OnLeftSoftKey() override;
    // The other page.
    void OnRightSoftKey() override;

    // Exactly one of a skill record and a bag slot becomes the source (anything else asserts and changes
    // nothing); its icon goes to the source slot. Only a source whose icon exists can be bound.
    void SetSource(const SkillData* skill_data, const InventorySlot* inv_slot);
    // Clears the hotkeys that can no longer be used, then shows the icons of the page's five hotkeys.
    void Refresh();
    // Binds the source to hotkey slot_index + 5 x page, taking it off any other hotkey (choosing the
    // hotkey it already sits on clears it), and writes the per-server hotkey file when the session has
    // one. Without a source nothing is bound.
    void AssignHotkey(lumora::u32 slot_index);

    TextBox tb_prompt;
    IconSlot src_slot;
    lumora::u32 source_is_skill = 0;  // 1: source_skill is the source; 0: source_item
    SkillData source_skill;
    InventorySlot source_item;
    lumora::u32 has_source = 0;  // set by a SetSource that found the source's icon
    IconSlot dest_slots[kSlots];
    lumora::u8 page = 0;

private:
    void ClickSlot(lumora::u32 k);
};
