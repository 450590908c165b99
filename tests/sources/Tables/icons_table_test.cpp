// IconsTable over icon trees: pictures mapped by their decimal names, id 0 skipped, a name that is not a
// number failing the load, and the demo data's icons.
#include "sources/Tables/IconsTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/render2d.h"
#include "sources/GlobalData.h"
#include "tests/sources/game_data_fixture.h"
#include "tools/gamedata/fixtures.h"
#include "tools/gamedata/gui_art.h"

namespace game_test {
namespace {

using gamedata::Canvas;
using gamedata::PackBuilder;
using gamedata::PictureSet;

class IconsTableTest : public GameDataTest {
protected:
    void SetUp() override {
        GameDataTest::SetUp();
        ASSERT_TRUE(render_.Init(5, 6, 5));
        render_.EnableDirectColor();
        data_.system = &system_;
        data_.render = &render_;
    }
    void TearDown() override {
        table_.reset();
        render_.ReleaseImages();
        GameDataTest::TearDown();
    }

    void Mount(const PackBuilder& pack) {
        pack.WriteTo(folder_.path(), gamedata::PackWriter::Compression::kStored);
        ASSERT_TRUE(pack_.OpenPack(lumora::WString(u"duskmere.pak")));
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

    lumora::Render2D render_;
    GlobalData data_;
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
    EXPECT_EQ(table_->icons.size(), gamedata::DemoItemIconIds().size());
    for (int id : gamedata::DemoItemIconIds())
        EXPECT_EQ(WidthOf(static_cast<lumora::u32>(id)), 16) << id;
}

}  // namespace
}  // namespace game_test
