// MenuHeroChoose: the hero choice of the account.
#pragma once

#include "engine/core/types.h"
#include "engine/core/vector.h"
#include "sources/GameGui/Frame.h"
#include "sources/GameGui/HeroChooseBlock.h"
#include "sources/GameGui/MenuBase.h"
#include "sources/GameGui/Slider.h"
#include "sources/GameGui/ViewportFrame.h"

struct AccountHero;

// Six slots filled from the game session's hero list while shown and emptied when hidden. Choosing a hero
// selects it on the game server; choosing an empty slot opens the hero creation. The right soft key
// (shown only while a hero's slot has the focus) opens the removal of that hero; the left one ends the
// game session and returns to the main menu.
class MenuHeroChoose : public MenuBase {
public:
    static constexpr lumora::i16 kScrollId = 3;
    static constexpr lumora::i16 kFirstBlockId = 4;  // slot i has id 4 + i
    static constexpr lumora::u16 kScrollMax = 10;

    MenuHeroChoose();
    ~MenuHeroChoose() override;

    // The slider scrolls the slots; a slot's Click chooses it, its FocusGained shows the remove key exactly
    // when it holds a hero. A slot id beyond the six asserts.
    void OnCommand(lumora::u16 command_id, lumora::u16 code) override;
    // The list at its top, the common show steps, then the window's help page when it is due.
    void OnShow() override;
    // The common hide steps, then every slot emptied and the list forgotten.
    void OnHide() override;
    void SetupWindowFrame() override;
    void SetupLeftSoftKey() override;
    void SetupRightSoftKey() override;
    void CreateContent() override;
    void Layout() override;
    // Refreshes the six slots.
    void FillContent() override;
    void OnKeyUp() override;
    void OnKeyDown() override;
    // Ends the game session and returns to the main menu.
    void OnLeftSoftKey() override;
    // Opens the removal of the focused slot's hero.
    void OnRightSoftKey() override;

    // The account's heroes, 0 to HEROES_PER_ACCOUNT of them, one per slot in order; null empties every
    // slot. A longer list asserts and leaves the slots as they were.
    void SetHeroes(const lumora::Vector<AccountHero>* heroes);
    // A hero's slot selects that hero on the game server and waits in the connection window; an empty
    // slot opens the hero creation.
    void ChooseHero(lumora::u32 block_index);

    Frame fr_fake_window_frame;  // the window picture, over the list
    ViewportFrame vf_blocks;
    Widget blocks_content;  // holds the slots; moved up and down to scroll
    Slider sl_scroll;
    lumora::i16 scroll_range = 0;  // how far the slots can move up
    HeroChooseBlock hero_blocks[HEROES_PER_ACCOUNT];
    const lumora::Vector<AccountHero>* account_heroes_list = nullptr;  // the game session's; not owned

private:
    // blocks_content's y for the slider's value.
    void ScrollBlocks();
    // Moves the list just enough to show the focused slot whole above the soft keys, through the slider.
    void ScrollToFocused();
    // The remove key visible exactly while a slot holding a hero has the focus.
    void UpdateRemoveKey();
    // The focused slot's index, or -1.
    lumora::i32 FocusedBlock() const;
};
