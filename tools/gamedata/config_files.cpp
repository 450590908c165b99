// Settings and hotkey files, field by field.
#include "tools/gamedata/config_files.h"

namespace gamedata {
namespace {

void PutHex(Bytes& out, const Bytes& bytes) {
    static const char kDigits[] = "0123456789ABCDEF";
    for (auto it = bytes.rbegin(); it != bytes.rend(); ++it) {
        out.push_back(static_cast<uint8_t>(kDigits[*it >> 4]));
        out.push_back(static_cast<uint8_t>(kDigits[*it & 0xF]));
    }
    out.push_back(0);
}

}  // namespace

Bytes WriteConfigFile(const ConfigFile& config) {
    Bytes out;
    PutU32(out, config.zero);
    PutU32(out, config.version);
    PutU32(out, static_cast<uint32_t>(config.input_mode));
    PutU8(out, config.language_id);
    PutU8(out, config.volume);
    PutU32(out, static_cast<uint32_t>(config.show_names));
    PutU32(out, static_cast<uint32_t>(config.show_rank_icons));
    PutU32(out, static_cast<uint32_t>(config.help_hints));
    for (uint16_t part : config.agreement)
        PutU16(out, part);
    PutHex(out, config.login_cipher);
    PutHex(out, config.password_cipher);
    return out;
}

Bytes WriteHotkeyFile(const std::vector<HotkeyRecord>& records, uint32_t version) {
    Bytes out;
    PutU32(out, 0);
    PutU32(out, version);
    for (const HotkeyRecord& record : records) {
        PutU16(out, record.hero_id);
        PutU16(out, record.padding);
        for (const HotkeyEntry& hotkey : record.hotkeys) {
            PutU32(out, hotkey.kind);
            PutU32(out, hotkey.id);
        }
    }
    return out;
}

Bytes WriteCacheFile(const std::vector<CacheEntry>& entries, uint32_t version,
                     std::optional<uint32_t> count) {
    Bytes out;
    PutU32(out, 0);
    PutU32(out, version);
    PutU32(out, count.value_or(static_cast<uint32_t>(entries.size())));
    for (const CacheEntry& entry : entries) {
        PutU32(out, entry.hero_id);
        PutU16(out, entry.hair_color_id);
        PutU8(out, entry.class_id);
        PutU8(out, entry.faction);
        PutU8(out, entry.level);
        PutU8(out, entry.hair_style);
        PutU16(out, entry.zero);
        PutU32(out, entry.doll_hash);
        PutU32(out, entry.appearance_hash);
        PutU32(out, entry.stamp);
        for (uint16_t id : entry.item_ids)
            PutU16(out, id);
        out.insert(out.end(), entry.name.begin(), entry.name.end());
    }
    return out;
}

}  // namespace gamedata
