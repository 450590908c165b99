// The settings file with its enciphered credentials, and the per-server hotkey files.
#include "sources/GameConfig.h"

#include "engine/system/assert.h"
#include "engine/system/file.h"
#include "sources/GlobalData.h"
#include "sources/HexText.h"
#include "sources/Network/Gost.h"
#include "sources/Network/Sha256.h"
#include "sources/ServerFileName.h"
#include "sources/Sound/SoundManager.h"
#include "sources/Tables/ItemsTable.h"

using namespace lumora;

namespace {

// A relative name, so the file is looked up from wherever the file layer resolves such names; Load
// and Save both use this constant and so meet at the same file.
const char16_t kConfigFileName[] = u"dm_common.cfg";
const char kDefaultLogin[] = "login";
const char kDefaultPassword[] = "password";

// Larger files are not ours: the settings with credentials of a few kilobytes at most, and a hotkey file
// with one record for each of the 65536 possible hero ids.
constexpr u32 kMaxConfigFileSize = 0x100000;
// The 8 bytes are the two 32-bit header words, zero and the version, that SaveServerConfig writes
// before the records.
constexpr u32 kMaxServerFileSize = 8 + HotkeySet::kSize * 0x10000;

// The credential cipher's key: the SHA-256 of the SHA-256 of the build's 32-bit cipher value; its first
// eight bytes start the gamma.
void CredentialKey(u8 key[kGostKeySize]) {
    String digest;
    Sha256Word(DM_CONFIG_CIPHER_VALUE, digest);
    Sha256String(digest, digest);
    for (u32 i = 0; i < kGostKeySize; ++i)
        key[i] = static_cast<u8>(digest[i]);
}

// Enciphers or deciphers n bytes.
void CryptCredential(const u8* in, u8* out, u32 n) {
    // The same call serves both directions, and the output is as long as the input, so callers
    // size their buffers to n.
    u8 key[kGostKeySize];
    CredentialKey(key);
    GostGammaCrypt(in, key, out, n, key);
}

// Reads a whole file of at most max_size bytes into out; false when it is missing, larger or unreadable.
bool ReadWholeFile(const WString& name, ByteStream& out, u32 max_size) {
    File file;
    if (!file.Open(name, FileReadOnly))
        return false;
    const u32 size = file.GetSize();
    // The size is checked before the resize, so an oversized file costs no allocation. Up to this
    // point out still holds its old content, which is why callers clear it after a failure.
    if (size > max_size)
        return false;
    out.Clear();
    out.resize(size);
    // An empty file skips the read and counts as success; the callers then fail on the missing
    // header.
    if (size > 0 && file.Read(out.Data(), size) != size)
        return false;
    out.SetPosition(0);
    return true;
}

}  // namespace

void GameConfig::Bind(GlobalData* data) {
    // The pointer is stored first because SetDefaults reaches the sound manager's volume through
    // it.
    g_data = data;
    SetDefaults();
}

void GameConfig::ApplyVolume() {
    // Does nothing before Bind or while there is no sound manager; the volume field keeps its
    // value for a later call.
    if (g_data != nullptr && g_data->sound_manager != nullptr)
        g_data->sound_manager->SetVolume(volume);
}

void GameConfig::SetDefaults() {
    const bool has_manager = g_data != nullptr && g_data->sound_manager != nullptr;
    i32 sound_volume = has_manager ? g_data->sound_manager->volume : kDefaultVolume;
    // The manager's volume is a wider signed number, so it is clamped to 0..64 before the cast to
    // a byte: -5 becomes 0 and 80 becomes 64.
    if (sound_volume < 0)
        sound_volume = 0;
    if (sound_volume > 64)
        sound_volume = 64;
    login = kDefaultLogin;
    password = kDefaultPassword;
    input_mode = 0;
    language_id = 1;
    volume = static_cast<u8>(sound_volume);
    show_names = 1;
    show_rank_icons = 1;
    help_hints = 1;
    agreement_major = 0;
    agreement_minor = 0;
    agreement_build = 0;
}

void GameConfig::Load() {
    if (!ReadWholeFile(WString(kConfigFileName), read_buffer, kMaxConfigFileSize)) {
        read_buffer.Clear();
        return;
    }
    u32 zero = 0;
    u32 version = 0;
    // No member is written before this check. The version must match exactly: a file of version 7
    // or 9 is ignored, not converted.
    if (!read_buffer.ReadU32(zero) || !read_buffer.ReadU32(version) || zero != 0 || version != kFileVersion) {
        read_buffer.Clear();
        return;
    }
    // The stream has no field tags, so the order and widths here must mirror Save. Changing either
    // calls for a new kFileVersion, or old files would be read into the wrong fields.
    read_buffer.ReadI32(input_mode);
    read_buffer.ReadU8(language_id);
    read_buffer.ReadU8(volume);
    read_buffer.ReadI32(show_names);
    read_buffer.ReadI32(show_rank_icons);
    read_buffer.ReadI32(help_hints);
    read_buffer.ReadU16(agreement_major);
    read_buffer.ReadU16(agreement_minor);
    read_buffer.ReadU16(agreement_build);
    ReadCredential(login);
    ReadCredential(password);
    read_buffer.Clear();
}

void GameConfig::ReadCredential(String& out) {
    String text;
    read_buffer.ReadString(text);
    // Two hex digits make one byte: 10 digits give n = 5. With 5 digits n is 2 and substr(1) drops
    // the first one. An empty text gives an empty credential.
    const u32 n = text.length() / 2;
    Vector<u8> bytes;
    bytes.resize(n);
    HexToBytes(text.substr(text.length() - 2 * n), bytes.data(), n);
    out.clear();
    // The string gets its full length first because the deciphered bytes are written straight into
    // its storage.
    out.resize(n);
    CryptCredential(bytes.data(), reinterpret_cast<u8*>(out.data()), n);
}

// The cipher can yield any byte value, so the result is stored as hex text: the 5 bytes of "login"
// become 10 digits, which ReadCredential halves again.
void GameConfig::WriteCredential(const String& value) {
    const u32 n = value.length();
    Vector<u8> bytes;
    bytes.resize(n);
    CryptCredential(reinterpret_cast<const u8*>(value.c_str()), bytes.data(), n);
    write_buffer.WriteString(BytesToHex(bytes.data(), n));
}

void GameConfig::Save() {
    // Both save methods share write_buffer, so each one starts by emptying it.
    write_buffer.Clear();
    write_buffer.WriteU32(0);
    write_buffer.WriteU32(kFileVersion);
    write_buffer.WriteI32(input_mode);
    write_buffer.WriteU8(language_id);
    write_buffer.WriteU8(volume);
    write_buffer.WriteI32(show_names);
    write_buffer.WriteI32(show_rank_icons);
    write_buffer.WriteI32(help_hints);
    write_buffer.WriteU16(agreement_major);
    write_buffer.WriteU16(agreement_minor);
    write_buffer.WriteU16(agreement_build);
    WriteCredential(login);
    WriteCredential(password);
    WriteFileReplacing(WString(kConfigFileName), write_buffer.Data(), write_buffer.Size(), FileOwnerOnly);
    write_buffer.Clear();
}

// All three parts must be equal, so an accepted 0.4.3 does not count for 0.4.4, and raising a
// constant makes the player accept again.
bool GameConfig::IsAgreementAccepted() const {
    return agreement_major == kAgreementMajor && agreement_minor == kAgreementMinor &&
           agreement_build == kAgreementBuild;
}

// Changes only the fields in memory; Save has to follow for the acceptance to outlast the session.
void GameConfig::SetAgreementAccepted() {
    agreement_major = kAgreementMajor;
    agreement_minor = kAgreementMinor;
    agreement_build = kAgreementBuild;
}

void GameConfig::LoadServerConfig(const WString& game_server_nick) {
    LM_ASSERT(!game_server_nick.empty());
    // Cleared before the file is read, so a missing or malformed file cannot leave the previous
    // server's hotkeys in place.
    hero_hotkeys.clear();
    if (!ReadWholeFile(ServerFileName(game_server_nick, u".cfg"), read_buffer, kMaxServerFileSize)) {
        read_buffer.Clear();
        return;
    }
    u32 zero = 0;
    u32 version = 0;
    // Remaining is taken after the 8 header bytes, so it must be a whole number of records. A file
    // cut inside a record is refused entirely, while a header alone is valid and gives no hotkeys.
    const bool valid = read_buffer.ReadU32(zero) && read_buffer.ReadU32(version) && zero == 0 &&
                       version == kServerFileVersion && read_buffer.Remaining() % HotkeySet::kSize == 0;
    HotkeySet set;
    while (valid && set.Read(read_buffer))
        hero_hotkeys.insert(set.hero_id, set);
    read_buffer.Clear();
}

void GameConfig::SaveServerConfig(const WString& game_server_nick) {
    LM_ASSERT(!game_server_nick.empty());
    write_buffer.Clear();
    write_buffer.WriteU32(0);
    write_buffer.WriteU32(kServerFileVersion);
    // Every hero in the map is written, not just the current one, since the new file replaces the
    // old one whole.
    for (const auto& entry : hero_hotkeys)
        entry.value.Write(write_buffer);
    WriteFileReplacing(ServerFileName(game_server_nick, u".cfg"), write_buffer.Data(), write_buffer.Size(),
                       0);
    write_buffer.Clear();
}

Hotkey* GameConfig::CurrentHotkeys(u16 hero_id) {
    auto it = hero_hotkeys.find(hero_id);
    if (it == hero_hotkeys.end()) {
        // A lookup of an unknown hero adds an entry to the map. Its hero_id must be set as well as
        // the key, because LoadServerConfig takes the key from the record.
        HotkeySet set;
        set.hero_id = hero_id;
        it = hero_hotkeys.insert(hero_id, set).first;
    }
    return it->value.hotkeys;
}

void GameConfig::ValidateHotkeys(u16 hero_id, const Map<u8, u8>& hero_skills, const ItemsTable& items) {
    // Kinds other than Skill and Item stay as they are. A hero without a set gets an empty one
    // through CurrentHotkeys.
    for (u32 i = 0; i < HotkeySet::kHotkeys; ++i) {
        Hotkey& hotkey = CurrentHotkeys(hero_id)[i];
        bool usable = true;
        if (hotkey.kind == HotkeyKind::Skill) {
            usable = hero_skills.find(static_cast<u8>(hotkey.id)) != hero_skills.end();
        } else if (hotkey.kind == HotkeyKind::Item) {
            const ItemData* item = items.GetItem(hotkey.id);
            usable = item && item->item_class >= 11 && item->item_class <= 13;
        }
        if (!usable)
            hotkey = Hotkey{};
    }
}

// Changes only the map; the server's file keeps the hero's record until the next SaveServerConfig.
void GameConfig::RemoveHotkeys(u16 hero_id) {
    hero_hotkeys.erase(hero_hotkeys.find(hero_id));
}
