// The in-game screen and its radial menus over a test world: a real local hero, a connected game session
// client, skills and items with icons, and the hero's hotkeys in the configuration.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <string>

#include "sources/Actors/LocalPlayer.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuGame.h"
#include "sources/GameGui/MenuRadial_Hotkeys.h"
#include "sources/HotkeySet.h"
#include "sources/Tables/ItemData.h"
#include "sources/Tables/ItemsTable.h"
#include "tests/sources/GameGui/gui_probe.h"
#include "tests/sources/cursor_world_fixture.h"

namespace game_test {

// Items the bag, shop, hotkeys and loot tests give the hero: a sword (class 0: one a slot, with wear), a
// potion (class 11: twenty a slot), a shiny item (class 9, with the special tint) and a helmet.
constexpr lumora::u16 kSword = 1;
constexpr lumora::u16 kPotion = 80;
constexpr lumora::u16 kShiny = 90;
constexpr lumora::u8 kHelmetClass = 4;
constexpr lumora::u16 kHelmet = 0x0160;
// The side of the item and skill grids' square slots, in pixels.
constexpr lumora::i16 kSlot = 32;

// A packet's bytes written out one by one.
inline std::string ByteString(std::initializer_list<int> bytes) {
    std::string out;
    for (int b : bytes)
        out.push_back(static_cast<char>(b));
    return out;
}

struct TestSkill {
    lumora::u16 id;
    lumora::u16 usage;
    lumora::u16 cost;
    lumora::u32 icon_id;
};

class RadialWorldTest : public CursorWorldTest {
protected:
    void SetUp() override {
        CursorWorldTest::SetUp();
        local_ = hero_;
        local_->inventory.SetSize(Inventory_Slots_Max);
        play_.main_player_id = kHeroId;
        play_.g_data = &data_;  // the session's calls into the GUI; cleared before the session is destroyed
        data_.items_table = &items_;
        Connect();
    }
    void TearDown() override {
        data_.items_table = nullptr;
        play_.g_data = nullptr;
        CursorWorldTest::TearDown();
    }

    // Skill records (id, usage type, energy cost, icon id), each with an icon, and the hero's progress in
    // them at that level without cooldown.
    void SetSkillRecords(std::initializer_list<TestSkill> skills, lumora::u8 level = 0) {
        gamedata::Bytes bytes;
        for (const TestSkill& skill : skills) {
            gamedata::Bytes record(SkillData::kSize, 0);
            record[0] = static_cast<lumora::u8>(skill.id);
            record[12] = static_cast<lumora::u8>(skill.icon_id);
            record[16] = static_cast<lumora::u8>(skill.usage);
            record[18] = 4;
            record[20] = static_cast<lumora::u8>(skill.cost);
            record[21] = static_cast<lumora::u8>(skill.cost >> 8);
            bytes.insert(bytes.end(), record.begin(), record.end());
            AddIcon(skill.icon_id);
            SkillProgress progress;
            progress.level = level;
            play_.skills_manager.skills.insert(static_cast<lumora::u8>(skill.id), progress);
        }
        OpenPack({{"skills.dat", bytes}}, "skills.pak");
        ASSERT_TRUE(skills_table_.Init(&system_, "skills.dat"));
    }
    // An item record of that class with an icon of the same id.
    const ItemData* AddItem(lumora::u16 id, lumora::u8 item_class) {
        ItemData& item = item_records_.emplace_back();
        item.id = id;
        item.item_class = item_class;
        item.icon_id = id;
        items_.items.insert(id, &item);
        AddIcon(id);
        return &item;
    }
    // count of the item in the bag slot.
    void PutInBag(lumora::u32 slot, const ItemData* item, lumora::u16 count) {
        local_->inventory.slots[slot].item = item;
        local_->inventory.slots[slot].count = count;
    }
    Hotkey* Hotkeys() { return config_.CurrentHotkeys(kHeroId); }

    // A key press through the GUI root, then the steps of a form's press delay.
    void Press(lumora::i32 key) {
        lumora::InputEvent event = Key(key);
        gui_->HandleEvent(event);
        for (lumora::u32 i = 0; i <= Form::kPressDelayTicks; ++i)
            gui_->Update();
    }
    // The GUI's topmost shown menu.
    Widget* Top() const { return gui_->Children().back(); }
    MenuRadialHotkeys& hotkeys() { return *gui_->menu_radial_hotkeys; }

    ItemsTable items_;
    std::deque<ItemData> item_records_;
    LocalPlayer* local_ = nullptr;
};

}  // namespace game_test
