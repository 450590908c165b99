// The settings file with its enciphered credentials, the per-server hotkey files and the hotkey checks.
#include "sources/GameConfig.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>

#include "sources/GlobalData.h"
#include "sources/Network/Gost.h"
#include "sources/Network/Sha256.h"
#include "sources/Sound/SoundManager.h"
#include "sources/Tables/ItemsTable.h"
#include "tests/sources/game_data_fixture.h"
#include "tools/gamedata/config_files.h"
#include "tools/gamedata/record_writer.h"

namespace game_test {
namespace {

using gamedata::ConfigFile;
using gamedata::HotkeyRecord;
using lumora::String;
using lumora::WString;

// The credential cipher computed here from the build setting's value: SHA-256 of SHA-256 of its four
// little-endian bytes is the key, its first eight bytes the gamma's start.
Bytes Encipher(const std::string& plain, uint32_t value = DM_CONFIG_CIPHER_VALUE) {
    // The steps have to match what GameConfig does when it saves, because the tests compare whole
    // files byte for byte. The second hash overwrites digest in place, and key then points into
    // digest, so digest must stay unchanged until the cipher call is done.
    String digest;
    Sha256Word(value, digest);
    Sha256String(digest, digest);
    const auto* key = reinterpret_cast<const uint8_t*>(digest.c_str());
    Bytes out(plain.size());
    // The same pointer is passed as key and as starting gamma. Gamma mode combines the text with a
    // key stream, so the output is as long as the input, and an empty text gives an empty result.
    GostGammaCrypt(reinterpret_cast<const uint8_t*>(plain.data()), key, out.data(),
                   static_cast<uint32_t>(plain.size()), key);
    return out;
}

// Passing the length keeps zero bytes inside the text, which a wrongly deciphered credential may
// contain, so comparisons see the whole string.
std::string Str(const String& text) {
    return std::string(text.c_str(), text.length());
}

class GameConfigs : public GameDataTest {
protected:
    void SetUp() override {
        GameDataTest::SetUp();
        config_.SetDefaults();
    }
    // A file that cannot be opened reads as empty Bytes, so a missing file shows up as a failed
    // comparison and not as an error here.
    Bytes ReadFile(const std::string& name) const {
        std::ifstream in(Path(name), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    // A failed ASSERT leaves only this helper; the calling test is marked as failed but goes on
    // running.
    void WriteFile(const std::string& name, const Bytes& bytes) const {
        ASSERT_TRUE(gamedata::WriteFileBytes(Path(name), bytes));
    }
    // Takes a full path, unlike ReadFile and WriteFile, so callers wrap the file name in Path
    // themselves.
    bool Exists(const std::string& path) const {
        struct stat info {};
        return stat(path.c_str(), &info) == 0;
    }

    GameConfig config_;
};

TEST_F(GameConfigs, VolumeComesFromAndGoesToTheSoundManager) {
    SoundManager manager;
    manager.SetVolume(40);
    GlobalData data;
    data.sound_manager = &manager;
    // Bind copies the manager's volume into the config, replacing the default of 32. The other
    // direction needs the explicit ApplyVolume call below.
    config_.Bind(&data);
    EXPECT_EQ(config_.volume, 40);

    config_.volume = 16;
    config_.ApplyVolume();
    EXPECT_EQ(manager.volume, 16);

    // Without Bind there is no sound manager to reach. The volume stays at its default, and the
    // last call passes simply by returning.
    GameConfig unbound;
    unbound.SetDefaults();
    EXPECT_EQ(unbound.volume, 32);
    unbound.ApplyVolume();
}

TEST_F(GameConfigs, WithoutAFileTheDefaultsStay) {
    config_.Load();
    EXPECT_EQ(Str(config_.login), "login");
    EXPECT_EQ(Str(config_.password), "password");
    EXPECT_EQ(config_.language_id, 1);
    EXPECT_EQ(config_.volume, 32);
    EXPECT_EQ(config_.input_mode, 0);
    EXPECT_TRUE(config_.show_names && config_.show_rank_icons && config_.help_hints);
    EXPECT_FALSE(config_.IsAgreementAccepted());
    config_.SetAgreementAccepted();
    EXPECT_TRUE(config_.IsAgreementAccepted());
}

TEST_F(GameConfigs, SavedFileIsTheLayoutWithCredentialsFromTheBuildSetting) {
    config_.input_mode = 1;
    config_.language_id = 0;
    config_.volume = 40;
    config_.help_hints = 0;
    config_.SetAgreementAccepted();
    // Four bytes: two ASCII letters and one two-byte UTF-8 letter, so the file must hold the
    // enciphered bytes and not converted characters.
    config_.login = "ab\xD0\xAF";
    config_.password = "";
    config_.Save();
    // The expected bytes come from a separate writer and from Encipher, so this pins the file
    // format itself and not just agreement between Save and Load. The password cipher is left
    // unset because an empty password enciphers to nothing.
    ConfigFile expected;
    expected.input_mode = 1;
    expected.language_id = 0;
    expected.volume = 40;
    expected.help_hints = 0;
    expected.agreement = {0, 4, 4};
    expected.login_cipher = Encipher("ab\xD0\xAF");
    EXPECT_EQ(ReadFile("dm_common.cfg"), gamedata::WriteConfigFile(expected));
    struct stat info {};
    ASSERT_EQ(stat(Path("dm_common.cfg").c_str(), &info), 0);
    // The mask keeps only the permission bits; 0600 lets the owner read and write and gives group
    // and others nothing.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_FALSE(Exists(Path("dm_common.cfg.tmp")));
}

// The name becomes the suffix of the generated test name, so it must be unique and made of
// letters, digits and underscores.
struct Credentials {
    const char* name;
    std::string login;
    std::string password;
};

class CredentialRoundTrip : public GameConfigs, public testing::WithParamInterface<Credentials> {};

TEST_P(CredentialRoundTrip, SaveThenLoadRestoresEveryField) {
    config_.login = GetParam().login.c_str();
    config_.password = GetParam().password.c_str();
    config_.input_mode = -3;
    config_.show_rank_icons = 0;
    config_.volume = 64;
    // The top bit of this 16-bit value is set, so a trip through a signed 16-bit field would bring
    // it back negative and fail.
    config_.agreement_build = 0xABCD;
    config_.Save();
    // A second object makes sure the values come from the file. Its defaults differ from what was
    // saved, for example volume 32 against 64.
    GameConfig loaded;
    loaded.SetDefaults();
    loaded.Load();
    EXPECT_EQ(Str(loaded.login), GetParam().login);
    EXPECT_EQ(Str(loaded.password), GetParam().password);
    EXPECT_EQ(loaded.input_mode, -3);
    EXPECT_EQ(loaded.show_rank_icons, 0);
    EXPECT_EQ(loaded.volume, 64);
    EXPECT_EQ(loaded.agreement_build, 0xABCD);
}

// The lengths probe the edges: nothing at all, one byte, which is less than the cipher's
// eight-byte block, the UTF-8 login of exactly eight bytes, and texts of 300 and 1000 bytes that
// do not fit a one-byte length.
INSTANTIATE_TEST_SUITE_P(Cases, CredentialRoundTrip,
                         testing::Values(Credentials{"empty_password", "player", ""},
                                         Credentials{"empty_both", "", ""}, Credentials{"one_byte", "a", "b"},
                                         Credentials{"long", std::string(300, 'L'), std::string(1000, 'p')},
                                         Credentials{"utf8", "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD",
                                                     "p\xC3\xA4ss"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameConfigs, HandWrittenFileLoads) {
    // Load is checked here against a file Save never touched, which catches a mistake that both
    // share and that a round trip would hide.
    ConfigFile file;
    file.language_id = 0;
    file.show_names = 0;
    file.login_cipher = Encipher("hero");
    file.password_cipher = Encipher("secret");
    WriteFile("dm_common.cfg", gamedata::WriteConfigFile(file));
    config_.Load();
    EXPECT_EQ(Str(config_.login), "hero");
    EXPECT_EQ(Str(config_.password), "secret");
    EXPECT_EQ(config_.language_id, 0);
    EXPECT_EQ(config_.show_names, 0);
}

TEST_F(GameConfigs, CredentialsOfAnotherCipherValueDoNotRead) {
    ConfigFile file;
    // Flipping the lowest bit of the value changes the whole key. The text still deciphers to four
    // bytes, since the length does not depend on the key, but the content differs.
    file.login_cipher = Encipher("hero", DM_CONFIG_CIPHER_VALUE ^ 1);
    WriteFile("dm_common.cfg", gamedata::WriteConfigFile(file));
    config_.Load();
    EXPECT_EQ(config_.login.length(), 4u);
    EXPECT_NE(Str(config_.login), "hero");
}

TEST_F(GameConfigs, OtherVersionOrHeaderIsIgnoredWhole) {
    // Each pair spoils one header field: the first has version 7, the second a nonzero leading
    // word. The config is not reset between passes, so the defaults must survive both.
    for (auto [zero, version] : {std::pair<uint32_t, uint32_t>{0, 7}, {1, 8}}) {
        ConfigFile file;
        file.zero = zero;
        file.version = version;
        // Language and login differ from the defaults, so a Load that applied even part of a
        // refused file would be noticed.
        file.language_id = 0;
        file.login_cipher = Encipher("other");
        WriteFile("dm_common.cfg", gamedata::WriteConfigFile(file));
        config_.Load();
        EXPECT_EQ(config_.language_id, 1);
        EXPECT_EQ(Str(config_.login), "login");
    }
}

TEST_F(GameConfigs, FileEndingEarlyKeepsTheRestButEmptiesTheCredentials) {
    ConfigFile full;
    full.input_mode = 5;
    full.language_id = 0;
    Bytes file = gamedata::WriteConfigFile(full);
    file.resize(13);  // header, input mode and language
    WriteFile("dm_common.cfg", file);
    config_.Load();
    EXPECT_EQ(config_.input_mode, 5);
    EXPECT_EQ(config_.language_id, 0);
    // Fields past the cut keep the value they had before Load, here the default 32. The
    // credentials are the exception: they end up empty and do not stay at "login" and "password".
    EXPECT_EQ(config_.volume, 32);
    EXPECT_TRUE(config_.login.empty());
    EXPECT_TRUE(config_.password.empty());
}

TEST_F(GameConfigs, OddLengthTextLosesItsFirstDigit) {
    ConfigFile one_letter;
    one_letter.login_cipher = Encipher("a");
    Bytes file = gamedata::WriteConfigFile(one_letter);
    // The inserted F becomes the first digit of the login text. One enciphered byte takes two
    // digits, so the text now has three; Load drops the leading one, and the remaining pair still
    // deciphers to "a".
    file.insert(file.begin() + 32, 'F');
    WriteFile("dm_common.cfg", file);
    config_.Load();
    EXPECT_EQ(Str(config_.login), "a");
}

TEST_F(GameConfigs, SaveInterruptedBeforeTheRenameKeepsTheOldFile) {
    config_.login = "first";
    config_.Save();
    const Bytes saved = ReadFile("dm_common.cfg");
    config_.login = "second";
    config_.volume = 1;
    // Save writes a temporary file and then renames it over the real one. Failing the rename stops
    // it between the two steps; the switch must be turned off again or later saves would fail too.
    host::test::FailRenames(true);
    config_.Save();
    host::test::FailRenames(false);
    EXPECT_EQ(ReadFile("dm_common.cfg"), saved);
    GameConfig loaded;
    loaded.Load();
    EXPECT_EQ(Str(loaded.login), "first");
    // The left-over temporary file does not stop the next save.
    config_.Save();
    loaded.Load();
    EXPECT_EQ(Str(loaded.login), "second");
}

HotkeyRecord Hero(uint16_t id, uint32_t first_kind = 0, uint32_t first_id = 0) {
    HotkeyRecord record;
    record.hero_id = id;
    // Nonzero padding in the input shows whether a save writes zeros there or passes on what it
    // read.
    record.padding = 0x5555;
    record.hotkeys[0] = {first_kind, first_id};
    return record;
}

class HotkeyFiles : public GameConfigs {
protected:
    void WriteServerFile(const Bytes& bytes) { WriteFile("dm_Main.cfg", bytes); }
    void Load() { config_.LoadServerConfig(WString(u"Main")); }
    // The hero must already be in the map, because the result of find is used unchecked.
    uint32_t FirstId(uint16_t hero) { return config_.hero_hotkeys.find(hero)->value.hotkeys[0].id; }
};

TEST_F(HotkeyFiles, WholeRecordsLoadAndAStrayByteRefusesTheFile) {
    Bytes file = gamedata::WriteHotkeyFile({Hero(1), Hero(2), Hero(3)});
    WriteServerFile(file);
    Load();
    EXPECT_EQ(config_.hero_hotkeys.size(), 3u);
    // Three records of 84 bytes after an 8-byte header make 260 bytes; the extra byte leaves a
    // remainder. The refusal also drops the three heroes loaded before, so a refused file leaves
    // the map empty.
    file.push_back(0);
    WriteServerFile(file);
    Load();
    EXPECT_TRUE(config_.hero_hotkeys.empty());
    // The size is right this time and only the header value differs, so the header is checked as
    // well as the length.
    WriteServerFile(gamedata::WriteHotkeyFile({Hero(1)}, 2));
    Load();
    EXPECT_TRUE(config_.hero_hotkeys.empty());
}

TEST_F(HotkeyFiles, DuplicateAndOutOfOrderHeroesAreSavedOncePerHeroInOrder) {
    WriteServerFile(gamedata::WriteHotkeyFile({Hero(9, 1, 90), Hero(2, 2, 20), Hero(9, 1, 91)}));
    Load();
    ASSERT_EQ(config_.hero_hotkeys.size(), 2u);
    // The later record for a hero replaces the earlier one: 91 wins over 90.
    EXPECT_EQ(FirstId(9), 91u);
    config_.SaveServerConfig(WString(u"Main"));
    HotkeyRecord two = Hero(2, 2, 20);
    HotkeyRecord nine = Hero(9, 1, 91);
    two.padding = nine.padding = 0;
    // Hero 2 now comes before hero 9 although the input had them the other way round, and the
    // padding is written as zero.
    EXPECT_EQ(ReadFile("dm_Main.cfg"), gamedata::WriteHotkeyFile({two, nine}));
}

TEST_F(HotkeyFiles, ManyHeroesSaveAndLoadWhole) {
    for (uint16_t id = 1; id <= 400; ++id)
        config_.CurrentHotkeys(id)[0] = Hotkey{HotkeyKind::Item, id};
    config_.SaveServerConfig(WString(u"Main"));
    // A record is a two-byte hero id, two bytes of padding and ten hotkeys of eight bytes, 84 in
    // all, so 400 heroes after the 8-byte header take 33608 bytes.
    EXPECT_EQ(ReadFile("dm_Main.cfg").size(), 8u + 84 * 400);
    Load();
    ASSERT_EQ(config_.hero_hotkeys.size(), 400u);
    EXPECT_EQ(FirstId(400), 400u);
}

TEST_F(HotkeyFiles, NewHeroGetsTenEmptyHotkeysWrittenAsANewRecord) {
    WriteServerFile(gamedata::WriteHotkeyFile({Hero(1, 1, 5)}));
    Load();
    // Asking for an unknown hero creates its entry. Asking again below must return the same array,
    // not a fresh one.
    Hotkey* hotkeys = config_.CurrentHotkeys(7);
    for (lumora::u32 i = 0; i < HotkeySet::kHotkeys; ++i)
        EXPECT_EQ(hotkeys[i].kind, HotkeyKind::None);
    EXPECT_EQ(config_.CurrentHotkeys(7), hotkeys);
    config_.SaveServerConfig(WString(u"Main"));
    HotkeyRecord one = Hero(1, 1, 5);
    one.padding = 0;
    EXPECT_EQ(ReadFile("dm_Main.cfg"), gamedata::WriteHotkeyFile({one, HotkeyRecord{7}}));
    config_.RemoveHotkeys(7);
    EXPECT_EQ(config_.hero_hotkeys.size(), 1u);
}

TEST_F(HotkeyFiles, InterruptedSaveKeepsTheOldFile) {
    WriteServerFile(gamedata::WriteHotkeyFile({Hero(1, 1, 5)}));
    Load();
    // Hero 2 exists only in memory. After the failed save, Load replaces the map with the old
    // file's content, which leaves hero 1 alone.
    config_.CurrentHotkeys(2);
    host::test::FailRenames(true);
    config_.SaveServerConfig(WString(u"Main"));
    host::test::FailRenames(false);
    Load();
    EXPECT_EQ(config_.hero_hotkeys.size(), 1u);
    EXPECT_EQ(FirstId(1), 5u);
}

TEST_F(HotkeyFiles, HostileServerNameStaysInTheProgramFolder) {
    config_.CurrentHotkeys(1);
    config_.SaveServerConfig(WString(u"../escape"));
    // The two dots and the slash each become an underscore after the "dm_" prefix, which gives
    // four underscores in a row.
    EXPECT_TRUE(Exists(Path("dm____escape.cfg")));
    EXPECT_FALSE(Exists(Path("../escape.cfg")));
    // A server called "common" would otherwise share its file name with the settings file, so its
    // name gets an extra underscore.
    config_.SaveServerConfig(WString(u"common"));
    EXPECT_TRUE(Exists(Path("dm_common_.cfg")));
    EXPECT_FALSE(Exists(Path("dm_common.cfg")));
    config_.LoadServerConfig(WString(u"../escape"));
    EXPECT_EQ(config_.hero_hotkeys.size(), 1u);
}

TEST_F(HotkeyFiles, EmptyServerNameIsAnAssertion) {
    config_.CurrentHotkeys(1);
    config_.LoadServerConfig(WString());
    EXPECT_TRUE(Asserted("!game_server_nick.empty()"));
    // The hero added above is still there, so Load returns before it clears the map when the name
    // is empty.
    EXPECT_EQ(config_.hero_hotkeys.size(), 1u);
    config_.SaveServerConfig(WString());
    EXPECT_FALSE(Exists(Path("dm_.cfg")));
}

TEST_F(HotkeyFiles, ValidateClearsWhatCanNoLongerBeUsed) {
    auto item = [](uint16_t id, uint8_t item_class) {
        gamedata::ItemRecord record;
        record.id = id;
        record.item_class = item_class;
        return record;
    };
    OpenPack({{"weapons.dat", {}},
              {"armors.dat", {}},
              {"rings.dat", gamedata::WriteItemTable({item(10, 10)}, gamedata::kRingRecordSize)},
              {"quest_items.dat", {}},
              {"craft_items.dat", {}},
              {"usable.dat",
               gamedata::WriteItemTable({item(12, 12), item(14, 14)}, gamedata::kUsableRecordSize)}});
    ItemsTable items;
    ASSERT_TRUE(items.Init(&system_));
    lumora::Map<lumora::u8, lumora::u8> skills;
    // The map is keyed by skill id, so 3 is the only skill the hero knows.
    skills.insert(3, 255);
    Hotkey* hotkeys = config_.CurrentHotkeys(1);
    hotkeys[0] = {HotkeyKind::Item, 10};      // a ring: not usable from a hotkey
    hotkeys[1] = {HotkeyKind::Item, 12};      // a stack of 20: kept
    hotkeys[2] = {HotkeyKind::Item, 14};      // a stack of 5: not usable
    hotkeys[3] = {HotkeyKind::Item, 99};      // no such item
    hotkeys[4] = {HotkeyKind::Skill, 0x103};  // skill 3 in the low byte: kept
    hotkeys[5] = {HotkeyKind::Skill, 4};      // unknown skill
    hotkeys[6] = {7, 5};                      // another kind: unchanged
    // Validation edits the array in place, so the pointer taken earlier shows the result.
    config_.ValidateHotkeys(1, skills, items);
    // Kind 0 is an empty hotkey, 1 a skill and 2 an item. A rejected hotkey loses both its kind
    // and its id, while a kept skill keeps the full 0x103 and not just the low byte.
    const uint32_t kinds[7] = {0, 2, 0, 0, 1, 0, 7};
    const uint32_t ids[7] = {0, 12, 0, 0, 0x103, 0, 5};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(hotkeys[i].kind, kinds[i]) << i;
        EXPECT_EQ(hotkeys[i].id, ids[i]) << i;
    }
}

}  // namespace
}  // namespace game_test
