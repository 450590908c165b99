// GameConfig: the player's settings in "dm_common.cfg" and the hotkeys of the current game server.
#pragma once

#include "engine/core/byte_stream.h"
#include "engine/core/map.h"
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "sources/HotkeySet.h"

class ItemsTable;
struct GlobalData;

class GameConfig {
public:
    static constexpr lumora::u32 kFileVersion = 8;
    static constexpr lumora::u32 kServerFileVersion = 1;
    static constexpr lumora::u8 kDefaultVolume = 32;
    // The terms-of-use version whose acceptance lets the game start at the main menu.
    static constexpr lumora::u16 kAgreementMajor = 0;
    static constexpr lumora::u16 kAgreementMinor = 4;
    static constexpr lumora::u16 kAgreementBuild = 4;

    GameConfig() = default;
    GameConfig(const GameConfig&) = delete;
    GameConfig& operator=(const GameConfig&) = delete;

    // Every setting to its default (the hotkeys stay): login "login", the placeholder password, input
    // mode 0, language 1, the sound manager's volume once bound to a record that has one (else 32), all
    // three switches on, terms of use not accepted.
    void SetDefaults();
    // Stores the global data record, then sets the defaults.
    void Bind(GlobalData* data);
    // Gives volume to the sound manager, which passes it on to a running sound system.
    void ApplyVolume();
    // Reads "dm_common.cfg" over the current values. A missing or foreign file (another header or
    // version) changes nothing; a file that ends early keeps the fields it lacks, except the login and
    // password, which then read as empty.
    void Load();
    // Writes "dm_common.cfg" (owner-only, through a temporary file renamed over the old one, so a failed
    // save keeps the old file). Failures are silent.
    void Save();

    // The accepted terms-of-use version is exactly 0.4.4.
    bool IsAgreementAccepted() const;
    void SetAgreementAccepted();

    // Replaces the hotkeys with those of the server's file; none when it is missing or malformed. An empty
    // name is an assertion.
    void LoadServerConfig(const lumora::WString& game_server_nick);
    // Writes every hero's hotkeys to the server's file in ascending hero id, through a temporary file.
    void SaveServerConfig(const lumora::WString& game_server_nick);
    // The ten hotkeys of the hero, created empty when it has none yet. Valid until hero_hotkeys changes.
    Hotkey* CurrentHotkeys(lumora::u16 hero_id);
    // Clears the hero's hotkeys that can no longer be used: skills missing from its skill map (skill id to
    // level) and items missing from the table or not of a class 11..13. Does not save.
    void ValidateHotkeys(lumora::u16 hero_id, const lumora::Map<lumora::u8, lumora::u8>& hero_skills,
                         const ItemsTable& items);
    // Forgets a deleted hero's hotkeys.
    void RemoveHotkeys(lumora::u16 hero_id);

    lumora::String login;     // account name, UTF-8
    lumora::String password;  // account password, UTF-8; never logged or shown
    lumora::i32 input_mode = 0;
    lumora::i32 show_names = 0;       // 0 or 1
    lumora::i32 show_rank_icons = 0;  // 0 or 1
    lumora::i32 help_hints = 0;       // 0 or 1
    lumora::u8 language_id = 0;       // LanguageID
    lumora::u8 volume = 0;            // 0..64
    lumora::u16 agreement_major = 0;  // accepted terms of use; 0.0.0 = none
    lumora::u16 agreement_minor = 0;
    lumora::u16 agreement_build = 0;
    lumora::Map<lumora::u16, HotkeySet> hero_hotkeys;  // of the current game server, by hero id
    GlobalData* g_data = nullptr;

private:
    // Reads a credential text: its last 2n digits (n = length / 2) deciphered into n bytes.
    void ReadCredential(lumora::String& out);
    void WriteCredential(const lumora::String& value);

    lumora::ByteStream write_buffer;
    lumora::ByteStream read_buffer;
};
