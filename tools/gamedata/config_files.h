// The player's files: the settings "dm_common.cfg", the per-server hotkeys "dm_<server>.cfg" and the
// per-server hero appearance cache "dm_<server>.cch".
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "tools/gamedata/bytes.h"

namespace gamedata {

// Every field of "dm_common.cfg" as written; the credentials are given already enciphered.
struct ConfigFile {
    uint32_t zero = 0;
    uint32_t version = 8;
    int32_t input_mode = 0;
    uint8_t language_id = 1;
    uint8_t volume = 32;
    int32_t show_names = 1;
    int32_t show_rank_icons = 1;
    int32_t help_hints = 1;
    std::array<uint16_t, 3> agreement{};  // major, minor, build
    Bytes login_cipher;
    Bytes password_cipher;
};

// The header and fields, then each credential as upper-case hexadecimal (last byte first, two digits per
// byte) followed by a 0 byte.
Bytes WriteConfigFile(const ConfigFile& config);

struct HotkeyEntry {
    uint32_t kind = 0;  // 0 none, 1 skill, 2 item
    uint32_t id = 0;
};

struct HotkeyRecord {
    uint16_t hero_id = 0;
    uint16_t padding = 0;
    std::array<HotkeyEntry, 10> hotkeys{};
};

// u32 0, u32 version, then the 84-byte records in the order given.
Bytes WriteHotkeyFile(const std::vector<HotkeyRecord>& records, uint32_t version = 1);

// One entry of the appearance cache: the hero's id, then its 44-byte record.
struct CacheEntry {
    uint32_t hero_id = 0;
    uint16_t hair_color_id = 0;
    uint8_t class_id = 0;
    uint8_t faction = 1;
    uint8_t level = 1;
    uint8_t hair_style = 0;
    uint16_t zero = 0;
    uint32_t doll_hash = 0;
    uint32_t appearance_hash = 0;
    uint32_t stamp = 0;
    std::array<uint16_t, 7> item_ids{};
    std::array<char, 10> name{};
};

// u32 0, u32 version, u32 count (the number of entries unless given), then the 48-byte entries in the order
// given.
Bytes WriteCacheFile(const std::vector<CacheEntry>& entries, uint32_t version = 6,
                     std::optional<uint32_t> count = std::nullopt);

}  // namespace gamedata
