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
class Player;

// Highlighted while focused (and while its disabled window remembers it as the selected slot). A first
// tap focuses the slot; a tap on the focused slot or Fire sends Click with the slot's id; gaining the focus
// sends FocusGained.
class HeroChooseBlock : public FocusedFrame {
public:
    static constexpr lumora::i16 kHeight = 49;

    HeroChooseBlock();
    ~HeroChooseBlock() override;

    // The slot's picture and parts, then the hero's doll.
    void Draw(lumora::Render2D* render) override;
    // While shown: the doll animates; then the frame's update.
    void Update() override;
    // The doll stands at the slot's screen position + (27, 37).
    void OnScreenPositionChanged() override;

    // The picture by the focus; FocusGained on gaining it.
    void OnFocusChanged() override;
    void HandleEvent(lumora::InputEvent& event) override;

    // Builds the parts with the fonts of the record; the window gives the pictures. Call once.
    void Setup(GlobalData* data, const MenuBase* menu);
    // Fills the slot from the record (copied) and dresses its doll, or empties it and deletes the doll for
    // null; then refreshes and lays it out. An item id the items table does not know leaves its doll slot
    // empty.
    void SetHero(const AccountHero* record);
    bool IsEmpty() const { return has_hero == 0; }
    // Texts and pictures from the slot's hero, or the empty slot's invitation. A class missing from the
    // classes table or a faction outside 1..4 asserts and stops the refresh there.
    void Refresh();
    // Places the parts for the slot's width.
    void Layout();
    // Builds the doll when the slot has none and dresses it from the record.
    void DressDoll();

    GlobalData* g_data = nullptr;
    const MenuBase* owner = nullptr;  // the window whose pictures the slot shows
    lumora::u32 has_hero = 0;
    AccountHero hero;          // the slot's record while it holds a hero
    Player* player = nullptr;  // the hero's doll, never placed in the world; owned; null when empty
    lumora::WString name;      // the record's name decoded from UTF-8
    Frame fr_doll;             // "fr_char" behind a hero, "fr_no_char" on an empty slot
    LabelBox lb_name;
    LabelBox lb_class;
    Frame fr_faction;
    TextBox tb_empty;
};
