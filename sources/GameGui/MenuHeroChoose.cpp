// MenuHeroChoose: the hero choice of the account.
#include "sources/GameGui/MenuHeroChoose.h"

#include "engine/system/assert.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuConnect.h"
#include "sources/GameGui/MenuWindow.h"
#include "sources/GamePlay.h"
#include "sources/GameProject.h"
#include "sources/GlobalData.h"
#include "sources/HelpManager.h"
#include "sources/Network/AccountHero.h"
#include "sources/Network/ClientPackets.h"

using namespace lumora;

// Shows the account's heroes as a scrolling column of slots and turns the player's choice into a
// hero selection, creation or removal. The slots are wired once in CreateContent, filled through
// SetHeroes and emptied again on hide. They report through OnCommand, where the widget id gives
// the slot index, while the soft keys work on whichever slot has the focus. The slider's value is
// the one record of the scroll position: the column's place is computed from it, and key
// navigation changes the value and not the column.
MenuHeroChoose::MenuHeroChoose() = default;

MenuHeroChoose::~MenuHeroChoose() = default;

void MenuHeroChoose::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    SetupFakeWindowFrame(&fr_fake_window_frame, GuiPicture(GPI_FR_MENU_CUT_2));
}

void MenuHeroChoose::SetupLeftSoftKey() {
    MenuBase::SetupLeftSoftKey();
    left_soft_key.SetIcon(GuiPicture(GPI_ICON_CANCEL));
}

void MenuHeroChoose::SetupRightSoftKey() {
    MenuBase::SetupRightSoftKey();
    right_soft_key.SetIcon(GuiPicture(GPI_ICON_REMOVE_HERO));
}

void MenuHeroChoose::CreateContent() {
    AddScrolledList(this, &vf_blocks, &blocks_content, &fr_fake_window_frame, &sl_scroll, kScrollId);
    sl_scroll.SetValue(0);
    sl_scroll.SetMax(kScrollMax);
    for (u32 i = 0; i < HEROES_PER_ACCOUNT; ++i) {
        HeroChooseBlock& block = hero_blocks[i];
        block.Setup(g_data, this);
        block.id = static_cast<i16>(kFirstBlockId + i);
        block.tab_order = static_cast<i16>(i + 1);
        block.SetHero(nullptr);
        blocks_content.AddChild(&block);
    }
    SetLayoutVariant(1);
    DisableDrag();
}

void MenuHeroChoose::Layout() {
    MenuBase::Layout();
    CenterWindowFrame(this, GuiPicture(GPI_FR_MENU_CUT_2));
    PlaceFakeWindowFrame(&fr_fake_window_frame, this);
    LM_ASSERT(fr_fake_window_frame.Picture());
    // The list placement gives the width left for a row, so it must come before the slots are
    // sized.
    const i16 row_width = PlaceScrolledList(this, &vf_blocks, &sl_scroll);
    for (u32 i = 0; i < HEROES_PER_ACCOUNT; ++i) {
        hero_blocks[i].SetSize(row_width, HeroChooseBlock::kHeight);
        hero_blocks[i].SetPosition(0, static_cast<i16>(HeroChooseBlock::kHeight * i));
        hero_blocks[i].Layout();
    }
    blocks_content.SetSize(vf_blocks.width, static_cast<i16>(HeroChooseBlock::kHeight * HEROES_PER_ACCOUNT));
    // The viewport reaches down behind the soft keys, so their height counts here as it does for
    // the bottom edge in ScrollToFocused.
    scroll_range = ScrollRange(blocks_content.height, vf_blocks.height, right_soft_key.height);
    ScrollBlocks();
}

void MenuHeroChoose::FillContent() {
    for (HeroChooseBlock& block : hero_blocks) {
        block.Refresh();
        block.Layout();
    }
}

void MenuHeroChoose::ScrollBlocks() {
    blocks_content.SetPosition(0, ScrolledY(scroll_range, sl_scroll.value, sl_scroll.max_value));
}

void MenuHeroChoose::SetHeroes(const Vector<AccountHero>* heroes) {
    // The length is checked before anything is stored, so a refused list leaves both the old
    // pointer and the old slots in place.
    if (heroes && heroes->size() > HEROES_PER_ACCOUNT) {
        ReportAssertFailure("is_in_range<size_type>(0, account_heroes_list->size(), HEROES_PER_ACCOUNT)",
                            __FILE__, __LINE__);
        return;
    }
    // Only the pointer is kept; OnRightSoftKey reads the list's size through it later, so the list
    // has to stay alive until OnHide drops it.
    account_heroes_list = heroes;
    for (u32 i = 0; i < HEROES_PER_ACCOUNT; ++i)
        hero_blocks[i].SetHero(heroes && i < heroes->size() ? &(*heroes)[i] : nullptr);
    // The slots' contents changed without any focus move, so no FocusGained will bring the remove
    // key up to date.
    UpdateRemoveKey();
}

void MenuHeroChoose::OnShow() {
    // The slider runs backwards: its maximum is the top of the list and 0 the bottom.
    sl_scroll.SetValue(sl_scroll.max_value);
    MenuBase::OnShow();
    if (g_data && g_data->help_manager)
        g_data->help_manager->ShowTopic(IDH_HERO_CHOOSE_WND);
}

void MenuHeroChoose::OnHide() {
    MenuBase::OnHide();
    SetHeroes(nullptr);
}

void MenuHeroChoose::OnCommand(u16 command_id, u16 code) {
    if (command_id == kScrollId && code == GuiCommands::Changed) {
        ScrollBlocks();
        return;
    }
    // Id 0xFFFF also lies above the first slot id but belongs to no slot; without the exclusion it
    // would become index 65531 and raise the range failure below instead of reaching the base
    // class.
    const bool from_block = command_id >= kFirstBlockId && command_id != 0xFFFF;
    if (from_block && (code == GuiCommands::Click || code == GuiCommands::FocusGained)) {
        // Id 6, for example, is slot 2.
        const u32 block_index = command_id - kFirstBlockId;
        if (block_index >= HEROES_PER_ACCOUNT) {
            ReportAssertFailure("is_in_range<size_type>(0, block_index, hero_blocks.size())", __FILE__,
                                __LINE__);
            return;
        }
        if (code == GuiCommands::Click)
            ChooseHero(block_index);
        else
            SetRightSoftKeyVisible(hero_blocks[block_index].IsEmpty() ? 0 : 1);
        return;
    }
    MenuBase::OnCommand(command_id, code);
}

void MenuHeroChoose::ChooseHero(u32 block_index) {
    if (block_index >= HEROES_PER_ACCOUNT) {
        ReportAssertFailure("is_in_range<size_type>(0, block_index, hero_blocks.size())", __FILE__, __LINE__);
        return;
    }
    LM_ASSERT(g_data && g_data->game_gui);
    const HeroChooseBlock& block = hero_blocks[block_index];
    if (block.IsEmpty()) {
        g_data->game_gui->ShowHeroCreate();
        return;
    }
    // A null result means there is no session to select a hero in, so nothing is sent.
    GamePlay* game_play = GameSessionOrMainMenu(g_data);
    if (!game_play)
        return;
    // The id is stored before the request goes out, so it is already in place when the server
    // answers.
    game_play->main_player_id = block.hero.hero_id;
    SendSelectHero(game_play->net_client, block.hero.hero_id);
    ShowForm(g_data->game_gui->menu_connect);
}

i32 MenuHeroChoose::FocusedBlock() const {
    for (u32 i = 0; i < HEROES_PER_ACCOUNT; ++i) {
        if (hero_blocks[i].IsFocused())
            return static_cast<i32>(i);
    }
    return -1;
}

void MenuHeroChoose::UpdateRemoveKey() {
    const i32 focused = FocusedBlock();
    SetRightSoftKeyVisible(focused >= 0 && !hero_blocks[focused].IsEmpty() ? 1 : 0);
}

void MenuHeroChoose::OnRightSoftKey() {
    const i32 i = FocusedBlock();
    if (i < 0)
        return;
    // UpdateRemoveKey and the FocusGained branch hide this key for an empty slot, so a press with
    // an empty slot focused breaks that rule.
    LM_ASSERT(!hero_blocks[i].IsEmpty());
    if (!account_heroes_list || static_cast<u32>(i) >= account_heroes_list->size()) {
        ReportAssertFailure("i < account_heroes_list->size()", __FILE__, __LINE__);
        return;
    }
    LM_ASSERT(g_data && g_data->game_gui);
    g_data->game_gui->ShowHeroRemove(hero_blocks[i].hero.hero_id);
}

void MenuHeroChoose::OnLeftSoftKey() {
    if (!g_data)
        return;
    DestroyGamePlay(g_data);
    if (g_data->game_gui)
        g_data->game_gui->ShowMainMenu();
    Close();
}

void MenuHeroChoose::OnKeyUp() {
    FocusPrev();
    ScrollToFocused();
}

void MenuHeroChoose::OnKeyDown() {
    FocusNext();
    ScrollToFocused();
}

// Works out the column position that brings the focused slot into view, then converts it to a
// slider value. A slot must have the focus.
void MenuHeroChoose::ScrollToFocused() {
    const i32 index = FocusedBlock();
    const HeroChooseBlock* focused_block = index >= 0 ? &hero_blocks[index] : nullptr;
    LM_ASSERT(focused_block);
    // Everything fits, and the division below needs a range other than zero.
    if (scroll_range == 0)
        return;
    i32 y = blocks_content.y;
    const i32 top = y + focused_block->y;
    const i32 bottom = top + focused_block->height + right_soft_key.height;
    // A slot cut off above is aligned with the view's top: with the column at -50 and the slot at
    // 40, top is -10 and y becomes -40.
    if (top < 0)
        y -= top;
    else if (bottom > vf_blocks.height)
        y -= bottom - vf_blocks.height;
    else
        return;
    // The inverse of the scrolling, in 16.16 fixed point: y 0 gives the maximum and y
    // -scroll_range gives 0. With a range of 100, y -75 and a maximum of 10, the ratio is 16384
    // and the value 2.5, which the added half rounds to 3.
    const i64 ratio = (i64{scroll_range + y} << 16) / scroll_range;
    i64 value = (ratio * sl_scroll.max_value + 0x8000) >> 16;
    // Without the clamp, a y beyond the range would wrap in the cast to u16 and throw the list to
    // the wrong end.
    if (value < 0)
        value = 0;
    if (value > sl_scroll.max_value)
        value = sl_scroll.max_value;
    sl_scroll.SetValue(static_cast<u16>(value));
}
