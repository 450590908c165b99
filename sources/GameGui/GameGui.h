// GameGui: the root of the widget tree: owns the 61 menus, the root form of the window stack and the
// on-screen keyboard, routes input to the topmost menu, draws the menus with everything below the
// foreground window darkened, and opens the menus with their arguments.
#pragma once

#include "engine/core/string.h"
#include "engine/core/types.h"
#include "sources/GameGui/Keyboard.h"
#include "sources/GameGui/Widget.h"

namespace lumora {
class Render2D;
}

struct BonusData;
struct GlobalData;
struct InventorySlot;
struct SkillData;
struct SmsInfo;
class Form;
class MenuBase;
class MenuMain;
class MenuLogin;
class MenuSettings;
class MenuConnect;
class MenuError;
class MenuHeroChoose;
class MenuHeroRemove;
class MenuHeroCreate;
class MenuGame;
class MenuConfirm;
class MenuRadialMain1;
class MenuRadialMain2;
class MenuRadialMain3;
class MenuInventory;
class MenuItemInfo;
class MenuSkillInfo;
class MenuLoot;
class MenuContainerCrack;
class MenuQuestDialog;
class MenuQuestsList;
class MenuRadialQuestOperations;
class MenuQuestProgress;
class MenuChar;
class MenuItems;
class MenuSkills;
class MenuHotkeys;
class MenuRadialHotkeys;
class MenuRadialPlayersOperations1;
class MenuTargets;
class MenuMap;
class MenuMapLegend;
class MenuRadialGroupOperations;
class MenuGroupMembers;
class MenuGroupOptions;
class MenuGroupInfo;
class MenuGroupLoot;
class MenuRadialVote;
class MenuRadialItemOperations1;
class MenuShop;
class MenuCountSelect;
class MenuChat;
class MenuChatNew;
class MenuRadialDollItemOperations;
class MenuRadialChat1;
class MenuRadialChat2;
class MenuServerChoose;
class MenuSmsChoose;
class MenuSmsConfirm;
class MenuLicense;
class MenuRepair;
class MenuRankInfo;
class MenuTrade;
class MenuTradeItems;
class MenuCharStats;
class MenuArenaRate;
class MenuRegistration;
class MenuHelp;
class MenuRadialIgnoreOperations;
class MenuHeroIgnore;
class MenuIgnoreList;
class MenuCaptcha;

// Created with the game object, initialised and started at the end of its start-up, destroyed with it.
// Its children are the root form (first) and the menus shown on the root form's stack, in stack order.
class GameGui : public Widget {
public:
    static constexpr lumora::i32 kMenuCount = 61;
    static constexpr lumora::i32 kDarkening = -50;  // per channel, below the foreground window

    GameGui();
    // Deletes the root form, then the menus in reverse creation order.
    ~GameGui() override;

    // Offers the event to the children from the topmost down, skipping hidden and disabled ones, until one
    // handles it.
    void HandleEvent(lumora::InputEvent& event) override;
    // Draws the visible children bottom to top, those below the foreground window darkened. Without a
    // foreground window it asserts and draws nothing.
    virtual void DrawAll(lumora::Render2D* render);

    // Creates the root form and the 61 menus in member order and initialises each; nothing is shown.
    void Init(GlobalData* data);
    // Shows the root form, then the main menu when the terms of use 0.4.4 are accepted, else the settings
    // in their first-run form (layout variant 1).
    void Start();

    // MenuBase::Layout, FillContent or ApplyInputMode of every shown menu, in list order.
    void LayoutAll();
    void FillContentAll();
    void ApplyInputModeAll();

    // Form::Close on every shown menu from the topmost down; the root form (and the spared menu) stay.
    void CloseAll();
    void CloseAllExcept(Form* menu);
    // Closes the windows the game server opens where they are shown: the shop, the container opening, the
    // loot, the smith, the trade, a quest dialog that is not a stored one and the server's text question.
    // The server's command does it, and so does the end of the session that opened them.
    void CloseInteractionMenus();

    Form* ForegroundWindow() const { return foreground_window; }
    void SetForegroundWindow(Form* form) { foreground_window = form; }
    // menu_game is the foreground window and nothing is stacked on it.
    bool IsGameScreenActive() const;
    // Shows the keyboard as the topmost child of the menu's content, or hides it where it is shown.
    void ToggleKeyboard(Form* parent_form);

    // Show operations: each ends with Form::ShowForm of its menu on the root form. Those marked "new screen"
    // close every shown menu first; those marked "over the game" close all but menu_game.
    void ShowMainMenu();      // new screen
    void ShowServerChoose();  // new screen
    void ShowSmsChoose();     // new screen
    // New screen; the offer is given to the confirmation window (null is that setter's assertion).
    void ShowSmsConfirm(const SmsInfo* offer);
    void ShowRegistration();  // new screen
    void ShowHeroCreate();    // new screen
    // New screen with the account's heroes of the current game session. Not available yet: it needs the
    // game session and the hero list, which do not exist; declared for the code that will call it.
    void ShowHeroChoose();
    // New screen.
    void ShowGameScreen();
    // Over the game: the trade window with the partner's name.
    void ShowTrade(const lumora::WString& partner_name);
    // Over the game: the shop with its buy and sell price factors and its kind (stored, never read).
    void ShowShop(float buy_factor, float sell_factor, lumora::u8 shop_kind);
    void ShowRepair();          // over the game
    void ShowLoot();            // over the game
    void ShowContainerCrack();  // over the game
    // Over the game unless keep is set (a saved dialog leaves the open menus under it).
    void ShowQuestDialog(const lumora::u8 (&record)[96], lumora::u32 keep);
    // The message box with a menu string or a ready text; severity is a MessageSeverity.
    void ShowError(lumora::i32 severity, lumora::i32 string_id);
    void ShowErrorText(lumora::i32 severity, const lumora::WString& text);
    void ShowConfirm(MenuBase* acceptor, lumora::i32 string_id, const lumora::WString& extra_text);
    void ShowConfirmText(const lumora::WString& text, MenuBase* acceptor, lumora::u16 question_id);
    // choice 0 lists the servers after the login, 1 the SMS offers.
    void ShowLogin(MenuBase* acceptor, lumora::u16 choice);
    void ShowCaptcha(const char* code);
    void ShowCountSelect(MenuBase* acceptor, lumora::i16 count_id, lumora::u16 maximum, bool start_at_max,
                         const lumora::WString& text);
    // The skill information window with the record's name, description and icon ids; null is an
    // assertion.
    void ShowSkillInfo(const SkillData* skill_data);
    void ShowBonusInfo(const BonusData* bonus_data);
    void ShowQuestProgress(const char* quest_id);
    void ShowRankInfo(lumora::i32 rank, lumora::i32 alliance);
    // Mode 3 (allotting a leader-loot item) may be the foreground window, the others may not.
    void ShowGroupMembers(lumora::u32 mode, lumora::u32 value);
    void ShowIgnoreList(lumora::u32 mode);
    // The help window with the help manager's page of that topic.
    void ShowHelp(lumora::i32 topic);
    void ShowTradeItems(lumora::i32 target_slot);
    // Sets the item choice's source slot and shows the window; shown already for another slot, its strip is
    // rebuilt for the new slot first.
    void ShowItems(lumora::u32 source);
    void ShowHeroRemove(lumora::i32 hero_id);
    void ShowVoteRadial(lumora::u32 loot_id);
    void ShowQuestOperations(const char* quest_id);
    void ShowItemOperations(lumora::u16 slot_index);
    // Over the topmost window: the item information window on a copy of that inventory slot.
    virtual void ShowItemInfo(const InventorySlot& inv_slot);
    // The hotkey window with what to put on a hotkey: a skill record or a bag slot, exactly one of them.
    void ShowHotkeys(const SkillData* skill_data, const InventorySlot* inv_slot);
    void ShowDollItemOperations(lumora::u16 slot_index);

    MenuMain* menu_main = nullptr;
    MenuLogin* menu_login = nullptr;
    MenuSettings* menu_settings = nullptr;
    MenuConnect* menu_connect = nullptr;
    MenuError* menu_error = nullptr;
    MenuHeroChoose* menu_hero_choose = nullptr;
    MenuHeroRemove* menu_hero_remove = nullptr;
    MenuHeroCreate* menu_hero_create = nullptr;
    MenuGame* menu_game = nullptr;
    MenuConfirm* menu_confirm = nullptr;
    MenuRadialMain1* menu_radial_main1 = nullptr;
    MenuRadialMain2* menu_radial_main2 = nullptr;
    MenuRadialMain3* menu_radial_main3 = nullptr;
    MenuInventory* menu_inventory = nullptr;
    MenuItemInfo* menu_item_info = nullptr;
    MenuSkillInfo* menu_skill_info = nullptr;
    MenuLoot* menu_loot = nullptr;
    MenuContainerCrack* menu_container_crack = nullptr;
    MenuQuestDialog* menu_quest_dialog = nullptr;
    MenuQuestsList* menu_quests_list = nullptr;
    MenuRadialQuestOperations* menu_radial_quest_operations = nullptr;
    MenuQuestProgress* menu_quest_progress = nullptr;
    MenuChar* menu_char = nullptr;
    MenuItems* menu_items = nullptr;
    MenuSkills* menu_skills = nullptr;
    MenuHotkeys* menu_hotkeys = nullptr;
    MenuRadialHotkeys* menu_radial_hotkeys = nullptr;
    MenuRadialPlayersOperations1* menu_radial_players_operations1 = nullptr;
    MenuTargets* menu_targets = nullptr;
    MenuMap* menu_map = nullptr;
    MenuMapLegend* menu_map_legend = nullptr;
    MenuRadialGroupOperations* menu_radial_group_operations = nullptr;
    MenuGroupMembers* menu_group_members = nullptr;
    MenuGroupOptions* menu_group_options = nullptr;
    MenuGroupInfo* menu_group_info = nullptr;
    MenuGroupLoot* menu_group_loot = nullptr;
    MenuRadialVote* menu_radial_vote = nullptr;
    MenuRadialItemOperations1* menu_radial_item_operations1 = nullptr;
    MenuShop* menu_shop = nullptr;
    MenuCountSelect* menu_count_select = nullptr;
    MenuChat* menu_chat = nullptr;
    MenuChatNew* menu_chat_new = nullptr;
    MenuRadialDollItemOperations* menu_radial_doll_item_operations = nullptr;
    MenuRadialChat1* menu_radial_chat1 = nullptr;
    MenuRadialChat2* menu_radial_chat2 = nullptr;
    MenuServerChoose* menu_server_choose = nullptr;
    MenuSmsChoose* menu_sms_choose = nullptr;
    MenuSmsConfirm* menu_sms_confirm = nullptr;
    MenuLicense* menu_license = nullptr;
    MenuRepair* menu_repair = nullptr;
    MenuRankInfo* menu_rank_info = nullptr;
    MenuTrade* menu_trade = nullptr;
    MenuTradeItems* menu_trade_items = nullptr;
    MenuCharStats* menu_char_stats = nullptr;
    MenuArenaRate* menu_arena_rate = nullptr;
    MenuRegistration* menu_registration = nullptr;
    MenuHelp* menu_help = nullptr;
    MenuRadialIgnoreOperations* menu_radial_ignore_operations = nullptr;
    MenuHeroIgnore* menu_hero_ignore = nullptr;
    MenuIgnoreList* menu_ignore_list = nullptr;
    MenuCaptcha* menu_captcha = nullptr;
    VirtualKbd virtual_kbd;
    GlobalData* g_data = nullptr;
    Form* root_form = nullptr;          // owned; the base of the window stack
    Form* foreground_window = nullptr;  // drawn undarkened with everything above it; not owned

    // The 61 menus in member order (null before Init).
    void Menus(MenuBase* (&out)[kMenuCount]) const;

private:
    void ShowOnRoot(MenuBase* menu);
};
