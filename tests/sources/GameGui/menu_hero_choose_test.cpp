// MenuHeroChoose and MenuHeroRemove: the six slots filled from the session's hero list, their layout at
// both screen orientations, choosing a hero or an empty slot, the remove key following the focus,
// scrolling, leaving the session, and removing a hero by typing back its code.
#include "sources/GameGui/MenuHeroChoose.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/text.h"
#include "engine/net/socket_manager.h"
#include "engine/system/system.h"
#include "sources/Actors/Player.h"
#include "sources/GameGui/HeroChooseBlock.h"
#include "sources/GameGui/MenuConnect.h"
#include "sources/GameGui/MenuError.h"
#include "sources/GameGui/MenuHeroCreate.h"
#include "sources/GameGui/MenuHeroRemove.h"
#include "sources/GameGui/MenuMain.h"
#include "sources/GamePlay.h"
#include "sources/Tables/ClassData.h"
#include "sources/Tables/DataTable.h"
#include "tests/platform/host/net/loopback_peer.h"
#include "tests/sources/GameGui/gui_probe.h"
#include "tests/sources/GameGui/hero_choose_fixture.h"
#include "tests/sources/GameGui/menu_fixture.h"
#include "tools/gamedata/fixtures.h"
#include "tools/gamedata/text_catalogue.h"

namespace game_test {
namespace {

// The expected slot contents.
void ExpectHero(const HeroChooseBlock& block, const ListedHero& hero, const std::u16string& name,
                const std::u16string& class_name, lumora::Picture* faction_icon,
                lumora::Picture* char_frame) {
    EXPECT_FALSE(block.IsEmpty());
    EXPECT_EQ(block.hero.hero_id, hero.id);
    EXPECT_EQ(U16(block.lb_name.text), name);
    EXPECT_EQ(U16(block.lb_class.text), class_name);
    // Compared by address: the block must use the loaded picture itself.
    EXPECT_EQ(block.fr_faction.Picture(), faction_icon);
    EXPECT_EQ(block.fr_doll.Picture(), char_frame);
    EXPECT_FALSE(block.tb_empty.Visible());
}

struct SlotCase {
    const char* name;
    std::vector<ListedHero> heroes;
    // Needs one entry for each hero, since the test reads it at the hero's index.
    std::vector<std::u16string> names;  // as shown
};

class HeroChooseSlots : public HeroChooseTest, public testing::WithParamInterface<SlotCase> {};

TEST_P(HeroChooseSlots, HoldTheHeroesInOrderAndInviteToCreateInTheRest) {
    const SlotCase& c = GetParam();
    MenuHeroChoose* menu = ShowChoice(c.heroes);
    ASSERT_TRUE(menu->Visible());
    // The window keeps a pointer to the session's own list and no copy, which is why it has to let
    // go of it when it hides.
    EXPECT_EQ(menu->account_heroes_list, &data_.game_play->account_heroes);
    for (u32 i = 0; i < HEROES_PER_ACCOUNT; ++i) {
        SCOPED_TRACE(i);
        const HeroChooseBlock& block = menu->hero_blocks[i];
        // Ids run from 4 to 9 and tab orders from 1 to 6; OnCommand finds the slot from the id
        // less the first block's id.
        EXPECT_EQ(block.id, 4 + static_cast<i16>(i));
        EXPECT_EQ(block.tab_order, 1 + static_cast<i16>(i));
        if (i < c.heroes.size()) {
            const ListedHero& hero = c.heroes[i];
            // Both lookups are offsets: the class name is the first class text plus the class id,
            // the icon the faction base plus the faction number.
            ExpectHero(block, hero, c.names[i], IngameText(gamedata::text_id::kClassNames + hero.class_id),
                       graphics_->pictures[GPI_FACTION_BASE + hero.faction],
                       graphics_->pictures[GPI_FR_CHAR]);
        } else {
            EXPECT_TRUE(block.IsEmpty());
            EXPECT_EQ(block.fr_doll.Picture(), graphics_->pictures[GPI_FR_NO_CHAR]);
            EXPECT_TRUE(block.lb_name.text.empty());
            EXPECT_TRUE(block.lb_class.text.empty());
            EXPECT_EQ(block.fr_faction.Picture(), nullptr);
            EXPECT_TRUE(block.tb_empty.Visible());
            EXPECT_EQ(U16(block.tb_empty.text), GuiText(23));
        }
    }
    // The first slot has the focus: the remove key shows for a hero only.
    EXPECT_TRUE(menu->hero_blocks[0].IsFocused());
    EXPECT_EQ(menu->right_soft_key.Visible(), !c.heroes.empty());
    // The icon is set even while the key is hidden, so this holds for the empty list too.
    EXPECT_EQ(menu->right_soft_key.icon, graphics_->pictures[GPI_ICON_REMOVE_HERO]);
    EXPECT_EQ(menu->left_soft_key.icon, graphics_->pictures[GPI_ICON_CANCEL]);
    EXPECT_FALSE(system_.IsQuitRequested()) << testing::PrintToString(Logged());

    // Hidden, the window forgets the list and empties every slot.
    gui_->ShowMainMenu();
    // The session may end while the window is hidden, and a pointer kept here would then dangle.
    EXPECT_EQ(menu->account_heroes_list, nullptr);
    for (const HeroChooseBlock& block : menu->hero_blocks)
        EXPECT_TRUE(block.IsEmpty());
    // Reads the widget's own flag, as the window around it is hidden at this point.
    EXPECT_EQ(menu->hero_blocks[0].tb_empty.flags & WidgetFlags::Hidden, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, HeroChooseSlots,
    testing::Values(SlotCase{"none", {}, {}},
                    SlotCase{"three", kThreeHeroes, {u"Aldo", u"TenLetters", u"Мира"}},
                    SlotCase{"six", kSixHeroes, {u"Ann", u"Bo", u"Cy", u"Di", u"Ed", u"Fay"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The size is checked before anything is taken over, so a refused list changes neither the pointer
// nor the slots.
TEST_F(HeroChooseTest, SevenHeroesAssertAndLeaveTheSlotsAsTheyWere) {
    MenuHeroChoose* menu = ShowChoice(kThreeHeroes);
    std::vector<ListedHero> seven = kSixHeroes;
    seven.push_back({27, "Gil", 0, 1});
    // A local list that dies with the test: the window must not be left pointing at it.
    lumora::Vector<AccountHero> longer;
    for (const ListedHero& h : seven) {
        AccountHero hero;
        hero.hero_id = h.id;
        longer.push_back(hero);
    }
    menu->SetHeroes(&longer);
    // Matches the text of the asserted expression, so rewording the assertion in the window means
    // changing it here as well.
    EXPECT_TRUE(Asserted("is_in_range<size_type>(0, account_heroes_list->size(), HEROES_PER_ACCOUNT)"));
    EXPECT_EQ(menu->account_heroes_list, &data_.game_play->account_heroes);
    EXPECT_EQ(U16(menu->hero_blocks[0].lb_name.text), u"Aldo");
    EXPECT_TRUE(menu->hero_blocks[3].IsEmpty());
}

struct BadHeroCase {
    const char* name;
    ListedHero hero;
    // The asserted expression as written in the source, which tells a class fault from a faction
    // fault.
    const char* assertion;
};

class HeroChooseBadRecords : public HeroChooseTest, public testing::WithParamInterface<BadHeroCase> {};

TEST_P(HeroChooseBadRecords, AssertAndStopTheRefresh) {
    MenuHeroChoose* menu = ShowChoice({GetParam().hero});
    EXPECT_TRUE(Asserted(GetParam().assertion));
    // Shows where the refresh stops: the name is already written when the check fails, the faction
    // icon is not yet set.
    EXPECT_EQ(menu->hero_blocks[0].fr_faction.Picture(), nullptr);
    EXPECT_EQ(U16(menu->hero_blocks[0].lb_name.text), u"Odd");
}

INSTANTIATE_TEST_SUITE_P(
    Records, HeroChooseBadRecords,
    testing::Values(
        BadHeroCase{"unknown_class", {5, "Odd", 9, 1}, "class_data"},
        BadHeroCase{"faction_0", {5, "Odd", 1, 0}, "CharacterFactions::IsValid(player->Faction())"},
        BadHeroCase{"faction_5", {5, "Odd", 1, 5}, "CharacterFactions::IsValid(player->Faction())"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeroChooseTest, ASlotCommandBeyondTheSixAsserts) {
    MenuHeroChoose* menu = ShowChoice(kThreeHeroes);
    // Index 6, one past the last slot. The command is sent directly because no slot has such an
    // id.
    menu->OnCommand(MenuHeroChoose::kFirstBlockId + 6, GuiCommands::Click);
    EXPECT_TRUE(Asserted("is_in_range<size_type>(0, block_index, hero_blocks.size())"));
    EXPECT_FALSE(gui_->menu_connect->Visible());
}

class HeroChooseScreens : public HeroChooseTest, public testing::WithParamInterface<ScreenSize> {
protected:
    // The fixture asks for the screen size through this override, so the same test body runs at
    // both orientations.
    ScreenSize Screen() const override { return GetParam(); }
};

// The window is the 176 x 190 list picture centred on the screen; slots of the list's width less the
// track, 49 high, with the doll frame, the texts and the faction icon side by side.
TEST_P(HeroChooseScreens, CentreTheListAndPlaceTheSlotParts) {
    MenuHeroChoose* menu = ShowChoice(kThreeHeroes);
    EXPECT_EQ(menu->layout_variant, 1);
    EXPECT_EQ(menu->draggable, 0u);
    EXPECT_EQ(menu->window_frame.width, 176);
    EXPECT_EQ(menu->window_frame.height, 190);
    EXPECT_EQ(menu->window_frame.x, (GetParam().width - 176) / 2);
    EXPECT_EQ(menu->window_frame.y, (GetParam().height - 190) / 2);
    EXPECT_EQ(menu->vf_blocks.width, 176);
    EXPECT_EQ(menu->sl_scroll.x, 176 - 20 + 4);
    EXPECT_EQ(menu->sl_scroll.max_value, MenuHeroChoose::kScrollMax);
    EXPECT_EQ(menu->sl_scroll.value, MenuHeroChoose::kScrollMax);
    EXPECT_EQ(menu->blocks_content.y, 0);
    EXPECT_EQ(menu->blocks_content.height, 6 * 49);
    // The height of the soft key is added to the range so that the last slot can be scrolled clear
    // of it.
    EXPECT_EQ(menu->scroll_range, 6 * 49 - menu->vf_blocks.height + menu->right_soft_key.height);
    // Slots end where the slider's track begins, so the two do not overlap.
    const i16 w = static_cast<i16>(176 - menu->sl_scroll.track.width);
    for (u32 i = 0; i < HEROES_PER_ACCOUNT; ++i) {
        SCOPED_TRACE(i);
        const HeroChooseBlock& block = menu->hero_blocks[i];
        EXPECT_EQ(block.x, 0);
        EXPECT_EQ(block.y, 49 * static_cast<i16>(i));
        EXPECT_EQ(block.width, w);
        EXPECT_EQ(block.height, 49);
        // The parts to the right of the doll depend on this width, so hero slots and empty slots
        // place their texts differently.
        const i16 doll_width = i < 3 ? 46 : 40;  // "fr_char" behind a hero, "fr_no_char" on an empty slot
        EXPECT_EQ(block.fr_doll.x, 4);
        EXPECT_EQ(block.fr_doll.y, 0);
        EXPECT_EQ(block.fr_doll.width, doll_width);
        EXPECT_EQ(block.fr_doll.height, 49);
        // 28 from the right edge with a width of 24 leaves a margin of 4, the same as the doll has
        // on the left.
        EXPECT_EQ(block.fr_faction.x, w - 28);
        EXPECT_EQ(block.fr_faction.width, 24);
        EXPECT_EQ(block.fr_faction.height, 49);
        // The name and the invitation start at the same place, as only one of them shows at a
        // time. Their width is what remains between doll and icon: w - 78 with a hero, w - 72 in
        // an empty slot. The list's type is spelled out because the two addresses have different
        // types.
        for (const Widget* text : std::initializer_list<const Widget*>{&block.lb_name, &block.tb_empty}) {
            EXPECT_EQ(text->x, 4 + doll_width);
            EXPECT_EQ(text->y, 0);
            EXPECT_EQ(text->width, w - 28 - 4 - doll_width);
        }
        EXPECT_EQ(block.lb_name.height, 24);
        EXPECT_EQ(block.tb_empty.height, 49);
        EXPECT_EQ(block.lb_class.x, block.lb_name.x);
        EXPECT_EQ(block.lb_class.y, 24);
        EXPECT_EQ(block.lb_class.width, block.lb_name.width);
        // Name and class take 24 each, 48 of the slot's 49 pixels.
        EXPECT_EQ(block.lb_class.height, 24);
    }
    EXPECT_FALSE(system_.IsQuitRequested()) << testing::PrintToString(Logged());
}

INSTANTIATE_TEST_SUITE_P(Screens, HeroChooseScreens, testing::Values(kLandscape, kPortrait),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeroChooseTest, ChoosingAHeroSelectsItAndWaitsInTheConnectionWindow) {
    // A real peer is needed to read the packet that choosing a hero sends.
    Connect();
    MenuHeroChoose* menu = ShowChoice(kThreeHeroes);
    Tap(menu->hero_blocks[1]);  // a first tap only focuses
    ASSERT_TRUE(menu->hero_blocks[1].IsFocused());
    EXPECT_FALSE(gui_->menu_connect->Visible());
    Tap(menu->hero_blocks[1]);
    EXPECT_EQ(data_.game_play->main_player_id, 12);
    // Four bytes 08 04 00 00, then hero id 12 as a little-endian 32-bit number. The length is
    // passed to the string because the data contains zero bytes, at which it would otherwise end.
    EXPECT_EQ(Received(8), std::string("\x08\x04\x00\x00\x0C\x00\x00\x00", 8));
    EXPECT_TRUE(gui_->menu_connect->Visible());
    EXPECT_EQ(gui_->ForegroundWindow(), gui_->menu_connect);
    // The chosen slot stays highlighted under the connection window.
    EXPECT_FALSE(menu->Enabled());
    EXPECT_EQ(menu->hero_blocks[1].Picture(), graphics_->pictures[GPI_PX_BLUE_A_2]);
    EXPECT_EQ(menu->hero_blocks[0].Picture(), nullptr);
}

// Each hero's doll: facing down, idle, dressed from the record; an unknown item id leaves its slot empty.
// Hiding the window deletes the dolls.
TEST_F(HeroChooseTest, EachHeroStandsAsItsDollAndTheDollsGoWithTheWindow) {
    // The list is filled and the window shown in two steps, so that the record can be changed in
    // between; the dolls are made from the records when the window shows.
    SetHeroes(kThreeHeroes);
    AccountHero& dressed = data_.game_play->account_heroes[1];
    dressed.gender = 1;
    dressed.hair_style = 5;
    dressed.hair_color_id = 2;
    dressed.items[2] = 1;       // the sword, in the main hand
    dressed.items[4] = 0xBEEF;  // no such item
    gui_->ShowHeroChoose();
    MenuHeroChoose* menu = gui_->menu_hero_choose;
    const Player* doll = menu->hero_blocks[1].player;
    ASSERT_NE(doll, nullptr);
    // The doll carries the hero's id from the list.
    EXPECT_EQ(doll->actor_id, 12);
    EXPECT_EQ(doll->direction, 3);
    EXPECT_EQ(doll->state, State_Idle);
    EXPECT_EQ(doll->Faction(), 3);
    EXPECT_EQ(doll->gender, 1);
    EXPECT_EQ(doll->hair_style, 5);
    EXPECT_EQ(doll->hair_color_id, 2);
    // The equipment points at the entry of the item table itself.
    EXPECT_EQ(doll->equipment[2], items_.GetItem(1));
    EXPECT_EQ(doll->equipment[4], nullptr);
    const HeroChooseBlock& block = menu->hero_blocks[1];
    // 27 is the middle of the doll frame: its x of 4 plus half of its 46 pixels. Actor positions
    // are fixed-point, hence the factor.
    EXPECT_EQ(doll->pixel.x, (block.screen_x + 27) * lumora::kFixedOne);
    EXPECT_EQ(doll->pixel.y, (block.screen_y + 37) * lumora::kFixedOne);
    EXPECT_EQ(menu->hero_blocks[3].player, nullptr);  // an empty slot
    // One full update and draw with the unknown item in place, so that an empty equipment slot is
    // also exercised while drawing.
    gui_->Update();
    gui_->Draw(&render_);
    menu->Close();
    for (const HeroChooseBlock& slot : menu->hero_blocks)
        EXPECT_EQ(slot.player, nullptr);
    EXPECT_FALSE(system_.IsQuitRequested()) << testing::PrintToString(Logged());
}

// The hero choice on the demo data's own window pictures.
class HeroChooseOnDemoPictures : public HeroChooseTest {
protected:
    // Loaded before the interface is built, so that the windows are laid out with these pictures.
    void BeforeGui() override { ASSERT_TRUE(graphics_->LoadGuiGraphics()); }
};

// Each doll shows in its slot as it draws alone: every pixel of the doll drawn on a cleared screen is on
// the hero choice's screen too, from the hair down to the feet; nothing of the window covers it.
TEST_F(HeroChooseOnDemoPictures, EachDollIsDrawnWholeInItsSlot) {
    SetHeroes(kThreeHeroes);
    data_.game_play->account_heroes[0].hair_style = 2;
    gui_->ShowHeroChoose();
    MenuHeroChoose* menu = gui_->menu_hero_choose;
    gui_->Update();
    render_.SetColor(0);
    render_.Clear();
    gui_->Draw(&render_);
    render_.Flush();
    // A copy, because the passes below draw into the same back buffer.
    const std::vector<lumora::u32> window(render_.back_buffer, render_.back_buffer + render_.width * render_.height);
    for (size_t i = 0; i < kThreeHeroes.size(); ++i) {
        SCOPED_TRACE(i);
        Player* doll = menu->hero_blocks[i].player;
        ASSERT_NE(doll, nullptr);
        // The doll alone over two backgrounds: the pixels that come out the same on both are its opaque
        // ones (the shadow blends).
        std::vector<lumora::u32> alone[2];
        for (int pass = 0; pass < 2; ++pass) {
            // Two colours that differ in the compared bits: a pixel the doll does not touch keeps
            // the background and so differs between the passes.
            render_.SetColor(pass == 0 ? 0x1234 : 0xFEDC);
            render_.Clear();
            // Draws at the doll's own screen position, so its pixels can be compared with the
            // window's at the same index.
            doll->DrawDoll();
            render_.Flush();
            alone[pass].assign(render_.back_buffer, render_.back_buffer + render_.width * render_.height);
        }
        // Drops the 16 fraction bits to get whole pixels.
        const lumora::i32 x = doll->pixel.x >> 16;
        const lumora::i32 y = doll->pixel.y >> 16;
        lumora::i32 drawn = 0, shown = 0, top = y;
        // Looks at a box around the feet point, 40 up, 20 down and 20 to each side, cut to the
        // screen so that the index stays inside the buffer.
        for (lumora::i32 row = std::max(0, y - 40); row < std::min(render_.height, y + 20); ++row) {
            for (lumora::i32 column = std::max(0, x - 20); column < std::min(render_.width, x + 20); ++column) {
                const size_t at = static_cast<size_t>(row * render_.width + column);
                // Only the low 16 bits of a pixel are compared; the upper half is left out here
                // and in the comparison with the window.
                if ((alone[0][at] & 0xFFFF) != (alone[1][at] & 0xFFFF))
                    continue;
                ++drawn;
                top = std::min(top, row);
                shown += (window[at] & 0xFFFF) == (alone[0][at] & 0xFFFF);
            }
        }
        // Keeps the next check from passing on nothing: with no opaque pixels, 0 would equal 0.
        EXPECT_GT(drawn, 150);
        EXPECT_EQ(shown, drawn);
        EXPECT_LE(top, y - 20);  // the head and the hair, above the body
    }
    menu->Close();
}

TEST_F(HeroChooseTest, ChoosingAnEmptySlotOpensTheHeroCreation) {
    Connect();
    MenuHeroChoose* menu = ShowChoice({});
    // The first slot has the focus as soon as the window shows, so Fire alone chooses it.
    PressKey(lumora::Fire);
    EXPECT_TRUE(gui_->menu_hero_create->Visible());
    EXPECT_FALSE(menu->Visible());
    // No hero is selected and nothing is sent: the empty slot leads only to another window.
    EXPECT_EQ(data_.game_play->main_player_id, -1);
    EXPECT_EQ(Waiting(), "");
}

TEST_F(HeroChooseTest, TheRemoveKeyFollowsTheFocus) {
    MenuHeroChoose* menu = ShowChoice(kThreeHeroes);
    // The heroes are in slots 0 to 2, so the key is there after the moves to 1 and 2 and gone at
    // 3, 4 and 5.
    const std::vector<bool> visible_after_down = {true, true, false, false, false};
    for (u32 i = 0; i < visible_after_down.size(); ++i) {
        PressKey(lumora::Down);
        ASSERT_TRUE(menu->hero_blocks[i + 1].IsFocused()) << i;
        EXPECT_EQ(menu->right_soft_key.Visible(), visible_after_down[i]) << i;
    }
    // From slot 5 three steps lead back to slot 2, the last hero, where the key must come back.
    for (u32 i = 0; i < 3; ++i)
        PressKey(lumora::Up);
    EXPECT_TRUE(menu->hero_blocks[2].IsFocused());
    EXPECT_TRUE(menu->right_soft_key.Visible());
    // An empty slot's remove key would be a fault: it is never reachable.
    PressKey(lumora::Down);
    // Called directly, since the hidden key cannot be pressed. The focus is on slot 3, which is
    // empty, so the call asserts and opens nothing.
    menu->OnRightSoftKey();
    EXPECT_FALSE(gui_->menu_hero_remove->Visible());
    EXPECT_TRUE(Asserted("!hero_blocks[i].IsEmpty()"));
}

// Down and Up move the list only when the focused slot is not whole above the soft keys, by the slider
// value rounded from the exact shift: range 294 - 190 + 20 = 124 over the ten steps of the slider.
TEST_F(HeroChooseTest, DownAndUpScrollTheFocusedSlotIntoViewThroughTheSlider) {
    struct Step {
        lumora::i32 key;
        u32 focused;
        u16 value;
        i16 content_y;
    };
    // Slots are 49 high and 170 pixels are free above the soft key. Slot 3 ends at 196, so it
    // needs a shift of 26. The value is 10 - 26 x 10 / 124 = 7.9, rounded to 8, and the list then
    // moves by 2 x 12.4 = 24.8, cut to 24. Slot 2 ends at 147 and needs no move.
    const Step steps[] = {
        {lumora::Down, 1, 10, 0},  {lumora::Down, 2, 10, 0},   {lumora::Down, 3, 8, -24},
        {lumora::Down, 4, 4, -74}, {lumora::Down, 5, 0, -124}, {lumora::Up, 4, 0, -124},
        {lumora::Up, 3, 0, -124},  {lumora::Up, 2, 2, -99},    {lumora::Up, 1, 6, -49},
        {lumora::Up, 0, 10, 0},
    };
    MenuHeroChoose* menu = ShowChoice(kSixHeroes);
    // Every position in the table rests on this range, so the steps are not worth running with
    // another one.
    ASSERT_EQ(menu->scroll_range, 124);
    // The steps build on each other. Going up from -124, slots 4 and 3 start at 196 and 147 and
    // are already in view; slot 2 starts at 98, which gives the value 2 and a shift of 99.
    for (const Step& step : steps) {
        PressKey(step.key);
        SCOPED_TRACE(step.focused);
        ASSERT_TRUE(menu->hero_blocks[step.focused].IsFocused());
        EXPECT_EQ(menu->sl_scroll.value, step.value);
        EXPECT_EQ(menu->blocks_content.y, step.content_y);
    }
    EXPECT_FALSE(system_.IsQuitRequested()) << testing::PrintToString(Logged());
}

TEST_F(HeroChooseTest, BackEndsTheGameSessionAndShowsTheMainMenu) {
    MenuHeroChoose* menu = ShowChoice(kThreeHeroes);
    PressKey(lumora::LeftSoft);
    // Leaving deletes the session with its hero list, so the window must have dropped its pointer
    // to it.
    EXPECT_EQ(data_.game_play, nullptr);
    EXPECT_FALSE(menu->Visible());
    EXPECT_EQ(menu->account_heroes_list, nullptr);
    EXPECT_EQ(gui_->ForegroundWindow(), gui_->menu_main);
}

TEST_F(HeroChooseTest, RemovingAnUnknownHeroStillRefreshesTheShownList) {
    MenuHeroChoose* menu = ShowChoice(kThreeHeroes);
    AccountHero late;
    late.hero_id = 14;
    memcpy(late.name, "Late", 4);
    late.class_id = 1;
    late.faction = 2;
    // Adding to the list does not tell the window; its fourth slot stays empty until something
    // refreshes it.
    data_.game_play->account_heroes.push_back(late);
    data_.game_play->RemoveAccountHero(999);
    // No record matches 999, so the list keeps its four heroes, yet the call still refreshes the
    // window and the added one appears.
    EXPECT_EQ(data_.game_play->account_heroes.size(), 4u);
    EXPECT_EQ(U16(menu->hero_blocks[3].lb_name.text), u"Late");

    // Hidden, the window is left alone.
    gui_->ShowMainMenu();
    data_.game_play->RemoveAccountHero(11);
    // The session has a list, but a hidden window must not be given it back by a removal.
    EXPECT_EQ(menu->account_heroes_list, nullptr);
    EXPECT_TRUE(menu->hero_blocks[0].IsEmpty());
}

class HeroRemoveTest : public HeroChooseTest {
protected:
    // The hero choice with three heroes, the second focused, its removal opened with the seed that draws
    // the code 1000.
    void SetUp() override {
        // The base comes first, as it creates the configuration and windows used here; the
        // connection comes before the removal, so that its packet has a receiver.
        HeroChooseTest::SetUp();
        Connect();
        choice_ = ShowChoice(kThreeHeroes);
        // Asking for a hero's hotkeys creates their entry. Two heroes get one, to show later that
        // only the removed hero's entry goes.
        config_.CurrentHotkeys(12);
        config_.CurrentHotkeys(13);
        PressKey(lumora::Down);
        // Set right before the window opens, because the code is drawn at that moment.
        random_seed_ = kSeedOfCode1000;
        PressKey(lumora::RightSoft);
        remove_ = gui_->menu_hero_remove;
        ASSERT_TRUE(remove_->Visible());
    }

    // Sends the text as one Char event per character through the interface, so the focused answer
    // box applies its own limit.
    void Type(const std::u16string& text) {
        for (char16_t c : text) {
            lumora::InputEvent event = Event(lumora::Char, static_cast<i16>(c));
            gui_->HandleEvent(event);
        }
    }

    // The seed whose next state is 8999 (code 1000), and the one whose next state is 8998 (code 9998).
    static constexpr u32 kSeedOfCode1000 = 3138366441u;
    // The code is the state modulo 8999, plus 1000: 8999 leaves 0 and gives 1000, 8998 gives 9998.
    // It therefore has four digits in all cases, and 9999 does not occur.
    static constexpr u32 kSeedOfCode9998 = 2613496186u;

    // Both windows belong to the interface; the fixture only keeps the pointers.
    MenuHeroChoose* choice_ = nullptr;
    MenuHeroRemove* remove_ = nullptr;
};

TEST_F(HeroRemoveTest, ShowsTheFocusedHerosCodeInItsWindow) {
    EXPECT_EQ(remove_->hero_id, 12);
    // The state after exactly one draw from the seed; a second draw on opening would show here.
    EXPECT_EQ(random_seed_, 8999u);
    EXPECT_EQ(U16(remove_->lb_code.text), u"1000");
    EXPECT_TRUE(remove_->tb_answer.text.empty());
    EXPECT_TRUE(remove_->tb_answer.IsFocused());
    EXPECT_EQ(U16(remove_->tb_info.text), GuiText(48));
    EXPECT_EQ(remove_->window_frame.Picture(), graphics_->pictures[GPI_MNU_HERO_REMOVE]);
    EXPECT_EQ(remove_->window_frame.width, 160);
    EXPECT_EQ(remove_->tb_info.width, 160);
    EXPECT_EQ(remove_->tb_info.height, 35);
    EXPECT_EQ(remove_->lb_code.y, 35);
    // The answer box follows the code line without a gap: 35 + 17 = 52.
    EXPECT_EQ(remove_->tb_answer.y, 52);
    EXPECT_EQ(remove_->tb_answer.height, 17);
    EXPECT_TRUE(remove_->keyboard_key.Visible());
    EXPECT_EQ(remove_->right_soft_key.icon, graphics_->pictures[GPI_ICON_OK]);
    EXPECT_EQ(remove_->left_soft_key.icon, graphics_->pictures[GPI_ICON_CANCEL]);

    // Every show draws anew: the largest code, then another draw of the seed.
    remove_->Close();
    // 0 stands for no hero, so a closed window holds no id that a later OK could remove.
    EXPECT_EQ(remove_->hero_id, 0);
    random_seed_ = kSeedOfCode9998;
    gui_->ShowHeroRemove(12);
    EXPECT_EQ(U16(remove_->lb_code.text), u"9998");
    const std::u16string first = U16(remove_->lb_code.text);
    remove_->Close();
    // The seed is left alone this time, so the code comes from the state following 8998.
    gui_->ShowHeroRemove(12);
    EXPECT_NE(random_seed_, 8998u);
    // Works the code out from the new state by the same formula, as its value is not known
    // beforehand.
    EXPECT_EQ(U16(remove_->lb_code.text), U16(lumora::UIntToWStr(random_seed_ % 8999 + 1000)));
}

TEST_F(HeroRemoveTest, TheAnswerTakesFourCharacters) {
    // Six characters typed, and the last two are dropped instead of pushing out the first ones.
    Type(u"100012");
    EXPECT_EQ(U16(remove_->tb_answer.text), u"1000");
}

class HeroRemoveWrongAnswers : public HeroRemoveTest, public testing::WithParamInterface<std::u16string> {};

TEST_P(HeroRemoveWrongAnswers, WarnAndKeepTheWindowAndItsCode) {
    Type(GetParam());
    PressKey(lumora::RightSoft);
    EXPECT_TRUE(gui_->menu_error->Visible());
    EXPECT_EQ(gui_->menu_error->severity, 1);
    EXPECT_EQ(gui_->menu_error->string_id, 49);
    EXPECT_TRUE(remove_->Visible());
    // The code is not drawn again after a wrong answer, so the player can correct the answer for
    // the same hero.
    EXPECT_EQ(U16(remove_->lb_code.text), u"1000");
    EXPECT_EQ(remove_->hero_id, 12);
    EXPECT_EQ(data_.game_play->account_heroes.size(), 3u);
    EXPECT_EQ(Waiting(), "");
}

// Nothing typed, a part of the code, its neighbour, and two answers of full length that differ
// from it only in their characters' places or kind.
INSTANTIATE_TEST_SUITE_P(Answers, HeroRemoveWrongAnswers,
                         testing::Values(u"", u"100", u"1001", u"0100", u" 100"));

TEST_F(HeroRemoveTest, TheRightCodeRemovesTheHeroWithoutWaiting) {
    Type(u"1000");
    PressKey(lumora::RightSoft);
    // Laid out like the packet for choosing a hero, with 5 in place of 4 in the second byte; the
    // id is 12 again.
    EXPECT_EQ(Received(8), std::string("\x08\x05\x00\x00\x0C\x00\x00\x00", 8));
    EXPECT_FALSE(remove_->Visible());
    EXPECT_EQ(remove_->hero_id, 0);
    EXPECT_FALSE(gui_->menu_error->Visible());
    // The hero leaves the local list at once; the peer has sent no answer. Fatal, because the
    // slots below are filled from this list.
    ASSERT_EQ(data_.game_play->account_heroes.size(), 2u);
    EXPECT_EQ(config_.hero_hotkeys.find(12), config_.hero_hotkeys.end());
    EXPECT_NE(config_.hero_hotkeys.find(13), config_.hero_hotkeys.end());
    // The shown choice has the remaining two heroes; the focused slot now holds the third one.
    EXPECT_EQ(U16(choice_->hero_blocks[1].lb_name.text), u"Мира");
    // The third hero moved up, so its old slot has to be emptied, not left with a second copy.
    EXPECT_TRUE(choice_->hero_blocks[2].IsEmpty());
    EXPECT_EQ(gui_->ForegroundWindow(), choice_);
    EXPECT_FALSE(system_.IsQuitRequested()) << testing::PrintToString(Logged());
}

TEST_F(HeroRemoveTest, BackClosesWithoutSending) {
    // The right code is typed first, so that only the key pressed decides that nothing is removed.
    Type(u"1000");
    PressKey(lumora::LeftSoft);
    EXPECT_FALSE(remove_->Visible());
    EXPECT_EQ(remove_->hero_id, 0);
    EXPECT_EQ(data_.game_play->account_heroes.size(), 3u);
    EXPECT_EQ(Waiting(), "");
    EXPECT_EQ(gui_->ForegroundWindow(), choice_);
}

TEST_F(HeroRemoveTest, OnceTheSessionHasEndedTheRightCodeSendsNothingAndShowsTheMainMenu) {
    data_.game_play->game_server_nick = u"Northwind";
    // Ends the session under the open window, so its OK finds no game to remove the hero from.
    DestroyGamePlay(&data_);
    Type(u"1000");
    PressKey(lumora::RightSoft);
    // The connection from SetUp is still there to receive a packet, so an empty peer means that
    // none was sent.
    EXPECT_EQ(Waiting(), "");
    EXPECT_FALSE(remove_->Visible());
    EXPECT_TRUE(gui_->menu_main->Visible());
    EXPECT_FALSE(system_.IsQuitRequested()) << testing::PrintToString(Logged());
}

// Removing the last hero while its slot has the focus leaves an empty focused slot: the remove key goes.
TEST_F(HeroChooseTest, RemovingTheFocusedHeroHidesTheRemoveKeyWhenItsSlotEmpties) {
    MenuHeroChoose* menu = ShowChoice({kThreeHeroes[0]});
    ASSERT_TRUE(menu->right_soft_key.Visible());
    // Removed through the session and not through the window, so the focus does not move: the key
    // has to follow the slot's contents as well as the focus.
    data_.game_play->RemoveAccountHero(11);
    EXPECT_TRUE(menu->hero_blocks[0].IsFocused());
    EXPECT_FALSE(menu->right_soft_key.Visible());
}

}  // namespace
}  // namespace game_test
