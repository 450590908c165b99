// GameGui: creation of the menus, start, input routing, drawing with darkening, and the show operations.
#include "sources/GameGui/GameGui.h"

#include "engine/core/color_shift.h"
#include "engine/render/render2d.h"
#include "engine/system/assert.h"
#include "sources/GameConfig.h"
#include "sources/GameGui/Form.h"
#include "sources/GameGui/MenuArenaRate.h"
#include "sources/GameGui/MenuCaptcha.h"
#include "sources/GameGui/MenuChar.h"
#include "sources/GameGui/MenuCharStats.h"
#include "sources/GameGui/MenuChat.h"
#include "sources/GameGui/MenuChatNew.h"
#include "sources/GameGui/MenuConfirm.h"
#include "sources/GameGui/MenuConnect.h"
#include "sources/GameGui/MenuContainerCrack.h"
#include "sources/GameGui/MenuCountSelect.h"
#include "sources/GameGui/MenuError.h"
#include "sources/GameGui/MenuGame.h"
#include "sources/GameGui/MenuGroupInfo.h"
#include "sources/GameGui/MenuGroupLoot.h"
#include "sources/GameGui/MenuGroupMembers.h"
#include "sources/GameGui/MenuGroupOptions.h"
#include "sources/GameGui/MenuHelp.h"
#include "sources/GameGui/MenuHeroChoose.h"
#include "sources/GameGui/MenuHeroCreate.h"
#include "sources/GameGui/MenuHeroIgnore.h"
#include "sources/GameGui/MenuHeroRemove.h"
#include "sources/GameGui/MenuHotkeys.h"
#include "sources/GameGui/MenuIgnoreList.h"
#include "sources/GameGui/MenuInventory.h"
#include "sources/GameGui/MenuItemInfo.h"
#include "sources/GameGui/MenuItems.h"
#include "sources/GameGui/MenuLicense.h"
#include "sources/GameGui/MenuLogin.h"
#include "sources/GameGui/MenuLoot.h"
#include "sources/GameGui/MenuMain.h"
#include "sources/GameGui/MenuMap.h"
#include "sources/GameGui/MenuMapLegend.h"
#include "sources/GameGui/MenuQuestDialog.h"
#include "sources/GameGui/MenuQuestProgress.h"
#include "sources/GameGui/MenuQuestsList.h"
#include "sources/GameGui/MenuRadial_Chat1.h"
#include "sources/GameGui/MenuRadial_Chat2.h"
#include "sources/GameGui/MenuRadial_DollItemOperations.h"
#include "sources/GameGui/MenuRadial_GroupOperations.h"
#include "sources/GameGui/MenuRadial_Hotkeys.h"
#include "sources/GameGui/MenuRadial_IgnoreOperations.h"
#include "sources/GameGui/MenuRadial_ItemOperations1.h"
#include "sources/GameGui/MenuRadial_Main1.h"
#include "sources/GameGui/MenuRadial_Main2.h"
#include "sources/GameGui/MenuRadial_Main3.h"
#include "sources/GameGui/MenuRadial_PlayersOperations1.h"
#include "sources/GameGui/MenuRadial_QuestOperations.h"
#include "sources/GameGui/MenuRadial_Vote.h"
#include "sources/GameGui/MenuRankInfo.h"
#include "sources/GameGui/MenuRegistration.h"
#include "sources/GameGui/MenuRepair.h"
#include "sources/GameGui/MenuServerChoose.h"
#include "sources/GameGui/MenuSettings.h"
#include "sources/GameGui/MenuShop.h"
#include "sources/GameGui/MenuSkillInfo.h"
#include "sources/GameGui/MenuSkills.h"
#include "sources/GameGui/MenuSmsChoose.h"
#include "sources/GameGui/MenuSmsConfirm.h"
#include "sources/GameGui/MenuTargets.h"
#include "sources/GameGui/MenuTrade.h"
#include "sources/GameGui/MenuTradeItems.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"
#include "sources/Tables/BonusData.h"
#include "sources/Tables/SkillData.h"

using namespace lumora;

// ShowQuestDialog takes its record as a reference to an array of exactly 96 bytes and hands it to
// SetDialogData. This check ties the size of the menu's own record to that parameter, so changing
// one without the other stops the build here and not in a running dialog.
static_assert(sizeof(MenuQuestDialog::dialog_data) == 96, "the quest dialog record is 96 bytes");

// After construction the menu pointers, the root form and the foreground window are still null.
// Init has to run before Start or a show operation, since those use the pointers without checking
// them.
GameGui::GameGui() {
    SetFocusable(true);
    SetFocus();
}

// Each pointer is set to null right after its delete, so code run by a later menu's destructor
// finds null there and not a freed menu. Deleting null does nothing, so an object that never went
// through Init can be destroyed too.
GameGui::~GameGui() {
    delete root_form;
    root_form = nullptr;
    // The foreground window is not owned and may be the root form just deleted or one of the menus
    // about to go, so it is forgotten before the menus are deleted.
    foreground_window = nullptr;
    // The keyboard is a member by value, yet ToggleKeyboard makes it a child of some form's frame.
    // It is taken out while the menus still exist, so that no menu is destroyed with this member
    // still among its frame's children.
    if (virtual_kbd.Parent())
        virtual_kbd.Parent()->RemoveChild(&virtual_kbd);
    delete menu_captcha;
    menu_captcha = nullptr;
    delete menu_ignore_list;
    menu_ignore_list = nullptr;
    delete menu_hero_ignore;
    menu_hero_ignore = nullptr;
    delete menu_radial_ignore_operations;
    menu_radial_ignore_operations = nullptr;
    delete menu_help;
    menu_help = nullptr;
    delete menu_registration;
    menu_registration = nullptr;
    delete menu_arena_rate;
    menu_arena_rate = nullptr;
    delete menu_char_stats;
    menu_char_stats = nullptr;
    delete menu_trade_items;
    menu_trade_items = nullptr;
    delete menu_trade;
    menu_trade = nullptr;
    delete menu_rank_info;
    menu_rank_info = nullptr;
    delete menu_repair;
    menu_repair = nullptr;
    delete menu_license;
    menu_license = nullptr;
    delete menu_sms_confirm;
    menu_sms_confirm = nullptr;
    delete menu_sms_choose;
    menu_sms_choose = nullptr;
    delete menu_server_choose;
    menu_server_choose = nullptr;
    delete menu_radial_chat2;
    menu_radial_chat2 = nullptr;
    delete menu_radial_chat1;
    menu_radial_chat1 = nullptr;
    delete menu_radial_doll_item_operations;
    menu_radial_doll_item_operations = nullptr;
    delete menu_chat_new;
    menu_chat_new = nullptr;
    delete menu_chat;
    menu_chat = nullptr;
    delete menu_count_select;
    menu_count_select = nullptr;
    delete menu_shop;
    menu_shop = nullptr;
    delete menu_radial_item_operations1;
    menu_radial_item_operations1 = nullptr;
    delete menu_radial_vote;
    menu_radial_vote = nullptr;
    delete menu_group_loot;
    menu_group_loot = nullptr;
    delete menu_group_info;
    menu_group_info = nullptr;
    delete menu_group_options;
    menu_group_options = nullptr;
    delete menu_group_members;
    menu_group_members = nullptr;
    delete menu_radial_group_operations;
    menu_radial_group_operations = nullptr;
    delete menu_map_legend;
    menu_map_legend = nullptr;
    delete menu_map;
    menu_map = nullptr;
    delete menu_targets;
    menu_targets = nullptr;
    delete menu_radial_players_operations1;
    menu_radial_players_operations1 = nullptr;
    delete menu_radial_hotkeys;
    menu_radial_hotkeys = nullptr;
    delete menu_hotkeys;
    menu_hotkeys = nullptr;
    delete menu_skills;
    menu_skills = nullptr;
    delete menu_items;
    menu_items = nullptr;
    delete menu_char;
    menu_char = nullptr;
    delete menu_quest_progress;
    menu_quest_progress = nullptr;
    delete menu_radial_quest_operations;
    menu_radial_quest_operations = nullptr;
    delete menu_quests_list;
    menu_quests_list = nullptr;
    delete menu_quest_dialog;
    menu_quest_dialog = nullptr;
    delete menu_container_crack;
    menu_container_crack = nullptr;
    delete menu_loot;
    menu_loot = nullptr;
    delete menu_skill_info;
    menu_skill_info = nullptr;
    delete menu_item_info;
    menu_item_info = nullptr;
    delete menu_inventory;
    menu_inventory = nullptr;
    delete menu_radial_main3;
    menu_radial_main3 = nullptr;
    delete menu_radial_main2;
    menu_radial_main2 = nullptr;
    delete menu_radial_main1;
    menu_radial_main1 = nullptr;
    delete menu_confirm;
    menu_confirm = nullptr;
    delete menu_game;
    menu_game = nullptr;
    delete menu_hero_create;
    menu_hero_create = nullptr;
    delete menu_hero_remove;
    menu_hero_remove = nullptr;
    delete menu_hero_choose;
    menu_hero_choose = nullptr;
    delete menu_error;
    menu_error = nullptr;
    delete menu_connect;
    menu_connect = nullptr;
    delete menu_settings;
    menu_settings = nullptr;
    delete menu_login;
    menu_login = nullptr;
    delete menu_main;
    menu_main = nullptr;
    // What the menus handed over while they ran goes with them.
    Widget::DeleteQueued();
}

// Gives the differently typed menu pointers one common type, so that Init can treat them in a
// loop. A new menu needs its member, a higher kMenuCount, a slot here, a creation in Init and a
// delete in the destructor. With the count raised but no slot filled, Init would call through an
// uninitialised pointer; with neither done, the menu would be created but never initialised.
void GameGui::Menus(MenuBase* (&out)[kMenuCount]) const {
    out[0] = menu_main;
    out[1] = menu_login;
    out[2] = menu_settings;
    out[3] = menu_connect;
    out[4] = menu_error;
    out[5] = menu_hero_choose;
    out[6] = menu_hero_remove;
    out[7] = menu_hero_create;
    out[8] = menu_game;
    out[9] = menu_confirm;
    out[10] = menu_radial_main1;
    out[11] = menu_radial_main2;
    out[12] = menu_radial_main3;
    out[13] = menu_inventory;
    out[14] = menu_item_info;
    out[15] = menu_skill_info;
    out[16] = menu_loot;
    out[17] = menu_container_crack;
    out[18] = menu_quest_dialog;
    out[19] = menu_quests_list;
    out[20] = menu_radial_quest_operations;
    out[21] = menu_quest_progress;
    out[22] = menu_char;
    out[23] = menu_items;
    out[24] = menu_skills;
    out[25] = menu_hotkeys;
    out[26] = menu_radial_hotkeys;
    out[27] = menu_radial_players_operations1;
    out[28] = menu_targets;
    out[29] = menu_map;
    out[30] = menu_map_legend;
    out[31] = menu_radial_group_operations;
    out[32] = menu_group_members;
    out[33] = menu_group_options;
    out[34] = menu_group_info;
    out[35] = menu_group_loot;
    out[36] = menu_radial_vote;
    out[37] = menu_radial_item_operations1;
    out[38] = menu_shop;
    out[39] = menu_count_select;
    out[40] = menu_chat;
    out[41] = menu_chat_new;
    out[42] = menu_radial_doll_item_operations;
    out[43] = menu_radial_chat1;
    out[44] = menu_radial_chat2;
    out[45] = menu_server_choose;
    out[46] = menu_sms_choose;
    out[47] = menu_sms_confirm;
    out[48] = menu_license;
    out[49] = menu_repair;
    out[50] = menu_rank_info;
    out[51] = menu_trade;
    out[52] = menu_trade_items;
    out[53] = menu_char_stats;
    out[54] = menu_arena_rate;
    out[55] = menu_registration;
    out[56] = menu_help;
    out[57] = menu_radial_ignore_operations;
    out[58] = menu_hero_ignore;
    out[59] = menu_ignore_list;
    // The last index is kMenuCount - 1, that is 61 - 1 = 60.
    out[60] = menu_captcha;
}

// Works in two passes: first every menu is constructed, then Init is called on each. By the time
// the first menu's Init runs, all the menu pointers and the root form are set, so the order of the
// menus does not limit which others one of them can reach.
void GameGui::Init(GlobalData* data) {
    g_data = data;
    // The root widget covers the whole render area, narrowed to the 16-bit sizes that widgets use.
    // Without data or a renderer only the sizing is skipped; the data pointer is still passed to
    // the keyboard and to every menu.
    if (g_data && g_data->render)
        SetSize(static_cast<i16>(g_data->render->GetWidth()), static_cast<i16>(g_data->render->GetHeight()));
    virtual_kbd.Init(data);
    // On the first call the pointer is null and the delete does nothing; on a later call it frees
    // the former object before the pointer is overwritten. The same pair repeats for each menu
    // below.
    delete root_form;
    root_form = new Form;
    delete menu_main;
    menu_main = new MenuMain;
    delete menu_login;
    menu_login = new MenuLogin;
    delete menu_settings;
    menu_settings = new MenuSettings;
    delete menu_connect;
    menu_connect = new MenuConnect;
    delete menu_error;
    menu_error = new MenuError;
    delete menu_hero_choose;
    menu_hero_choose = new MenuHeroChoose;
    delete menu_hero_remove;
    menu_hero_remove = new MenuHeroRemove;
    delete menu_hero_create;
    menu_hero_create = new MenuHeroCreate;
    delete menu_game;
    menu_game = new MenuGame;
    delete menu_confirm;
    menu_confirm = new MenuConfirm;
    delete menu_radial_main1;
    menu_radial_main1 = new MenuRadialMain1;
    delete menu_radial_main2;
    menu_radial_main2 = new MenuRadialMain2;
    delete menu_radial_main3;
    menu_radial_main3 = new MenuRadialMain3;
    delete menu_inventory;
    menu_inventory = new MenuInventory;
    delete menu_item_info;
    menu_item_info = new MenuItemInfo;
    delete menu_skill_info;
    menu_skill_info = new MenuSkillInfo;
    delete menu_loot;
    menu_loot = new MenuLoot;
    delete menu_container_crack;
    menu_container_crack = new MenuContainerCrack;
    delete menu_quest_dialog;
    menu_quest_dialog = new MenuQuestDialog;
    delete menu_quests_list;
    menu_quests_list = new MenuQuestsList;
    delete menu_radial_quest_operations;
    menu_radial_quest_operations = new MenuRadialQuestOperations;
    delete menu_quest_progress;
    menu_quest_progress = new MenuQuestProgress;
    delete menu_char;
    menu_char = new MenuChar;
    delete menu_items;
    menu_items = new MenuItems;
    delete menu_skills;
    menu_skills = new MenuSkills;
    delete menu_hotkeys;
    menu_hotkeys = new MenuHotkeys;
    delete menu_radial_hotkeys;
    menu_radial_hotkeys = new MenuRadialHotkeys;
    delete menu_radial_players_operations1;
    menu_radial_players_operations1 = new MenuRadialPlayersOperations1;
    delete menu_targets;
    menu_targets = new MenuTargets;
    delete menu_map;
    menu_map = new MenuMap;
    delete menu_map_legend;
    menu_map_legend = new MenuMapLegend;
    delete menu_radial_group_operations;
    menu_radial_group_operations = new MenuRadialGroupOperations;
    delete menu_group_members;
    menu_group_members = new MenuGroupMembers;
    delete menu_group_options;
    menu_group_options = new MenuGroupOptions;
    delete menu_group_info;
    menu_group_info = new MenuGroupInfo;
    delete menu_group_loot;
    menu_group_loot = new MenuGroupLoot;
    delete menu_radial_vote;
    menu_radial_vote = new MenuRadialVote;
    delete menu_radial_item_operations1;
    menu_radial_item_operations1 = new MenuRadialItemOperations1;
    delete menu_shop;
    menu_shop = new MenuShop;
    delete menu_count_select;
    menu_count_select = new MenuCountSelect;
    delete menu_chat;
    menu_chat = new MenuChat;
    delete menu_chat_new;
    menu_chat_new = new MenuChatNew;
    delete menu_radial_doll_item_operations;
    menu_radial_doll_item_operations = new MenuRadialDollItemOperations;
    delete menu_radial_chat1;
    menu_radial_chat1 = new MenuRadialChat1;
    delete menu_radial_chat2;
    menu_radial_chat2 = new MenuRadialChat2;
    delete menu_server_choose;
    menu_server_choose = new MenuServerChoose;
    delete menu_sms_choose;
    menu_sms_choose = new MenuSmsChoose;
    delete menu_sms_confirm;
    menu_sms_confirm = new MenuSmsConfirm;
    delete menu_license;
    menu_license = new MenuLicense;
    delete menu_repair;
    menu_repair = new MenuRepair;
    delete menu_rank_info;
    menu_rank_info = new MenuRankInfo;
    delete menu_trade;
    menu_trade = new MenuTrade;
    delete menu_trade_items;
    menu_trade_items = new MenuTradeItems;
    delete menu_char_stats;
    menu_char_stats = new MenuCharStats;
    delete menu_arena_rate;
    menu_arena_rate = new MenuArenaRate;
    delete menu_registration;
    menu_registration = new MenuRegistration;
    delete menu_help;
    menu_help = new MenuHelp;
    delete menu_radial_ignore_operations;
    menu_radial_ignore_operations = new MenuRadialIgnoreOperations;
    delete menu_hero_ignore;
    menu_hero_ignore = new MenuHeroIgnore;
    delete menu_ignore_list;
    menu_ignore_list = new MenuIgnoreList;
    delete menu_captcha;
    menu_captcha = new MenuCaptcha;
    // The second pass starts only here, after the last construction, and follows the order in
    // which Menus fills the array, from menu_main to menu_captcha.
    MenuBase* menus[kMenuCount];
    Menus(menus);
    for (MenuBase* menu : menus)
        menu->Init(data);
    // Only the root form becomes a child here. It has to stand first in the list, because DrawAll
    // paints from the front and HandleEvent asks from the back, which makes the first child the
    // bottom of the stack. The menus are left out until ShowOnRoot brings them in.
    AddChild(root_form);
}

// Needs a finished Init, as the root form is used without a check.
void GameGui::Start() {
    Show();
    root_form->Enable();
    root_form->SetFocus();
    root_form->Show();
    // Set before any menu is shown, so that DrawAll has a foreground window from the start.
    foreground_window = root_form;
    // The main menu needs all three: the data, its configuration and the accepted agreement. If
    // one is missing, control falls through to the first-run settings.
    if (g_data && g_data->game_config && g_data->game_config->IsAgreementAccepted()) {
        ShowMainMenu();
        return;
    }
    // ShowMainMenu closes everything itself; this branch does not go through such an operation and
    // so has to do it here.
    CloseAll();
    // The variant is chosen before the window is shown, so the window never appears in another
    // layout first.
    menu_settings->SetLayoutVariant(1);
    ShowOnRoot(menu_settings);
}

// The index starts one past the last child and is lowered before use, so an empty list ends the
// loop at once. As soon as a child marks the event as handled, the children below it no longer see
// it.
void GameGui::HandleEvent(InputEvent& event) {
    for (i32 i = static_cast<i32>(children.size()); i > 0 && !event.handled;) {
        --i;
        // A handler may close menus and shorten the list during the walk. Say child 4 of 5 leaves
        // only 2 children without handling the event: the next index is 3, which is past the end,
        // so it is set to 2 and the walk goes on with child 1, the new topmost. The index never
        // grows here, so the loop still ends.
        if (i >= static_cast<i32>(children.size())) {
            i = static_cast<i32>(children.size());
            continue;
        }
        Widget* child = children[i];
        if (child->flags & WidgetFlags::kHiddenOrDisabled)
            continue;
        child->HandleEvent(event);
    }
}

// Darkening is a state of the renderer, not of the menus: it is switched on for the whole pass and
// switched off once, when the foreground window is reached. With the root form, menu_game and
// menu_shop as children and menu_shop in the foreground, the first two are drawn at -50 per
// channel and the shop without a shift.
void GameGui::DrawAll(Render2D* render) {
    LM_ASSERT(ForegroundWindow());
    // The caller's shift and origin are kept, because the pass replaces both and must hand the
    // renderer back as it found it.
    const ColorShift saved_shift = render->GetColorShift();
    const Point saved_origin = render->GetOrigin();
    ColorShift dark;
    dark.SetAll(kDarkening);
    render->SetColorShift(dark);
    render->SetOrigin(0, 0);
    for (i32 i = 0; i < static_cast<i32>(children.size()); ++i) {
        Widget* child = children[i];
        if (!child->Visible())
            continue;
        // The dark shift is not set again afterwards, so whatever is stacked above the foreground
        // window stays bright as well. A foreground window that is hidden or not among the
        // children never gets here, and then the whole picture stays dark.
        if (child == foreground_window)
            render->SetColorShift(ColorShift());
        DrawObserved(child, render);
    }
    // Flushed before the saved origin and shift return, so this pass's drawing is finished under
    // its own state.
    render->Flush();
    render->SetOrigin(saved_origin.x, saved_origin.y);
    render->SetColorShift(saved_shift);
}

// Reaches only menus that are children at this moment; a closed one gets no call. The size is read
// again on each step, so a list that becomes shorter meanwhile cannot lead the index past its end.
void GameGui::LayoutAll() {
    for (i32 i = 0; i < static_cast<i32>(children.size()); ++i) {
        // The list also holds the root form, which is not a menu; such children give null and are
        // passed over.
        if (MenuBase* menu = MenuBase::FromWidget(children[i]))
            menu->Layout();
    }
}

void GameGui::FillContentAll() {
    for (i32 i = 0; i < static_cast<i32>(children.size()); ++i) {
        if (MenuBase* menu = MenuBase::FromWidget(children[i]))
            menu->FillContent();
    }
}

void GameGui::ApplyInputModeAll() {
    for (i32 i = 0; i < static_cast<i32>(children.size()); ++i) {
        if (MenuBase* menu = MenuBase::FromWidget(children[i]))
            menu->ApplyInputMode();
    }
}

// With null as the spared form no menu matches it, so every shown menu is closed.
void GameGui::CloseAll() {
    CloseAllExcept(nullptr);
}

void GameGui::CloseAllExcept(Form* spared) {
    // Closing one menu may close or re-stack others, so the place is checked against the list each time.
    for (i32 i = static_cast<i32>(children.size()); i > 0;) {
        --i;
        // Example: of 6 children, closing number 5 also takes away 4 and 3. The next index is 4
        // while only 3 children are left, so the index is set to 3 and the walk resumes at child
        // 2. Without this the next access would read past the end of the list.
        if (i >= static_cast<i32>(children.size())) {
            i = static_cast<i32>(children.size());
            continue;
        }
        MenuBase* menu = MenuBase::FromWidget(children[i]);
        // The spared menu is only left alone, not opened: sparing menu_game while it is not shown
        // does not bring it up.
        if (menu && menu != spared)
            menu->Close();
    }
}

// Goes by the menu pointers and not by the child list, so it needs no index correction when a
// close changes the stack. Each menu's visibility is asked right before its own close, so one that
// already went away with an earlier window is skipped.
void GameGui::CloseInteractionMenus() {
    Form* const server_windows[] = {menu_shop, menu_container_crack, menu_loot, menu_repair, menu_trade};
    for (Form* menu : server_windows) {
        if (menu->Visible())
            menu->Close();
    }
    // The flag comes from the keep argument of ShowQuestDialog, so a dialog opened with a nonzero
    // keep survives this call.
    if (!menu_quest_dialog->is_saved_dialog && menu_quest_dialog->Visible())
        menu_quest_dialog->Close();
    // Called without a visibility test, unlike the windows above; it concerns only a text
    // question, not whatever else the shared confirmation window may be showing.
    menu_confirm->CloseTextQuestion();
}

// The null test matters before Init: both pointers are null then and would compare equal, and the
// last condition would read through a null menu.
bool GameGui::IsGameScreenActive() const {
    return menu_game && foreground_window == menu_game && menu_game->top_form == nullptr;
}

void GameGui::ToggleKeyboard(Form* parent_form) {
    LM_ASSERT(parent_form);
    // Only the keyboard's visibility decides. If it is open in another form, the call hides it and
    // does not move it to parent_form.
    if (!virtual_kbd.Visible()) {
        parent_form->frame.AddChild(&virtual_kbd);
        virtual_kbd.Show();
        return;
    }
    // Hiding does not detach the keyboard here; it can remain a child of the frame, which is why
    // the destructor looks for a parent.
    virtual_kbd.KillFocus();
    virtual_kbd.Hide();
}

// The common last step of the show operations. They store their arguments in the menu before
// calling this, so the menu already has its new values when it comes up.
void GameGui::ShowOnRoot(MenuBase* menu) {
    root_form->ShowForm(menu);
}

void GameGui::ShowMainMenu() {
    CloseAll();
    ShowOnRoot(menu_main);
}

void GameGui::ShowServerChoose() {
    CloseAll();
    ShowOnRoot(menu_server_choose);
}

void GameGui::ShowSmsChoose() {
    CloseAll();
    ShowOnRoot(menu_sms_choose);
}

// The offer is set between closing and showing: if the window was already open, nothing its
// closing does can touch the new offer.
void GameGui::ShowSmsConfirm(const SmsInfo* offer) {
    CloseAll();
    menu_sms_confirm->SetSmsInfo(offer);
    ShowOnRoot(menu_sms_confirm);
}

void GameGui::ShowRegistration() {
    CloseAll();
    ShowOnRoot(menu_registration);
}

void GameGui::ShowHeroCreate() {
    CloseAll();
    ShowOnRoot(menu_hero_create);
}

void GameGui::ShowHeroChoose() {
    CloseAll();
    // Without a game session the menu gets null for its list; otherwise it gets the address of the
    // session's own list. The global data itself must be set.
    menu_hero_choose->SetHeroes(g_data->game_play ? &g_data->game_play->account_heroes : nullptr);
    ShowOnRoot(menu_hero_choose);
}

void GameGui::ShowGameScreen() {
    CloseAll();
    ShowOnRoot(menu_game);
}

void GameGui::ShowTrade(const WString& partner_name) {
    CloseAllExcept(menu_game);
    menu_trade->partner_name = partner_name;
    // The name is written straight into the field, so the menu has to be marked dirty by hand.
    menu_trade->dirty = 1;
    ShowOnRoot(menu_trade);
}

// A shop that is already open is closed along with the rest, since only menu_game is spared, and
// is then shown again with the new factors.
void GameGui::ShowShop(float buy_factor, float sell_factor, u8 shop_kind) {
    CloseAllExcept(menu_game);
    menu_shop->buy_factor = buy_factor;
    menu_shop->sell_factor = sell_factor;
    menu_shop->shop_kind = shop_kind;
    ShowOnRoot(menu_shop);
}

void GameGui::ShowRepair() {
    CloseAllExcept(menu_game);
    ShowOnRoot(menu_repair);
}

void GameGui::ShowLoot() {
    CloseAllExcept(menu_game);
    ShowOnRoot(menu_loot);
}

void GameGui::ShowContainerCrack() {
    CloseAllExcept(menu_game);
    ShowOnRoot(menu_container_crack);
}

void GameGui::ShowQuestDialog(const u8 (&record)[96], u32 keep) {
    // A keep of 0 clears the way for the dialog; any other value leaves the open menus and is also
    // stored below as the saved mark that CloseInteractionMenus tests.
    if (keep == 0)
        CloseAllExcept(menu_game);
    menu_quest_dialog->SetDialogData(record);
    menu_quest_dialog->is_saved_dialog = keep;
    ShowOnRoot(menu_quest_dialog);
}

// Closes nothing, so the message lies over whatever is open. ShowErrorText uses the same window,
// so there is one message box and not a pile of them.
void GameGui::ShowError(i32 severity, i32 string_id) {
    menu_error->SetMessage(severity, string_id);
    ShowOnRoot(menu_error);
}

void GameGui::ShowErrorText(i32 severity, const WString& text) {
    menu_error->SetText(severity, text);
    ShowOnRoot(menu_error);
}

// Shares its single window with ShowConfirmText; a new question of either kind is set on the same
// menu.
void GameGui::ShowConfirm(MenuBase* acceptor, i32 string_id, const WString& extra_text) {
    menu_confirm->SetQuestion(acceptor, string_id, extra_text);
    ShowOnRoot(menu_confirm);
}

void GameGui::ShowConfirmText(const WString& text, MenuBase* acceptor, u16 question_id) {
    menu_confirm->SetQuestionText(text, acceptor, question_id);
    ShowOnRoot(menu_confirm);
}

void GameGui::ShowLogin(MenuBase* acceptor, u16 choice) {
    menu_login->SetLoginAcceptor(acceptor, choice);
    ShowOnRoot(menu_login);
}

void GameGui::ShowCaptcha(const char* code) {
    menu_captcha->SetCode(code);
    ShowOnRoot(menu_captcha);
}

void GameGui::ShowCountSelect(MenuBase* acceptor, i16 count_id, u16 maximum, bool start_at_max,
                              const WString& text) {
    menu_count_select->Setup(acceptor, count_id, maximum, start_at_max, text);
    ShowOnRoot(menu_count_select);
}

void GameGui::ShowSkillInfo(const SkillData* skill_data) {
    LM_ASSERT(skill_data);
    menu_skill_info->SetSkill(static_cast<i32>(skill_data->name_id),
                              static_cast<i32>(skill_data->description_id),
                              static_cast<i32>(skill_data->icon_id));
    ShowOnRoot(menu_skill_info);
}

// Bonuses have no window of their own: their ids go into the skill window, so a bonus and a skill
// cannot be displayed side by side.
void GameGui::ShowBonusInfo(const BonusData* bonus_data) {
    LM_ASSERT(bonus_data);
    menu_skill_info->SetSkill(static_cast<i32>(bonus_data->name_id),
                              static_cast<i32>(bonus_data->description_id), bonus_data->icon_id);
    ShowOnRoot(menu_skill_info);
}

void GameGui::ShowHotkeys(const SkillData* skill_data, const InventorySlot* inv_slot) {
    menu_hotkeys->SetSource(skill_data, inv_slot);
    ShowOnRoot(menu_hotkeys);
}

void GameGui::ShowQuestProgress(const char* quest_id) {
    menu_quest_progress->SetQuestId(quest_id);
    ShowOnRoot(menu_quest_progress);
}

void GameGui::ShowRankInfo(i32 rank, i32 alliance) {
    menu_rank_info->SetRank(rank, alliance);
    ShowOnRoot(menu_rank_info);
}

void GameGui::ShowGroupMembers(u32 mode, u32 value) {
    menu_group_members->mode = mode;
    menu_group_members->value = value;
    // Set on each call, in both directions, because the menu object is reused. If it were only
    // switched on for mode 3, a later opening in another mode would still be allowed in the
    // foreground.
    menu_group_members->SetMayBeForeground(mode == 3 ? 1 : 0);
    ShowOnRoot(menu_group_members);
}

void GameGui::ShowIgnoreList(u32 mode) {
    menu_ignore_list->mode = mode;
    ShowOnRoot(menu_ignore_list);
}

// Only the topic number is stored; no page is looked up in this call.
void GameGui::ShowHelp(i32 topic) {
    menu_help->topic_id = topic;
    ShowOnRoot(menu_help);
}

void GameGui::ShowTradeItems(i32 target_slot) {
    menu_trade_items->target_slot = target_slot;
    ShowOnRoot(menu_trade_items);
}

void GameGui::ShowItems(u32 source) {
    // Shown again for another slot: the strip is built for that slot before the window takes the focus,
    // which would otherwise go back to a slot of the strip built for the slot before.
    const bool other_slot = menu_items->Visible() && menu_items->source != source;
    // Overwritten only after the comparison above, which needs the old source, and before Refresh,
    // which has to build the strip for the new one.
    menu_items->source = source;
    if (other_slot)
        menu_items->Refresh(true);
    ShowOnRoot(menu_items);
}

void GameGui::ShowHeroRemove(i32 hero_id) {
    menu_hero_remove->SetHeroId(hero_id);
    ShowOnRoot(menu_hero_remove);
}

void GameGui::ShowVoteRadial(u32 loot_id) {
    menu_radial_vote->loot_id = loot_id;
    ShowOnRoot(menu_radial_vote);
}

void GameGui::ShowQuestOperations(const char* quest_id) {
    // A null id is stored as an empty string, so the field is never assigned from a null pointer.
    menu_radial_quest_operations->quest_id = quest_id ? quest_id : "";
    ShowOnRoot(menu_radial_quest_operations);
}

void GameGui::ShowItemOperations(u16 slot_index) {
    menu_radial_item_operations1->slot_index = slot_index;
    ShowOnRoot(menu_radial_item_operations1);
}

// The first argument is null because the item is described by the inventory slot alone.
void GameGui::ShowItemInfo(const InventorySlot& inv_slot) {
    menu_item_info->item_info.SetItem(nullptr, &inv_slot);
    ShowOnRoot(menu_item_info);
}

// The counterpart of ShowItemOperations with its own menu and its own slot_index, so the index
// given to one does not disturb the other. Neither checks the index here.
void GameGui::ShowDollItemOperations(u16 slot_index) {
    menu_radial_doll_item_operations->slot_index = slot_index;
    ShowOnRoot(menu_radial_doll_item_operations);
}
