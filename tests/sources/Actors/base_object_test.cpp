// BaseObject: placing by cell and by pixel, and the helpers on object kinds.
#include "sources/Actors/BaseObject.h"

#include <gtest/gtest.h>

#include "sources/Actors/BaseActor.h"

namespace game_test {
namespace {

// Scales are 16.16 fixed point, so kFixedOne means unscaled, and -1 is the direction of an object
// that faces nowhere.
TEST(BaseObject, StartsOpaqueFacingNowhereUnscaled) {
    BaseObject object;
    EXPECT_EQ(object.alpha, 255);
    EXPECT_EQ(object.direction, -1);
    EXPECT_EQ(object.scale_x, lumora::kFixedOne);
    EXPECT_EQ(object.scale_y, lumora::kFixedOne);
    EXPECT_TRUE(object.tint.IsZero());
    EXPECT_EQ(object.color_mask, 0xFFFF);
    EXPECT_EQ(object.GetClassID(), ObjectClassID::OCID_BaseObject);
}

// The centre is cell * 24 + 12 in 16.16 fixed point: cell 27, the last of the 28, gives 27 * 24 +
// 12 = 660.
TEST(BaseObject, CellPlacesAtItsCentre) {
    BaseObject object;
    object.SetCellPosition({0, 0});
    EXPECT_EQ(object.pixel.x, 12 << 16);
    EXPECT_EQ(object.pixel.y, 12 << 16);
    object.SetCellPosition({27, 27});
    EXPECT_EQ(object.pixel.x, 660 << 16);
    EXPECT_EQ(object.pixel.y, 660 << 16);
}

TEST(BaseObject, PixelGivesTheCellItLiesIn) {
    struct Case {
        lumora::Fixed x;
        lumora::i16 cell;
    };
    // The fraction 0xFD70 is about 0.99, so 23.99 still lies in cell 0 while 24 begins cell 1, and
    // 671.99 is still in cell 27. Rounding instead of cutting off would fail the first case.
    const Case cases[] = {{(23 << 16) + 0xFD70, 0}, {24 << 16, 1}, {(671 << 16) + 0xFD70, 27}, {0, 0}};
    for (const Case& c : cases) {
        BaseObject object;
        object.SetPixelPosition({c.x, 5 << 16});
        EXPECT_EQ(object.cell.x, c.cell) << c.x;
        EXPECT_EQ(object.cell.y, 0);
    }
}

TEST(ObjectClassID, Predicates) {
    // Checking the whole range also catches an id wrongly accepted. Id 2 is both collected and
    // lootable.
    for (lumora::i32 id = 0; id <= 14; ++id) {
        EXPECT_EQ(ObjectClassID::IsCollected(id), id >= 2 && id <= 4) << id;
        EXPECT_EQ(ObjectClassID::IsSolid(id), id == 5) << id;
        EXPECT_EQ(ObjectClassID::IsLootable(id), id == 2 || (id >= 7 && id <= 9)) << id;
    }
}

TEST(ObjectHelpers, FactionsExitsAndHeights) {
    // Class ids outside the known groups, here 0, 13 and -1, give faction 0.
    const std::pair<lumora::i32, lumora::i32> factions[] = {{0, 0}, {1, 1}, {3, 1}, {4, 2}, {9, 3},
                                                            {10, 4}, {12, 4}, {13, 0}, {-1, 0}};
    for (const auto& [class_id, faction] : factions)
        EXPECT_EQ(FactionOfClass(class_id), faction) << class_id;
    for (lumora::i32 action = 0; action <= 5; ++action)
        EXPECT_EQ(IsExitAction(action), action >= 1 && action <= 4) << action;
    BaseObject effect;
    BaseActor actor;
    // Null, an object that isn't an actor and an actor with nothing set up all count as having no
    // height.
    EXPECT_EQ(GetObjectHeight(nullptr), 0);
    EXPECT_EQ(GetObjectHeight(&effect), 0);
    EXPECT_EQ(GetObjectHeight(&actor), 0);
}

}  // namespace
}  // namespace game_test
