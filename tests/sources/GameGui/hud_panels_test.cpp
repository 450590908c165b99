// The in-game screen's HUD: the actor panels and the pushes of the actors' setters, the party bars, the
// pulse of the outlines, one table of the worked values, and one composed HUD checked by pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/render2d.h"
#include "sources/Actors/BaseActor.h"
#include "sources/Actors/LocalPlayer.h"
#include "sources/Actors/RemotePlayer.h"
#include "sources/Console.h"
#include "sources/GameGui/ChatConsole.h"
#include "sources/GameGui/GroupMemberInfoBar.h"
#include "sources/GameGui/ItemSlot.h"
#include "sources/GameGui/MenuGame.h"
#include "sources/GameGui/PlayerInfo.h"
#include "sources/GameGui/SkillSlot.h"
#include "sources/GamePlay.h"
#include "sources/GameProject.h"
#include "sources/Group/Group.h"
#include "sources/Inventory.h"
#include "sources/Tables/HairColorData.h"
#include "sources/Tables/ItemData.h"
#include "sources/Tables/ItemRules.h"
#include "sources/Tables/SkillData.h"
#include "tests/sources/GameGui/hud_fixture.h"
#include "tests/sources/GameGui/menu_fixture.h"
#include "tools/gamedata/font_builder.h"

namespace game_test {
namespace {

using lumora::ColorShift;
using lumora::i32;
using lumora::i64;
using lumora::kFixedOne;
using lumora::u32;

// The low 16 bits hold red, green and blue in 5-6-5 form, which is how the tests read the screen
// back, so a Pixel() result is compared with the colour masked by 0xFFFF. The bits above them are
// set in these three colours and clear in kTransparent.
constexpr u32 kPanelColor = 0xFF0000 | 0x001F;   // blue
constexpr u32 kStripColor = 0xFF0000 | 0x07E0;   // green
constexpr u32 kMemberColor = 0xFF0000 | 0xF800;  // red

// The landscape screen with the game screen shown over a session whose local hero (id 1, 60 health)
// stands in the actor map; the strips are one pixel wide so that their scale is their drawn width.
class HudPanels : public MenuTest {
public:
    using MenuTest::data_;
    using MenuTest::Pixel;
    // The order matters. The pictures come before InitGui, because the panels take their 90 x 44
    // size from them, and the hero has his name and health before ShowGameScreen, which binds the
    // own panel to him. A plain field written after that, such as name, reaches the panel only
    // through an update call.
    void SetUp() override {
        MenuTest::SetUp();
        SetUpScreen(kLandscape);
        const auto set = [this](GuiPictureId slot, lumora::i16 w, lumora::i16 h, u32 color) {
            graphics_->pictures[slot] = MakePicture(w, h, color);
        };
        set(GPI_BCK_PLAYER_INFO, 90, 44, kPanelColor);
        set(GPI_BCK_ENEMY_INFO, 90, 44, kPanelColor);
        set(GPI_FR_PLAYER_INFO, 90, 44, kTransparent);
        set(GPI_FR_ENEMY_INFO, 90, 44, kTransparent);
        set(GPI_ENERGY_HEALTH, 1, 3, kStripColor);
        set(GPI_ENERGY_MAGIC, 1, 3, kStripColor);
        set(GPI_ENERGY_HEALTH_M, 1, 2, kStripColor);
        set(GPI_ENERGY_MAGIC_M, 1, 2, kStripColor);
        set(GPI_FR_MEMBER_INFO, 30, 7, kMemberColor);
        set(GPI_ICON_CROWN, 8, 6, kTestGray);
        set(GPI_BUFF_ICON_1, 7, 7, kTestGray);
        data_.icons_table = &icons_;
        data_.console = &console_;
        InitGui();
        // NewActor initialises each actor with data_ and hands it to game_play_, so the two are
        // linked to each other before the hero is made.
        game_play_ = new GamePlay;
        game_play_->g_data = &data_;
        game_play_->group.g_data = &data_;
        data_.game_play = game_play_;
        hero_ = NewActor<LocalPlayer>(1);
        game_play_->local_player = hero_;
        hero_->SetMaxHealth(60);
        hero_->SetHealth(60);
        hero_->name = lumora::WString(u"Hero");
        gui_->ShowGameScreen();
        menu_ = gui_->menu_game;
    }
    // The game play points into data_, so it is destroyed first, while the base fixture's data
    // still stands.
    void TearDown() override {
        DestroyGamePlay(&data_);
        data_.hair_colors_table = nullptr;
        MenuTest::TearDown();
    }

    // An initialised actor of that id and class in the actor map; heroes without a doll (the panels read
    // their values only).
    template <typename Actor>
    Actor* NewActor(i32 id) {
        auto* actor = new Actor;
        // The qualified call runs the base class's Init even where Actor overrides it, so nothing
        // specific to the derived class is set up here.
        actor->BaseActor::Init(&data_);
        actor->actor_id = id;
        // A fatal ASSERT_ cannot be used in a function that returns a value, so a refused actor is
        // reported and the test goes on.
        EXPECT_TRUE(game_play_->AddActor(actor));
        return actor;
    }
    // A party member in the session's group, out of view.
    GroupMember* NewMember(u32 id, const char16_t* name, lumora::u8 health) {
        // The member goes straight into the list and nothing is told about it. Its bar appears
        // only when the screen is shown again, which is why each test calls ShowGameScreen after
        // adding members.
        GroupMember* member = new GroupMember;
        member->g_data = &data_;
        member->hero_id = id;
        member->name = lumora::WString(name);
        member->health_percent = health;
        member->inactive = 0;
        game_play_->group.members.push_back(member);
        return member;
    }
    // Clearing to black first keeps the last frame's pixels out of the checks. Each call also
    // moves the outline pulse on by one step, so a test that compares tints has to count its
    // calls.
    void DrawScreen() {
        render_.SetColor(0);
        render_.Clear();
        gui_->DrawAll(&render_);
    }
    lumora::Picture* Gui(i32 slot) const { return graphics_->pictures[slot]; }

    static constexpr u32 kTransparent = 0x000000;
    IconsTable icons_;
    Console console_;
    GamePlay* game_play_ = nullptr;
    LocalPlayer* hero_ = nullptr;
    MenuGame* menu_ = nullptr;
};

// --- The worked values ---

struct WorkedValue {
    // The name doubles as the name of the generated test, so it must be unique in the table and
    // made of letters, digits and underscores. A measure boils its result down to one integer,
    // which lets a row pack two facts into one number.
    const char* name;
    std::function<i64(HudPanels&)> measure;
    i64 expected;
};

// Every row runs as a test of its own with a fresh SetUp, so a measure may change the hero, the
// icons or the panel without putting them back.
class HudWorkedValues : public HudPanels, public testing::WithParamInterface<WorkedValue> {};

TEST_P(HudWorkedValues, Hold) {
    EXPECT_EQ(GetParam().measure(*this), GetParam().expected);
}

// Both values go through the setters and no update call follows, so the result also proves that
// the setters push to the panel. The scale is 16.16 fixed point, and over a strip one pixel wide
// its whole part is the drawn width.
i64 OwnHealthScale(HudPanels& t, lumora::i16 health, lumora::i16 maximum) {
    t.hero_->SetMaxHealth(maximum);
    t.hero_->SetHealth(health);
    return t.menu_->own_info.health_scale;
}

// Reads an item slot showing a sword of that durability.
template <typename Read>
i64 SwordSlot(HudPanels& t, lumora::u8 durability, Read read) {
    // The item, the inventory slot and the item slot live only inside this function, so the value
    // is read through the callback before they go out of scope.
    t.data_.icons_table->icons.insert(3, t.Gui(GPI_BCK_ITEM));
    ItemData sword;
    sword.icon_id = 3;
    InventorySlot slot{&sword, 1, durability};
    ItemSlot item_slot;
    item_slot.Init(&t.data_);
    item_slot.SetItem(&slot, 2, 1);
    return read(item_slot);
}

// The shift turns the 16.16 width into whole pixels. The table's rows fit one pixel for every five
// points, rounded up: 5 gives 1, 6 gives 2 and 100 gives 20, so an item with a single point left
// still shows a pixel.
i64 DurabilityPixels(HudPanels& t, lumora::u8 durability) {
    return SwordSlot(t, durability, [](const ItemSlot& slot) { return i64{slot.bar_width >> 16}; });
}

// Red and green of the durability bar's fill, as red * 1000 + green.
i64 SpreadTint(HudPanels& t, lumora::u8 durability) {
    // The rows fit 4.1 per point, counted from the nearer end: at 30 the green is 30 x 4.1 = 123
    // under a red of 205, and at 80 the red is (100 - 80) x 4.1 = 82 under a green of 205.
    return SwordSlot(t, durability, [](const ItemSlot& slot) {
        return i64{slot.bar_fill_tint.r * 1000 + slot.bar_fill_tint.g};
    });
}

// The thousands tell whether the bar is shown and the rest is its width. Progress 0 must give
// 1000, a bar that is shown but empty, while -1 must give 0, no bar at all.
i64 SkillBar(HudPanels& t, lumora::i16 progress) {
    t.data_.icons_table->icons.insert(3, t.Gui(GPI_BCK_ITEM));
    SkillData skill;
    skill.icon_id = 3;
    SkillSlot slot;
    slot.Init(&t.data_);
    slot.SetSkill(&skill, progress, 0);
    return slot.show_bar * 1000 + slot.bar_width;
}

// 1 when a hero of the faction and rank shows that small rank icon.
i64 RankShows(HudPanels& t, i32 faction, i32 rank, GuiPictureId expected) {
    // The panel is called directly and the hero's own faction and rank stay as they were. Pictures
    // are compared by address, so the icon must be the very entry of the picture table.
    PlayerInfo& panel = t.menu_->own_info;
    panel.UpdateRankIcon(faction, rank);
    return panel.rank_icon.Picture() == t.Gui(expected) ? 1 : 0;
}

// The 327 in the strip rows is a small surplus, about 0.005 of the fixed-point one, added to the
// filled fraction before the multiplication by the strip's length. The own panel drops it at no
// health and gives exactly 0, while a party bar at 0 percent keeps 327 x 27 = 8829, about 0.13 of
// a pixel. Values above the maximum are cut to a full strip. The console's alpha follows 255 x 89
// / 90 = 252, rounded down.
INSTANTIATE_TEST_SUITE_P(
    Table, HudWorkedValues,
    testing::Values(
        WorkedValue{"panel_health_0_is_exactly_0", [](HudPanels& t) { return OwnHealthScale(t, 0, 60); }, 0},
        WorkedValue{"panel_negative_health_is_empty", [](HudPanels& t) { return OwnHealthScale(t, -5, 60); },
                    0},
        WorkedValue{"panel_maximum_0_is_0", [](HudPanels& t) { return OwnHealthScale(t, 30, 0); }, 0},
        // (0.5 + 327 / 65536) x 56, about 28.3 pixels.
        WorkedValue{"panel_30_of_60", [](HudPanels& t) { return OwnHealthScale(t, 30, 60); },
                    (32768 + 327) * 56},
        // On the screen: the strip ends after its 28th pixel, over the panel's background.
        WorkedValue{"panel_30_of_60_drawn",
                    [](HudPanels& t) {
                        // Called for its effect on the panel only; the returned scale is the
                        // subject of the row before.
                        OwnHealthScale(t, 30, 60);
                        t.DrawScreen();
                        const i32 x = t.menu_->own_info.bar_origin[0];
                        // The health strip is three pixels high, so one row down from its origin
                        // is its middle row.
                        const i32 y = t.menu_->own_info.bar_origin[1] + 1;
                        // The strip covers columns 0 to 27, and columns 26 and 29 stand clear of
                        // its end on either side. The two checks weigh 1 and 2, so 3 means both
                        // hold, and any other result tells which one failed.
                        return i64{t.Pixel(x + 26, y) == (kStripColor & 0xFFFF)} +
                               2 * i64{t.Pixel(x + 29, y) == (kPanelColor & 0xFFFF)};
                    },
                    3},
        WorkedValue{"panel_above_maximum_is_full", [](HudPanels& t) { return OwnHealthScale(t, 80, 60); },
                    (65536 + 327) * 56},
        WorkedValue{"party_bar_0_percent", [](HudPanels&) { return i64{PercentStripScale(0, 27)}; },
                    327 * 27},
        WorkedValue{"party_bar_100_percent", [](HudPanels&) { return i64{PercentStripScale(100, 27)}; },
                    (65536 + 327) * 27},
        WorkedValue{"party_bar_above_100_is_full", [](HudPanels&) { return i64{PercentStripScale(180, 27)}; },
                    (65536 + 327) * 27},
        WorkedValue{"console_alpha_at_89", [](HudPanels&) { return i64{ChatFadeAlpha(89, 90)}; }, 252},
        WorkedValue{"console_alpha_at_0", [](HudPanels&) { return i64{ChatFadeAlpha(0, 90)}; }, 0},
        WorkedValue{"console_bottom_edge",
                    [](HudPanels& t) {
                        t.menu_->chat_console.AddLine(lumora::WString(u"hello"));
                        const ChatConsole& console = t.menu_->chat_console;
                        // The sum pins the bottom edge alone, so the row does not depend on how
                        // high the console is.
                        return static_cast<i64>(console.y + console.height);
                    },
                    240 - 18},
        WorkedValue{"durability_0", [](HudPanels& t) { return DurabilityPixels(t, 0); }, 0},
        WorkedValue{"durability_1", [](HudPanels& t) { return DurabilityPixels(t, 1); }, 1},
        WorkedValue{"durability_5", [](HudPanels& t) { return DurabilityPixels(t, 5); }, 1},
        WorkedValue{"durability_6", [](HudPanels& t) { return DurabilityPixels(t, 6); }, 2},
        WorkedValue{"durability_100", [](HudPanels& t) { return DurabilityPixels(t, 100); }, 20},
        WorkedValue{"skill_bar_progress_0_empty_but_shown", [](HudPanels& t) { return SkillBar(t, 0); },
                    1000},
        WorkedValue{"skill_bar_progress_minus_1_hidden", [](HudPanels& t) { return SkillBar(t, -1); }, 0},
        WorkedValue{"twelve_buffs_show_the_first_ten",
                    [](HudPanels& t) {
                        std::vector<const lumora::Picture*> buffs;
                        for (i32 i = 0; i < 12; ++i)
                            buffs.push_back(t.Gui(GPI_BUFF_ICON_1 + i));
                        PlayerInfo& panel = t.menu_->own_info;
                        // Twelve icons are offered to a panel with room for kBuffIcons. It has to
                        // stop at its own limit and keep the order, as the loop below compares
                        // place by place.
                        panel.ShowBuffIcons(buffs.data(), 12);
                        i64 shown = 0;
                        for (u32 i = 0; i < PlayerInfo::kBuffIcons; ++i)
                            shown += panel.buff_icons[i].Picture() == buffs[i] ? 1 : 0;
                        return shown;
                    },
                    10},
        WorkedValue{"rank_faction_2_is_n", [](HudPanels& t) { return RankShows(t, 2, 3, GPI_ICON_RANK_3_N); },
                    1},
        WorkedValue{"rank_faction_1_is_p", [](HudPanels& t) { return RankShows(t, 1, 3, GPI_ICON_RANK_3_P); },
                    1},
        WorkedValue{"rank_0_is_no_rank", [](HudPanels& t) { return RankShows(t, 1, 0, GPI_ICON_RANK_NO); },
                    1},
        WorkedValue{"rank_above_11_is_11",
                    [](HudPanels& t) { return RankShows(t, 4, 14, GPI_ICON_RANK_11_N); }, 1},
        WorkedValue{"spread_tint_at_0", [](HudPanels& t) { return SpreadTint(t, 0); }, 205 * 1000 + 0},
        WorkedValue{"spread_tint_at_30", [](HudPanels& t) { return SpreadTint(t, 30); }, 205 * 1000 + 123},
        WorkedValue{"spread_tint_at_80", [](HudPanels& t) { return SpreadTint(t, 80); }, 82 * 1000 + 205}),
    [](const auto& info) { return std::string(info.param.name); });

// --- The panels and the pushes of the actors' setters ---

TEST_F(HudPanels, TheGameScreenBindsTheOwnPanelAndLaysBothOut) {
    // The x of the portrait, the rank icon and the buff icons counts from the panel's left edge,
    // while bar_origin is on the screen: the target's strips begin at 230 + 3 = 233. The target's
    // portrait and rank icon sit towards the right of the panel, where the own panel has them on
    // the left.
    PlayerInfo& own = menu_->own_info;
    PlayerInfo& target = menu_->target_info;
    EXPECT_EQ(own.actor, hero_);
    EXPECT_TRUE(own.Visible());
    EXPECT_FALSE(target.Visible());
    EXPECT_EQ(std::u16string(own.name_label.text.c_str()), u"Hero");
    EXPECT_EQ(own.width, 90);
    EXPECT_EQ(target.x, 320 - 90);
    EXPECT_EQ(own.portrait.x, 1);
    EXPECT_EQ(target.portrait.x, 71);
    EXPECT_EQ(own.rank_icon.x, 18);
    EXPECT_EQ(target.rank_icon.x, 60);
    EXPECT_EQ(own.bar_origin[0], 29);
    EXPECT_EQ(target.bar_origin[0], 320 - 90 + 3);
    EXPECT_EQ(own.bar_origin[1], 13);
    // Two rows of five 7-pixel cells from (18, 24); the right panel's run leftwards from x 58.
    EXPECT_EQ(own.buff_icons[4].x, 18 + 4 * 7);
    EXPECT_EQ(own.buff_icons[5].y, 24 + 7);
    EXPECT_EQ(target.buff_icons[1].x, 58 - 7);
}

// Pixels of a text's glyphs in the bold small font, as built: the outline and the ink.
i64 GlyphPixels(const std::u16string& text) {
    // The expected count comes from the font built anew from its design, not from anything the GUI
    // drew, so a glyph cut off by the label cannot lower both sides of the comparison.
    const auto design =
        std::find_if(gamedata::GameFontDesigns().begin(), gamedata::GameFontDesigns().end(),
                     [](const gamedata::FontDesign& d) { return d.name == "fonts/sorvel_5b"; });
    EXPECT_NE(design, gamedata::GameFontDesigns().end());
    const gamedata::FntWriter font = gamedata::BuildFont(*design);
    const std::vector<gamedata::Canvas> images = font.Images();
    i64 pixels = 0;
    for (const char16_t code : text)
        for (const gamedata::FntGlyph& glyph : font.glyphs()) {
            if (glyph.code != code)
                continue;
            // Each glyph is cut out of its font image, and a pixel counts when its top byte, the
            // alpha, is not zero. A character that occurs twice in the text is counted twice.
            const gamedata::Canvas frame =
                images[glyph.image].Crop(glyph.x, glyph.y, glyph.width, glyph.height);
            for (u32 pixel : frame.pixels())
                pixels += pixel >> 24 ? 1 : 0;
        }
    return pixels;
}

// A name with marked capitals and descenders stands whole in either panel's name label, above the strips:
// every pixel of its glyphs is drawn there (the spaces keep the glyphs' outlines apart).
TEST_F(HudPanels, ANameStandsWholeInThePanelAboveTheStrips) {
    // The first three letters carry marks above the capital, the last three reach below the
    // baseline, so both the top and the bottom of the label's room are tried.
    const std::u16string name = u"\u00C5 \u0401 \u0419 g \u0449 \u00C7";
    TestActor* wolf = NewActor<TestActor>(7);
    wolf->name = lumora::WString(name.c_str());
    hero_->name = lumora::WString(name.c_str());
    // The name is a plain field, so the own panel has to be told. The target panel needs no such
    // call, because Update binds it to the wolf with the name already set.
    menu_->own_info.UpdateName();
    hero_->target = wolf;
    gui_->Update();
    DrawScreen();
    for (const PlayerInfo* panel : {&menu_->own_info, &menu_->target_info}) {
        i64 drawn = 0;
        // The rows run from the panel's top to just above the strips, and whatever is not
        // background counts. The equality therefore fails both when a glyph is cut and when
        // something else paints into that area.
        for (i32 y = panel->screen_y; y < panel->bar_origin[1]; ++y)
            for (i32 x = panel->screen_x; x < panel->screen_x + panel->width; ++x)
                drawn += Pixel(x, y) != (kPanelColor & 0xFFFF) ? 1 : 0;
        EXPECT_EQ(drawn, GlyphPixels(name)) << (panel == &menu_->own_info ? "own panel" : "target panel");
    }
    hero_->target = nullptr;
}

TEST_F(HudPanels, SettersPushToThePanelThatShowsTheActor) {
    TestActor* wolf = NewActor<TestActor>(7);
    wolf->SetMaxHealth(40);
    wolf->SetHealth(40);
    hero_->target = wolf;
    // The target field alone changes nothing on the screen; Update carries it to the target panel.
    // From then on the wolf's setters push by themselves.
    gui_->Update();
    PlayerInfo& target = menu_->target_info;
    ASSERT_EQ(target.actor, wolf);
    EXPECT_EQ(target.health_scale, (65536 + 327) * 56);
    wolf->SetHealth(10);
    // 10 of 40 is a quarter of 65536, that is 16384, plus the usual 327.
    EXPECT_EQ(target.health_scale, (16384 + 327) * 56);
    EXPECT_EQ(menu_->own_info.health_scale, (65536 + 327) * 56);  // the hero's panel is left alone

    wolf->SetAttitude(0);
    EXPECT_EQ(target.name_label.tint, AttitudeColorShift(0));
    // Written directly, then followed by the panel's own refresh, to show that even a recomputed
    // colour leaves the own name untinted.
    hero_->attitude = 0;
    menu_->own_info.UpdateNameColour();
    EXPECT_TRUE(menu_->own_info.name_label.tint.IsZero());  // the own panel never tints the name

    wolf->SetMode(2);
    EXPECT_EQ(target.panel_status, 2);
    // A mode the panel has no status for falls back to 0 and does not keep the former 2.
    wolf->SetMode(5);
    EXPECT_EQ(target.panel_status, 0);

    wolf->SetClass(20);  // drawn as the last class
    EXPECT_EQ(target.portrait.Picture(), Gui(GPI_ICON_CLASS_12));
    // The flag is a plain field, so it is SetClassIcon that makes the panel choose the portrait
    // again.
    wolf->is_npc = 1;
    wolf->SetClassIcon(0);
    EXPECT_EQ(target.portrait.Picture(), nullptr);  // an NPC without an icon of its own
    // Neither the class out of range nor the missing icon may count as a fatal error.
    EXPECT_FALSE(system_.IsQuitRequested());
}

TEST_F(HudPanels, RankChangesOfHeroesReachTheirPanelsWithinTheIconRange) {
    PlayerInfo& own = menu_->own_info;
    hero_->faction = 2;  // stored: the heroes here have no doll to dress
    hero_->SetRank(3);
    EXPECT_EQ(own.shown_rank, 3);
    EXPECT_EQ(own.shown_alliance, 0);
    RemotePlayer* other = NewActor<RemotePlayer>(5);
    other->faction = 3;
    hero_->target = other;
    gui_->Update();
    PlayerInfo& target = menu_->target_info;
    ASSERT_EQ(target.actor, other);
    // The rank is limited to 11 for drawing. The factions map to two icon sets, with 2 giving
    // alliance 0 and 3 giving alliance 1, and the own panel must keep its rank 3.
    other->SetRank(40);  // drawn as the last rank
    EXPECT_EQ(target.shown_rank, 11);
    EXPECT_EQ(target.shown_alliance, 1);
    EXPECT_EQ(own.shown_rank, 3);
    hero_->target = nullptr;
    EXPECT_FALSE(system_.IsQuitRequested());
}

TEST_F(HudPanels, ARefreshWithUnchangedValuesRecomputesNothing) {
    PlayerInfo& own = menu_->own_info;
    // A mark the panel could not compute itself, as a scale is a multiple of 56 and 12345 is not.
    // It survives setting the same 60 health again and goes with the first real change.
    own.health_scale = 12345;
    hero_->SetHealth(60);
    EXPECT_EQ(own.health_scale, 12345);
    hero_->SetHealth(59);
    EXPECT_NE(own.health_scale, 12345);
}

TEST_F(HudPanels, ARemovedActorLeavesThePanelsAndANewOneAtItsAddressIsBound) {
    TestActor* wolf = NewActor<TestActor>(7);
    wolf->name = lumora::WString(u"Wolf");
    hero_->target = wolf;
    gui_->Update();
    ASSERT_EQ(menu_->target_info.actor, wolf);
    game_play_->RemoveActor(7, false);
    // No Update stands in between: the removal itself must empty the panel, or it would go on
    // pointing at an actor that has left the map.
    EXPECT_EQ(menu_->target_info.actor, nullptr);
    EXPECT_FALSE(menu_->target_info.Visible());

    // The same object taking another id is another actor.
    TestActor* slime = NewActor<TestActor>(8);
    slime->name = lumora::WString(u"Slime");
    menu_->target_info.SetActor(slime);
    slime->actor_id = 9;
    slime->name = lumora::WString(u"Bat");
    // The pointer is the same as in the call before and only the id differs. A panel that compared
    // pointers alone would skip the refresh and still read "Slime".
    menu_->target_info.SetActor(slime);
    EXPECT_EQ(std::u16string(menu_->target_info.name_label.text.c_str()), u"Bat");
    EXPECT_EQ(menu_->target_info.shown_actor_id, 9);
    hero_->target = nullptr;
}

TEST_F(HudPanels, HidingTheGameScreenEmptiesBothPanels) {
    menu_->OnHide();
    EXPECT_EQ(menu_->own_info.actor, nullptr);
    EXPECT_FALSE(menu_->own_info.Visible());
    // The scale goes back to 0 with the binding, so no strip is left over from the former actor.
    EXPECT_EQ(menu_->own_info.health_scale, 0);
}

TEST_F(HudPanels, StatusPulsesTheOutlineThroughTheTwoTriples) {
    hero_->SetMode(1);
    DrawScreen();
    EXPECT_EQ(menu_->own_info.border.tint, menu_->PulseTint(1));
    EXPECT_EQ(menu_->PulseTint(1), (ColorShift{10, -8, -8}));  // one pulse step per drawn frame
    hero_->SetMode(2);
    DrawScreen();
    // The second drawn frame is step 2 of the pulse, and mode 2 moves by (-5, 5, -10) a step,
    // which gives (-10, 10, -20). For mode 1 a step is (10, -8, -8).
    EXPECT_EQ(menu_->own_info.border.tint, (ColorShift{-10, 10, -20}));
}

// The menu is neither initialised nor attached to a GUI, so UpdatePulse and PulseTint may rely on
// the menu's own state only. The full cycle is 20 frames: the step climbs to 10, returns to 0 and
// starts over.
TEST(MenuGamePulse, RisesForTenFramesThenFallsForTen) {
    MenuGame menu;
    for (i32 frame = 0; frame < 9; ++frame)
        menu.UpdatePulse();
    EXPECT_EQ(menu.PulseTint(1), (ColorShift{90, -72, -72}));
    menu.UpdatePulse();
    EXPECT_EQ(menu.PulseTint(1), (ColorShift{100, -80, -80}));
    EXPECT_EQ(menu.PulseTint(2), (ColorShift{-50, 50, -100}));
    // Nine frames after the peak the step is 10 - 9 = 1, the same tint as on the first frame of
    // the rise.
    for (i32 frame = 0; frame < 9; ++frame)
        menu.UpdatePulse();
    EXPECT_EQ(menu.PulseTint(1), (ColorShift{10, -8, -8}));
    menu.UpdatePulse();
    EXPECT_TRUE(menu.PulseTint(1).IsZero());
    EXPECT_TRUE(menu.PulseTint(3).IsZero());
    menu.UpdatePulse();
    EXPECT_EQ(menu.PulseTint(1), (ColorShift{10, -8, -8}));  // the next pulse
}

// --- The party bars ---

TEST_F(HudPanels, PartyBarsStackWithShortNamesCrownsAndPushes) {
    NewMember(20, u"Annabella", 100);
    GroupMember* bob = NewMember(21, u"Bob", 50);
    // Set before the bars exist, so the dimmed name comes from building the bar; the push by the
    // setter is tried further down.
    bob->inactive = 1;
    NewMember(22, u"Cyd", 0);
    game_play_->group.leader_id = 21;
    gui_->ShowGameScreen();
    ASSERT_EQ(menu_->group_members.size(), 3u);
    for (u32 k = 0; k < 3; ++k) {
        EXPECT_EQ(menu_->group_members[k]->x, 3);
        // The first bar starts right below the own panel, which is 44 high, and the others follow
        // 21 pixels apart, at 65 and 86.
        EXPECT_EQ(menu_->group_members[k]->y, 44 + 21 * static_cast<i32>(k));
    }
    const GroupMemberInfoBar& first = *menu_->group_members[0];
    const GroupMemberInfoBar& second = *menu_->group_members[1];
    EXPECT_EQ(std::u16string(first.name_label.text.c_str()), u"Anna");
    EXPECT_EQ(std::u16string(second.name_label.text.c_str()), u"Bob");
    EXPECT_EQ(second.name_label.tint, (ColorShift{-100, -100, -100}));
    EXPECT_TRUE(first.name_label.tint.IsZero());
    EXPECT_FALSE(first.fr_lead.Visible());
    EXPECT_TRUE(second.fr_lead.Visible());
    EXPECT_FALSE(menu_->own_info.fr_lead.Visible());
    EXPECT_EQ(menu_->group_members[2]->health_scale, 327 * 27);

    bob->SetInactive(0);
    EXPECT_TRUE(second.name_label.tint.IsZero());
    bob->SetHealthPercent(100);
    EXPECT_EQ(second.health_scale, (65536 + 327) * 27);

    // The leader's id is a plain field, so the crowns move only with the explicit update: off
    // Bob's bar and onto the own panel, because the hero has no bar here.
    game_play_->group.leader_id = 1;  // the local hero leads now
    menu_->UpdateGroupMemberBars();
    EXPECT_FALSE(second.fr_lead.Visible());
    EXPECT_TRUE(menu_->own_info.fr_lead.Visible());

    // A member in view reads the live hero: its health setter pushes to the bar by id.
    RemotePlayer* live = NewActor<RemotePlayer>(22);
    live->SetMaxHealth(80);
    // From here on the bar follows the actor with the member's id 22, and 40 of 80 gives a half,
    // although the member's stored percentage is still 0.
    game_play_->group.members[2]->player = live;
    live->SetHealth(40);
    EXPECT_EQ(menu_->group_members[2]->health_scale, (32768 + 327) * 27);
    game_play_->group.members[2]->player = nullptr;

    // The bars below close the gap, so Bob's moves from y 65 to 44. The reference named first
    // belongs to the removed bar and must not be read after this.
    menu_->RemoveGroupMemberBar(game_play_->group.members[0]);
    ASSERT_EQ(menu_->group_members.size(), 2u);
    EXPECT_EQ(menu_->group_members[0]->y, 44);
}

TEST_F(HudPanels, APartyBarIsDrawnWithItsStrips) {
    NewMember(20, u"Ann", 100);
    gui_->ShowGameScreen();
    DrawScreen();
    const GroupMemberInfoBar& bar = *menu_->group_members[0];
    // The bar's picture at its bottom-left corner, the full health strip 27 pixels over it.
    EXPECT_EQ(Pixel(bar.screen_x + 29, bar.screen_y + 20), kMemberColor & 0xFFFF);
    EXPECT_EQ(Pixel(bar.bar_origin[0] + 25, bar.bar_origin[1]), kStripColor & 0xFFFF);
    EXPECT_EQ(Pixel(bar.bar_origin[0] + 28, bar.bar_origin[1]), kMemberColor & 0xFFFF);
}

// The own panel, the target's panel and a party bar on one screen, each at its place with its strips.
TEST_F(HudPanels, OneComposedHudByPixels) {
    TestActor* wolf = NewActor<TestActor>(7);
    wolf->SetMaxHealth(40);
    wolf->SetHealth(10);
    hero_->target = wolf;
    NewMember(20, u"Ann", 100);
    // Both calls are needed: showing the screen builds the party bar, and Update binds the wolf to
    // the target panel.
    gui_->ShowGameScreen();
    gui_->Update();
    DrawScreen();
    const u32 panel = kPanelColor & 0xFFFF;
    const u32 strip = kStripColor & 0xFFFF;
    EXPECT_EQ(Pixel(5, 35), panel);        // the own panel, top left
    EXPECT_EQ(Pixel(320 - 5, 35), panel);  // the target's, top right
    EXPECT_EQ(Pixel(29 + 50, 14), strip);  // the hero's full health
    EXPECT_EQ(Pixel(29 + 50, 19), panel);  // an empty energy strip: the hero has none
    const i32 target_x = menu_->target_info.bar_origin[0];
    // The scale gives 14 whole pixels, so column 12 lies inside the strip and column 16 past its
    // end. Row 14 is the middle row of a strip that begins at 13.
    EXPECT_EQ(Pixel(target_x + 12, 14), strip);  // a quarter of 56 pixels
    EXPECT_EQ(Pixel(target_x + 16, 14), panel);
    const GroupMemberInfoBar& bar = *menu_->group_members[0];
    EXPECT_EQ(Pixel(bar.screen_x + 29, bar.screen_y + 20), kMemberColor & 0xFFFF);
    EXPECT_EQ(Pixel(bar.bar_origin[0] + 20, bar.bar_origin[1]), strip);
    hero_->target = nullptr;
}

}  // namespace
}  // namespace game_test
