// HeroChooseBlock: one slot of the hero choice: a hero's name, class and faction, or the invitation to
// create one.
#pragma once

#include "engine/core/string.h"
#include "engine/core/types.h"
#include "sources/GameGui/FocusedFrame.h"
#include "sources/GameGui/Frame.h"
#include "sources/GameGui/LabelBox.h"
#include "sources/GameGui/TextBox.h"
#include "sources/Network/AccountHero.h"

struct GlobalData;
class MenuBase;

// Highlighted while focused (and while its disabled window remembers it as the selected slot). A first
// tap focuses the slot; a tap on the focused slot or Fire sends Click with the slot's id; gaining the focus
// sends FocusGained.
class HeroChooseBlock : public FocusedFrame {
public:
    static constexpr lumora::i16 kHeight = 49;

    HeroChooseBlock();

    // The picture by the focus; FocusGained on gaining it.
    void OnFocusChanged() override;
    void HandleEvent(lumora::InputEvent& event) override;

    // Builds the parts with the fonts of the record; the window gives the pictures. Call once.
    void Setup(GlobalData* data, const MenuBase* menu);
    // Fills the slot from the record (copied), or empties it for null; then refreshes and lays it out.
    void SetHero(const AccountHero* record);
    bool IsEmpty() const { return has_hero == 0; }
    // Texts and pictures from the slot's hero, or the empty slot's invitation. A class missing from the
    // classes table or a faction outside 1..4 asserts and stops the refresh there.
    void Refresh();
    // Places the parts for the slot's width.
    void Layout();

    GlobalData* g_data = nullptr;
    const MenuBase* owner = nullptr;  // the window whose pictures the slot shows
    lumora::u32 has_hero = 0;
    AccountHero hero;      // the slot's record while it holds a hero
    lumora::WString name;  // the record's name decoded from UTF-8
    Frame fr_doll;         // "fr_char" behind a hero, "fr_no_char" on an empty slot
    LabelBox lb_name;
    LabelBox lb_class;
    Frame fr_faction;
    TextBox tb_empty;
};
