// Server records of the local hero's entry and of another hero coming into view, written out at the
// offsets of their tables.
#pragma once

#include <cstdint>
#include <string>

#include "tests/sources/Network/master_packet_bytes.h"

namespace game_test {

using master_test::Record;

// SVP_ENTER_LOCATION: the hero's cell, then the location.
inline Record EnterLocation(uint8_t x, uint8_t y, uint8_t wx, uint8_t wy, uint8_t wz) {
    return Record(8, 7).U8(2, x).U8(3, y).U8(4, wx).U8(5, wy).U8(6, wz);
}

// SVP_INIT_HERO of a level-1 mage: 30 of 40 health, 5 of 9 energy, speed 32768, three extra bag slots.
inline Record InitHero(uint16_t id, const std::string& name = "Aldric") {
    return Record(48, 8)
        .Bytes(2, name)
        .U32(12, 32768)
        .U32(16, 150)
        .U32(20, 1234)
        .U32(24, 56)
        .U16(28, id)
        .U16(30, 30)
        .U16(32, 40)
        .U16(34, 5)
        .U16(36, 9)
        .U16(38, 2)
        .U8(40, 3)
        .U8(41, 2)
        .U8(42, 1)
        .U8(43, 3)
        .U8(44, 3)
        .U8(45, 4);
}

inline Record PersistentData(uint16_t id, const std::string& name) {
    return Record(14, 10).U16(2, id).Bytes(4, name);
}

inline Record Appearance(uint16_t id, uint8_t class_id, uint8_t faction, uint8_t extra_slots = 0) {
    return Record(12, 11)
        .U16(2, id)
        .U16(4, 1)
        .U8(6, class_id)
        .U8(7, faction)
        .U8(8, 0)
        .U8(9, 4)
        .U8(10, extra_slots);
}

inline Record Doll(uint16_t id, uint16_t first_item) {
    return Record(18, 12).U16(2, id).U16(4, first_item);
}

// SVP_HERO_STATUS: 50 of 60 health, 8 of 10 energy, speed 16384, range 1, visible, mode 2.
inline Record Status(uint16_t id, uint8_t x, uint8_t y, uint8_t dest_x, uint8_t dest_y, uint8_t rank = 4) {
    return Record(24, 13)
        .U16(2, id)
        .U16(4, 50)
        .U16(6, 60)
        .U16(8, 8)
        .U16(10, 10)
        .U8(12, x)
        .U8(13, y)
        .U8(14, dest_x)
        .U8(15, dest_y)
        .U32(16, 16384)
        .U8(20, 1)
        .U8(21, 0)
        .U8(22, 2)
        .U8(23, rank);
}

}  // namespace game_test
