// Location drawing: the layers' depth keys, the fade over the local hero, markers and objects in the
// same list, the animated tiles advancing once per drawn frame, and a failed load keeping no tile object.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/draw_item.h"
#include "engine/render/render2d.h"
#include "sources/Actors/BaseActor.h"
#include "sources/Animation/DrawAnimationFrame.h"
#include "sources/Console.h"
#include "sources/FX/FxBase.h"
#include "sources/GamePlay.h"
#include "sources/Markers/MarkersManager.h"
#include "tests/sources/location_data_fixture.h"
#include "tools/gamedata/fixtures.h"
#include "tools/gamedata/picture_set.h"
#include "tools/gamedata/world_writer.h"

namespace game_test {
namespace {

struct Queued {
    lumora::i32 key;
    lumora::u8 alpha;
};

class LocationDrawTest : public LocationDataTest {
protected:
    void SetUp() override {
        LocationDataTest::SetUp();
        play_ = std::make_unique<GamePlay>();
        play_->g_data = &data_;
        play_->location.g_data = &data_;
        play_->markers_manager.g_data = &data_;
        data_.game_play = play_.get();
        gamedata::fixtures::AddWorld(pack_);
    }
    void TearDown() override {
        data_.game_play = nullptr;
        play_.reset();
        LocationDataTest::TearDown();
    }

    Location& location() { return play_->location; }

    // The draw list's items, in submission order.
    std::vector<Queued> List() const {
        std::vector<Queued> items;
        for (lumora::i32 i = 0; i < render_.item_count; ++i)
            items.push_back({render_.item_ptrs[i]->key, render_.item_ptrs[i]->item_alpha});
        return items;
    }
    static const Queued* Find(const std::vector<Queued>& items, lumora::i32 key) {
        for (const Queued& item : items) {
            if (item.key == key)
                return &item;
        }
        return nullptr;
    }
    // Every tile of every layer handed to the renderer, each layer flushed: the location's layers drawn
    // without leaving out the cells out of view.
    void DrawEveryCell() {
        const Location& at = location();
        for (const lumora::TileMap* layer : {&at.floor_layer, &at.misc_layer, &at.objects_layer}) {
            for (lumora::i32 r = 0; r < layer->height; ++r) {
                for (lumora::i32 c = 0; c < layer->width; ++c) {
                    const lumora::u32 tile = layer->cells[layer->CellIndex(c, r)];
                    if (tile == lumora::kNoTile)
                        continue;
                    DrawAnimationFrame(
                        &data_, layer->GetTilePicture(tile), static_cast<lumora::i16>(kCellSide * c),
                        static_cast<lumora::i16>(kCellSide * r), lumora::kFixedOne, lumora::kFixedOne, 0, 0,
                        0, layer->depth + (r * layer->width + c) * kCellDepthStep, lumora::ColorShift{}, 255,
                        0xFFFF, nullptr);
                }
            }
            render_.Flush();
        }
    }
    lumora::u32 Pixel(int x, int y) const { return render_.back_buffer[y * render_.width + x] & 0xFFFF; }

    std::unique_ptr<GamePlay> play_;
    gamedata::PackBuilder pack_;
};

TEST_F(LocationDrawTest, ObjectsLayerMarkersAndObjectsShareTheList) {
    Mount(pack_);
    ASSERT_TRUE(location().Load({10, 10, 0}));
    EXPECT_EQ(location().object_depth_base, location().objects_layer.depth);
    render_.SetOrigin(400, 0);
    auto* actor = new BaseActor;
    actor->Init(&data_);
    actor->actor_id = 5;
    actor->SetCellPosition({20, 5});
    play_->AddActor(actor);
    play_->markers_manager.AddMarker(actor, MarkerTypes::Selection);
    // Any picture stands in for the ground mark.
    play_->markers_manager.markers[0]->picture =
        location().floor_layer.GetTilePicture(location().floor_layer.cells[0]);

    const lumora::i32 base = location().object_depth_base;
    const lumora::i32 tree_key = base + (6 * 28 + 21) * kCellDepthStep;
    const lumora::i32 marker_key = base + (5 * 28 + 20) * kCellDepthStep + 5996;
    const lumora::Picture* tree = location().objects_layer.GetTilePicture(
        location().objects_layer.cells[location().objects_layer.CellIndex(21, 6)]);
    ASSERT_NE(tree, nullptr);

    location().Draw();
    std::vector<Queued> items = List();
    const Queued* tree_item = Find(items, tree_key + tree->depth);
    ASSERT_NE(tree_item, nullptr);
    EXPECT_EQ(tree_item->alpha, 255);
    ASSERT_NE(Find(items, marker_key), nullptr);
    // Floor and misc were flushed before the markers.
    for (const Queued& item : items)
        EXPECT_GE(item.key, base);
    render_.Flush();

    // The hero under the tree's crown fades it.
    location().SetHeroCells({21, 4}, {21, 5});
    location().Draw();
    items = List();
    tree_item = Find(items, tree_key + tree->depth);
    ASSERT_NE(tree_item, nullptr);
    EXPECT_EQ(tree_item->alpha, 150);
    render_.Flush();

    data_.draw_sequence = kDrawSequenceStart;
    EXPECT_EQ(TakeObjectDepth(&data_, actor->pixel), base + (5 * 28 + 20) * kCellDepthStep + 6000);
    EXPECT_EQ(TakeObjectDepth(&data_, actor->pixel), base + (5 * 28 + 20) * kCellDepthStep + 6100);
    EXPECT_EQ(data_.draw_sequence, 6200);
}

// The console's cursor switch outlines the cursor's cell in white over the world, at depth key 60000.
TEST_F(LocationDrawTest, TheCursorSwitchOutlinesTheCursorsCell) {
    Mount(pack_);
    ASSERT_TRUE(location().Load({10, 10, 0}));
    play_->cursor.SetCellPosition({2, 3});
    auto outline = [&] {
        std::vector<std::vector<lumora::i32>> lines;
        for (lumora::i32 i = 0; i < render_.item_count; ++i) {
            const lumora::DrawItem& item = *render_.item_ptrs[i];
            if (item.key != 60000)
                continue;
            EXPECT_EQ(item.item_color, 0xFFFu);
            lines.push_back(
                {item.item_corners[0], item.item_corners[1], item.item_corners[2], item.item_corners[3]});
        }
        render_.Flush();
        return lines;
    };
    location().Draw();
    EXPECT_TRUE(outline().empty());
    console_.flags = kConsoleCursor;
    location().Draw();
    EXPECT_EQ(outline(), (std::vector<std::vector<lumora::i32>>{
                             {48, 72, 72, 72}, {72, 72, 72, 96}, {72, 96, 48, 96}, {48, 96, 48, 72}}));
    console_.flags = 0;
}

TEST_F(LocationDrawTest, AnimatedTilesAdvanceOncePerDrawnFrame) {
    Mount(pack_);
    ASSERT_TRUE(location().Load({11, 10, 0}));
    ASSERT_FALSE(location().floor_tile_objects.empty());
    // The water at (6, 3) became a tile object and left its cell empty.
    EXPECT_EQ(location().floor_layer.cells[location().floor_layer.CellIndex(6, 3)], lumora::kNoTile);
    const TileObject* water = nullptr;
    for (const TileObject& object : location().floor_tile_objects) {
        if (object.cell_x == 6 && object.cell_y == 3)
            water = &object;
    }
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water->x, 144 << 16);
    EXPECT_EQ(water->player.duration, 16);

    // Frame 0 draws a light ripple at (2, 6) of the cell; frame 1 moves it right, from tick 9 on.
    render_.Clear();
    location().Draw();
    render_.Flush();
    EXPECT_EQ(water->player.elapsed, 1);
    EXPECT_NE(Pixel(144 + 2, 72 + 6), Pixel(144, 72));
    for (int frame = 2; frame <= 10; ++frame) {
        render_.Clear();
        location().Draw();
        render_.Flush();
    }
    EXPECT_EQ(water->player.elapsed, 10);
    EXPECT_EQ(Pixel(144 + 2, 72 + 6), Pixel(144, 72));
    EXPECT_NE(Pixel(144 + 5, 72 + 6), Pixel(144, 72));
}

TEST_F(LocationDrawTest, EffectTilesStartTheirEffectsAndAreCleared) {
    play_->fx_manager.g_data = &data_;
    Mount(pack_);
    ASSERT_TRUE(location().Load({11, 11, 0}));
    ASSERT_EQ(play_->fx_manager.fx_list.size(), 1u);  // the butterfly of the demo maze, with its frames
    const FxBase* effect = play_->fx_manager.fx_list[0];
    EXPECT_EQ(effect->owner, nullptr);
    EXPECT_EQ(effect->pixel.x, 1 * 24 << 16);
    EXPECT_EQ(effect->pixel.y, 13 * 24 << 16);
    EXPECT_FALSE(system_.IsQuitRequested());
    ASSERT_FALSE(location().effect_tiles.empty());
    const EffectTile& butterfly = location().effect_tiles[0];
    EXPECT_EQ(butterfly.fx_type, 0);
    EXPECT_EQ(butterfly.x, 1 * 24 << 16);
    EXPECT_EQ(butterfly.y, 13 * 24 << 16);
    EXPECT_EQ(location().misc_layer.cells[location().misc_layer.CellIndex(1, 13)], lumora::kNoTile);
}

TEST_F(LocationDrawTest, FailedLoadAfterTheTileSetWentKeepsNoTileObject) {
    AddFloorOnlyLocation(pack_);
    Mount(pack_);
    ASSERT_TRUE(location().Load({11, 10, 0}));
    ASSERT_FALSE(location().floor_tile_objects.empty());
    EXPECT_FALSE(location().Load({0, 0, 9}));
    EXPECT_TRUE(location().floor_tile_objects.empty());
    EXPECT_TRUE(location().misc_tile_objects.empty());
    EXPECT_TRUE(location().objects_tile_objects.empty());
    // The frame after the failure draws what is left without touching the old tile set.
    location().Draw();
    render_.Flush();
}

TEST_F(LocationDrawTest, CellsOutOfViewAreLeftOutWithoutChangingTheFrame) {
    Mount(pack_);
    ASSERT_TRUE(location().Load({10, 10, 0}));
    // The reference below draws tiles only.
    ASSERT_TRUE(location().floor_tile_objects.empty() && location().misc_tile_objects.empty() &&
                location().objects_tile_objects.empty());
    // Each reach holds a whole cell, the trees' crowns above it too, and is far smaller than the view.
    for (const lumora::Rect& reach :
         {location().floor_reach, location().misc_reach, location().objects_reach}) {
        EXPECT_TRUE(reach.x0 <= 0 && reach.y0 < 0 && reach.x1 >= kCellSide && reach.y1 >= kCellSide);
        EXPECT_TRUE(reach.x1 - reach.x0 < 320 / 2 && reach.y1 - reach.y0 < 240 / 2);
    }

    // The view's top-left in the world: inside, across each edge, the crowns of a row of trees just below
    // it, wholly outside.
    const lumora::Point origins[] = {{0, 0},     {200, 150},  {-100, -50}, {400, 500},
                                     {600, 560}, {150, -100}, {0, 24},     {-320, -240}};
    for (const lumora::Point& origin : origins) {
        SCOPED_TRACE(testing::Message() << "origin " << origin.x << ", " << origin.y);
        std::vector<lumora::u32> frames[2];
        lumora::u32 items[2] = {};
        for (int reference = 0; reference < 2; ++reference) {
            render_.SetOrigin(origin.x, origin.y);
            render_.Clear();
            const lumora::u32 before = render_.items_flushed;
            if (reference)
                DrawEveryCell();
            else
                location().Draw();
            render_.Flush();
            items[reference] = render_.items_flushed - before;
            frames[reference].assign(render_.back_buffer,
                                     render_.back_buffer + render_.width * render_.height);
        }
        EXPECT_EQ(items[0], items[1]);
        EXPECT_TRUE(frames[0] == frames[1]);
    }
}

}  // namespace
}  // namespace game_test
