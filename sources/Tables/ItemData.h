// ItemData: one record of the six item tables, with the stacking, weapon-kind and level rules over it.
#pragma once

#include "engine/core/byte_stream.h"
#include "engine/core/types.h"

// An item record as read from its file: the 28-byte head common to every item decoded into fields, and the
// whole record kept as bytes for the class-specific tails. Reading a tail field that lies beyond the
// record's size (a weapon's field in a 40-byte usable record, say) gives 0.
struct ItemData {
    // The largest record size (weapons.dat).
    static constexpr lumora::u32 kMaxRecordSize = 60;
    // The head every item record starts with; quest and crafting items are only this.
    static constexpr lumora::u32 kHeadSize = 28;

    lumora::u16 id = 0;
    // 0, 1 weapons (1 ranged); 2, 4..8 armour; 3 shield; 9, 10 ring slots; 11..17 stacks.
    lumora::u8 item_class = 0;
    lumora::u8 kind = 0;      // the weapon kind 0..8 for classes 0 and 1
    lumora::u32 name_id = 0;  // in-game string id
    lumora::u32 unused_8 = 0;
    lumora::u32 icon_id = 0;
    lumora::u32 doll_picture_id = 0;
    lumora::i32 price = 0;                   // base price in gold
    lumora::u8 special_tint = 0;             // non-zero: drawn with the special tint
    lumora::u8 quality = 0;                  // 0..4
    lumora::u8 record[kMaxRecordSize] = {};  // the record's bytes, zero behind record_size
    lumora::u32 record_size = 0;

    // Reads one record of record_size bytes (kHeadSize..kMaxRecordSize); false, consuming nothing, when
    // the stream holds fewer bytes or the size is outside that range.
    bool Read(lumora::ByteStream& in, lumora::u32 record_size);

    // Classes 0..10: the BonusData ids at bytes 28, 30 and 32 (index 0..2; 0 = none).
    lumora::u16 BonusId(lumora::u32 index) const { return index < 3 ? U16At(28 + 2 * index) : 0; }
    // Classes 0..10 and the usable classes: the value of bonus 0..2, at bytes 34, 35 and 36.
    lumora::u8 BonusValue(lumora::u32 index) const { return index < 3 ? U8At(34 + index) : 0; }
    // Classes 0..10: the required skill ids at bytes 40 and 41 (0 = none) and their levels at 42 and 43.
    lumora::u8 RequiredSkillId(lumora::u32 index) const { return index < 2 ? U8At(40 + index) : 0; }
    lumora::u8 RequiredSkillLevel(lumora::u32 index) const { return index < 2 ? U8At(42 + index) : 0; }
    // Classes 0..8: colour 0x00RRGGBB at byte 44 (0x808080 neutral).
    lumora::u32 Color() const { return U16At(44) | lumora::u32{U16At(46)} << 16; }
    // Classes 0, 1: attack per damage type 0..4, attack time in milliseconds; class 1: range in cells.
    lumora::u8 Attack(lumora::u32 type) const { return type < 5 ? U8At(48 + type) : 0; }
    lumora::u16 AttackTime() const { return U16At(54); }
    lumora::u16 Range() const { return U16At(56); }
    // Classes 2..8: defence per damage type 0..4 and dodge; class 5: the doll layer flags (index 0, 1).
    lumora::i8 Defence(lumora::u32 type) const {
        return type < 5 ? static_cast<lumora::i8>(U8At(48 + type)) : 0;
    }
    lumora::u8 LayerFlags(lumora::u32 index) const { return index < 2 ? U8At(53 + index) : 0; }
    lumora::i8 Dodge() const { return static_cast<lumora::i8>(U8At(55)); }
    // Classes 9, 10: one value per damage type 0..4; positive is attack, zero or negative defence.
    lumora::i8 RingValue(lumora::u32 type) const {
        return type < 5 ? static_cast<lumora::i8>(U8At(44 + type)) : 0;
    }

    // How many of the item one inventory slot holds: 20, 5 or 10 for the stack classes, else 1.
    lumora::u32 MaxPerSlot() const;
    // A weapon (class 0 or 1) of kind k.
    bool IsWeaponKind(lumora::u8 k) const;
    // A weapon of kind 0, 1, 3 or 5.
    bool IsOneHanded() const;
    // A weapon of kind 2, 4, 6, 7 or 8.
    bool IsTwoHanded() const;
    bool IsAnyWeapon() const { return item_class <= 1; }
    bool IsRangedWeapon() const { return item_class == 1; }
    // Classes 2..8, the shield included.
    bool IsAnyArmor() const { return item_class >= 2 && item_class <= 8; }
    bool DurabilityApplies() const { return item_class <= 8; }
    // The hero level needed to use the item: by quality, and for classes 0..10 at least the band of the
    // higher required skill level.
    lumora::i32 RequiredLevel() const;

private:
    lumora::u8 U8At(lumora::u32 offset) const { return offset < kMaxRecordSize ? record[offset] : 0; }
    lumora::u16 U16At(lumora::u32 offset) const {
        return static_cast<lumora::u16>(U8At(offset) | U8At(offset + 1) << 8);
    }
};
