// The windows of the road to the game, the message boxes, the map windows, the item windows, the chat,
// ignore and targets windows, the rank, arena and statistics windows, the skill windows and the party
// windows, shown and drawn in each demo language: none looks up a menu string (or, in the game, an in-game
// string) the demo data lacks.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "sources/Actors/LocalPlayer.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuArenaRate.h"
#include "sources/GameGui/MenuChar.h"
#include "sources/GameGui/MenuCharStats.h"
#include "sources/GameGui/MenuChat.h"
#include "sources/GameGui/MenuChatNew.h"
#include "sources/GameGui/MenuConnect.h"
#include "sources/GameGui/MenuGame.h"
#include "sources/GameGui/MenuGroupInfo.h"
#include "sources/GameGui/MenuGroupLoot.h"
#include "sources/GameGui/MenuGroupMembers.h"
#include "sources/GameGui/MenuGroupOptions.h"
#include "sources/GameGui/MenuHelp.h"
#include "sources/GameGui/MenuHeroIgnore.h"
#include "sources/GameGui/MenuIgnoreList.h"
#include "sources/GameGui/MenuInventory.h"
#include "sources/GameGui/MenuLicense.h"
#include "sources/GameGui/MenuLoot.h"
#include "sources/GameGui/MenuMain.h"
#include "sources/GameGui/MenuMap.h"
#include "sources/GameGui/MenuMapLegend.h"
#include "sources/GameGui/MenuQuestsList.h"
#include "sources/GameGui/MenuRadial_Chat1.h"
#include "sources/GameGui/MenuRadial_DollItemOperations.h"
#include "sources/GameGui/MenuRadial_GroupOperations.h"
#include "sources/GameGui/MenuRadial_IgnoreOperations.h"
#include "sources/GameGui/MenuRadial_ItemOperations1.h"
#include "sources/GameGui/MenuRadial_Main3.h"
#include "sources/GameGui/MenuRadial_PlayersOperations1.h"
#include "sources/GameGui/MenuRadial_QuestOperations.h"
#include "sources/GameGui/MenuRadial_Vote.h"
#include "sources/GameGui/MenuSettings.h"
#include "sources/GameGui/MenuShop.h"
#include "sources/GameGui/MenuSkills.h"
#include "sources/GameGui/MenuTargets.h"
#include "sources/GameGui/MenuTrade.h"
#include "sources/GameGui/MessageSeverity.h"
#include "sources/HelpManager.h"
#include "sources/Network/MasterPacketTypes.h"
#include "sources/Network/ServerPacketTypes.h"
#include "sources/Tables/BonusData.h"
#include "sources/Tables/ClassData.h"
#include "sources/Tables/ItemsTable.h"
#include "tests/sources/GameGui/sms_windows_fixture.h"
#include "tests/sources/cursor_world_fixture.h"
#include "tools/gamedata/game_tables.h"
#include "tools/gamedata/gui_art.h"

namespace game_test {
namespace {

using lumora::i32;

struct Shown {
    std::string what;
    std::function<void(GameGui&)> show;
};

// Every built window of the road, each shown as the game shows it.
std::vector<Shown> RoadWindows(const SmsInfo* offer) {
    return {
        {"main menu", [](GameGui& gui) { gui.ShowMainMenu(); }},
        {"settings", [](GameGui& gui) { gui.root_form->ShowForm(gui.menu_settings); }},
        {"terms of use", [](GameGui& gui) { gui.root_form->ShowForm(gui.menu_license); }},
        {"login", [](GameGui& gui) { gui.ShowLogin(gui.menu_main, 0); }},
        {"connection", [](GameGui& gui) { gui.root_form->ShowForm(gui.menu_connect); }},
        {"registration", [](GameGui& gui) { gui.ShowRegistration(); }},
        {"picture code", [](GameGui& gui) { gui.ShowCaptcha("4711"); }},
        {"server list", [](GameGui& gui) { gui.ShowServerChoose(); }},
        {"sms offers", [](GameGui& gui) { gui.ShowSmsChoose(); }},
        {"sms offer", [offer](GameGui& gui) { gui.ShowSmsConfirm(offer); }},
        {"help", [](GameGui& gui) { gui.ShowHelp(IDH_LOGIN_WND); }},
        {"map", [](GameGui& gui) { gui.root_form->ShowForm(gui.menu_map); }},
        {"map legend", [](GameGui& gui) { gui.root_form->ShowForm(gui.menu_map_legend); }},
        // The quest list shows only in a game session; its texts are filled without one.
        {"quest list texts", [](GameGui& gui) { gui.menu_quests_list->FillContent(); }},
        {"exit question",
         [](GameGui& gui) {
             gui.ShowConfirm(gui.menu_main, MenuRadialMain3::kExitQuestionString, lumora::WString());
         }},
    };
}

// The menu strings of the message boxes: those the master's and the game server's message codes name, and
// the program's own failures and refusals on the road.
std::vector<i32> MessageStrings() {
    std::vector<i32> ids = {kUnknownMasterMessageString, kUnknownMessageString};
    for (const MasterMessageRule& rule : kMasterMessageRules)
        ids.push_back(rule.string_id);
    for (i32 id : kMessageStrings)
        ids.push_back(id);
    // Connection failures, an outdated version, the session's start, a full bag, a missing location, the
    // hero name and removal code, the registration's refusals.
    for (i32 id : {41, 42, 43, 45, 51, 53, 11, 7, 49, 142, 143, 144, 145, 153})
        ids.push_back(id);
    return ids;
}

class BuiltWindowTexts : public SmsWindowsTest {};

TEST_F(BuiltWindowTexts, FindEveryMenuStringInBothLanguages) {
    AddOffers(1);
    InitGui();
    for (i32 language : {0, 1}) {
        SCOPED_TRACE(language);
        language_.SetLanguage(language);
        for (const Shown& window : RoadWindows(data_.connect_manager->sms_list[0])) {
            language_.gui_strings.missing_lookups = 0;
            window.show(*gui_);
            gui_->Draw(&render_);
            EXPECT_EQ(language_.gui_strings.missing_lookups, 0u) << window.what;
            gui_->CloseAll();
        }
        for (i32 id : MessageStrings()) {
            language_.gui_strings.missing_lookups = 0;
            gui_->ShowError(static_cast<i32>(MessageSeverity::Info), id);
            gui_->Draw(&render_);
            EXPECT_EQ(language_.gui_strings.missing_lookups, 0u) << "message box " << id;
            gui_->CloseAll();
        }
    }
    EXPECT_FALSE(system_.IsQuitRequested());
}

// The local hero of the demo data in the world: rank 3, wearing a sword, a jacket, a shield and a jade
// ring, carrying a stack of potions, a helmet, a dagger, a bow above his rank, elixirs with bonuses and an
// item of every quality, over the demo item, skill, bonus and class tables with an icon for each.
class ItemWindowTexts : public CursorWorldTest {
protected:
    void SetUp() override {
        CursorWorldTest::SetUp();
        gamedata::PackBuilder pack;
        gamedata::fixtures::AddItemTables(pack);
        gamedata::fixtures::AddDataTables(pack);
        gamedata::fixtures::AddHeroAnimations(pack);
        pack.WritePack(Path("items.pak"), gamedata::PackWriter::Compression::kStored);
        ASSERT_TRUE(pack_.OpenPack(lumora::WString(u"items.pak")));
        ASSERT_TRUE(items_.Init(&system_));
        ASSERT_TRUE(skills_table_.Init(&system_, "skills.dat"));
        ASSERT_TRUE(bonuses_.Init(&system_, "bonuses.dat"));
        ASSERT_TRUE(classes_.Init(&system_, "classes.dat"));
        data_.items_table = &items_;
        data_.bonuses_table = &bonuses_;
        data_.classes_table = &classes_;
        for (int id : gamedata::DemoItemIconIds())
            AddIcon(static_cast<lumora::u32>(id));
        system_.render = &render_;
        data_.hero_animation_db = &animation_db_;
        ASSERT_TRUE(graphics_->LoadAnimationDB());
        hero_->c_actor.Bind(&animation_db_, &render_);  // as Init binds a hero made once the database exists

        hero_->SetClass(0);
        hero_->SetFaction(2);
        hero_->SetReputation(500);
        hero_->inventory.SetSize(60);
        const struct {
            lumora::u32 slot;
            lumora::u16 item_id;
            lumora::u16 count;
            lumora::u8 durability;
        } stacks[] = {{2, 1, 1, 80},   {3, 20, 1, 25},   {4, 21, 1, 100},  {9, 41, 1, 100},
                      {14, 80, 15, 0}, {15, 22, 1, 255}, {16, 5, 1, 90},   {17, 3, 1, 100},
                      {18, 81, 3, 0},  {19, 4, 1, 60},   {20, 24, 1, 100}, {21, 25, 1, 100},
                      {22, 6, 1, 70},  {23, 40, 1, 100}, {24, 70, 4, 0},   {25, 60, 1, 0}};
        for (const auto& stack : stacks) {
            InventorySlot& slot = hero_->inventory.slots[stack.slot];
            slot.item = items_.GetItem(stack.item_id);
            ASSERT_TRUE(slot.item) << stack.item_id;
            slot.count = stack.count;
            slot.durability = stack.durability;
            if (stack.slot < HeroDollSlots::TotalVisibleSlots)
                hero_->equipment[stack.slot] = slot.item;
        }
        hero_->RefreshDoll();
    }
    void TearDown() override {
        gui_->CloseAll();  // the doll goes while its animations exist
        data_.hero_animation_db = nullptr;
        system_.render = nullptr;
        data_.items_table = nullptr;
        data_.bonuses_table = nullptr;
        data_.classes_table = nullptr;
        data_.skills_table = nullptr;
        CursorWorldTest::TearDown();
    }

    // The log's error lines, one per line.
    std::string LoggedErrors() const {
        std::string errors;
        for (const std::string& line : Logged())
            if (line.rfind("ERROR: ", 0) == 0)
                errors += line + "\n";
        return errors;
    }
    // The missing lookups of the menu and in-game strings since the last call.
    lumora::u32 TakeMissingLookups() {
        const lumora::u32 missing =
            language_.gui_strings.missing_lookups + language_.ingame_strings.missing_lookups;
        language_.gui_strings.missing_lookups = 0;
        language_.ingame_strings.missing_lookups = 0;
        return missing;
    }

    // Shows and draws each window in both languages, pressing the keys between draws, and expects no
    // missing lookup and no failed assertion.
    void ExpectEveryTextFound(const std::vector<Shown>& windows, std::initializer_list<i32> keys) {
        for (i32 language : {0, 1}) {
            SCOPED_TRACE(language);
            language_.SetLanguage(language);
            for (const Shown& window : windows) {
                TakeMissingLookups();
                window.show(*gui_);
                gui_->Draw(&render_);
                for (i32 key : keys) {
                    PressKey(key);
                    gui_->Draw(&render_);
                }
                EXPECT_EQ(TakeMissingLookups(), 0u) << window.what;
                gui_->CloseAllExcept(gui_->menu_game);
                Widget::DeleteQueued();
            }
        }
        EXPECT_FALSE(system_.IsQuitRequested()) << LoggedErrors();
    }

    ItemsTable items_;
    DataTable<BonusData> bonuses_;
    DataTable<ClassData> classes_;
    HeroAnimationDB animation_db_;
};

// Every item window, opened as the game opens it; the radial menus their items open are only drawn, the
// others walked with the direction keys so that each part shows what it can.
std::vector<Shown> ItemRadials() {
    return {
        {"bag item radial", [](GameGui& gui) { gui.ShowItemOperations(14); }},
        {"worn item radial", [](GameGui& gui) { gui.ShowDollItemOperations(2); }},
        {"bag item discard question",
         [](GameGui& gui) {
             gui.ShowItemOperations(14);
             gui.menu_radial_item_operations1->OnDownButton();
         }},
        {"worn item discard question",
         [](GameGui& gui) {
             gui.ShowDollItemOperations(2);
             gui.menu_radial_doll_item_operations->OnDownButton();
         }},
    };
}
std::vector<Shown> ItemWindows(const LocalPlayer& hero) {
    std::vector<Shown> windows = {
        {"character", [](GameGui& gui) { gui.menu_game->ShowForm(gui.menu_char); }},
        {"bag", [](GameGui& gui) { gui.menu_game->ShowForm(gui.menu_inventory); }},
        {"count", [](GameGui& gui) { gui.ShowCountSelect(gui.menu_game, 0, 5, true, lumora::WString()); }},
    };
    for (lumora::u32 source : {2u, 4u, 7u, 11u})
        windows.push_back(
            {"item choice " + std::to_string(source), [source](GameGui& gui) { gui.ShowItems(source); }});
    for (lumora::u32 slot = 0; slot < 26; ++slot) {
        if (!hero.inventory.slots[slot].IsEmpty())
            windows.push_back({"item information " + std::to_string(slot), [&hero, slot](GameGui& gui) {
                                   gui.ShowItemInfo(hero.inventory.slots[slot]);
                               }});
    }
    return windows;
}

TEST_F(ItemWindowTexts, FindEveryStringInBothLanguages) {
    for (i32 language : {0, 1}) {
        SCOPED_TRACE(language);
        language_.SetLanguage(language);
        for (const Shown& window : ItemWindows(*hero_)) {
            TakeMissingLookups();
            window.show(*gui_);
            gui_->Draw(&render_);
            for (i32 key : {lumora::Right, lumora::Right, lumora::Down, lumora::Right, lumora::Right,
                            lumora::Right, lumora::Right, lumora::Down, lumora::Up}) {
                PressKey(key);
                gui_->Draw(&render_);
            }
            EXPECT_EQ(TakeMissingLookups(), 0u) << window.what;
            gui_->CloseAllExcept(gui_->menu_game);
        }
        for (const Shown& radial : ItemRadials()) {
            radial.show(*gui_);
            gui_->Draw(&render_);
            EXPECT_EQ(TakeMissingLookups(), 0u) << radial.what;
            gui_->CloseAllExcept(gui_->menu_game);
        }
    }
    EXPECT_FALSE(system_.IsQuitRequested()) << LoggedErrors();
}

// The chat, ignore and targets windows, each opened as the game or its tests open it: the chat with a line
// in its history, the channel window and its radial, the ignore list with a row in both modes, the name
// window, and the targets window with an exit, a monster and a corpse.
TEST_F(ItemWindowTexts, FindEveryChatIgnoreAndTargetsStringInBothLanguages) {
    play_.g_data = &data_;
    play_.ignore_manager.g_data = &data_;
    const lumora::u8 ignored[14] = {14, 70, 9, 0, 'W', 'y', 'n', 'n', 'e'};
    play_.ignore_manager.Add(ignored);
    BaseActor* wolf = AddActor(300, {11, 10}, 0);
    TestCorpse* corpse = AddCorpse(900, {11, 10}, CursorWorldTest::kHeroId);
    const std::vector<Shown> windows = {
        {"chat",
         [](GameGui& gui) {
             lumora::WString line(u"Wynne\u001F hi :)");
             gui.menu_chat->AddMessage(line);
             gui.root_form->ShowForm(gui.menu_chat);
         }},
        {"chat channels", [](GameGui& gui) { gui.root_form->ShowForm(gui.menu_chat_new); }},
        {"chat channel radial",
         [](GameGui& gui) {
             gui.root_form->ShowForm(gui.menu_chat_new);
             gui.menu_chat_new->ShowForm(gui.menu_radial_chat1);
         }},
        {"ignore list", [](GameGui& gui) { gui.ShowIgnoreList(0); }},
        {"ignore list remove mode", [](GameGui& gui) { gui.ShowIgnoreList(1); }},
        {"ignore name", [](GameGui& gui) { gui.root_form->ShowForm(gui.menu_hero_ignore); }},
        {"targets",
         [this, wolf, corpse](GameGui& gui) {
             cursor().targets.clear();
             for (const CursorTarget& entry :
                  {CursorTarget{&cursor().exit_marker, CursorActions::ExitRight},
                   CursorTarget{wolf, CursorActions::Attack}, CursorTarget{corpse, CursorActions::Loot}})
                 cursor().targets.push_back(entry);
             gui.menu_game->ShowForm(gui.menu_targets);
         }},
    };
    ExpectEveryTextFound(windows, {lumora::Down, lumora::Down, lumora::Up});
    play_.g_data = nullptr;
}

// The rank information of every rank in both alliances, the arena rating and the statistics, each drawn.
TEST_F(ItemWindowTexts, FindTheRankArenaAndStatisticsStringsInBothLanguages) {
    std::vector<Shown> windows = {
        {"arena rating", [](GameGui& gui) { gui.root_form->ShowForm(gui.menu_arena_rate); }},
        {"statistics", [](GameGui& gui) { gui.root_form->ShowForm(gui.menu_char_stats); }},
    };
    for (i32 alliance : {0, 1}) {
        for (i32 rank = 1; rank <= 11; ++rank)
            windows.push_back({"rank " + std::to_string(rank) + " of alliance " + std::to_string(alliance),
                               [rank, alliance](GameGui& gui) { gui.ShowRankInfo(rank, alliance); }});
    }
    ExpectEveryTextFound(windows, {});
}

// The skills window over every demo skill, each skill's information and the hotkeys window for a skill and
// for a bag item, walked with the keys in both languages.
TEST_F(ItemWindowTexts, TheSkillWindowsFindEveryStringInBothLanguages) {
    for (const lumora::u16 id : gamedata::kDemoSkillIds)
        play_.skills_manager.skills.insert(static_cast<lumora::u8>(id), SkillProgress{1, 50, 0});
    std::vector<Shown> windows = {
        {"skills", [](GameGui& gui) { gui.menu_game->ShowForm(gui.menu_skills); }},
    };
    const std::vector<Shown> hotkeys = {
        {"hotkeys for a skill",
         [this](GameGui& gui) { gui.ShowHotkeys(skills_table_.Find(gamedata::kDemoStrikeSkill), nullptr); }},
        {"hotkeys for an item",
         [this](GameGui& gui) { gui.ShowHotkeys(nullptr, &hero_->inventory.slots[14]); }},
    };
    for (const lumora::u32 id : gamedata::kDemoSkillIds)
        windows.push_back({"skill information " + std::to_string(id),
                           [this, id](GameGui& gui) { gui.ShowSkillInfo(skills_table_.Find(id)); }});
    ExpectEveryTextFound(windows, {lumora::Right, lumora::Right, lumora::Down, lumora::Right, lumora::Up});
    ExpectEveryTextFound(hotkeys, {});
}

// The party loot window with a demo item on each page, its pages walked with the selector and the grid in
// both languages.
TEST_F(ItemWindowTexts, ThePartyLootWindowFindsEveryStringInBothLanguages) {
    play_.g_data = &data_;
    play_.group_loot.g_data = &data_;
    PendingLoot loot;
    loot.timeout = 60;
    loot.durability = 80;
    loot.item_id = 80;
    loot.loot_id = 1;
    ASSERT_TRUE(play_.group_loot.AddPrivateSlot(loot));
    loot.item_id = 20;
    loot.loot_id = 2;
    ASSERT_TRUE(play_.group_loot.AddVoteSlot(loot));
    loot.item_id = 1;
    loot.loot_id = 3;
    ASSERT_TRUE(play_.group_loot.AddLeaderSlot(loot));
    const std::vector<Shown> windows = {
        {"party loot", [](GameGui& gui) { gui.menu_game->ShowForm(gui.menu_group_loot); }},
    };
    ExpectEveryTextFound(windows, {lumora::Down, lumora::Up, lumora::Right, lumora::Down, lumora::Up,
                                   lumora::Right, lumora::Down, lumora::Right, lumora::Up, lumora::Right});
    play_.group_loot.g_data = nullptr;
    play_.g_data = nullptr;
}

// The party's members window in its four modes, the options and the information window, with the hero
// leading a party of two, walked with the keys in both languages.
TEST_F(ItemWindowTexts, ThePartyWindowsFindEveryStringInBothLanguages) {
    play_.g_data = &data_;
    play_.group.g_data = &data_;
    play_.group_loot.g_data = &data_;
    for (const lumora::u32 id : {20u, 21u}) {
        auto* member = new GroupMember;
        member->g_data = &data_;
        member->SetHeroId(id);
        member->SetName(lumora::WString(u"Wynne"));
        member->SetClassId(id % 13);
        ASSERT_TRUE(play_.group.AddMember(member));
    }
    play_.group.SetLeader(kHeroId);
    play_.group.SetOption1(1);
    play_.group.SetOption2(4);
    play_.group.SetOption3(3);
    PendingLoot loot;
    loot.item_id = 1;
    loot.timeout = 60;
    loot.loot_id = 5;
    loot.candidates[0] = kHeroId;
    ASSERT_TRUE(play_.group_loot.AddLeaderSlot(loot));
    std::vector<Shown> windows = {
        {"party options", [](GameGui& gui) { gui.root_form->ShowForm(gui.menu_group_options); }},
        {"party information", [](GameGui& gui) { gui.root_form->ShowForm(gui.menu_group_info); }},
        {"allotting", [](GameGui& gui) { gui.ShowGroupMembers(3, 5); }},
    };
    for (lumora::u32 mode : {0u, 1u, 2u})
        windows.push_back({"members in mode " + std::to_string(mode),
                           [mode](GameGui& gui) { gui.ShowGroupMembers(mode, 0); }});
    ExpectEveryTextFound(windows, {lumora::Right, lumora::Down, lumora::Left, lumora::Up});
    play_.group.Clear();
    play_.group_loot.ClearLeaderSlots();
    play_.group_loot.g_data = nullptr;
    play_.g_data = nullptr;
}

// The shop on each page, its goods the hero's bag items, a deal made on each and the warnings of too little
// gold shown.
TEST_F(ItemWindowTexts, TheShopFindsEveryStringInBothLanguages) {
    hero_->gold = 0;
    const std::vector<Shown> windows = {
        {"shop",
         [this](GameGui& gui) {
             for (lumora::u32 slot = kFirstBagSlot; slot < 26; ++slot) {
                 if (!hero_->inventory.slots[slot].IsEmpty())
                     gui.menu_shop->AddShopGoods(InventorySlot{hero_->inventory.slots[slot].item, 1, 100});
             }
             gui.ShowShop(1.25f, 0.35f, 0);
         }},
    };
    ExpectEveryTextFound(windows, {lumora::Down, lumora::RightSoft, lumora::LeftSoft, lumora::Up,
                                   lumora::Right, lumora::Down, lumora::RightSoft, lumora::RightSoft,
                                   lumora::Up, lumora::Right, lumora::Down, lumora::RightSoft, lumora::Up,
                                   lumora::Right, lumora::Down, lumora::RightSoft, lumora::LeftSoft});
}

// The smith's window over the hero's worn items, walked, an item's information opened and a repair the
// empty purse refuses, in both languages.
TEST_F(ItemWindowTexts, TheRepairWindowFindsEveryStringInBothLanguages) {
    hero_->gold = 0;
    ExpectEveryTextFound(
        {{"repair", [](GameGui& gui) { gui.ShowRepair(); }}},
        {lumora::Right, lumora::Down, lumora::Up, lumora::RightSoft, lumora::Fire, lumora::Fire});
}

// The loot window over two stacks, walked from the take-all slot over a stack to a filler and into the
// panel, and the waiting window of a locked container, in both languages.
TEST_F(ItemWindowTexts, TheLootWindowsFindEveryStringInBothLanguages) {
    const std::vector<Shown> windows = {
        {"loot",
         [this](GameGui& gui) {
             gui.menu_loot->ClearPooledItems();
             gui.menu_loot->AddPooledItem({items_.GetItem(1), 1, 80});
             gui.menu_loot->AddPooledItem({items_.GetItem(80), 4, 0});
             gui.ShowLoot();
             for (lumora::u32 i = 0; i < MenuBase::kInputLockTicks; ++i)
                 gui.Update();
         }},
        {"waiting", [](GameGui& gui) { gui.ShowContainerCrack(); }},
    };
    ExpectEveryTextFound(windows, {lumora::Right, lumora::Right, lumora::Right, lumora::Left, lumora::Down,
                                   lumora::Up, lumora::Left, lumora::Left});
}

// The trade window with the partner's offer and gold, its item window walked to a filler slot, the count
// window for a stack, and the trade in each state, in both languages.
TEST_F(ItemWindowTexts, TheTradeWindowsFindEveryStringInBothLanguages) {
    play_.g_data = &data_;
    const std::vector<Shown> windows = {
        {"trade",
         [](GameGui& gui) {
             gui.ShowTrade(u"Bram");
             const lumora::u8 offer[16] = {16, 67, 0, 0, 40, 0, 0, 0, 80, 0, 5, 0, 22, 0, 90, 0};
             gui.menu_trade->SetPartnerOffer(offer);
         }},
        {"trade items",
         [](GameGui& gui) {
             gui.ShowTrade(u"Bram");
             gui.ShowTradeItems(0);
         }},
        {"trade sent",
         [](GameGui& gui) {
             gui.ShowTrade(u"Bram");
             gui.menu_trade->OnRightSoftKey();
         }},
        {"trade confirmed",
         [](GameGui& gui) {
             gui.ShowTrade(u"Bram");
             gui.menu_trade->EnterConfirmState();
         }},
        {"trade ended",
         [](GameGui& gui) {
             gui.ShowTrade(u"Bram");
             gui.menu_trade->CloseTrade();
         }},
    };
    ExpectEveryTextFound(windows, {lumora::Fire, lumora::Right, lumora::Right, lumora::Right, lumora::Right,
                                   lumora::Right, lumora::Right, lumora::Fire, lumora::Down});
    play_.g_data = nullptr;
}

// The social radials as their openers show them, each only drawn, with the hero leading a party and a
// quest with a stored dialog in the log; the abandon question of that quest.
TEST_F(ItemWindowTexts, TheSocialRadialsAndTheAbandonQuestionFindEveryStringInBothLanguages) {
    play_.g_data = &data_;
    play_.group.g_data = &data_;
    auto* member = new GroupMember;
    member->g_data = &data_;
    member->SetHeroId(20);
    ASSERT_TRUE(play_.group.AddMember(member));
    play_.group.SetLeader(kHeroId);
    auto* quest = new Quest;
    quest->name = "wolf_hunt";
    quest->title = u"Wolf hunt";
    quest->has_saved_dialog = 1;
    play_.quests_manager.quests.push_back(quest);
    const std::vector<Shown> windows = {
        {"players radial",
         [](GameGui& gui) { gui.menu_game->ShowForm(gui.menu_radial_players_operations1); }},
        {"party radial", [](GameGui& gui) { gui.menu_game->ShowForm(gui.menu_radial_group_operations); }},
        {"ignore radial", [](GameGui& gui) { gui.menu_game->ShowForm(gui.menu_radial_ignore_operations); }},
        {"vote radial", [](GameGui& gui) { gui.root_form->ShowForm(gui.menu_radial_vote); }},
        {"quest radial", [](GameGui& gui) { gui.ShowQuestOperations("wolf_hunt"); }},
        {"abandon question",
         [](GameGui& gui) {
             gui.ShowQuestOperations("wolf_hunt");
             gui.menu_radial_quest_operations->OnDownButton();
         }},
        {"chat radial pages",
         [](GameGui& gui) {
             gui.root_form->ShowForm(gui.menu_chat_new);
             gui.menu_chat_new->ShowForm(gui.menu_radial_chat1);
             gui.menu_radial_chat1->OnRightSoftKey();
         }},
    };
    ExpectEveryTextFound(windows, {});
    play_.group.Clear();
    play_.g_data = nullptr;
}

}  // namespace
}  // namespace game_test
