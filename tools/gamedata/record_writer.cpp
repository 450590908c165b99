// Record table writers: each field at the offset of its table's layout.
#include "tools/gamedata/record_writer.h"

namespace gamedata {

RecordWriter& RecordWriter::U8(size_t offset, uint8_t value) {
    if (offset < bytes_.size())
        bytes_[offset] = value;
    return *this;
}

RecordWriter& RecordWriter::U16(size_t offset, uint16_t value) {
    if (offset + 2 <= bytes_.size()) {
        U8(offset, static_cast<uint8_t>(value));
        U8(offset + 1, static_cast<uint8_t>(value >> 8));
    }
    return *this;
}

RecordWriter& RecordWriter::U32(size_t offset, uint32_t value) {
    if (offset + 4 <= bytes_.size()) {
        U16(offset, static_cast<uint16_t>(value));
        U16(offset + 2, static_cast<uint16_t>(value >> 16));
    }
    return *this;
}

Bytes ClassRecord::Write() const {
    return RecordWriter(kSize).U16(0, id).U16(2, name_id).U8(4, corpse_value_1).U8(5, corpse_value_2).bytes();
}

Bytes HairColorRecord::Write() const {
    return RecordWriter(kSize).U16(0, id).U32(4, color).U32(8, creation_flag).bytes();
}

Bytes MonsterRecord::Write() const {
    return RecordWriter(kSize)
        .U16(0, id)
        .U16(2, doll_id)
        .U32(4, name_id)
        .U32(8, kind)
        .U8(12, class_id)
        .U8(13, animation)
        .U16(14, class_icon)
        .U16(16, palette)
        .bytes();
}

Bytes IaObjectRecord::Write() const {
    return RecordWriter(kSize).U16(0, id).U16(2, animation_tree).U16(4, animation).U16(6, name_id).bytes();
}

Bytes SkillRecord::Write() const {
    return RecordWriter(kSize)
        .U16(0, id)
        .U32(4, name_id)
        .U32(8, description_id)
        .U32(12, icon_id)
        .U16(16, usage_type)
        .U16(18, range)
        .U16(20, cost)
        .bytes();
}

Bytes BonusRecord::Write() const {
    return RecordWriter(kSize).U16(0, id).U16(2, icon_id).U32(4, name_id).U32(8, description_id).bytes();
}

Bytes NpcDollRecord::Write() const {
    RecordWriter record(kSize);
    record.U16(0, id);
    for (size_t i = 0; i < slot_items.size(); ++i)
        record.U16(2 + 2 * i, slot_items[i]);
    return record.U16(16, second_weapon).U16(18, hair_color_id).U8(21, hair_style).U8(22, look).bytes();
}

Bytes ItemRecord::Write(size_t record_size) const {
    RecordWriter record(record_size);
    record.U16(0, id)
        .U8(2, item_class)
        .U8(3, kind)
        .U32(4, name_id)
        .U32(12, icon_id)
        .U32(16, doll_picture_id)
        .U32(20, static_cast<uint32_t>(price))
        .U8(24, special_tint)
        .U8(25, quality);
    if (item_class > 13)
        return record.bytes();
    for (size_t i = 0; i < bonus_ids.size(); ++i)
        record.U16(28 + 2 * i, bonus_ids[i]).U8(34 + i, bonus_values[i]);
    if (item_class > 10)
        return record.bytes();
    for (size_t i = 0; i < 2; ++i)
        record.U8(40 + i, required_skill_ids[i]).U8(42 + i, required_skill_levels[i]);
    const size_t damage_offset = item_class <= 8 ? 48 : 44;
    for (size_t i = 0; i < damage.size(); ++i)
        record.U8(damage_offset + i, static_cast<uint8_t>(damage[i]));
    if (item_class > 8)
        return record.bytes();
    record.U32(44, color);
    if (item_class <= 1)
        record.U16(54, attack_time);
    if (item_class == 1)
        record.U16(56, range);
    if (item_class == 5)
        record.U8(53, layer_flags[0]).U8(54, layer_flags[1]);
    if (item_class >= 2)
        record.U8(55, static_cast<uint8_t>(dodge));
    return record.bytes();
}

Bytes WriteItemTable(const std::vector<ItemRecord>& items, size_t record_size) {
    Bytes out;
    for (const ItemRecord& item : items) {
        Bytes bytes = item.Write(record_size);
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return out;
}

}  // namespace gamedata
