// The character window over a test world, driven the way the game drives it: opened from the first main
// radial menu, refreshed by the hero's setters and the server's item and reputation packets, and walked
// with the keys.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "sources/Animation/HeroAnimationDB.h"
#include "sources/GameGui/MenuChar.h"
#include "sources/GameGui/MenuItems.h"
#include "sources/GameGui/MenuRadial_DollItemOperations.h"
#include "sources/GameGui/MenuRadial_Main1.h"
#include "sources/Tables/ClassData.h"
#include "sources/Tables/DataTable.h"
#include "tests/sources/GameGui/radial_world_fixture.h"
#include "tests/sources/Network/hex.h"
#include "tools/gamedata/game_tables.h"

namespace game_test {
namespace {

using lumora::i16;
using lumora::i32;
using lumora::u16;
using lumora::u8;

constexpr u16 kHelmet = 40;  // item class 4, worn in slot 0
constexpr u16 kArmour = 41;  // item class 2, worn in slot 3
constexpr u16 kRing = 42;    // item class 10, worn in slots 9 and 10
// The hero's class, which must exist in the demo's classes.dat because the window looks its name
// up there.
constexpr i32 kClass = 1;

// The hero dressed and valued by the test, with the demo's classes and the hero doll's animations.
class MenuCharTest : public RadialWorldTest {
protected:
    void SetUp() override {
        RadialWorldTest::SetUp();
        // The animations and the class table go into one pack, which has to be written and opened
        // before the table and the animation database are loaded from it.
        gamedata::PackBuilder pack;
        gamedata::fixtures::AddHeroAnimations(pack);
        pack.Add("classes.dat", gamedata::DemoGameTables().Write("classes.dat"));
        ASSERT_TRUE(gamedata::WriteFileBytes(Path("hero.pak"),
                                             pack.PackBytes(gamedata::PackWriter::Compression::kStored)));
        ASSERT_TRUE(pack_.OpenPack(u"hero.pak"));
        ASSERT_TRUE(classes_.Init(&system_, "classes.dat"));
        data_.classes_table = &classes_;
        // The renderer and the database pointer are set before LoadAnimationDB runs, and TearDown
        // takes both back.
        system_.render = &render_;
        data_.hero_animation_db = animations_.get();
        ASSERT_TRUE(graphics_->LoadAnimationDB());

        helmet_ = AddItem(kHelmet, 4);
        armour_ = AddItem(kArmour, 2);
        ring_ = AddItem(kRing, 10);
        local_->name = lumora::WString(u"Aldric");
        local_->class_id = kClass;
        local_->faction = 3;
        local_->gender = 1;
        local_->hair_style = 3;
        // Written straight into the fields, since no window is open yet that a setter would have
        // to refresh. These values give the "60/100" and "20/50" the tests expect.
        local_->max_health = 100;
        local_->health = 60;
        local_->max_energy = 50;
        local_->energy = 20;
        Wear(0, helmet_, 80);
        Wear(3, armour_, 100);
    }
    void TearDown() override {
        // The window's doll goes while its animations exist.
        gui_.reset();
        // Cleared along with the GUI so that the rest of the teardown finds no pointer to a
        // destroyed object.
        data_.game_gui = nullptr;
        animations_.reset();
        data_.hero_animation_db = nullptr;
        // The table is a member of this class and goes before the base fixture's data_, so data_
        // must not keep pointing at it.
        data_.classes_table = nullptr;
        system_.render = nullptr;
        // The base goes last because the steps above still use the world and data it set up.
        RadialWorldTest::TearDown();
    }

    // Writes the inventory directly, with no packet and no refresh, so an open window would not
    // notice. The slot is the inventory index, not the id of the slot widget.
    void Wear(u16 slot, const ItemData* item, u8 durability) {
        local_->inventory.slots[slot].item = item;
        local_->inventory.slots[slot].count = 1;
        local_->inventory.slots[slot].durability = durability;
    }
    // The window opened by the first main radial menu's up button.
    MenuChar& Open() {
        // The right soft key brings up the radial menu and Up picks its entry, so the game screen
        // must be on top when this is called.
        Press(lumora::RightSoft);
        Press(lumora::Up);
        return menu();
    }
    MenuChar& menu() { return *gui_->menu_char; }
    // Turns a widget id into an index. The ids start at kFirstSlotId, which is 3 here, so worn
    // slot 0 has id 3 and worn slot 9 has id 12. The index is not checked, so the id must be one
    // from the grid.
    ItemSlot& Slot(i16 id) { return menu().doll_slots[id - MenuChar::kFirstSlotId]; }
    static std::u16string Text(const LabelBox& label) { return U16(label.text); }
    // The item's icon shown in the slot, or null.
    const lumora::Picture* Icon(i16 id) { return Slot(id).icon_frame.Picture(); }
    // Passes the packet to the handler directly, without a connection. The handler must return 1.
    // A failed check leaves this helper but not the calling test.
    void Handle(const char* hex, lumora::i32 (GamePlay::*handler)(const u8*)) {
        const std::vector<u8> packet = FromHex(hex);
        ASSERT_EQ((play_.*handler)(packet.data()), 1) << hex;
    }

    DataTable<ClassData> classes_;
    // Held by pointer so that TearDown can destroy it at a chosen moment, after the GUI and before
    // the base fixture.
    std::unique_ptr<HeroAnimationDB> animations_ = std::make_unique<HeroAnimationDB>();
    const ItemData* helmet_ = nullptr;
    const ItemData* armour_ = nullptr;
    const ItemData* ring_ = nullptr;
};

TEST_F(MenuCharTest, TheFirstMainRadialOpensTheWindowWithTheHeroAndItsWornItems) {
    // A disabled button would ignore the press, so this is checked before Open depends on it.
    EXPECT_EQ(gui_->menu_radial_main1->Button(BTN_UP)->flags & WidgetFlags::Disabled, 0u);
    MenuChar& window = Open();
    EXPECT_EQ(Top(), &window);
    EXPECT_FALSE(gui_->menu_radial_main1->Visible());
    EXPECT_EQ(window.window_frame.Picture(), graphics_->pictures[GPI_MNU_CHAR]);
    EXPECT_EQ(window.left_soft_key.icon, graphics_->pictures[GPI_ICON_CANCEL]);
    EXPECT_EQ(window.right_soft_key.icon, graphics_->pictures[GPI_ICON_MENU]);
    // Focus starts on the slot in the grid's top left corner, which holds the helmet.
    EXPECT_TRUE(Slot(3).IsFocused());

    EXPECT_EQ(Text(window.name_label), u"Aldric");
    const ClassData* record = classes_.Find(kClass);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(Text(window.class_label), U16(language_.GetIngameString(record->name_id)));
    // Were the string missing, both sides of the comparison above could read "<NO STRING>" and
    // still match. This line rules that out.
    EXPECT_NE(Text(window.class_label), u"<NO STRING>");
    EXPECT_EQ(window.faction_icon.Picture(), graphics_->pictures[GPI_ICON_FACTION_GUARD]);
    // Widget ids run three ahead of the worn slots: the helmet in slot 0 shows under id 3 and the
    // armour in slot 3 under id 6.
    EXPECT_EQ(Icon(3), AddIcon(kHelmet));
    EXPECT_EQ(Icon(6), AddIcon(kArmour));
    EXPECT_EQ(Icon(4), nullptr);
    // An empty worn slot shows no background; a worn item its background and durability bar.
    EXPECT_EQ(Slot(4).Picture(), nullptr);
    EXPECT_EQ(Slot(3).Picture(), graphics_->pictures[GPI_BCK_ITEM]);
    EXPECT_EQ(Slot(3).show_bar, 1u);

    // The doll wears what the slots show, faces down and idles.
    EXPECT_EQ(window.preview.equipment[0], helmet_);
    // The doll's equipment is indexed by worn slot, without the offset of the widget ids.
    EXPECT_EQ(window.preview.equipment[3], armour_);
    EXPECT_EQ(window.preview.equipment[1], nullptr);
    EXPECT_EQ(window.preview.Faction(), 3);
    EXPECT_EQ(window.preview.class_id, kClass);
    EXPECT_EQ(window.preview.hair_style, 3);
    EXPECT_EQ(window.preview.direction, Facing_Down);
    EXPECT_EQ(window.preview.state, State_Idle);
    EXPECT_FALSE(LoggedError());
}

TEST_F(MenuCharTest, TheGridAndTheLabelsStandWhereTheWindowPictureHasThem) {
    MenuChar& window = Open();
    const i16 columns[3] = {4, 36, 68};
    const i16 rows[4] = {60, 92, 124, 156};
    // The slot ids as they stand on screen. They do not run in reading order, so neighbours cannot
    // be worked out from the numbers.
    const i16 grid[4][3] = {{3, 4, 10}, {5, 6, 7}, {14, 11, 8}, {12, 9, 13}};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 3; ++column) {
            const ItemSlot& slot = Slot(grid[row][column]);
            EXPECT_EQ(slot.x, columns[column]) << slot.id;
            EXPECT_EQ(slot.y, rows[row]) << slot.id;
            // The tab order follows the reading order instead, counted from 1. Slot 11 in the
            // third row, second column gets 2 * 3 + 1 + 1 = 8.
            EXPECT_EQ(slot.tab_order, row * 3 + column + 1) << slot.id;
            // The frame is the parent, so the columns and rows above are offsets within the window
            // picture and not screen positions.
            EXPECT_EQ(slot.Parent(), &window.window_frame);
        }
    }
    struct Place {
        const LabelBox* label;
        i16 x, y, w, h;
        u16 align;
        i16 margin;
    };
    // Of the five powers and five resistances the first and last stand for the column. Their y
    // values, 77 and 137, leave 15 pixels a row if the rows are evenly spaced.
    const Place places[] = {
        {&window.name_label, 41, 4, 89, 15, 0x14, 5},
        {&window.class_label, 42, 23, 89, 15, 0x14, 5},
        {&window.health_label, 17, 44, 54, 15, 0x11, 5},
        {&window.energy_label, 83, 44, 42, 15, 0x11, 5},
        {&window.reputation_label, 137, 44, 38, 15, 0x11, 5},
        {&window.power_labels[0], 100, 77, 28, 12, 0x14, 4},
        {&window.power_labels[4], 100, 137, 28, 12, 0x14, 4},
        {&window.resist_labels[0], 140, 77, 34, 12, 0x14, 4},
        {&window.resist_labels[4], 140, 137, 34, 12, 0x14, 4},
        {&window.stat_byte2_label, 120, 156, 28, 12, 0x14, 4},
        {&window.stat_byte1_label, 120, 171, 28, 12, 0x14, 4},
    };
    for (const Place& p : places) {
        // Comparing the four numbers as one vector makes a failure print the whole rectangle.
        EXPECT_EQ((std::vector<i16>{p.label->x, p.label->y, p.label->width, p.label->height}),
                  (std::vector<i16>{p.x, p.y, p.w, p.h}));
        EXPECT_EQ(p.label->align, p.align);
        EXPECT_EQ(p.label->margin_bottom, p.margin);
        EXPECT_EQ(p.label->font, data_.font_5b);
        // Labels must refuse focus, or the arrow keys could leave the slots for them.
        EXPECT_FALSE(p.label->CanFocus());
    }
    EXPECT_EQ((std::vector<i16>{window.faction_icon.x, window.faction_icon.y, window.faction_icon.width}),
              (std::vector<i16>{141, 9, 24}));
    // The window centred on the screen; the doll drawn at its corner + (23, 34).
    EXPECT_EQ(window.window_frame.x, (320 - window.window_frame.width) / 2);
    // Drawing adds to this counter, so it is zeroed before both draws.
    data_.debug_info.players_drawn = 0;
    gui_->Draw(&render_);
    // The doll's position is in fixed point and on the screen, hence the frame's screen corner and
    // the factor kFixedOne. It is checked after a draw because drawing places the doll.
    EXPECT_EQ(window.preview.pixel.x, (window.window_frame.screen_x + 23) * lumora::kFixedOne);
    EXPECT_EQ(window.preview.pixel.y, (window.window_frame.screen_y + 34) * lumora::kFixedOne);
    // The doll is one of the heroes drawn: without it one fewer.
    const u16 with_doll = data_.debug_info.players_drawn;
    data_.debug_info.players_drawn = 0;
    // At alpha 0 the doll is not drawn. The heroes of the world behind the window are still
    // counted, so the test compares two draws instead of expecting a fixed number.
    window.preview.alpha = 0;
    gui_->Draw(&render_);
    EXPECT_EQ(data_.debug_info.players_drawn, with_doll - 1);
}

struct VitalsCase {
    const char* name;
    i32 health;
    i32 reputation;
    std::u16string health_text;
    std::u16string reputation_text;
    lumora::ColorShift tint;
};

class MenuCharVitals : public MenuCharTest, public testing::WithParamInterface<VitalsCase> {};

// The setters of the hero refresh the shown window; the lowest reputation has no signed magnitude.
TEST_P(MenuCharVitals, HealthIsClampedAndReputationShowsItsMagnitudeTinted) {
    // The window is opened first: the setters refresh it while it is shown, and nothing else here
    // would update the labels.
    MenuChar& window = Open();
    local_->SetHealth(static_cast<i16>(GetParam().health));
    local_->SetReputation(GetParam().reputation);
    EXPECT_EQ(Text(window.health_label), GetParam().health_text);
    // Energy was not touched, so a refresh for health must leave it as it was.
    EXPECT_EQ(Text(window.energy_label), u"20/50");
    EXPECT_EQ(Text(window.reputation_label), GetParam().reputation_text);
    EXPECT_EQ(window.reputation_label.tint, GetParam().tint);
}

// The maximum is 100, so -5 shows as 0 and 130 as 100. Zero reputation takes the same tint as a
// negative one. INT_MIN cannot be negated in 32 signed bits, so its magnitude 2147483648 needs an
// unsigned value.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuCharVitals,
    testing::Values(VitalsCase{"below_zero", -5, 0, u"0/100", u"0", {0, -127, -127}},
                    VitalsCase{"above_maximum", 130, -250, u"100/100", u"250", {0, -127, -127}},
                    VitalsCase{"within", 40, 250, u"40/100", u"250", {-255, 0, 0}},
                    VitalsCase{
                        "lowest_reputation", 100, INT_MIN, u"100/100", u"2147483648", {0, -127, -127}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuCharTest, TheReputationPacketRefreshesTheWindowAndTheLowestValueReadsWhole) {
    MenuChar& window = Open();
    Handle("082D000000000080", &GamePlay::OnUpdateMyReputation);
    // The last four bytes carry the value, low byte first: 00 00 00 80 is the lowest 32-bit
    // number, and FF FF FF 7F in the next packet is the highest.
    EXPECT_EQ(Text(window.reputation_label), u"2147483648");
    Handle("082D0000FFFFFF7F", &GamePlay::OnUpdateMyReputation);
    EXPECT_EQ(Text(window.reputation_label), u"2147483647");
    EXPECT_EQ(window.reputation_label.tint, (lumora::ColorShift{-255, 0, 0}));
}

TEST_F(MenuCharTest, PowersAndResistancesAreSignedAndTheStatisticBytesUnsigned) {
    MenuChar& window = Open();
    // The bytes are read as signed: 128 becomes -128 and 255 becomes -1, while 127 stays. Among
    // the resistances 0xFD is 253 - 256 = -3.
    const u8 powers[5] = {0, 1, 127, 128, 255};
    const u8 resists[5] = {0xFD, 3, 0, 0x80, 0x7F};
    local_->SetPowers(powers);
    local_->SetResists(resists);
    // 200 would read -56 if it were taken as signed like the powers, so it tells the two
    // treatments apart.
    local_->SetStatBytes(200, 7);
    std::vector<std::u16string> shown;
    for (const LabelBox& label : window.power_labels)
        shown.push_back(Text(label));
    for (const LabelBox& label : window.resist_labels)
        shown.push_back(Text(label));
    EXPECT_EQ(shown, (std::vector<std::u16string>{u"0", u"1", u"127", u"-128", u"-1", u"-3", u"3", u"0",
                                                  u"-128", u"127"}));
    // The first argument of SetStatBytes belongs to stat_byte1_label and the second to
    // stat_byte2_label, although the second label stands higher in the window.
    EXPECT_EQ(Text(window.stat_byte1_label), u"200");
    EXPECT_EQ(Text(window.stat_byte2_label), u"7");
}

TEST_F(MenuCharTest, ItemPacketsRefreshTheDollAndItsSlotsWhileShown) {
    MenuChar& window = Open();
    // A ring put on in slot 9: the slot and the doll's equipment follow.
    Handle("08192A0001000964", &GamePlay::OnMyBagUpdate);
    // In the packet 2A is 42, the ring's number, and 09 is the worn slot, which the window shows
    // under id 9 + 3 = 12.
    EXPECT_EQ(Icon(12), AddIcon(kRing));
    EXPECT_EQ(window.preview.equipment[9], ring_);
    // The helmet taken off.
    Handle("0819000000000000", &GamePlay::OnMyBagUpdate);
    // An item number of zero empties the slot, here slot 0. The icon and the doll's equipment must
    // both be cleared.
    EXPECT_EQ(Icon(3), nullptr);
    EXPECT_EQ(window.preview.equipment[0], nullptr);
    // A bag slot leaves the window alone.
    const lumora::Picture* armour_icon = Icon(6);
    // The same kind of packet, but for slot 14 hexadecimal, or 20, which is beyond the worn slots.
    Handle("0819280001001464", &GamePlay::OnMyBagUpdate);
    EXPECT_EQ(Icon(6), armour_icon);
    // Wear shortens the armour's durability bar.
    const lumora::Fixed full = Slot(6).bar_width;
    Handle("042A0314", &GamePlay::OnUpdateItemDurability);
    // The packet names worn slot 3 and the value 14 hexadecimal, or 20, against the 100 set in
    // SetUp, so the bar must shrink.
    EXPECT_LT(Slot(6).bar_width, full);
    EXPECT_FALSE(LoggedError());
}

// While hidden the window keeps what it showed; only the doll slot refresh acts, and the next show is
// current.
TEST_F(MenuCharTest, HiddenRefreshesChangeNothingButTheDollSlotAndTheNextShowIsCurrent) {
    // Opened once and closed again, so the labels hold known old values against which a wrong
    // refresh would show.
    MenuChar& window = Open();
    Press(lumora::LeftSoft);
    ASSERT_FALSE(window.Visible());
    const u8 powers[5] = {9, 9, 9, 9, 9};
    local_->SetHealth(10);
    local_->SetEnergy(5);
    local_->SetReputation(-40);
    local_->SetPowers(powers);
    local_->SetResists(powers);
    local_->SetStatBytes(1, 2);
    local_->name = lumora::WString(u"Renamed");
    local_->SetClass(2);
    // Taken before the packets below, to prove that the durability packet leaves the hidden bar
    // alone.
    const lumora::Fixed full_bar = Slot(6).bar_width;
    Handle("08192A0001000964", &GamePlay::OnMyBagUpdate);
    Handle("042A0314", &GamePlay::OnUpdateItemDurability);
    // The hero already holds the new values. The labels still read what they showed when the
    // window was last open.
    EXPECT_EQ(Text(window.health_label), u"60/100");
    EXPECT_EQ(Text(window.energy_label), u"20/50");
    EXPECT_EQ(Text(window.reputation_label), u"0");
    EXPECT_EQ(Text(window.power_labels[0]), u"0");
    EXPECT_EQ(Text(window.resist_labels[0]), u"0");
    EXPECT_EQ(Text(window.stat_byte1_label), u"0");
    EXPECT_EQ(Text(window.name_label), u"Aldric");
    EXPECT_EQ(Icon(12), nullptr);
    EXPECT_EQ(window.preview.equipment[9], nullptr);
    EXPECT_EQ(Slot(6).bar_width, full_bar);

    // Takes the worn slot and not the widget id, so 9 refreshes id 12 and 3 refreshes id 6. It
    // works on the hidden window too.
    window.UpdateDollSlot(9);
    EXPECT_EQ(Icon(12), AddIcon(kRing));
    window.UpdateDollSlot(3);
    EXPECT_LT(Slot(6).bar_width, full_bar);

    // Showing the window again fills it from the hero, which brings in the changes made while it
    // was hidden, including the name that was written without a setter.
    Open();
    EXPECT_EQ(Text(window.health_label), u"10/100");
    EXPECT_EQ(Text(window.energy_label), u"5/50");
    // Reputation is -40 now, and the label shows its magnitude.
    EXPECT_EQ(Text(window.reputation_label), u"40");
    EXPECT_EQ(Text(window.power_labels[0]), u"9");
    EXPECT_EQ(Text(window.resist_labels[4]), u"9");
    EXPECT_EQ(Text(window.stat_byte2_label), u"2");
    EXPECT_EQ(Text(window.name_label), u"Renamed");
    EXPECT_EQ(window.preview.class_id, 2);
    EXPECT_EQ(window.preview.equipment[9], ring_);
    EXPECT_FALSE(LoggedError());
}

TEST_F(MenuCharTest, WithoutAGameSessionTheShownWindowKeepsItsValues) {
    MenuChar& window = Open();
    data_.game_play = nullptr;
    // Changed in the field so that no setter runs. A fill that went ahead without the session
    // would show "1/100".
    local_->health = 1;
    window.FillContent();
    // Restored before the checks, so the teardown has its session back.
    data_.game_play = &play_;
    EXPECT_EQ(Text(window.health_label), u"60/100");
    // A missing session is a quiet return, unlike a missing local player, which asserts in the
    // last test.
    EXPECT_FALSE(LoggedError());
}

struct GridCase {
    const char* name;
    i16 from;
    lumora::i32 key;
    i16 to;
};

class MenuCharGrid : public MenuCharTest, public testing::WithParamInterface<GridCase> {};

TEST_P(MenuCharGrid, ArrowKeysWalkTheGridAndStopAtItsEdges) {
    MenuChar& window = Open();
    // SetFocus must succeed, or the key would start from the slot focused by Open and the case
    // would test something else.
    ASSERT_TRUE(Slot(GetParam().from).SetFocus());
    Press(GetParam().key);
    EXPECT_TRUE(Slot(GetParam().to).IsFocused());
    // A key at the edge must not fall through to another menu or close the window.
    EXPECT_EQ(Top(), &window);
}

// The edge cases expect the focus to stay: Right on 8, which ends its row, does not wrap to 12 in
// the next. The others follow the grid on screen, so Down from 4 and Up from 11 both reach 6.
INSTANTIATE_TEST_SUITE_P(Cases, MenuCharGrid,
                         testing::Values(GridCase{"left_on_the_left_column", 3, lumora::Left, 3},
                                         GridCase{"left_on_row_three", 14, lumora::Left, 14},
                                         GridCase{"up_on_the_top_row", 10, lumora::Up, 10},
                                         GridCase{"right_on_the_right_column", 8, lumora::Right, 8},
                                         GridCase{"down_on_the_bottom_row", 9, lumora::Down, 9},
                                         GridCase{"down_a_row", 4, lumora::Down, 6},
                                         GridCase{"up_a_row", 11, lumora::Up, 6},
                                         GridCase{"right_within_a_row", 6, lumora::Right, 7},
                                         GridCase{"left_within_a_row", 13, lumora::Left, 9}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuCharTest, AnEmptySlotOpensTheItemChoiceAndTheWornItemRadialAboveTheWindow) {
    MenuChar& window = Open();
    // Slot id 10 stands for worn slot 7, and that is the number both menus must receive. It is
    // empty here, and both keys still work on it.
    ASSERT_TRUE(Slot(10).SetFocus());
    ASSERT_EQ(Icon(10), nullptr);
    Press(lumora::Fire);
    EXPECT_EQ(Top(), gui_->menu_items);
    EXPECT_EQ(gui_->menu_items->source, 7u);
    EXPECT_TRUE(window.Visible());
    // The item choice has to go first so that the next key reaches the window and its focused slot
    // again.
    gui_->menu_items->Close();
    ASSERT_EQ(Top(), &window);
    Press(lumora::RightSoft);
    EXPECT_EQ(Top(), gui_->menu_radial_doll_item_operations);
    EXPECT_EQ(gui_->menu_radial_doll_item_operations->slot_index, 7u);
    EXPECT_TRUE(window.Visible());
    EXPECT_FALSE(LoggedError());
}

TEST_F(MenuCharTest, TheLeftSoftKeyClosesTheWindowOverTheGameScreen) {
    Open();
    Press(lumora::LeftSoft);
    EXPECT_FALSE(menu().Visible());
    // The game screen is on top, so the radial menu that opened the window does not come back.
    EXPECT_EQ(Top(), &screen());
}

TEST_F(MenuCharTest, BadHeroDataAssertsAndKeepsWhatWasWrittenBefore) {
    MenuChar& window = Open();
    local_->name = lumora::WString(u"Other");
    // No class has this id. The name is written before the class is looked up, so the new name
    // stays although the refresh stops there.
    local_->class_id = 99;
    window.RefreshHero();
    EXPECT_TRUE(Asserted("cd"));
    EXPECT_EQ(Text(window.name_label), u"Other");
    // A valid class again, so that the next refresh gets past the lookup and reaches the faction
    // check.
    local_->class_id = kClass;
    local_->faction = 0;
    window.RefreshHero();
    EXPECT_TRUE(Asserted("faction != CharacterFactions::Undefined"));
    // The faction check stops before the icon is touched, so the old one remains.
    EXPECT_EQ(window.faction_icon.Picture(), graphics_->pictures[GPI_ICON_FACTION_GUARD]);
    // The twelve worn slots have the indexes 0 to 11, so 12 is the first one out of range.
    window.UpdateDollSlot(12);
    EXPECT_TRUE(Asserted("slot_index < doll_slots.size()"));
    play_.local_player = nullptr;
    window.UpdateVitals();
    EXPECT_TRUE(Asserted("g_data->game_play->local_player"));
    // The player is put back so the teardown finds the session as SetUp left it.
    play_.local_player = local_;
}

}  // namespace
}  // namespace game_test
