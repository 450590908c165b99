// Record table writers: typed records of the game's fixed-size tables placed at their byte offsets.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/gamedata/bytes.h"

namespace gamedata {

// A record of a fixed size built by placing little-endian fields at their offsets; bytes not set are 0.
// A field that does not fit in the record is left out.
class RecordWriter {
public:
    explicit RecordWriter(size_t size) : bytes_(size, 0) {}

    RecordWriter& U8(size_t offset, uint8_t value);
    RecordWriter& U16(size_t offset, uint16_t value);
    RecordWriter& U32(size_t offset, uint32_t value);

    const Bytes& bytes() const { return bytes_; }

private:
    Bytes bytes_;
};

// "classes.dat", 6 bytes.
struct ClassRecord {
    static constexpr size_t kSize = 6;
    uint16_t id = 0;
    uint16_t name_id = 0;
    uint8_t corpse_value_1 = 0;
    uint8_t corpse_value_2 = 0;
    Bytes Write() const;
};

// "hair_colors.dat", 12 bytes.
struct HairColorRecord {
    static constexpr size_t kSize = 12;
    uint16_t id = 0;
    uint32_t color = 0;          // 0x00RRGGBB
    uint32_t creation_flag = 0;  // 0: offered at hero creation
    Bytes Write() const;
};

// "monsters.dat", 20 bytes.
struct MonsterRecord {
    static constexpr size_t kSize = 20;
    uint16_t id = 0;
    uint16_t doll_id = 0;
    uint32_t name_id = 0;
    uint32_t kind = 0;
    uint8_t class_id = 0;
    uint8_t animation = 0;
    uint16_t palette = 0;
    uint16_t class_icon = 0;  // the item icon table's picture the target panel shows for it (0: its class's)
    Bytes Write() const;
};

// "iaobjects.dat", 8 bytes.
struct IaObjectRecord {
    static constexpr size_t kSize = 8;
    uint16_t id = 0;
    uint16_t animation_tree = 0;
    uint16_t animation = 0;
    uint16_t name_id = 0;
    Bytes Write() const;
};

// "skills.dat", 24 bytes.
struct SkillRecord {
    static constexpr size_t kSize = 24;
    uint16_t id = 0;
    uint32_t name_id = 0;
    uint32_t description_id = 0;
    uint32_t icon_id = 0;
    uint16_t usage_type = 0;
    uint16_t range = 0;
    uint16_t cost = 0;
    Bytes Write() const;
};

// "bonuses.dat", 12 bytes.
struct BonusRecord {
    static constexpr size_t kSize = 12;
    uint16_t id = 0;
    uint16_t icon_id = 0;
    uint32_t name_id = 0;
    uint32_t description_id = 0;
    Bytes Write() const;
};

// "npc_dolls.dat", 24 bytes.
struct NpcDollRecord {
    static constexpr size_t kSize = 24;
    uint16_t id = 0;
    std::array<uint16_t, 7> slot_items{};
    uint16_t second_weapon = 0;
    uint16_t hair_color_id = 0;
    uint8_t hair_style = 0;
    uint8_t look = 0;
    Bytes Write() const;
};

// Record sizes of the six item files.
inline constexpr size_t kWeaponRecordSize = 60;
inline constexpr size_t kArmorRecordSize = 56;
inline constexpr size_t kRingRecordSize = 52;
inline constexpr size_t kQuestItemRecordSize = 28;
inline constexpr size_t kCraftItemRecordSize = 28;
inline constexpr size_t kUsableRecordSize = 40;

// An item of any of the six item files: the 28-byte head, and for classes 0..13 the tail fields of its
// class (bonuses with their values for 0..13, skill requirements for 0..10, colour and damage values for
// 0..8 at 48, the ring values of 9 and 10 at 44, attack time and range for weapons, layer flags for class
// 5, dodge for armour).
struct ItemRecord {
    uint16_t id = 0;
    uint8_t item_class = 0;
    uint8_t kind = 0;
    uint32_t name_id = 0;
    uint32_t icon_id = 0;
    uint32_t doll_picture_id = 0;
    int32_t price = 0;
    uint8_t special_tint = 0;
    uint8_t quality = 0;
    std::array<uint16_t, 3> bonus_ids{};
    std::array<uint8_t, 3> bonus_values{};
    std::array<uint8_t, 2> required_skill_ids{};
    std::array<uint8_t, 2> required_skill_levels{};
    uint32_t color = 0x808080;
    std::array<int8_t, 5> damage{};  // weapon attack (as unsigned bytes), armour defence or ring values
    uint16_t attack_time = 0;
    uint16_t range = 0;
    std::array<uint8_t, 2> layer_flags{};
    int8_t dodge = 0;

    // The record in a file of that record size.
    Bytes Write(size_t record_size) const;
};

// A table file: the records back to back.
template <typename Record>
Bytes WriteTable(const std::vector<Record>& records) {
    Bytes out;
    for (const Record& record : records) {
        Bytes bytes = record.Write();
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return out;
}

Bytes WriteItemTable(const std::vector<ItemRecord>& items, size_t record_size);

}  // namespace gamedata
