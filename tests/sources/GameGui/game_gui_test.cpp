// GameGui: start-up screens, all 61 menus built and laid out at both screen sizes, the darkening below the
// foreground window on pixels, the show operations that close or keep what is open, the keyboard, and the
// message box helpers and random numbers of the game object.
#include "sources/GameGui/GameGui.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/color_shift.h"
#include "sources/GameGui/Frame.h"
#include "sources/GameGui/MenuCaptcha.h"
#include "sources/GameGui/MenuChat.h"
#include "sources/GameGui/MenuChatNew.h"
#include "sources/GameGui/MenuConfirm.h"
#include "sources/GameGui/MenuContainerCrack.h"
#include "sources/GameGui/MenuError.h"
#include "sources/GameGui/MenuGame.h"
#include "sources/GameGui/MenuGroupLoot.h"
#include "sources/GameGui/MenuGroupMembers.h"
#include "sources/GameGui/MenuGroupOptions.h"
#include "sources/GameGui/MenuHelp.h"
#include "sources/GameGui/MenuHeroChoose.h"
#include "sources/GameGui/MenuHeroCreate.h"
#include "sources/GameGui/MenuHotkeys.h"
#include "sources/GameGui/MenuIgnoreList.h"
#include "sources/GameGui/MenuInventory.h"
#include "sources/GameGui/MenuItems.h"
#include "sources/GameGui/MenuLicense.h"
#include "sources/GameGui/MenuLogin.h"
#include "sources/GameGui/MenuLoot.h"
#include "sources/GameGui/MenuMain.h"
#include "sources/GameGui/MenuQuestDialog.h"
#include "sources/GameGui/MenuQuestProgress.h"
#include "sources/GameGui/MenuQuestsList.h"
#include "sources/GameGui/MenuRadial_Hotkeys.h"
#include "sources/GameGui/MenuRadial_Main1.h"
#include "sources/GameGui/MenuRadial_QuestOperations.h"
#include "sources/GameGui/MenuRankInfo.h"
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
#include "sources/GameGui/MessageSeverity.h"
#include "sources/GameProject.h"
#include "sources/Network/ConnectManager.h"
#include "sources/Tables/BonusData.h"
#include "sources/Tables/DataTable.h"
#include "sources/Tables/HairColorData.h"
#include "sources/Tables/SkillData.h"
#include "tests/sources/GameGui/gui_probe.h"
#include "tests/sources/GameGui/menu_fixture.h"
#include "tools/gamedata/quest_texts.h"

namespace game_test {
namespace {

using lumora::InputEvent;

// The member names of the menus, in member order.
const char* const kMenuNames[GameGui::kMenuCount] = {
    "menu_main",
    "menu_login",
    "menu_settings",
    "menu_connect",
    "menu_error",
    "menu_hero_choose",
    "menu_hero_remove",
    "menu_hero_create",
    "menu_game",
    "menu_confirm",
    "menu_radial_main1",
    "menu_radial_main2",
    "menu_radial_main3",
    "menu_inventory",
    "menu_item_info",
    "menu_skill_info",
    "menu_loot",
    "menu_container_crack",
    "menu_quest_dialog",
    "menu_quests_list",
    "menu_radial_quest_operations",
    "menu_quest_progress",
    "menu_char",
    "menu_items",
    "menu_skills",
    "menu_hotkeys",
    "menu_radial_hotkeys",
    "menu_radial_players_operations1",
    "menu_targets",
    "menu_map",
    "menu_map_legend",
    "menu_radial_group_operations",
    "menu_group_members",
    "menu_group_options",
    "menu_group_info",
    "menu_group_loot",
    "menu_radial_vote",
    "menu_radial_item_operations1",
    "menu_shop",
    "menu_count_select",
    "menu_chat",
    "menu_chat_new",
    "menu_radial_doll_item_operations",
    "menu_radial_chat1",
    "menu_radial_chat2",
    "menu_server_choose",
    "menu_sms_choose",
    "menu_sms_confirm",
    "menu_license",
    "menu_repair",
    "menu_rank_info",
    "menu_trade",
    "menu_trade_items",
    "menu_char_stats",
    "menu_arena_rate",
    "menu_registration",
    "menu_help",
    "menu_radial_ignore_operations",
    "menu_hero_ignore",
    "menu_ignore_list",
    "menu_captcha",
};

// Every menu of the GUI root with its member name.
std::vector<std::pair<std::string, MenuBase*>> AllMenus(const GameGui& gui) {
    // The names are paired with the menus by position alone, so kMenuNames has to follow the order
    // in which Menus fills this array. A name too few would leave a null entry at the end of the
    // name list, from which no std::string can be built.
    MenuBase* menus[GameGui::kMenuCount];
    gui.Menus(menus);
    std::vector<std::pair<std::string, MenuBase*>> all;
    // Both arrays have kMenuCount entries, so one index serves both.
    for (lumora::i32 i = 0; i < GameGui::kMenuCount; ++i)
        all.emplace_back(kMenuNames[i], menus[i]);
    return all;
}

// Widgets placed partly outside their parent on purpose: scrolled content, which its viewport clips, the
// scroll bars that hang over the window's right edge, and the SMS confirmation's row before its offer.
std::set<const Widget*> PlacedLoose(const GameGui& gui) {
    // The set holds addresses of widgets inside this gui's menus, so it fits only the GUI it was
    // built from. CheckTree looks up the address of each child here.
    return {
        &gui.menu_settings->w_rows,
        &gui.menu_settings->sl_rows,
        &gui.menu_license->w_text,
        &gui.menu_license->sl_text,
        &gui.menu_server_choose->blocks_content,
        &gui.menu_server_choose->sl_scroll,
        &gui.menu_hero_choose->blocks_content,
        &gui.menu_hero_choose->sl_scroll,
        &gui.menu_hero_create->w_rows,
        &gui.menu_hero_create->sl_rows,
        &gui.menu_help->content,
        &gui.menu_help->slider,
        &gui.menu_sms_choose->blocks_content,
        &gui.menu_sms_choose->sl_scroll,
        &gui.menu_sms_confirm->w_content,
        &gui.menu_sms_confirm->sl_scroll,
        &gui.menu_sms_confirm->sms_block,  // placed only while an offer is bound
        &gui.menu_game->selected_icon,     // slides in from below the screen
        &gui.menu_quest_dialog->content,
        &gui.menu_quest_dialog->slider,
        &gui.menu_quests_list->content,
        &gui.menu_quests_list->slider,
        &gui.menu_quest_progress->content,
        &gui.menu_quest_progress->slider,
        &gui.menu_targets->w_rows,
        &gui.menu_targets->sl_scroll,
        &gui.menu_ignore_list->w_rows,
        &gui.menu_ignore_list->sl_scroll,
        &gui.menu_chat->w_history,
        &gui.menu_chat->sl_scroll,
        &gui.menu_chat_new->w_blocks,
        &gui.menu_chat_new->sl_scroll,
        &gui.menu_chat_new->decoration[7],  // the right edge runs 2 pixels below the edit strip
        &gui.menu_skill_info->info_slider,  // reaches 4 pixels beyond the window's right edge
        &gui.menu_loot->slot_strip,
        &gui.menu_group_members->scroll_slider,   // reaches 4 pixels beyond the window's right edge
        &gui.menu_container_crack->cf_progress};  // fixed in the frame picture, which a test picture lacks
}

// Walks the tree below widget; reports every child outside its parent's rectangle (except the loose ones)
// and every repeated id. A widget with an id of its own numbers its parts on its own: their commands reach
// it first.
void CheckTree(const Widget* widget, const std::string& path, std::set<lumora::i16>& ids,
               std::vector<std::string>& faults, const std::set<const Widget*>& loose) {
    // Stays empty unless this widget has an id, in which case it collects the ids of the parts
    // below it.
    std::set<lumora::i16> own_ids;
    // An id of 0 or more opens a new numbering scope; a widget with a negative id passes its
    // parent's scope on. Two buttons numbered 1 in two numbered panels are therefore fine, while
    // two under plain frames of the same menu are reported.
    std::set<lumora::i16>& part_ids = widget->id >= 0 ? own_ids : ids;
    for (const Widget* child : widget->Children()) {
        // Touching the edge still counts as inside: in a parent 176 wide, a child at x 170 may be
        // 6 wide, and 7 is a fault. Being loose excuses a child from this test only; its id and
        // its own children are still checked.
        if (!loose.count(child) && (child->x < 0 || child->y < 0 || child->x + child->width > widget->width ||
                                    child->y + child->height > widget->height)) {
            faults.push_back(path + ": child " + std::to_string(child->x) + "," + std::to_string(child->y) +
                             " " + std::to_string(child->width) + "x" + std::to_string(child->height) +
                             " outside " + std::to_string(widget->width) + "x" +
                             std::to_string(widget->height));
        }
        // Negative ids are skipped since they mean that a widget has no number. The insert fails
        // when the id is already in the scope, which is the repeat being looked for.
        if (child->id >= 0 && !part_ids.insert(child->id).second)
            faults.push_back(path + ": id " + std::to_string(child->id) + " repeated");
        // The scope is handed down together with the path, so a fault deep in the tree names the
        // ids of the widgets above it.
        CheckTree(child, path + "/" + std::to_string(child->id), part_ids, faults, loose);
    }
}

// Each test body calls SetUpScreen with its parameter before InitGui, because the menus take their
// size from the screen while they are built.
class GameGuiScreens : public MenuTest, public testing::WithParamInterface<ScreenSize> {};

// The menus are checked twice: hidden, straight after they are built, and then shown one at a
// time, since showing a menu can place its parts anew.
TEST_P(GameGuiScreens, EveryMenuIsBuiltOnceAndLaidOutInsideTheScreen) {
    SetUpScreen(GetParam());
    // These windows' parts need their frame's size.
    graphics_->pictures[GPI_MNU_SKILLS] = MakePicture(176, 208, kTestGray);
    // The pictures have to be in place before InitGui, which lays the windows out by them.
    graphics_->pictures[GPI_MNU_TRADE] = MakePicture(176, 208, kTestGray);
    // The hero creation offers the colours of the hair colour table.
    gamedata::PackBuilder tables;
    gamedata::fixtures::AddDataTables(tables);
    // The tables are written as a real pack file and opened through the pack reader, so the colour
    // table below is loaded from the pack by its file name.
    tables.WritePack(Path("tables.pak"), gamedata::PackWriter::Compression::kStored);
    ASSERT_TRUE(pack_.OpenPack(lumora::WString(u"tables.pak")));
    DataTable<HairColorData> hair_colors;
    ASSERT_TRUE(hair_colors.Init(&system_, "hair_colors.dat"));
    // The menus reach the table through data_, so this pointer must be set before InitGui builds
    // them.
    data_.hair_colors_table = &hair_colors;
    // With false the menus are built but no start-up screen is shown. That is why every menu below
    // can be expected to be hidden; the second pass calls Start itself.
    InitGui(false);
    std::set<const MenuBase*> distinct;
    for (const auto& [name, menu] : AllMenus(*gui_)) {
        ASSERT_NE(menu, nullptr) << name;
        // The insert fails if two members point to the same menu object.
        EXPECT_TRUE(distinct.insert(menu).second) << name;
        EXPECT_EQ(menu->g_data, &data_) << name;
        EXPECT_FALSE(menu->Visible()) << name;
        // A menu itself spans the whole screen, whatever the size of the window it shows, so the
        // check of its children is a check against the screen edges.
        EXPECT_EQ(menu->width, GetParam().width) << name;
        EXPECT_EQ(menu->height, GetParam().height) << name;
        std::set<lumora::i16> ids;
        std::vector<std::string> faults;
        CheckTree(menu, name, ids, faults, PlacedLoose(*gui_));
        EXPECT_TRUE(faults.empty()) << testing::PrintToString(faults);
        // These ids reach the outer set only if the menu itself has a negative id; with an id of
        // its own, CheckTree would collect its parts in a set this test never sees.
        EXPECT_TRUE(ids.count(0) && ids.count(1) && ids.count(2)) << name;
    }
    // Shown, each menu keeps its place and takes the top of the stack. The server list needs a master
    // session, the quest dialog a record of a quest in the pack, the rank window a rank; the hotkeys radial,
    // the bag, the item choice, the quest list, the targets, the ignore list, the chat channels, the skills,
    // the hotkeys window, the shop, the repair window, the party members, options and loot windows and the
    // quest radial, shown only in a game session, the skill information, shown only for a skill, and the
    // trade items, shown only over a shown trade, are left out.
    data_.connect_manager = new ConnectManager;
    Files quests;
    for (const gamedata::NamedFile& file : gamedata::QuestFiles())
        quests[file.name] = file.bytes;
    OpenPack(quests, "quests.pak");
    // The first byte equals the length of the record, 96. The quest name takes the ten bytes from
    // 2 to 11, here nine letters and a zero, and the bytes after the 1 at index 12 are zero.
    const lumora::u8 record[96] = {96, 35, 'w', 'o', 'l', 'f', '_', 'h', 'u', 'n', 't', 0, 1};
    // The dialog and the rank window get their content before they are shown, because the loop
    // below only calls ShowForm and passes nothing along.
    gui_->menu_quest_dialog->SetDialogData(record);
    gui_->menu_rank_info->SetRank(1, 0);
    // Menus in this set are skipped by the loop below; their layout is covered only by the hidden
    // pass above.
    std::set<const MenuBase*> in_session = {
        gui_->menu_radial_hotkeys, gui_->menu_inventory,   gui_->menu_items,         gui_->menu_quests_list,
        gui_->menu_targets,        gui_->menu_ignore_list, gui_->menu_chat_new,      gui_->menu_skills,
        gui_->menu_hotkeys,        gui_->menu_skill_info,  gui_->menu_group_members, gui_->menu_group_options,
        gui_->menu_shop,           gui_->menu_repair,      gui_->menu_trade_items,   gui_->menu_group_loot};
    in_session.insert(gui_->menu_radial_quest_operations);
    for (const auto& [name, menu] : AllMenus(*gui_)) {
        if (in_session.count(menu))
            continue;
        // Start runs again for each menu, so that each one is opened over the start-up screen.
        gui_->Start();
        gui_->root_form->ShowForm(menu);
        // The last child is the top of the stack: it is drawn last and gets the input first.
        EXPECT_EQ(gui_->Children().back(), menu) << name;
        EXPECT_TRUE(menu->Enabled()) << name;
        // Ids and faults are collected afresh for each menu, since different menus may use the
        // same ids.
        std::set<lumora::i16> ids;
        std::vector<std::string> faults;
        CheckTree(menu, name, ids, faults, PlacedLoose(*gui_));
        EXPECT_TRUE(faults.empty()) << testing::PrintToString(faults);
    }
    // Pairs with the ConnectManager that this test created with new and put into data_ itself.
    DestroyConnectManager(&data_);
    EXPECT_FALSE(system_.IsQuitRequested()) << testing::PrintToString(Logged());
}

TEST_P(GameGuiScreens, OnlyTheDialogsLockInputAndTheOverlaysStayOutOfTheForeground) {
    SetUpScreen(GetParam());
    InitGui(false);
    // The two sets are independent: menu_loot and menu_container_crack are in both, so they lock
    // input and yet stay out of the foreground, while menu_help only locks input.
    const std::set<std::string> locked = {"menu_shop",   "menu_quest_dialog",    "menu_loot",   "menu_help",
                                          "menu_repair", "menu_container_crack", "menu_confirm"};
    const std::set<std::string> overlays = {"menu_radial_main1",
                                            "menu_radial_main2",
                                            "menu_radial_main3",
                                            "menu_radial_players_operations1",
                                            "menu_radial_ignore_operations",
                                            "menu_radial_group_operations",
                                            "menu_radial_vote",
                                            "menu_radial_hotkeys",
                                            "menu_chat",
                                            "menu_chat_new",
                                            "menu_group_members",
                                            "menu_ignore_list",
                                            "menu_container_crack",
                                            "menu_loot",
                                            "menu_targets",
                                            "menu_license"};
    for (const auto& [name, menu] : AllMenus(*gui_)) {
        // count gives 0 or 1 for a set, so it serves directly as the expected flag. A menu added
        // to the GUI is expected not to lock input until its name is put into the set.
        EXPECT_EQ(menu->input_lock_enabled, locked.count(name)) << name;
        // Turned round against the line above: a listed overlay gives 1 - 1 = 0, any other menu 1
        // - 0 = 1.
        EXPECT_EQ(menu->may_be_foreground, 1 - overlays.count(name)) << name;
    }
}

TEST_P(GameGuiScreens, FirstRunShowsTheSettingsOverTheWholeScreen) {
    SetUpScreen(GetParam());
    InitGui();
    EXPECT_TRUE(gui_->menu_settings->Visible());
    EXPECT_EQ(gui_->ForegroundWindow(), gui_->menu_settings);
    EXPECT_EQ(gui_->Children().back(), gui_->menu_settings);
    // On the first run the settings use layout variant 1, in which the client area takes the full
    // width and height of the screen.
    EXPECT_EQ(gui_->menu_settings->layout_variant, 1);
    const ClippedFrame& area = gui_->menu_settings->client_area;
    EXPECT_EQ(area.width, GetParam().width);
    EXPECT_EQ(area.height, GetParam().height);
    EXPECT_FALSE(gui_->menu_main->Visible());
}

TEST_P(GameGuiScreens, AcceptedTermsShowTheMainMenu) {
    SetUpScreen(GetParam());
    // The acceptance has to be stored before InitGui, because start-up chooses between the
    // settings and the main menu by it.
    config_.SetAgreementAccepted();
    InitGui();
    EXPECT_TRUE(gui_->menu_main->Visible());
    EXPECT_EQ(gui_->ForegroundWindow(), gui_->menu_main);
    EXPECT_FALSE(gui_->menu_settings->Visible());
    // The two children are the root form, which stays in the list even when every menu is closed,
    // and the main menu.
    EXPECT_EQ(gui_->Children().size(), 2u);
}

TEST_P(GameGuiScreens, KeyboardShowsInTheAskingMenuAndTypesIntoItsFocusedWidget) {
    SetUpScreen(GetParam());
    InitGui();
    std::u16string codes;
    // The codes repeat the alphabet, so the key at index i types the letter i % 26: key 0 gives a,
    // key 1 gives b, key 26 gives a again.
    for (int i = 0; i < 96; ++i)
        codes += static_cast<char16_t>(u'a' + i % 26);
    gui_->virtual_kbd.SetLayout(codes.c_str());
    MenuBase* login = gui_->menu_login;
    gui_->root_form->ShowForm(login);
    Log log;
    Probe field("field", &log);
    field.SetFocusable(true);
    field.SetSize(10, 10);
    login->window_frame.AddChild(&field);
    // Without the focus the field would get no characters, and the check of the typed text would
    // fail for the wrong reason, so the test stops here.
    ASSERT_TRUE(field.SetFocus());

    gui_->ToggleKeyboard(login);
    ASSERT_TRUE(gui_->virtual_kbd.Visible());
    // The keyboard is hung into the frame of the menu that asked for it, beside the window and not
    // inside it. As the last child it lies above the menu's other parts.
    EXPECT_EQ(gui_->virtual_kbd.Parent(), &login->frame);
    EXPECT_EQ(login->frame.Children().back(), &gui_->virtual_kbd);
    std::vector<lumora::u16> typed;
    // Only Char events are recorded; they carry the character code in x. Other events that reach
    // the field are ignored.
    field.on_event = [&typed](InputEvent& event) {
        if (event.type == lumora::Char)
            typed.push_back(static_cast<lumora::u16>(event.x));
    };
    const TextButton& key = gui_->virtual_kbd.symb_buttons[1];
    // The tap lands one pixel inside the key's top-left corner. It uses the screen position, as
    // events enter at the GUI root and not relative to the keyboard.
    InputEvent tap = Event(lumora::PenDown, static_cast<lumora::i16>(key.screen_x + 1),
                           static_cast<lumora::i16>(key.screen_y + 1));
    gui_->HandleEvent(tap);
    // A tapped key acts only after the press delay, so the updates have to run before the letter
    // can arrive. The loop makes kPressDelayTicks + 1 of them.
    for (lumora::u32 i = 0; i <= Form::kPressDelayTicks; ++i)
        gui_->Update();
    EXPECT_EQ(typed, (std::vector<lumora::u16>{u'b'}));

    // The second call for the same menu hides the keyboard again.
    gui_->ToggleKeyboard(login);
    EXPECT_FALSE(gui_->virtual_kbd.Visible());
    // The handler refers to the local list, which is destroyed before the field because it was
    // declared later. The field in turn has to leave the window, which outlives this test body and
    // would keep a pointer to it.
    field.on_event = nullptr;
    login->window_frame.RemoveChild(&field);
    EXPECT_FALSE(system_.IsQuitRequested());
}

// Runs each test of the suite once per screen size; the size's name becomes the end of the test
// name.
INSTANTIATE_TEST_SUITE_P(Screens, GameGuiScreens, testing::Values(kLandscape, kPortrait),
                         [](const auto& info) { return std::string(info.param.name); });

class GameGuiTest : public MainMenuTest {};

TEST_F(GameGuiTest, EverythingBelowTheForegroundWindowIsDrawnDarker) {
    // The game screen draws no background of its own (the world shows through); one is laid on it here.
    Frame& background = gui_->menu_game->client_area.background;
    background.SetPicture(graphics_->pictures[GPI_BCK_MAIN]);
    background.SetSize(background.picture_width, background.picture_height);
    gui_->ShowGameScreen();
    ASSERT_TRUE(gui_->IsGameScreenActive());
    // Clearing to black first makes sure that a pixel read afterwards comes from this frame and
    // not from the one before.
    const auto draw = [this] {
        render_.SetColor(0);
        render_.Clear();
        gui_->DrawAll(&render_);
    };
    // (2, 2) lies on the game screen's background only; the window centre on the inventory's.
    draw();
    const lumora::u32 lit = Pixel(2, 2);
    // Pixels are compared by their low 16 bits, so the test colour is cut to the same width.
    ASSERT_EQ(lit, kTestGray & 0xFFFF);
    const lumora::u32 lit_centre = Pixel(160, 120);

    // The same picture drawn 50 steps darker by the renderer itself.
    Frame reference;
    // The expected dark colour is drawn and not calculated, so it goes through the same rounding
    // as the GUI. The 16x16 frame at the origin covers the pixel (2, 2) that is compared later.
    reference.SetPicture(graphics_->pictures[GPI_BCK_MAIN]);
    reference.SetSize(16, 16);
    render_.SetColor(0);
    render_.Clear();
    lumora::ColorShift dark;
    dark.SetAll(GameGui::kDarkening);
    render_.SetColorShift(dark);
    reference.Draw(&render_);
    // The shift stays set on the renderer until it is replaced, so it is put back to zero before
    // the GUI draws.
    render_.SetColorShift(lumora::ColorShift());
    const lumora::u32 darkened = Pixel(2, 2);
    // If the shift did not change the colour, the comparison below could not tell a darkened
    // screen from a lit one.
    ASSERT_NE(darkened, lit);

    gui_->root_form->ShowForm(gui_->menu_help);
    draw();
    EXPECT_EQ(Pixel(2, 2), darkened);
    EXPECT_EQ(Pixel(160, 120), lit_centre);
    // DrawAll has to leave the renderer without a shift, or whatever is drawn next would come out
    // dark as well.
    EXPECT_TRUE(render_.GetColorShift().IsZero());

    // A menu that may not be foreground leaves the game screen lit below it.
    gui_->menu_help->Close();
    gui_->root_form->ShowForm(gui_->menu_radial_main1);
    // Being active and being foreground are separate: the radial menu on top takes the game
    // screen's activity away, but not its brightness.
    EXPECT_FALSE(gui_->IsGameScreenActive());
    draw();
    EXPECT_EQ(Pixel(2, 2), lit);
}

TEST_F(GameGuiTest, DrawingWithoutForegroundWindowAssertsAndDrawsNothing) {
    gui_->SetForegroundWindow(nullptr);
    render_.SetColor(0);
    render_.Clear();
    gui_->DrawAll(&render_);
    // The failed assertion is recorded and the program goes on, so the test can look at the
    // untouched black screen afterwards.
    EXPECT_TRUE(Asserted("ForegroundWindow()"));
    EXPECT_EQ(Pixel(160, 120), 0u);
}

TEST_F(GameGuiTest, TradeClosesEverythingButTheGameScreen) {
    gui_->ShowGameScreen();
    gui_->root_form->ShowForm(gui_->menu_help);
    // Puts a question over the help window, so the trade has two menus to close above the game
    // screen.
    gui_->ShowConfirm(gui_->menu_help, 2, lumora::WString());
    gui_->ShowTrade(u"Rowan");
    EXPECT_FALSE(gui_->menu_help->Visible());
    EXPECT_FALSE(gui_->menu_confirm->Visible());
    EXPECT_TRUE(gui_->menu_game->Visible());
    // Had the trade opened before the others were closed, its opener would be one of them and
    // closing the trade would lead back to a hidden menu.
    EXPECT_EQ(gui_->menu_trade->opener, gui_->menu_game);
    EXPECT_EQ(gui_->Children().back(), gui_->menu_trade);
    EXPECT_EQ(U16(gui_->menu_trade->partner_name), u"Rowan");
    EXPECT_EQ(gui_->ForegroundWindow(), gui_->menu_trade);
}

TEST_F(GameGuiTest, ErrorOverADialogCoversItUntilClosed) {
    gui_->ShowGameScreen();
    gui_->ShowShop(1.5f, 0.25f, 7);
    EXPECT_FLOAT_EQ(gui_->menu_shop->buy_factor, 1.5f);
    EXPECT_FLOAT_EQ(gui_->menu_shop->sell_factor, 0.25f);
    EXPECT_EQ(gui_->menu_shop->shop_kind, 7);
    ShowErrorMessage(&data_, 53, static_cast<lumora::i32>(MessageSeverity::Warning));
    EXPECT_TRUE(gui_->menu_shop->Visible());
    // The shop stays visible below the message box but is disabled, so it takes no input while the
    // box is open.
    EXPECT_FALSE(gui_->menu_shop->Enabled());
    EXPECT_EQ(gui_->ForegroundWindow(), gui_->menu_error);
    EXPECT_EQ(gui_->menu_error->string_id, 53);
    EXPECT_EQ(gui_->menu_error->severity, static_cast<lumora::i32>(MessageSeverity::Warning));

    gui_->menu_error->Close();
    // Closing the box gives the shop back everything it had lost: input, focus and the foreground.
    EXPECT_TRUE(gui_->menu_shop->Enabled());
    EXPECT_TRUE(gui_->menu_shop->IsFocused());
    EXPECT_EQ(gui_->ForegroundWindow(), gui_->menu_shop);
}

// tint is the colour shift expected on the box's background for the severity given as a plain
// number.
struct SeverityCase {
    const char* name;
    lumora::i32 severity;
    lumora::ColorShift tint;
};

class MessageBoxSeverity : public GameGuiTest, public testing::WithParamInterface<SeverityCase> {};

TEST_P(MessageBoxSeverity, TintsTheWindowBySeverity) {
    ShowErrorText(&data_, u"lost", GetParam().severity);
    MenuError* box = gui_->menu_error;
    EXPECT_TRUE(box->Visible());
    EXPECT_EQ(box->severity, GetParam().severity);
    // A ready text has no entry in the string table, so the id is -1 in place of a number such as
    // the 53 used above.
    EXPECT_EQ(box->string_id, -1);
    EXPECT_EQ(U16(box->text_box.text), u"lost");
    EXPECT_EQ(box->client_area.background.tint, GetParam().tint);
}

INSTANTIATE_TEST_SUITE_P(Severities, MessageBoxSeverity,
                         testing::Values(SeverityCase{"info", 0, {-60, 0, -60}},
                                         SeverityCase{"warning", 1, {-120, -60, 0}},
                                         SeverityCase{"error", 2, {30, -60, -60}}),
                         [](const auto& info) { return info.param.name; });

TEST_F(GameGuiTest, SeverityOutsideTheRangeAssertsAndKeepsTheBox) {
    // A valid message first, so that the values 2 and 41 show whether a refused call changed
    // anything.
    gui_->menu_error->SetMessage(2, 41);
    // One value just above the highest severity, 2, and one below 0: both ends of the range are
    // refused.
    for (const lumora::i32 bad : {3, -1}) {
        gui_->menu_error->SetMessage(bad, 42);
        EXPECT_EQ(gui_->menu_error->severity, 2);
        EXPECT_EQ(gui_->menu_error->string_id, 41);
    }
    EXPECT_TRUE(Asserted("severity < MessageSeverity::Count"));
}

// Records the confirmation answers it receives.
class Acceptor : public MenuBase {
public:
    void OnConfirm(lumora::u16 question_id, lumora::u16 answer) override {
        // The answers are collected in a list and not overwritten, so a question answered twice
        // would show up in the count at the end.
        answers.emplace_back(question_id, answer);
    }
    std::vector<std::pair<lumora::u16, lumora::u16>> answers;
};

TEST_F(GameGuiTest, ConfirmationAnswersItsAcceptorThenCloses) {
    Acceptor acceptor;
    acceptor.Init(&data_);
    // The right soft key declines with 0 and the left one accepts with 1. Both rounds use the
    // question id 3, which has to come back with the answer.
    for (const auto& [key, answer] : {std::pair{lumora::RightSoft, 0}, std::pair{lumora::LeftSoft, 1}}) {
        gui_->ShowConfirmText(u"Sell?", &acceptor, 3);
        // The confirmation locks input when it appears, so that a key meant for the screen below
        // cannot answer it. The lock has to run out before the key is sent.
        for (lumora::u32 i = 0; i < MenuBase::kInputLockTicks; ++i)
            gui_->Update();
        InputEvent press = Key(key);
        gui_->HandleEvent(press);
        // The press is carried out only after its delay; the answer and the closing are expected
        // once these updates have run.
        for (lumora::u32 i = 0; i < Form::kPressDelayTicks; ++i)
            gui_->Update();
        ASSERT_FALSE(acceptor.answers.empty());
        EXPECT_EQ(acceptor.answers.back(), (std::pair<lumora::u16, lumora::u16>(3, answer)));
        EXPECT_FALSE(gui_->menu_confirm->Visible());
    }
    EXPECT_EQ(acceptor.answers.size(), 2u);
    // Only a ready-text question closes with the server's close command.
    gui_->ShowConfirm(&acceptor, 2, lumora::WString());
    gui_->menu_confirm->CloseTextQuestion();
    EXPECT_TRUE(gui_->menu_confirm->Visible());
}

TEST_F(GameGuiTest, QuestDialogKeepFlagDecidesWhatStaysOpen) {
    Files quests;
    for (const gamedata::NamedFile& file : gamedata::QuestFiles())
        quests[file.name] = file.bytes;
    OpenPack(quests, "quests.pak");
    // This name has ten letters and fills bytes 2 to 11 completely, so no zero ends it; the 1
    // after it stands at index 12, as in the record with the shorter name.
    lumora::u8 record[96] = {96, 35, 'm', 'a', 'i', 'l', '_', 'd', 'g', '_', '0', '1', 1};
    gui_->ShowGameScreen();
    gui_->root_form->ShowForm(gui_->menu_help);
    gui_->ShowQuestDialog(record, 1);
    EXPECT_TRUE(gui_->menu_help->Visible());
    // With the flag set the help window stays open and becomes the opener, the menu that the
    // dialog returns to.
    EXPECT_EQ(gui_->menu_quest_dialog->opener, gui_->menu_help);
    EXPECT_EQ(gui_->menu_quest_dialog->dialog_data[2], 'm');
    EXPECT_EQ(gui_->menu_quest_dialog->is_saved_dialog, 1u);
    // With the flag at 0 the help window is closed first, which leaves the game screen as the
    // opener.
    gui_->ShowQuestDialog(record, 0);
    EXPECT_FALSE(gui_->menu_help->Visible());
    EXPECT_EQ(gui_->menu_quest_dialog->opener, gui_->menu_game);
    EXPECT_FALSE(system_.IsQuitRequested());
}

TEST_F(GameGuiTest, GroupMembersDarkenTheGameOnlyWhenAllottingLoot) {
    gui_->ShowGameScreen();
    // With 3 the member list is opened to allot loot and takes the foreground, so the game below
    // is darkened. With 2 it is a plain overlay and the game screen stays foreground, though no
    // longer active.
    gui_->ShowGroupMembers(3, 77);
    EXPECT_EQ(gui_->ForegroundWindow(), gui_->menu_group_members);
    EXPECT_EQ(gui_->menu_group_members->value, 77u);
    gui_->menu_group_members->Close();
    gui_->ShowGroupMembers(2, 0);
    EXPECT_EQ(gui_->ForegroundWindow(), gui_->menu_game);
    EXPECT_FALSE(gui_->IsGameScreenActive());
}

TEST_F(GameGuiTest, CloseAllLeavesTheRootFormAloneInCharge) {
    gui_->ShowGameScreen();
    gui_->root_form->ShowForm(gui_->menu_help);
    gui_->root_form->ShowForm(gui_->menu_radial_main1);
    gui_->CloseAll();
    ASSERT_EQ(gui_->Children().size(), 1u);
    EXPECT_EQ(gui_->Children()[0], gui_->root_form);
    EXPECT_TRUE(gui_->root_form->Enabled());
    EXPECT_TRUE(gui_->root_form->IsFocused());
    // With no menu left, the root form itself stands as the foreground window, so the GUI is never
    // without one here and DrawAll does not assert.
    EXPECT_EQ(gui_->ForegroundWindow(), gui_->root_form);
}

TEST_F(GameGuiTest, InputGoesToTheTopmostMenuOnly) {
    gui_->ShowGameScreen();
    gui_->root_form->ShowForm(gui_->menu_help);
    // The help window locks input when shown; the keys below are sent after the lock has ended, so
    // an unhandled key is not just a locked one.
    for (lumora::u32 i = 0; i < MenuBase::kInputLockTicks; ++i)
        gui_->Update();
    InputEvent letter = Key('A');
    gui_->HandleEvent(letter);
    // The help window has no use for the letter, and it is not passed on to the game screen below
    // either.
    EXPECT_FALSE(letter.handled);
    InputEvent press = Key(lumora::LeftSoft);
    gui_->HandleEvent(press);
    EXPECT_TRUE(press.handled);
    EXPECT_TRUE(gui_->menu_help->left_soft_key.pressed);
    EXPECT_FALSE(gui_->menu_game->left_soft_key.pressed);
    EXPECT_FALSE(system_.IsQuitRequested());
}

TEST_F(GameGuiTest, SkillAndBonusRecordsGiveTheirIds) {
    SkillData skill;
    // Three different numbers, so that ids handed over in the wrong order would be noticed.
    skill.name_id = 11;
    skill.description_id = 12;
    skill.icon_id = 13;
    gui_->ShowSkillInfo(&skill);
    EXPECT_EQ(gui_->menu_skill_info->name_id, 11);
    EXPECT_EQ(gui_->menu_skill_info->description_id, 12);
    EXPECT_EQ(gui_->menu_skill_info->icon_id, 13);
    BonusData bonus;
    bonus.icon_id = 5;
    bonus.name_id = 6;
    // As a signed 32-bit number this is -1, the value that stands for no text. The record is
    // refused as a whole, so the name id of the skill shown before, 11, is still there.
    bonus.description_id = 0xFFFFFFFFu;
    gui_->ShowBonusInfo(&bonus);
    EXPECT_TRUE(Asserted("description_id != -1"));
    EXPECT_EQ(gui_->menu_skill_info->name_id, 11);
}

TEST_F(GameGuiTest, LoginAndCaptchaSettersNeedTheirArguments) {
    gui_->ShowLogin(nullptr, 1);
    EXPECT_TRUE(Asserted("acceptor"));
    gui_->ShowLogin(gui_->menu_main, 1);
    EXPECT_EQ(gui_->menu_login->login_acceptor, gui_->menu_main);
    EXPECT_EQ(gui_->menu_login->login_choice, 1);
    // The code comes in as UTF-8: the bytes C3 A9 form the single character U+00E9, so four bytes
    // become three characters in the label. The y can follow the escape directly because it is not
    // a hex digit.
    gui_->ShowCaptcha("k\xC3\xA9y");
    EXPECT_EQ(U16(gui_->menu_captcha->lb_code.text), u"k\u00E9y");
    gui_->ShowCaptcha(nullptr);
    EXPECT_TRUE(Asserted("code"));
}

// next_seed is listed beside the value because the generator has no state of its own: the caller's
// seed carries the sequence.
struct RandomCase {
    const char* name;
    lumora::u32 n;
    lumora::u32 seed;
    lumora::u32 value;
    lumora::u32 next_seed;
};

class GameRandomDraw : public testing::TestWithParam<RandomCase> {};

TEST_P(GameRandomDraw, AdvancesTheSeedAndStaysBelowN) {
    lumora::u32 seed = GetParam().seed;
    // The call changes seed through a reference, so the check of the new seed has to come after
    // it. A range of 1 can give only 0, and a range of 0 gives 0 as well, yet the seed moves on in
    // both cases.
    EXPECT_EQ(GameRandom(GetParam().n, seed), GetParam().value);
    EXPECT_EQ(seed, GetParam().next_seed);
}

// seed 1 -> 48271; 48271 mod 1280 = 911, >> 7 = 7. 48271 * 48271 = 2330089441 (no wrap) mod 0x7FFFFFFF =
// 182605794. 0x02000000 * 128 needs 64 bits: the value is 48271 >> 7 = 377.
INSTANTIATE_TEST_SUITE_P(Cases, GameRandomDraw,
                         testing::Values(RandomCase{"ten", 10, 1, 7, 48271},
                                         RandomCase{"one_is_zero", 1, 48271, 0, 182605794},
                                         RandomCase{"zero_range", 0, 1, 0, 48271},
                                         RandomCase{"wide_range", 0x02000000u, 1, 377, 48271}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace game_test
