// SchemeMap: the painted overview of a generated world (detail, fog, dimming, the quest tint, secluded
// locations, direct-colour indices), its marks and their clamping, a location file too short to paint, and
// the demo legend's swatches against the pixels the map paints.
#include "sources/SchemeMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/core/color.h"
#include "sources/Actors/BaseActor.h"
#include "sources/GameGraphics.h"
#include "sources/GamePlay.h"
#include "sources/GuiPictureId.h"
#include "tests/sources/location_data_fixture.h"
#include "tools/gamedata/fixtures.h"
#include "tools/gamedata/world_writer.h"

namespace game_test {
namespace {

using lumora::Point;
using lumora::u16;
using lumora::u8;
using lumora::Vector3s;

constexpr u16 kKey = 0x0F0F;
constexpr u16 kFog = 0xF642;          // map colour 12 (0xF753 as 4444), dimmed
constexpr u16 kGrass = 0xFDC7;        // kind 0 of a free cell, in the centre
constexpr u16 kGrassDimmed = 0xFCB6;  // the same elsewhere
constexpr u16 kBlocked = 0xF753;      // a blocked cell of kind 0, in the centre

// Layer 0 holds (10, 10), (11, 10), (8, 10) and (10, 11); (10, 11) has a file too short to paint.
class SchemeMapTest : public LocationDataTest {
protected:
    void SetUp() override {
        LocationDataTest::SetUp();
        ASSERT_TRUE(plain_.Init(5, 6, 5));
        data_.render = &plain_;

        gamedata::LayerBits layer;
        gamedata::PackBuilder pack;
        auto add = [&](int x, int y, const gamedata::LocationFile& file) {
            layer.Set(x, y);
            pack.Add(gamedata::LocationFileName(x, y, 0), gamedata::WriteLocationFile(file));
        };
        gamedata::LocationFile centre;
        centre.scheme.fill(0x20);
        centre.Cell(1, 0) = 0x00;  // blocked, kind 0
        centre.Cell(2, 0) = 0x13;  // respawn point
        centre.Cell(3, 0) = 0x15;  // entrance: a house
        centre.Cell(4, 0) = 0x0C;  // blocked, kind 12: white
        centre.Cell(5, 0) = 0x0A;  // blocked passage down
        add(10, 10, centre);
        gamedata::LocationFile east;
        east.scheme.fill(0x20);
        add(11, 10, east);
        gamedata::LocationFile west;
        west.scheme.fill(0x00);
        west.Cell(27, 0) = 0x20;
        add(8, 10, west);
        layer.Set(10, 11);
        pack.Add(gamedata::LocationFileName(10, 11, 0), gamedata::Bytes(100, 0x20));
        pack.Add(gamedata::LayerFileName(0), layer.Write());
        Mount(pack);

        for (int x : {8, 10, 11})
            loader_->UncoverLocation(Vector3s{static_cast<lumora::i16>(x), 10, 0});
        map_.Init(&data_);
        map_.SetCentre(Vector3s{10, 10, 0});
        map_.ResetView();
    }

    u16 Pixel(int x, int y) const { return map_.image->pixels[y * kSchemeMapSide + x]; }

    lumora::Render2D plain_;
    SchemeMap map_;
};

TEST_F(SchemeMapTest, StartsAsColourKey) {
    ASSERT_NE(map_.image->pixels, nullptr);
    EXPECT_EQ(Pixel(0, 0), kKey);
    EXPECT_EQ(Pixel(127, 127), kKey);
    EXPECT_NE(map_.image->flags & lumora::kImageKeyed, 0u);
    EXPECT_EQ(map_.quest_mark, (Point{-1, -1}));
}

TEST_F(SchemeMapTest, PaintsTheCentreInDetailAndDimsTheRest) {
    map_.UpdateVisibleLocations();
    EXPECT_EQ(map_.view_offset, (Point{-50, -50}));
    // Location (10, 10) starts at pixel (50, 50), one pixel per cell.
    EXPECT_EQ(Pixel(50, 50), kGrass);
    EXPECT_EQ(Pixel(51, 50), kBlocked);
    EXPECT_EQ(Pixel(54, 50), 0xFFFF);
    EXPECT_EQ(Pixel(55, 50), 0xF5A5);  // kind 10
    EXPECT_EQ(Pixel(77, 77), kGrass);
    // Its eastern neighbour is uncovered and dimmed.
    EXPECT_EQ(Pixel(78, 50), kGrassDimmed);
    EXPECT_EQ(Pixel(105, 77), kGrassDimmed);
    // (8, 10) starts at pixel -6: its column 27 lands on pixel 21, the rest of it dimmed blocked cells.
    EXPECT_EQ(Pixel(21, 50), kGrassDimmed);
    EXPECT_EQ(Pixel(20, 50), SchemeMap::DimColor(kBlocked));
    // (9, 10) does not exist, (11, 9) neither, (12, 12) lies in the window's last row: all fog.
    EXPECT_EQ(Pixel(22, 50), kFog);
    EXPECT_EQ(Pixel(49, 49), kFog);
    EXPECT_EQ(Pixel(127, 127), kFog);
    EXPECT_EQ(Pixel(0, 0), kFog);
}

TEST_F(SchemeMapTest, FoggedLocationsShowOnlyWhileTheFogSwitchIsOn) {
    loader_->ClearUncovered();
    loader_->UncoverLocation(Vector3s{10, 10, 0});
    map_.UpdateVisibleLocations();
    EXPECT_EQ(Pixel(78, 50), kFog);
    console_.flags &= static_cast<u8>(~kConsoleFog);
    map_.UpdateVisibleLocations();
    EXPECT_EQ(Pixel(78, 50), kGrassDimmed);
}

TEST_F(SchemeMapTest, MarksRespawnPointsAndHousesWithTheirTint) {
    map_.UpdateVisibleLocations();
    ASSERT_EQ(map_.resp_marks.size(), 1u);
    EXPECT_EQ(map_.resp_marks[0], (Point{52, 50}));
    ASSERT_EQ(map_.house_marks.size(), 1u);
    EXPECT_EQ(map_.house_marks[0].pos, (Point{53, 50}));
    EXPECT_EQ(map_.house_marks[0].tint.r, -124);
    EXPECT_EQ(map_.house_marks[0].tint.g, -40);
    EXPECT_EQ(map_.house_marks[0].tint.b, -1);
    // A repaint rebuilds the lists rather than adding to them.
    map_.UpdateVisibleLocations();
    EXPECT_EQ(map_.resp_marks.size(), 1u);
    EXPECT_EQ(map_.house_marks.size(), 1u);
}

TEST_F(SchemeMapTest, QuestLocationIsTintedInViewAndMarkedAtTheEdgeOutOfIt) {
    map_.SetQuestMark(Vector3s{11, 10, 0});
    map_.UpdateVisibleLocations();
    EXPECT_EQ(map_.quest_mark, (Point{-1, -1}));
    EXPECT_EQ(Pixel(78, 50), SchemeMap::DimColor(kGrass | 0x0070));
    EXPECT_EQ(Pixel(50, 50), kGrass);
    // A fogged quest location is tinted too.
    map_.SetQuestMark(Vector3s{12, 10, 0});
    map_.UpdateVisibleLocations();
    EXPECT_EQ(Pixel(106, 50), kFog | 0x0070);
    // Scrolled out of view, the mark sits on the edge facing it.
    map_.Scroll(-140, 0);
    EXPECT_EQ(map_.view_offset, (Point{-190, -50}));
    EXPECT_EQ(map_.quest_mark, (Point{125, 64}));
    map_.Scroll(0, 400);
    EXPECT_EQ(map_.quest_mark, (Point{125, 2}));
    // Another layer or no quest: hidden.
    map_.SetQuestMark(Vector3s{12, 10, 1});
    EXPECT_EQ(map_.quest_mark, (Point{-1, -1}));
    map_.SetQuestMark(Vector3s{12, 10, 0});
    map_.ClearQuestMark();
    EXPECT_EQ(map_.quest_mark, (Point{-1, -1}));
}

TEST_F(SchemeMapTest, SecludedHeroLocationHidesEveryOtherLocation) {
    GamePlay play;
    play.location.descriptor.loc_kind = 3;
    data_.game_play = &play;
    map_.UpdateVisibleLocations();
    EXPECT_EQ(Pixel(50, 50), kGrass);
    EXPECT_EQ(Pixel(78, 50), kFog);
    play.location.descriptor.loc_kind = 2;
    map_.UpdateVisibleLocations();
    EXPECT_EQ(Pixel(78, 50), kGrassDimmed);
    data_.game_play = nullptr;
}

TEST_F(SchemeMapTest, ShortLocationFileStopsTheRepaintWithAnAssertion) {
    loader_->UncoverLocation(Vector3s{10, 11, 0});
    map_.UpdateVisibleLocations();
    EXPECT_TRUE(Asserted("g_data->location_loader->LoadInfo(curr_loc_world_pos, 0, scheme)"));
    // Rows are painted top to bottom: the row of (10, 11) stops at its first location, x 8.
    EXPECT_EQ(Pixel(50, 50), kGrass);
    EXPECT_EQ(Pixel(50, 78), kKey);
}

TEST_F(SchemeMapTest, HeroMarkStandsOnTheLocalHerosCell) {
    GamePlay play;
    auto* hero = new LocalPlayer;   // the session owns it
    hero->BaseActor::Init(&data_);  // no doll: only its cell counts
    hero->actor_id = 1;
    hero->SetCellPosition(Point{5, 6});
    play.AddActor(hero);
    play.local_player = hero;
    data_.game_play = &play;
    map_.ResetView();
    EXPECT_EQ(map_.hero_mark, (Point{55, 56}));
    data_.game_play = nullptr;
}

TEST_F(SchemeMapTest, MarksStayInsideTheImage) {
    map_.PlaceHeroMark(Point{0, 27});
    EXPECT_EQ(map_.hero_mark, (Point{50, 77}));
    map_.Scroll(60, -80);
    map_.PlaceHeroMark(Point{0, 27});
    EXPECT_EQ(map_.hero_mark, (Point{2, 125}));

    map_.ResetView();
    const Vector3s hero{10, 10, 0};
    map_.PlaceGroupMark(0, Vector3s{11, 10, 0}, Point{3, 4}, hero);
    EXPECT_EQ(map_.group_marks[0], (Point{81, 54}));
    map_.PlaceGroupMark(6, Vector3s{20, 10, 1}, Point{0, 0}, hero);
    EXPECT_EQ(map_.group_marks[6], (Point{125, 50}));
    EXPECT_EQ(map_.group_mark_layers[6], 1);
    // There are seven member slots: an eighth member is not marked.
    map_.PlaceGroupMark(7, Vector3s{11, 10, 0}, Point{3, 4}, hero);
    map_.PlaceGroupMark(-1, Vector3s{11, 10, 0}, Point{3, 4}, hero);
    EXPECT_EQ(map_.group_marks[6], (Point{125, 50}));
    EXPECT_EQ(map_.group_mark_layers[6], 1);
    // Until the group model exists, updating the marks leaves no member.
    map_.UpdateGroupMarks();
    for (int i = 0; i < kGroupMarkSlots; ++i)
        EXPECT_EQ(map_.group_mark_layers[i], SchemeMap::kNoMember);
}

TEST_F(SchemeMapTest, DirectColourWritesPaletteIndices) {
    data_.render = &render_;
    SchemeMap map;
    map.Init(&data_);
    ASSERT_NE(map.image->indices, nullptr);
    const lumora::ColorTable& palette = map.image->palettes[0];
    EXPECT_EQ(palette.colors[map.image->indices[0]], 0x0000F81Fu);
    map.SetCentre(Vector3s{10, 10, 0});
    map.ResetView();
    map.UpdateVisibleLocations();
    // 0xFDC7 as RGB565 with alpha 15 x 16.
    const lumora::u32 grass = lumora::Color444To565(kGrass) | (240u << 16);
    EXPECT_EQ(palette.colors[map.image->indices[50 * kSchemeMapSide + 50]], grass);
}

// The demo legend's colour swatches, drawn beside the map, show the very pixels the map paints for the
// current location, an uncovered quest location and unexplored land.
TEST_F(SchemeMapTest, TheDemoLegendsSwatchesShowTheMapsColours) {
    gamedata::PackBuilder art;
    gamedata::fixtures::AddGuiGraphics(art);
    art.WritePack(Path("legend.pak"), gamedata::PackWriter::Compression::kStored);
    ASSERT_TRUE(pack_.OpenPack(lumora::WString(u"legend.pak")));
    data_.render = &render_;
    GameGraphics graphics;
    graphics.g_data = &data_;
    ASSERT_TRUE(graphics.LoadGuiGraphics());
    ASSERT_NE(graphics.pictures[GPI_MNU_MAP_LEGEND], nullptr);

    std::fill_n(render_.back_buffer, render_.width * render_.height, 0u);
    SchemeMap map;
    map.Init(&data_);
    map.SetCentre(Vector3s{10, 10, 0});
    map.SetQuestMark(Vector3s{11, 10, 0});
    map.ResetView();
    map.UpdateVisibleLocations();
    map.Draw(Point{0, 0});
    lumora::Picture legend_at;
    legend_at.x = kSchemeMapSide;
    legend_at.alpha = 255;
    legend_at.UpdateCorners();
    render_.DrawPicture(legend_at, graphics.pictures[GPI_MNU_MAP_LEGEND], 0, nullptr);
    render_.Flush();
    const auto screen = [this](int x, int y) { return render_.back_buffer[y * render_.width + x] & 0xFFFF; };

    // A legend row's swatch fills 7 x 5 pixels inside its outline, centred on x 13 and 8 rows below the
    // row's top.
    struct Swatch {
        const char* meaning;
        int row;
        Point on_map;  // free ground of the current location, of the quest location, and no location
    };
    for (const Swatch& swatch :
         {Swatch{"current location", 108, {60, 60}}, Swatch{"quest location", 48, {90, 60}},
          Swatch{"unexplored land", 123, {30, 60}}}) {
        SCOPED_TRACE(swatch.meaning);
        std::set<lumora::u32> shown;
        for (int y = swatch.row + 6; y <= swatch.row + 10; ++y)
            for (int x = kSchemeMapSide + 10; x <= kSchemeMapSide + 16; ++x)
                shown.insert(screen(x, y));
        EXPECT_EQ(shown, std::set<lumora::u32>{screen(swatch.on_map.x, swatch.on_map.y)});
    }
}

TEST(SchemeMapColors, TableAndConversions) {
    SchemeMap map;
    EXPECT_EQ(map.GetColor(0), 0xFF70C4D0u);
    EXPECT_EQ(map.GetColor(5), 0xFF7F5804u);
    EXPECT_EQ(map.GetColor(11), 0xFF0066FFu);
    EXPECT_EQ(map.GetColor(12), 0xFFFFFFFFu);
    EXPECT_EQ(map.map_colors[12], 0xFF3E5D77u);
    EXPECT_EQ(SchemeMap::To4444(0xFF70C4D0), kGrass);
    EXPECT_EQ(SchemeMap::DimColor(kGrass), kGrassDimmed);
    EXPECT_EQ(SchemeMap::DimColor(0x0FFF), 0x0EEE);
    EXPECT_EQ(map.quest_pos.x, -1);
}

}  // namespace
}  // namespace game_test
