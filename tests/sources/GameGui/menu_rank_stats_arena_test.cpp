// The statistics, rank information and arena rating windows: the nine rows, a rank's texts, values and
// tints, the refused ranks and the show without one, and the arena block refilled shown or hidden.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sources/Actors/LocalPlayer.h"
#include "sources/GameGui/MenuArenaRate.h"
#include "sources/GameGui/MenuCharStats.h"
#include "sources/GameGui/MenuRankInfo.h"
#include "sources/Tables/ItemRules.h"
#include "tests/sources/social_fixture.h"

namespace game_test {
namespace {

using lumora::ColorShift;
using lumora::i32;

ColorShift Shift(i32 r, i32 g, i32 b) {
    ColorShift shift;
    shift.Set(r, g, b);
    return shift;
}

// The tests drive the windows through gui_ and read the labels directly. Those about the arena
// call Enter first when they need a session; the rank and statistics windows are used without it.
class InfoWindowsTest : public SocialTest {
protected:
    MenuRankInfo& rank_info() { return *gui_->menu_rank_info; }
    MenuArenaRate& arena() { return *gui_->menu_arena_rate; }
    // The menu string, asserted to be in the demo data so that a comparison with it means something.
    std::u16string DemoText(i32 id) {
        const std::u16string text = GuiText(id);
        // An EXPECT and not an ASSERT, because ASSERT can be used only in functions that return
        // void. The test goes on with the empty text after the failure was reported.
        EXPECT_FALSE(text.empty()) << id;
        return text;
    }
    // SVP_ARENA_STATUS carrying those eight values.
    static Record ArenaRecord(const std::vector<int32_t>& values) {
        // The record has 36 bytes: 4 for the header and 8 values of 4 bytes. Value i starts at 4 +
        // 4 * i, so the last one starts at 32 and fills the record exactly; a ninth value would
        // not fit. The cast keeps the bits of negative numbers.
        Record record(36, 69);
        for (size_t i = 0; i < values.size(); ++i)
            record.U32(4 + 4 * i, static_cast<uint32_t>(values[i]));
        return record;
    }
    // The value labels by section: rating, victories, defeats.
    std::vector<std::u16string> ArenaValues() {
        // The labels are flattened section by section, so the value v of section s is found at 3 *
        // s + v.
        std::vector<std::u16string> values;
        for (const auto& section : arena().arena_values)
            for (const LabelBox& value : section)
                values.push_back(U16(value.text));
        return values;
    }
};

TEST_F(InfoWindowsTest, StatisticsShowNineTitlesAndTheFixedValue) {
    MenuCharStats& stats = *gui_->menu_char_stats;
    gui_->root_form->ShowForm(&stats);
    ASSERT_TRUE(stats.Visible());
    EXPECT_FALSE(stats.right_soft_key.Visible());
    // The titles have consecutive string ids from 113 on, and the rows lie 15 pixels apart: the
    // ninth has id 121 and y = 10 + 15 * 8 = 130.
    for (i32 i = 0; i < MenuCharStats::kRows; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(U16(stats.stat_title_labels[i].text), DemoText(113 + i));
        EXPECT_EQ(stats.stat_title_labels[i].tint, Shift(0, 0, -255));
        EXPECT_EQ(stats.stat_title_labels[i].y, 10 + 15 * i);
        EXPECT_EQ(U16(stats.stat_value_labels[i].text), u"9999");
        EXPECT_EQ(stats.stat_value_labels[i].x, 138);
        EXPECT_EQ(stats.stat_value_labels[i].font, data_.font_5);
    }
    // Pairwise: title 0, value 0, title 1, ...
    EXPECT_EQ(stats.window_frame.Children()[1], &stats.stat_value_labels[0]);
    EXPECT_EQ(stats.window_frame.Children()[2], &stats.stat_title_labels[1]);
    WaitInputLock();
    PressKey(lumora::LeftSoft);
    EXPECT_FALSE(stats.Visible());
}

// The expectations for one rank. The rarity is a number from which both the text, id 64 + rarity,
// and the tint are derived.
struct RankCase {
    const char* name;
    i32 rank;
    i32 alliance;
    const char16_t* reputation;
    ColorShift reputation_tint;
    lumora::u32 rarity;
    const char16_t* skill_level;
};

class RankInfoTest : public InfoWindowsTest, public testing::WithParamInterface<RankCase> {};

TEST_P(RankInfoTest, ShowsTheRanksTextsValuesAndTintsAndAHideClearsThem) {
    const RankCase& c = GetParam();
    gui_->ShowRankInfo(c.rank, c.alliance);
    ASSERT_TRUE(rank_info().Visible());
    // The name ids follow the rank from 94 on: rank 1 has id 95 and rank 11 has id 105, directly
    // below the first caption, 106.
    EXPECT_EQ(rank_info().name_str_id, 94 + c.rank);
    EXPECT_EQ(rank_info().rarity_str_id, 64 + static_cast<i32>(c.rarity));
    EXPECT_EQ(rank_info().rank_icon.Picture(), graphics_->GetRankIcon(c.alliance, c.rank));
    EXPECT_EQ(U16(rank_info().rank_name_text.text), DemoText(94 + c.rank));
    EXPECT_EQ(U16(rank_info().reputation_value.text), c.reputation);
    EXPECT_EQ(rank_info().reputation_value.tint, c.reputation_tint);
    EXPECT_EQ(U16(rank_info().rarity_value.text), DemoText(64 + static_cast<i32>(c.rarity)));
    EXPECT_EQ(rank_info().rarity_value.tint, QualityColorShift(c.rarity));
    EXPECT_EQ(U16(rank_info().skill_level_value.text), c.skill_level);
    EXPECT_EQ(U16(rank_info().reputation_caption.text), DemoText(106));
    EXPECT_EQ(U16(rank_info().rarity_caption.text), DemoText(107));
    EXPECT_EQ(U16(rank_info().skill_level_caption.text), DemoText(108));
    EXPECT_FALSE(rank_info().right_soft_key.Visible());

    WaitInputLock();
    PressKey(lumora::LeftSoft);
    EXPECT_FALSE(rank_info().Visible());
    // Hiding puts both ids back to -1, the value that the window's own check refuses, so it cannot
    // be shown again with the rank of an earlier call.
    EXPECT_EQ(rank_info().name_str_id, -1);
    EXPECT_EQ(rank_info().rarity_str_id, -1);
    EXPECT_EQ(rank_info().rank_icon.Picture(), nullptr);
    EXPECT_TRUE(rank_info().rank_name_text.text.empty());
    EXPECT_TRUE(rank_info().rarity_value.text.empty());
    EXPECT_TRUE(rank_info().skill_level_value.text.empty());
    EXPECT_EQ(U16(rank_info().reputation_value.text), c.reputation);  // kept
    EXPECT_FALSE(system_.IsQuitRequested());
}

// Ranks 1 and 11 are the two ends of the accepted range. The tint of the reputation depends on the
// alliance and not on the rank: the first two cases share theirs.
INSTANTIATE_TEST_SUITE_P(
    Ranks, RankInfoTest,
    testing::Values(RankCase{"FirstRankFirstAlliance", 1, 0, u"0", Shift(0, -127, -127), 0, u"5"},
                    RankCase{"SixthRankFirstAlliance", 6, 0, u"5600", Shift(0, -127, -127), 2, u"50"},
                    RankCase{"LastRankSecondAlliance", 11, 1, u"60000", Shift(-255, 0, 0), 4, u"100"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InfoWindowsTest, TheRankRowsStackBelowTheIcon) {
    gui_->ShowRankInfo(2, 0);
    const MenuRankInfo& w = rank_info();
    const i32 width = w.window_frame.width;
    EXPECT_EQ(w.rank_border.x, 2);
    EXPECT_EQ(w.rank_border.width, 30);  // "fr_slot"
    EXPECT_EQ(w.rank_name_text.x, 30);
    // The text starts at 30 and is 32 narrower than the frame, which leaves 2 pixels at the right
    // edge.
    EXPECT_EQ(w.rank_name_text.width, width - 32);
    EXPECT_EQ(w.reputation_caption.y, 32);
    EXPECT_EQ(w.fr_reputation_icon.y, 54);
    EXPECT_EQ(w.reputation_value.x, 16 + 25);
    EXPECT_EQ(w.reputation_value.y, 52);
    // The same margin of 2 pixels: the value starts at 16 + 25 = 41 and is 43 narrower than the
    // frame.
    EXPECT_EQ(w.reputation_value.width, width - 16 - 27);
    EXPECT_EQ(w.rarity_caption.y, 67);
    EXPECT_EQ(w.skill_level_caption.y, 102);
    EXPECT_EQ(w.skill_level_value.y, 122);
    // The border lies over the icon.
    EXPECT_EQ(w.window_frame.Children()[0], &w.rank_icon);
    EXPECT_EQ(w.window_frame.Children()[1], &w.rank_border);
}

// The assertion is the text of the condition that must fail, so a case also proves which of the
// checks refused the call.
struct BadRank {
    const char* name;
    i32 rank;
    i32 alliance;
    const char* assertion;
};

class BadRankTest : public InfoWindowsTest, public testing::WithParamInterface<BadRank> {};

TEST_P(BadRankTest, FailsItsCheckAndLeavesTheWindowAsItWas) {
    // A valid rank goes in first, so there is a state that the refused call could damage. Rank 3
    // gives the name id 94 + 3 = 97, and rarity 0 gives 64.
    rank_info().SetRank(3, 1);
    const lumora::Picture* icon = rank_info().rank_icon.Picture();
    rank_info().SetRank(GetParam().rank, GetParam().alliance);
    EXPECT_TRUE(Asserted(GetParam().assertion));
    // The ids, icon, texts and tint must be those of rank 3, so SetRank has to finish its checks
    // before it writes to a field.
    EXPECT_EQ(rank_info().name_str_id, 97);
    EXPECT_EQ(rank_info().rarity_str_id, 64);
    EXPECT_EQ(rank_info().rank_icon.Picture(), icon);
    EXPECT_EQ(U16(rank_info().reputation_value.text), u"200");
    EXPECT_EQ(rank_info().reputation_value.tint, Shift(-255, 0, 0));
    EXPECT_EQ(U16(rank_info().skill_level_value.text), u"20");
}

// Rank 0 has a check of its own, while 12 and -1 lie just outside the range on either side.
// Alliance 2 is the first one beyond the two that exist.
INSTANTIATE_TEST_SUITE_P(Refused, BadRankTest,
                         testing::Values(BadRank{"RankNone", 0, 0, "rank != ActorRanks::Rank_None"},
                                         BadRank{"RankTwelve", 12, 0, "ActorRanks::IsValid(rank)"},
                                         BadRank{"NegativeRank", -1, 1, "ActorRanks::IsValid(rank)"},
                                         BadRank{"AllianceTwo", 5, 2, "ActorAlliances::IsValid(alliance)"},
                                         // The rank is checked before the alliance.
                                         BadRank{"BothOutOfRange", 12, 2, "ActorRanks::IsValid(rank)"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InfoWindowsTest, ARankShownWithoutARankFailsItsCheck) {
    // No rank was set before, so the window still has its initial id of -1. The check reports it
    // and leaves the id as it is.
    gui_->root_form->ShowForm(&rank_info());
    EXPECT_TRUE(Asserted("name_str_id != -1"));
    EXPECT_EQ(rank_info().name_str_id, -1);
}

TEST_F(InfoWindowsTest, TheArenaBlockFillsTheSectionsShownOrHidden) {
    Enter();
    // The first two values are the ratings, followed by victories and defeats in pairs: 10 and 4
    // for the first section, 3 and 7 for the second, 0 and 0 for the third. The third section has
    // no rating of its own and repeats the first, 1500.
    ASSERT_EQ(Deliver(ArenaRecord({1500, 1320, 10, 4, 3, 7, 0, 0})), 1);
    EXPECT_FALSE(arena().Visible());
    const std::vector<std::u16string> block = {u"1500", u"10",   u"4", u"1320", u"3",
                                               u"7",    u"1500", u"0", u"0"};
    EXPECT_EQ(ArenaValues(), block);

    gui_->root_form->ShowForm(&arena());
    ASSERT_TRUE(arena().Visible());
    // Showing the window must give the same texts as the packet did while it was hidden.
    EXPECT_EQ(ArenaValues(), block);
    EXPECT_EQ(U16(arena().arena_title.text), DemoText(126));
    for (i32 s = 0; s < MenuArenaRate::kSections; ++s)
        EXPECT_EQ(U16(arena().arena_headers[s].text), DemoText(123 + s));
    EXPECT_FALSE(arena().right_soft_key.Visible());

    // Now the window is open and must refill at once. The smallest 32-bit number has no positive
    // counterpart, so a conversion that negates first and then prints would fail on it.
    ASSERT_EQ(Deliver(ArenaRecord({-25, 0, 0, 0, 0, 0, 0, INT32_MIN})), 1);
    const std::vector<std::u16string> negative = {u"-25", u"0",   u"0", u"0",          u"0",
                                                  u"0",   u"-25", u"0", u"-2147483648"};
    EXPECT_EQ(ArenaValues(), negative);
    EXPECT_FALSE(system_.IsQuitRequested());
}

TEST_F(InfoWindowsTest, TheArenaSectionsLieAtTheirRows) {
    Enter();
    gui_->root_form->ShowForm(&arena());
    const i32 width = arena().window_frame.width;
    EXPECT_EQ(arena().arena_title.width, width);
    // The positions are written out instead of being computed, so a changed distance between the
    // sections shows up here.
    const i32 header_y[] = {30, 70, 110};
    const i32 icon_x[] = {7, 72, 123};
    const i32 value_width[] = {45, 31, 31};
    for (i32 s = 0; s < MenuArenaRate::kSections; ++s) {
        EXPECT_EQ(arena().arena_headers[s].y, header_y[s]);
        for (i32 v = 0; v < MenuArenaRate::kValues; ++v) {
            SCOPED_TRACE(3 * s + v);
            const Frame& icon = arena().arena_icons[s][v];
            const LabelBox& value = arena().arena_values[s][v];
            EXPECT_EQ(icon.x, icon_x[v]);
            // The offset is (15 - 16) / 2. Plain integer division in C++ would cut this to 0, so
            // the layout has to round down explicitly to get -1.
            EXPECT_EQ(icon.y, header_y[s] + 19 - 1);  // a 16-pixel icon in a 15-pixel row: rounded down
            // The value starts 3 pixels after its 16-pixel icon: 7 + 19 = 26. With a width of 45
            // it ends at 71, one pixel before the next icon at 72; the second column ends at 122
            // in the same way, before 123.
            EXPECT_EQ(value.x, icon_x[v] + 16 + 3);
            EXPECT_EQ(value.y, header_y[s] + 19);
            EXPECT_EQ(value.width, value_width[v]);
        }
    }
}

TEST_F(InfoWindowsTest, TheArenaWindowWithoutASessionFillsNothing) {
    // Enter was not called, so there is no session to read from. The fill has to stop before the
    // first text is set, which the empty title shows.
    arena().FillContent();
    EXPECT_TRUE(arena().arena_title.text.empty());
    EXPECT_FALSE(system_.IsQuitRequested());
}

}  // namespace
}  // namespace game_test
