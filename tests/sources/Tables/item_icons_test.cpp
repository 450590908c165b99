// Item icons: ItemsTable::GetItemIcon through the icons table, and every icon the demo records name.
#include <gtest/gtest.h>

#include "engine/system/system.h"
#include "sources/Tables/BonusData.h"
#include "sources/Tables/DataTable.h"
#include "sources/Tables/IconsTable.h"
#include "sources/Tables/ItemsTable.h"
#include "sources/Tables/SkillData.h"
#include "tests/sources/render_data_fixture.h"
#include "tools/gamedata/fixtures.h"
#include "tools/gamedata/picture_set.h"
#include "tools/gamedata/record_writer.h"

namespace game_test {
namespace {

using namespace gamedata;

class ItemIcons : public RenderDataTest {
protected:
    void TearDown() override {
        icons_.reset();
        RenderDataTest::TearDown();
    }

    ItemsTable items_;
    std::unique_ptr<IconsTable> icons_ = std::make_unique<IconsTable>();
};

TEST_F(ItemIcons, AreFoundByTheItemsIconId) {
    ItemRecord with_icon;
    with_icon.id = 5;
    with_icon.icon_id = 9;
    ItemRecord without_icon;
    without_icon.id = 6;
    without_icon.icon_id = 10;
    PictureSet set("icons/item_icons");
    set.AddGroup("icons");
    set.AddPicture("icons", "9", Canvas(3, 2, 0xFF204060));
    set.AddPicture("icons", "5", Canvas(4, 2, 0xFF204060));  // the item's id is no icon id
    PackBuilder pack;
    pack.Add(set.Build());
    pack.Add("weapons.dat", WriteItemTable({with_icon, without_icon}, kWeaponRecordSize));
    for (const char* name : {"armors.dat", "rings.dat", "quest_items.dat", "craft_items.dat", "usable.dat"})
        pack.Add(name, {});
    Mount(pack);
    ASSERT_TRUE(items_.Init(&system_));
    EXPECT_EQ(items_.GetItemIcon(5), nullptr);  // no icons table yet
    ASSERT_TRUE(icons_->Init(&data_));
    items_.icons_table = icons_.get();
    EXPECT_EQ(items_.GetItemIcon(5), icons_->GetIcon(9));
    EXPECT_NE(items_.GetItemIcon(5), nullptr);
    EXPECT_EQ(items_.GetItemIcon(6), nullptr);  // its icon is missing
    EXPECT_EQ(items_.GetItemIcon(7), nullptr);  // no such item
}

// Every item, skill and bonus record of the demo data names an icon that the demo icon tree holds, so no
// slot showing one of them fails its icon assertion.
TEST_F(ItemIcons, ExistForEveryDemoItemSkillAndBonus) {
    PackBuilder pack;
    fixtures::AddTables(pack);
    fixtures::AddItemIcons(pack);
    Mount(pack);
    ASSERT_TRUE(icons_->Init(&data_));
    ASSERT_TRUE(items_.Init(&system_));
    items_.icons_table = icons_.get();
    DataTable<SkillData> skills;
    DataTable<BonusData> bonuses;
    ASSERT_TRUE(skills.Init(&system_, "skills.dat"));
    ASSERT_TRUE(bonuses.Init(&system_, "bonuses.dat"));
    ASSERT_FALSE(items_.items.empty());
    ASSERT_FALSE(skills.records.empty());
    ASSERT_FALSE(bonuses.records.empty());
    for (auto it = items_.items.begin(); it != items_.items.end(); ++it)
        EXPECT_NE(items_.GetItemIcon(it->key), nullptr) << "item " << it->key;
    for (const SkillData& skill : skills.records)
        EXPECT_NE(icons_->GetIcon(skill.icon_id), nullptr) << "skill " << skill.id;
    for (const BonusData& bonus : bonuses.records)
        EXPECT_NE(icons_->GetIcon(bonus.icon_id), nullptr) << "bonus " << bonus.id;
}

}  // namespace
}  // namespace game_test
