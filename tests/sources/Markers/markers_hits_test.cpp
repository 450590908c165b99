// MarkersManager and HitsManager: one marker per type and owner, the hits of one actor started 9 ticks
// apart, their fading, and the kinds refused.
#include <gtest/gtest.h>

#include <vector>

#include "sources/GlobalData.h"
#include "sources/Markers/Hit.h"
#include "sources/Markers/HitsManager.h"
#include "sources/Markers/MarkersManager.h"
#include "tests/sources/Actors/actor_world_fixture.h"
#include "tests/sources/GameGui/gui_render_fixture.h"

namespace game_test {
namespace {

class MarkersHitsTest : public ActorWorldTest {};

TEST_F(MarkersHitsTest, MarkerTypeIsKeptOncePerOwner) {
    BaseActor* a = AddActor(1, {5, 5});
    BaseActor* b = AddActor(2, {6, 5});
    MarkersManager& markers = play_.markers_manager;
    markers.AddMarker(a, MarkerTypes::QuestGiver);
    markers.AddMarker(a, MarkerTypes::QuestGiver);
    markers.AddMarker(b, MarkerTypes::QuestGiver);
    markers.AddMarker(a, MarkerTypes::Selection);
    ASSERT_EQ(markers.markers.size(), 3u);
    EXPECT_EQ(markers.markers[0]->pivot_y, 8);  // lifted by the owner's height (0) + 8
    EXPECT_EQ(markers.markers[2]->color_mask, 0xFF00);
    markers.RemoveMarker(a, MarkerTypes::QuestGiver);
    ASSERT_EQ(markers.markers.size(), 2u);
    EXPECT_EQ(markers.markers[0]->owner, b);
    markers.RemoveFor(a);
    ASSERT_EQ(markers.markers.size(), 1u);
    markers.AddMarker(nullptr, MarkerTypes::Selection);
    EXPECT_TRUE(Asserted("owner"));
    EXPECT_EQ(markers.markers.size(), 1u);
}

// Ticks after which each of three hits added together has started.
std::vector<int> StartTicks(HitsManager& hits, lumora::u16 id, int ticks) {
    std::vector<int> starts;
    size_t started = 0;
    for (int tick = 0; tick <= ticks; ++tick) {
        if (tick > 0)
            hits.Update();
        auto it = hits.hits.find(id);
        if (it == hits.hits.end())
            break;
        // Expired hits leave the list's head; count every hit that started so far.
        size_t now = 0;
        for (lumora::u32 i = 0; i < it->value.size(); ++i)
            now += it->value[i].started ? 1 : 0;
        const size_t gone = 3 - it->value.size();
        while (started < now + gone) {
            starts.push_back(tick);
            ++started;
        }
    }
    return starts;
}

TEST_F(MarkersHitsTest, HitsOfOneActorStartNineTicksApart) {
    BaseActor* actor = AddActor(4, {5, 5});
    HitsManager& hits = play_.hits_manager;
    hits.AddHit(actor, 0, 37);
    hits.AddHit(actor, 11, 15);
    hits.AddHit(actor, 2, 1);
    EXPECT_EQ(StartTicks(hits, 4, 30), (std::vector<int>{0, 9, 18}));
    const lumora::Vector<Hit>& list = hits.hits.find(4)->value;
    EXPECT_EQ(list[0].lifetime, 20);
    EXPECT_EQ(list[0].position.y, (132 - 12 - 30) << 16);
    EXPECT_EQ(std::u16string(list[1].text.c_str()), u"+15");
    EXPECT_EQ(list[1].tint, (lumora::ColorShift{0, -255, 0}));
    // 51 started ticks, then the list and its entry go.
    for (int tick = 30; tick < 18 + 51; ++tick)
        hits.Update();
    EXPECT_EQ(hits.hits.size(), 0u);
}

TEST_F(MarkersHitsTest, LateHitStartsAtOnceAndInvisibleOwnersGetNone) {
    BaseActor* actor = AddActor(4, {5, 5});
    HitsManager& hits = play_.hits_manager;
    hits.AddHit(actor, 1, 5);
    for (int i = 0; i < 20; ++i)
        hits.Update();
    hits.AddHit(actor, 1, 6);
    EXPECT_TRUE(hits.hits.find(4)->value[1].started);
    actor->SetVisibility(1);
    hits.AddHit(actor, 0, 37);
    EXPECT_EQ(hits.hits.find(4)->value.size(), 2u);
}

TEST_F(MarkersHitsTest, KindsOutsideTheTablesAreRefused) {
    BaseActor* actor = AddActor(4, {5, 5});
    HitsManager& hits = play_.hits_manager;
    for (lumora::i32 kind : {-1, 12, 255}) {
        hits.AddHit(actor, kind, 1);
        EXPECT_TRUE(Asserted("kind >= 0 && kind < HT_Count")) << kind;
    }
    EXPECT_TRUE(hits.hits.empty());
    Hit hit;
    hit.Init({}, HT_Bad, &data_, 0);
    EXPECT_TRUE(Asserted("type != HT_Bad"));
    EXPECT_EQ(hit.kind, HT_Bad);
}

TEST(HitAlpha, FallsWithTheLifetime) {
    const std::pair<lumora::i32, lumora::i32> alphas[] = {{50, 255}, {49, 254}, {40, 244}, {25, 191},
                                                          {10, 91},  {1, 10},   {0, 0}};
    for (const auto& [lifetime, alpha] : alphas)
        EXPECT_EQ(Hit::AlphaOf(lifetime), alpha) << lifetime;
}

// A hit's text in a font whose "1" is 31 pixels wide and "2" 32.
class HitTextTest : public GuiRenderTest {
protected:
    void SetUp() override {
        GuiRenderTest::SetUp();
        FillMonospaceFont(font_);
        font_.render = &render_;
        font_.glyph_metrics['1' - 32].right = 30;
        font_.glyph_metrics['2' - 32].right = 31;
        data_.render = &render_;
        data_.font_5b = &font_;
    }
    void TearDown() override {
        font_.Clear();
        GuiRenderTest::TearDown();
    }

    lumora::Font font_;
    GlobalData data_;
};

// The text is moved left by half its width rounded down to even.
TEST_F(HitTextTest, IsCentredByHalfItsEvenWidth) {
    const struct {
        lumora::i32 value;
        lumora::i32 left;
    } cases[] = {{1, 15}, {2, 16}, {12, 32}, {21, 32}};
    for (const auto& c : cases) {
        Hit hit;
        hit.Init(FixedPoint{100 * lumora::kFixedOne + 0x8000, 40 * lumora::kFixedOne}, 0, &data_, c.value);
        EXPECT_EQ(hit.position.x, (100 - c.left) * lumora::kFixedOne + 0x8000) << c.value;
        EXPECT_EQ(hit.position.y, 40 * lumora::kFixedOne) << c.value;
    }
}

// A hit draws its text as the font draws it at the whole pixels of its position, under its tint and the
// alpha of its lifetime, and leaves the font's alpha and colour shift as they were.
TEST_F(HitTextTest, DrawsItsTextTintedAndFadedAndRestoresTheFont) {
    const lumora::ColorShift own_shift{10, 20, 30};
    font_.alpha = 200;
    font_.color_shift = own_shift;
    Hit hit;
    hit.Init(FixedPoint{100 * lumora::kFixedOne, 40 * lumora::kFixedOne + 0xC000}, 0, &data_, 12);
    hit.lifetime = 25;
    hit.Draw();
    const std::vector<lumora::DrawItem> drawn = Items();
    EXPECT_EQ(font_.alpha, 200);
    EXPECT_EQ(font_.color_shift, own_shift);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].item_alpha, 191);

    render_.Flush();
    ClearItems();
    font_.alpha = 191;
    font_.color_shift = hit.tint;
    font_.DrawText(u"12", 100 - 32, 40);
    const std::vector<lumora::DrawItem> expected = Items();
    ASSERT_EQ(expected.size(), drawn.size());
    for (size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_EQ(PlacedOf(drawn[i]), PlacedOf(expected[i])) << i;
        EXPECT_EQ(drawn[i].item_alpha, expected[i].item_alpha) << i;
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_EQ(drawn[i].item_palette_steps[channel], expected[i].item_palette_steps[channel]) << i;
    }
    EXPECT_NE(drawn[0].item_palette_steps[1], 0);  // the damage tint takes green and blue away
    render_.Flush();
}

}  // namespace
}  // namespace game_test
