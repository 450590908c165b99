// IconsTable over icon trees: pictures mapped by their decimal names, id 0 skipped, a name that is not a
// number failing the load, and the demo data's icons.
#include "sources/Tables/IconsTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/sources/render_data_fixture.h"
#include "tools/gamedata/fixtures.h"
#include "tools/gamedata/gui_art.h"
#include "tools/gamedata/icon_art.h"

namespace game_test {
namespace {

using gamedata::Canvas;
using gamedata::PackBuilder;
using gamedata::PictureSet;

class IconsTableTest : public RenderDataTest {
protected:
    void TearDown() override {
        table_.reset();
        RenderDataTest::TearDown();
    }

    // An icon tree whose first group holds a picture per name, each w pixels wide.
    void MountIcons(const std::vector<std::pair<std::string, int>>& icons) {
        PictureSet set("icons/item_icons");
        set.AddGroup("icons");
        for (const auto& [name, w] : icons)
            set.AddPicture("icons", name, Canvas(w, 2, 0xFF204060));
        set.AddPicture("later", "99", Canvas(2, 2, 0xFF204060));
        PackBuilder pack;
        pack.Add(set.Build());
        Mount(pack);
    }

    lumora::i32 WidthOf(lumora::u32 id) const {
        lumora::i32 w = -1, h = -1;
        lumora::GetPictureSize(table_->GetIcon(id), w, h);
        return w;
    }

    std::unique_ptr<IconsTable> table_ = std::make_unique<IconsTable>();
};

TEST_F(IconsTableTest, MapsThePicturesOfTheFirstNodeByNumber) {
    MountIcons({{"12", 3}, {"0", 4}, {"7", 5}, {"12", 6}});
    ASSERT_TRUE(table_->Init(&data_));
    EXPECT_EQ(table_->icons.size(), 2u);
    EXPECT_EQ(WidthOf(7), 5);
    EXPECT_EQ(WidthOf(12), 6);  // a repeated id keeps the later picture
    EXPECT_EQ(table_->GetIcon(0), nullptr);
    EXPECT_EQ(table_->GetIcon(99), nullptr);  // not in the first node
    EXPECT_EQ(table_->GetIcon(8), nullptr);
}

TEST_F(IconsTableTest, ANameThatIsNotANumberFailsTheLoad) {
    MountIcons({{"3", 2}, {"12a", 2}, {"4", 2}});
    EXPECT_FALSE(table_->Init(&data_));
    EXPECT_NE(table_->GetIcon(3), nullptr);  // mapped before the bad name
    EXPECT_EQ(table_->GetIcon(4), nullptr);
}

TEST_F(IconsTableTest, AnEmptyGroupLoadsNoIcons) {
    MountIcons({});
    EXPECT_TRUE(table_->Init(&data_));
    EXPECT_TRUE(table_->icons.empty());
}

TEST_F(IconsTableTest, FailsWithoutTreeOrGlobalData) {
    Mount(PackBuilder().Add("other.dat", {1}));
    EXPECT_FALSE(table_->Init(&data_));
    EXPECT_FALSE(table_->Init(nullptr));
}

TEST_F(IconsTableTest, DemoItemsAndSkillsHaveTheirIcons) {
    PackBuilder pack;
    gamedata::fixtures::AddItemIcons(pack);
    Mount(pack);
    ASSERT_TRUE(table_->Init(&data_));
    ASSERT_FALSE(gamedata::DemoItemIconIds().empty());
    EXPECT_EQ(table_->icons.size(),
              gamedata::DemoItemIconIds().size() + gamedata::DemoPortraitIconIds().size());
    for (int id : gamedata::DemoItemIconIds())
        EXPECT_EQ(WidthOf(static_cast<lumora::u32>(id)), 24) << id;  // the middle of a 32-pixel slot
    for (int id : gamedata::DemoPortraitIconIds())
        EXPECT_EQ(WidthOf(static_cast<lumora::u32>(id)), 16) << id;  // an actor panel's portrait
}

}  // namespace
}  // namespace game_test
