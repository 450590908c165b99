// The map window over the demo world: the view reset at every show, the arrows moving it by half a
// location, the active quest's goal and its mark, the hero mark following a walk, the legend's tints and
// its house marks level with their captions whatever the font and the house picture, and the error box
// ending the session under an open map.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/image_frame.h"
#include "engine/render/picture.h"
#include "sources/Actors/LocalPlayer.h"
#include "sources/GameGui/MenuError.h"
#include "sources/GameGui/MenuMap.h"
#include "sources/GameGui/MenuMapLegend.h"
#include "sources/GameGui/MessageSeverity.h"
#include "tests/sources/GameGui/quest_windows_fixture.h"

namespace game_test {
namespace {

using lumora::Point;

class MapTest : public QuestWindowsTest {
protected:
    MenuMap& map() { return *gui_->menu_map; }
    SchemeMap& scheme() { return map().scheme_map; }
    void ShowMap() {
        gui_->root_form->ShowForm(&map());
        ASSERT_TRUE(map().Visible());
    }
    // "saga" at that stage, the active quest.
    void ActiveSagaAt(uint8_t stage) {
        ASSERT_EQ(Deliver(ProgressRecord("saga", stage)), 1);
        play().quests_manager.SetActiveQuest(0);
    }
};

TEST_F(MapTest, EveryShowCentresTheViewAndTheArrowsMoveItByHalfALocation) {
    EnterWithWindows();
    ShowMap();
    EXPECT_EQ(scheme().view_offset.x, -50);
    EXPECT_EQ(scheme().view_offset.y, -50);
    EXPECT_EQ(scheme().centre.x, 10);
    EXPECT_EQ(scheme().centre.y, 10);
    EXPECT_EQ(scheme().hero_mark.x, 5 + 50);
    EXPECT_EQ(scheme().hero_mark.y, 1 + 50);
    for (int i = 0; i < 4; ++i)
        PressKey(lumora::Right);
    EXPECT_EQ(scheme().view_offset.x, 6);
    EXPECT_EQ(scheme().hero_mark.x, 2);  // column 5 lies left of the view: at the edge
    PressKey(lumora::Down);
    EXPECT_EQ(scheme().view_offset.y, -36);
    PressKey(lumora::Fire);
    EXPECT_EQ(scheme().view_offset.x, -50);
    EXPECT_EQ(scheme().view_offset.y, -50);
    PressKey(lumora::Left);
    PressKey(lumora::Up);
    EXPECT_EQ(scheme().view_offset.x, -64);
    EXPECT_EQ(scheme().view_offset.y, -64);

    map().Close();
    ShowMap();
    EXPECT_EQ(scheme().view_offset.x, -50);
    EXPECT_EQ(scheme().view_offset.y, -50);
    EXPECT_FALSE(system_.IsQuitRequested());
}

struct GoalCase {
    const char* name;
    uint8_t stage;  // 0: no active quest
    lumora::Vector3s quest_pos;
    Point quest_mark;
};

class MapGoal : public MapTest, public testing::WithParamInterface<GoalCase> {};

TEST_P(MapGoal, MarksTheActiveQuestsGoalOnlyOutsideTheView) {
    EnterWithWindows();
    if (GetParam().stage != 0)
        ActiveSagaAt(GetParam().stage);
    ShowMap();
    EXPECT_EQ(scheme().quest_pos.x, GetParam().quest_pos.x);
    EXPECT_EQ(scheme().quest_pos.y, GetParam().quest_pos.y);
    EXPECT_EQ(scheme().quest_pos.z, GetParam().quest_pos.z);
    EXPECT_EQ(scheme().quest_mark.x, GetParam().quest_mark.x);
    EXPECT_EQ(scheme().quest_mark.y, GetParam().quest_mark.y);
    EXPECT_FALSE(system_.IsQuitRequested());
}

INSTANTIATE_TEST_SUITE_P(Cases, MapGoal,
                         testing::Values(GoalCase{"no_quest", 0, {-1, -1, -1}, {-1, -1}},
                                         GoalCase{"two_east_in_view", 1, {12, 10, 0}, {-1, -1}},
                                         GoalCase{"three_east_at_the_edge", 2, {13, 10, 0}, {125, 64}},
                                         GoalCase{"another_layer", 3, {10, 10, 1}, {-1, -1}}),
                         [](const auto& info) { return info.param.name; });

TEST_F(MapTest, TheHeroMarkFollowsAWalkAtEveryDraw) {
    EnterWithWindows();
    ShowMap();
    LocalPlayer* hero = play().local_player;
    ASSERT_NE(hero, nullptr);
    hero->SetCellPosition(Point{9, 4});
    hero->state = BaseActorState::State_Move;
    gui_->DrawAll(&render_);
    EXPECT_EQ(scheme().hero_mark.x, 9 + 50);
    EXPECT_EQ(scheme().hero_mark.y, 4 + 50);
    hero->state = BaseActorState::State_Idle;
    hero->SetCellPosition(Point{12, 4});
    gui_->DrawAll(&render_);
    EXPECT_EQ(scheme().hero_mark.x, 9 + 50);  // standing: nothing moves the mark
}

TEST_F(MapTest, TheLegendTintsTheHouseMarksLikeTheMap) {
    EnterWithWindows();
    ShowMap();
    PressKey(lumora::RightSoft);
    MenuMapLegend& legend = *gui_->menu_map_legend;
    ASSERT_TRUE(legend.Visible());
    EXPECT_FALSE(legend.right_soft_key.Visible());
    EXPECT_EQ(legend.fr_shop.tint, (lumora::ColorShift{-124, -40, -1}));
    EXPECT_EQ(legend.fr_arena.tint, (lumora::ColorShift{127, -26, -128}));
    EXPECT_EQ(Text(legend.lb_legend_4.text), Text(language_.GetGuiString(17)));
    EXPECT_EQ(legend.lb_legend_4.y, 48);
    // The two houses' ink (from their pictures' top row) starts on the row where the capitals of their rows'
    // captions do (the shop's and the arena's): 5 rows below a row's top in the demo's plain font, 2 in its
    // outlined one, whose low accents leave less room above the capitals.
    EXPECT_EQ(Text(legend.lb_legend_6.text), Text(language_.GetGuiString(122)));
    EXPECT_EQ(legend.fr_shop.y, legend.lb_legend_6.y + 5);
    EXPECT_EQ(legend.fr_arena.y, legend.lb_legend_7.y + 5);
    legend.lb_legend_6.SetFont(data_.font_5b);
    legend.Layout();
    EXPECT_EQ(legend.fr_shop.y, legend.lb_legend_6.y + 2);
    EXPECT_EQ(legend.fr_arena.y, legend.lb_legend_7.y + 5);
    // A house whose ink starts 3 rows below its picture's top stands 3 rows higher.
    const lumora::Picture* house = legend.fr_arena.Picture();
    ASSERT_NE(house, nullptr);
    ASSERT_NE(house->frame, nullptr);
    lumora::ImageFrame lower_frame = *house->frame;
    lower_frame.y = static_cast<lumora::i16>(lower_frame.y - 3);
    lower_frame.h = static_cast<lumora::i16>(lower_frame.h + 3);
    lumora::Picture lower = *house;
    lower.frame = &lower_frame;
    lower.next = nullptr;
    legend.fr_arena.SetPicture(&lower);
    legend.Layout();
    EXPECT_EQ(legend.fr_arena.y, legend.lb_legend_7.y + 5 - 3);
    legend.fr_arena.SetPicture(house);
    EXPECT_EQ(Text(legend.lb_legend_10.text), Text(language_.GetGuiString(81)));
    PressKey(lumora::LeftSoft);
    EXPECT_FALSE(legend.Visible());
    EXPECT_TRUE(map().Visible());
}

TEST_F(MapTest, ConfirmingAnErrorBoxOverTheMapEndsTheSessionAndClosesIt) {
    EnterWithWindows();
    ShowMap();
    gui_->ShowError(static_cast<lumora::i32>(MessageSeverity::Error), 43);
    PressKey(lumora::LeftSoft);
    EXPECT_EQ(data_.game_play, nullptr);
    EXPECT_FALSE(map().Visible());
    gui_->DrawAll(&render_);
    EXPECT_FALSE(system_.IsQuitRequested());
}

}  // namespace
}  // namespace game_test
