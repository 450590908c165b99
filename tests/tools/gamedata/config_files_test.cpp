// The settings, hotkey and appearance cache file writers, pinned by bytes written out by hand.
#include "tools/gamedata/config_files.h"

#include <gtest/gtest.h>

namespace gamedata {
namespace {

TEST(ConfigFiles, SettingsFileFieldsThenHexCredentials) {
    ConfigFile config;
    config.input_mode = -1;
    config.language_id = 0;
    config.volume = 64;
    config.show_names = 0;
    config.agreement = {0, 4, 0x0102};
    config.login_cipher = {0x2B, 0x1A};
    const Bytes expected = {0,   0,   0,   0,   8, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 64,  //
                            0,   0,   0,   0,   1, 0, 0, 0, 1,    0,    0,    0,            //
                            0,   0,   4,   0,   2, 1,                                       //
                            '1', 'A', '2', 'B', 0, 0};
    EXPECT_EQ(WriteConfigFile(config), expected);
}

TEST(ConfigFiles, HotkeyFileHeaderThenRecordsAsGiven) {
    HotkeyRecord record;
    record.hero_id = 0x0201;
    record.padding = 0xBEEF;
    record.hotkeys[0] = {1, 0x33};
    record.hotkeys[9] = {2, 0x01020304};
    Bytes file = WriteHotkeyFile({record, HotkeyRecord{}}, 1);
    ASSERT_EQ(file.size(), 8u + 2 * 84);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 20),
              (Bytes{0, 0, 0, 0, 1, 0, 0, 0, 1, 2, 0xEF, 0xBE, 1, 0, 0, 0, 0x33, 0, 0, 0}));
    EXPECT_EQ(Bytes(file.begin() + 84, file.begin() + 92), (Bytes{2, 0, 0, 0, 4, 3, 2, 1}));
}

TEST(ConfigFiles, CacheFileHeaderThenEntriesAsGiven) {
    CacheEntry entry;
    entry.hero_id = 0x01020304;
    entry.hair_color_id = 0x1234;
    entry.class_id = 3;
    entry.faction = 2;
    entry.level = 42;
    entry.hair_style = 5;
    entry.doll_hash = 0x7A97CB86;
    entry.appearance_hash = 0x03A1554A;
    entry.stamp = 9;
    entry.item_ids[0] = 20;
    entry.item_ids[6] = 0x8001;
    entry.name = {'O', 's', 'r', 'i', 'c'};
    const Bytes expected = {0,    0,    0,    0,    6,    0,    0,    0,    1, 0, 0, 0,              //
                            4,    3,    2,    1,                                                     //
                            0x34, 0x12, 3,    2,    42,   5,    0,    0,                             //
                            0x86, 0xCB, 0x97, 0x7A, 0x4A, 0x55, 0xA1, 0x03, 9, 0, 0, 0,              //
                            20,   0,    0,    0,    0,    0,    0,    0,    0, 0, 0, 0, 0x01, 0x80,  //
                            'O',  's',  'r',  'i',  'c',  0,    0,    0,    0, 0};
    EXPECT_EQ(WriteCacheFile({entry}), expected);
    EXPECT_EQ(WriteCacheFile({}, 5, 0x10000001), (Bytes{0, 0, 0, 0, 5, 0, 0, 0, 1, 0, 0, 0x10}));
}

}  // namespace
}  // namespace gamedata
