// MenuHeroCreate: the name check, the choices' defaults on every show and their selectors, scrolling the
// focused row into view, and the creation packet sent with the choices.
#include "sources/GameGui/MenuHeroCreate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "sources/Actors/Player.h"
#include "sources/Animation/HeroAnimationDB.h"
#include "sources/GameGui/MenuConnect.h"
#include "sources/GameGui/MenuError.h"
#include "sources/GameGui/MenuHeroRemove.h"
#include "sources/GameGui/MenuMain.h"
#include "sources/GameGui/MessageSeverity.h"
#include "tests/sources/GameGui/hero_choose_fixture.h"
#include "tests/sources/Network/master_packet_bytes.h"
#include "tests/sources/game_road_fixture.h"
#include "tools/gamedata/record_writer.h"

namespace game_test {
namespace {

// The name check is tested as a plain function over a table, while the other tests drive the
// window itself: Show() opens it, keys and selectors change it, and the tests read its public
// fields, its previews or the packet the peer receives. A selector holds a position, which the
// window turns into the value it keeps, such as faction 3 for position 1. The previews take over
// these values at gui_->Update(). Tests that compare packet bytes call Connect() before the window
// opens, and the last test plays the creation through against a scripted server.
struct NameCase {
    std::u16string typed;
    lumora::u32 code;
    std::u16string after;  // the name after the check
};

// An accepted name is rewritten in place, first letter upper case and the rest lower; a refused
// one must come back as it was typed.
TEST(CheckHeroName, AcceptsThreeToTenAsciiLettersAndRewritesTheirCase) {
    const NameCase cases[] = {
        {u"ab", kHeroNameTooShort, u"ab"},
        {u"abcdefghijk", kHeroNameTooLong, u"abcdefghijk"},
        {u"ab1defghijkl", kHeroNameTooLong, u"ab1defghijkl"},  // the length decides first
        {u"abc", kHeroNameAccepted, u"Abc"},
        {u"ABCDEFGHIJ", kHeroNameAccepted, u"Abcdefghij"},
        {u"jOHN", kHeroNameAccepted, u"John"},
        {u"Jo3n", kHeroNameNotALetter, u"Jo3n"},
        {u"Jo n", kHeroNameNotALetter, u"Jo n"},
        {u"O'Neil", kHeroNameNotALetter, u"O'Neil"},
        {u"Иван", kHeroNameNotALetter, u"Иван"},
        {u"Zoë", kHeroNameNotALetter, u"Zoë"},
        {u"Ab[", kHeroNameNotALetter, u"Ab["},  // between the two letter ranges
    };
    for (const NameCase& c : cases) {
        // Each case gets its own string, because the check writes into its argument.
        lumora::WString name(c.typed.c_str());
        SCOPED_TRACE(testing::PrintToString(c.typed));
        EXPECT_EQ(CheckHeroName(name), c.code);
        EXPECT_EQ(U16(name), c.after);
    }
}

class HeroCreateTest : public HeroChooseTest {
protected:
    MenuHeroCreate* Show() {
        gui_->ShowHeroCreate();
        return gui_->menu_hero_create;
    }
    // The window's record as the server receives it, written out field by field.
    static std::string CreateRecord(uint16_t hair_color, const std::string& name, uint8_t faction,
                                    uint8_t gender, uint8_t hair_style) {
        // 18 is the size and 21 the type, sent as the bytes 0x12 and 0x15. The name takes ten
        // bytes, offsets 4 to 13, so the faction starts at 14.
        return master_test::Record(18, 21)
            .U16(2, hair_color)
            .Bytes(4, name)
            .U8(14, faction)
            .U8(15, gender)
            .U8(16, hair_style);
    }
};

TEST_F(HeroCreateTest, OpensWithTheDefaultsAndPutsThemBackOnEveryShow) {
    MenuHeroCreate* menu = Show();
    ASSERT_TRUE(menu->Visible());
    // Captures by reference, so the same checks run on the first show and again after the choices
    // were changed.
    const auto expect_defaults = [&] {
        EXPECT_EQ(menu->faction, 2);
        EXPECT_EQ(menu->gender, 1);
        EXPECT_EQ(menu->hair_style, 1);
        EXPECT_EQ(menu->hair_color, 0);  // the demo's first free colour
        EXPECT_EQ(U16(menu->eb_name.text), u"");
        // The slider runs against the rows: its maximum is the top of the list, where the rows lie
        // at y 0.
        EXPECT_EQ(menu->sl_rows.value, MenuHeroCreate::kScrollMax);
        EXPECT_EQ(menu->w_rows.y, 0);
        EXPECT_TRUE(menu->ff_name.IsFocused());
        EXPECT_EQ(U16(menu->lb_faction_name.text), u"Clans");
        EXPECT_EQ(U16(menu->lb_gender_name.text), u"Male");
        EXPECT_EQ(U16(menu->lb_haircut_name.text), u"Haircut 1");
        EXPECT_EQ(menu->is_faction.Picture(), menu->GuiPicture(GPI_ICON_FACTION_CLANS));
    };
    expect_defaults();
    EXPECT_EQ(menu->free_hair_colors.size(), 4u);
    // Four previews facing right, up, down and left, dressed with the choices at the next update.
    ASSERT_EQ(menu->previews.size(), 4u);
    // The formula gives the directions 1, 2, 3 and 0 for the previews 0 to 3.
    for (lumora::u32 i = 0; i < 4; ++i)
        EXPECT_EQ(menu->previews[i]->direction, static_cast<lumora::i32>((i + 1) % 4));
    gui_->Update();
    EXPECT_EQ(menu->previews[0]->Faction(), 2);
    EXPECT_EQ(menu->previews[3]->hair_style, 1);
    // The demo's colour 0 is 0x5A3A20: each channel less 128.
    EXPECT_EQ(menu->fr_hair_color.tint.r, 0x5A - 128);
    // Green is 58 - 128 = -70 and blue 32 - 128 = -96, so the tint is signed and a channel of 128
    // would give 0.
    EXPECT_EQ(menu->fr_hair_color.tint.g, 0x3A - 128);
    EXPECT_EQ(menu->fr_hair_color.tint.b, 0x20 - 128);

    // Moves each choice off its default, since a reset could not be seen otherwise.
    menu->eb_name.SetText(u"Osric");
    menu->sel_faction.SetValue(1);
    menu->sel_gender.SetValue(1);
    // The style depends on position and gender: position 2 is 1 + 2 x 2 = 5 for gender 1 and 2 x 2
    // = 4 for gender 0. The label counts positions from 1, hence "Haircut 3".
    menu->sel_haircut.SetValue(2);
    menu->sel_hair_color.SetValue(3);
    EXPECT_EQ(menu->faction, 3);
    EXPECT_EQ(U16(menu->lb_faction_name.text), u"Guard");
    EXPECT_EQ(menu->is_faction.Picture(), menu->GuiPicture(GPI_ICON_FACTION_GUARD));
    EXPECT_EQ(U16(menu->lb_gender_name.text), u"Female");
    EXPECT_EQ(U16(menu->lb_haircut_name.text), u"Haircut 3");
    EXPECT_EQ(menu->hair_color, 3);
    // Takes the focus off the name, so that the second round of default checks also proves the
    // focus returns.
    PressKey(lumora::Down);
    PressKey(lumora::Down);

    gui_->Update();
    EXPECT_EQ(menu->previews[1]->Faction(), 3);
    EXPECT_EQ(menu->previews[1]->gender, 0);
    EXPECT_EQ(menu->previews[1]->hair_style, 4);
    PressKey(lumora::LeftSoft);
    EXPECT_FALSE(menu->Visible());
    EXPECT_TRUE(menu->previews.empty());
    EXPECT_TRUE(gui_->menu_hero_choose->Visible());
    Show();
    // Reads through the pointer from the first show: the reset happens on the same window object.
    expect_defaults();
}

TEST_F(HeroCreateTest, SelectorsStopAtTheirEndsAndTheHaircutFollowsTheGender) {
    MenuHeroCreate* menu = Show();
    // At position 0 a step back changes nothing; the selector does not wrap to the other faction.
    menu->sel_faction.Previous();
    EXPECT_EQ(menu->sel_faction.value, 0);
    EXPECT_EQ(menu->faction, 2);
    menu->sel_hair_color.SetValue(3);
    menu->sel_hair_color.Next();
    EXPECT_EQ(menu->sel_hair_color.value, 3);
    EXPECT_EQ(menu->hair_color, 3);

    // Position 3 is style 1 + 2 x 3 = 7 for gender 1. Changing the gender below leaves the
    // position alone and works the style out anew, 2 x 3 = 6.
    menu->sel_haircut.SetValue(3);
    EXPECT_EQ(menu->hair_style, 7);
    menu->sel_gender.Next();
    EXPECT_EQ(menu->gender, 0);
    EXPECT_EQ(menu->hair_style, 6);
    // Already at the last position, so the gender must not flip back and the style stays 6.
    menu->sel_gender.Next();
    EXPECT_EQ(menu->sel_gender.value, 1);
    EXPECT_EQ(menu->hair_style, 6);
    menu->sel_gender.Previous();
    EXPECT_EQ(menu->hair_style, 7);
}

TEST_F(HeroCreateTest, DownAndUpScrollTheFocusedRowIntoView) {
    MenuHeroCreate* menu = Show();
    // If the rows fitted without scrolling, the checks below would prove nothing.
    ASSERT_GT(menu->scroll_range, 0);
    for (int i = 0; i < 4; ++i)
        PressKey(lumora::Down);
    ASSERT_TRUE(menu->ff_hair_color.IsFocused());
    EXPECT_LT(menu->sl_rows.value, MenuHeroCreate::kScrollMax);
    // The row's lower edge measured in the viewport; w_rows.y goes below 0 as the rows scroll up.
    const int bottom = menu->w_rows.y + menu->ff_hair_color.y + menu->ff_hair_color.height;
    // The row has to end just above the soft key, with a few pixels of tolerance. For a viewport
    // of 100 and a key of 20, a lower edge from 75 to 81 passes.
    EXPECT_LE(bottom, menu->vf_rows.height - menu->right_soft_key.height + 1);
    EXPECT_GE(bottom, menu->vf_rows.height - menu->right_soft_key.height - 5);
    for (int i = 0; i < 4; ++i)
        PressKey(lumora::Up);
    EXPECT_TRUE(menu->ff_name.IsFocused());
    EXPECT_EQ(menu->sl_rows.value, MenuHeroCreate::kScrollMax);
    EXPECT_EQ(menu->w_rows.y, 0);
}

TEST_F(HeroCreateTest, CreationSendsTheRewrittenNameWithTheChoicesAndWaits) {
    Connect();
    MenuHeroCreate* menu = Show();
    menu->eb_name.SetText(u"jOHN");
    menu->sel_haircut.SetValue(2);
    menu->sel_hair_color.SetValue(1);
    PressKey(lumora::RightSoft);
    // size, type, hair colour 1, "John" padded to 10 bytes, faction 2, gender 1, hair style 1 + 2 x 2, 0
    EXPECT_EQ(master_test::Hex(Received(18)),
              "12150100"
              "4a6f686e000000000000"
              "02010500");
    // The connect window appears while the creation window stays open, since the server has not
    // answered yet.
    EXPECT_TRUE(gui_->menu_connect->Visible());
    EXPECT_TRUE(menu->Visible());
    // The case is rewritten in the packet only; the text box keeps what was typed.
    EXPECT_EQ(U16(menu->eb_name.text), u"jOHN");
}

TEST_F(HeroCreateTest, ARefusedNameWarnsAndSendsNothing) {
    Connect();
    MenuHeroCreate* menu = Show();
    // Two letters, one short of the minimum.
    menu->eb_name.SetText(u"Jo");
    PressKey(lumora::RightSoft);
    EXPECT_TRUE(gui_->menu_error->Visible());
    EXPECT_EQ(gui_->menu_error->string_id, 7);
    EXPECT_EQ(gui_->menu_error->severity, static_cast<lumora::i32>(MessageSeverity::Warning));
    EXPECT_FALSE(gui_->menu_connect->Visible());
    EXPECT_TRUE(menu->Visible());
    EXPECT_EQ(U16(menu->eb_name.text), u"Jo");
    // Connect() gave the window a peer to send to, so an empty queue shows that the name check
    // stopped the packet.
    EXPECT_EQ(Waiting(), "");
}

// The hero choice with empty slots, the removal window and the creation window, shown and drawn in each
// language of the demo data, look up no text the demo lacks.
TEST_F(HeroCreateTest, TheHeroWindowsFindEveryTextInBothLanguages) {
    for (lumora::i32 language : {0, 1}) {
        SCOPED_TRACE(language);
        language_.SetLanguage(language);
        // Zeroed after the language switch, so each pass counts the misses of its own language
        // alone.
        language_.gui_strings.missing_lookups = 0;
        language_.ingame_strings.missing_lookups = 0;
        ShowChoice(kThreeHeroes);
        // Drawn as well as shown, so a text looked up while drawing is counted too.
        gui_->Draw(&render_);
        PressKey(lumora::RightSoft);
        ASSERT_TRUE(gui_->menu_hero_remove->Visible());
        gui_->Draw(&render_);
        gui_->menu_hero_remove->Close();
        Show();
        gui_->Draw(&render_);
        gui_->CloseAll();
        EXPECT_EQ(language_.gui_strings.missing_lookups, 0u);
        EXPECT_EQ(language_.ingame_strings.missing_lookups, 0u);
    }
}

TEST_F(HeroCreateTest, WithoutAGameSessionNothingIsSentAndTheMainMenuShows) {
    MenuHeroCreate* menu = Show();
    data_.game_play->game_server_nick = u"Northwind";
    // The session goes away while the window is open, so the key press below has to cope with its
    // absence.
    DestroyGamePlay(&data_);
    // A name the check accepts, so the missing session is what stops the creation.
    menu->eb_name.SetText(u"John");
    PressKey(lumora::RightSoft);
    EXPECT_FALSE(menu->Visible());
    EXPECT_TRUE(gui_->menu_main->Visible());
    EXPECT_FALSE(system_.IsQuitRequested()) << testing::PrintToString(Logged());
    const std::vector<std::string> lines = Logged();
    // The whole line must match, not a part of it.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "ERROR: No game session."), lines.end());
}

// A colour table whose only colour offered to new heroes has id 5.
class HeroCreateOneFreeColour : public HeroCreateTest {
protected:
    gamedata::Bytes PackBytes() const override {
        gamedata::Bytes colours;
        // The last field decides: the record with 0 is offered, those with 1 and 7 are not. The
        // free colour is neither first in the table nor equal to its position.
        for (const gamedata::HairColorRecord& record :
             {gamedata::HairColorRecord{1, 0x101010, 1}, gamedata::HairColorRecord{5, 0xC08040, 0},
              gamedata::HairColorRecord{9, 0x202020, 7}}) {
            const gamedata::Bytes bytes = record.Write();
            colours.insert(colours.end(), bytes.begin(), bytes.end());
        }
        return HeroesPack()
            .Replace("hair_colors.dat", colours)
            .PackBytes(gamedata::PackWriter::Compression::kStored);
    }
};

TEST_F(HeroCreateOneFreeColour, TheCreationCarriesThatColour) {
    Connect();
    MenuHeroCreate* menu = Show();
    ASSERT_EQ(menu->free_hair_colors.size(), 1u);
    // One colour leaves position 0 alone, and the selector cannot move.
    EXPECT_EQ(menu->sel_hair_color.max_value, 0);
    EXPECT_EQ(menu->fr_hair_color.tint.r, 0xC0 - 128);
    menu->eb_name.SetText(u"Wynne");
    PressKey(lumora::RightSoft);
    // The packet carries the colour's id 5, not its selector position 0; the other choices are the
    // defaults.
    EXPECT_EQ(master_test::Hex(Received(18)), master_test::Hex(CreateRecord(5, "Wynne", 2, 1, 1)));
}

using HeroCreateRoad = GameRoadTest;

// Against the stock game server: an account without heroes creates one from the empty first slot, and the
// server's answer lists it in the hero choice.
TEST_F(HeroCreateRoad, ANewHeroIsCreatedAndListed) {
    // The script expects faction 3, which is selector position 1 set below, and hair style 1, the
    // untouched default.
    StartGame("expect game CLP_LOGIN_ANSWER\nexpect game CLP_CREATE_HERO faction=3 hair_style=1\n");
    MenuHeroChoose* choice = gui_->menu_hero_choose;
    ASSERT_TRUE(RunUntil([&] { return choice->Visible(); })) << server_.Transcript();
    ASSERT_TRUE(choice->hero_blocks[0].IsEmpty());
    // Choosing an empty slot opens the creation window instead of entering the game.
    choice->ChooseHero(0);
    MenuHeroCreate* menu = gui_->menu_hero_create;
    ASSERT_TRUE(menu->Visible());
    menu->eb_name.SetText(u"jOHN");
    menu->sel_faction.SetValue(1);
    menu->OnRightSoftKey();
    // Both conditions are needed: the creation window stays open until the answer arrives, and
    // only then does the choice with the new hero come back.
    ASSERT_TRUE(RunUntil([&] { return !menu->Visible() && choice->Visible(); })) << server_.Transcript();
    EXPECT_FALSE(choice->hero_blocks[0].IsEmpty());
    EXPECT_EQ(U16(choice->hero_blocks[0].lb_name.text), u"John");
    ASSERT_EQ(data_.game_play->account_heroes.size(), 1u);
    EXPECT_EQ(data_.game_play->account_heroes[0].faction, 3);
    EXPECT_TRUE(server_.Findings().empty()) << server_.Transcript();
    EXPECT_FALSE(system_.IsQuitRequested()) << testing::PrintToString(Logged());
}

}  // namespace
}  // namespace game_test
