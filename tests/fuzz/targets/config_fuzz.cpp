// Fuzz target: the player's files in the program folder: the settings "dm_common.cfg" or a server's
// hotkeys file, selected by the first byte, then read as start-up and the game session read them.
#include <cstdlib>
#include <string>

#include "engine/core/map.h"
#include "engine/system/system.h"
#include "host/testing.h"
#include "sources/GameConfig.h"
#include "sources/GlobalData.h"
#include "tests/fuzz/fuzz_support.h"
#include "tools/gamedata/bytes.h"
#include "tools/gamedata/config_files.h"

namespace {

// The first input byte picks which of two files receives the remaining bytes, and both files are
// then read through one GameConfig. The temporary folder outlives each input, so both files are
// deleted before the chosen one is written. The seeds follow the same layout, a selector byte and
// then the file contents.
host::test::TempProgramFolder& Folder() {
    static host::test::TempProgramFolder* folder = new host::test::TempProgramFolder;
    return *folder;
}

const char* const kFiles[] = {"dm_common.cfg", "dm_Northwind.cfg"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The selector byte must exist before data[0] is read. An input of one byte is allowed and
    // gives an empty file.
    if (size == 0)
        return 0;
    const std::string folder = Folder().path();
    // Without this, a file written for an earlier input would be read along with the current one.
    // A file that does not exist yet is no problem, as the result is ignored.
    for (const char* file : kFiles)
        std::remove((folder + file).c_str());
    // The remainder keeps the index within the two names: 0 selects the settings, 1 the hotkeys,
    // and 7 also the hotkeys.
    if (!gamedata::WriteFileBytes(folder + kFiles[data[0] % 2], fuzz::Bytes(data + 1, data + size)))
        abort();
    fuzz::AssertTally::BeginInput();
    {
        lumora::System system;
        system.Init("Duskmere", 0x159000);
        {
            GlobalData g_data;
            g_data.system = &system;
            g_data.system2 = &system;
            GameConfig config;
            g_data.game_config = &config;
            config.Bind(&g_data);
            config.Load();
            config.IsAgreementAccepted();
            config.LoadServerConfig(u"Northwind");
            // Ids 1 and 7 are the two heroes in the hotkeys seed.
            config.CurrentHotkeys(1);
            config.CurrentHotkeys(7);
        }
        system.Shutdown();
    }
    fuzz::AssertTally::EndInput();
    return 0;
}

std::vector<fuzz::Seed> fuzz::Seeds() {
    gamedata::ConfigFile settings;
    settings.agreement = {0, 4, 4};
    settings.login_cipher = {0x12, 0x34, 0x56, 0x78};
    settings.password_cipher = {0x9A, 0xBC};
    gamedata::HotkeyRecord hero;
    hero.hero_id = 7;
    hero.hotkeys[0] = {1, 3};
    hero.hotkeys[1] = {2, 20};
    gamedata::HotkeyRecord other;
    other.hero_id = 1;
    std::vector<Seed> seeds;
    Bytes bytes = {0};
    const Bytes config = gamedata::WriteConfigFile(settings);
    bytes.insert(bytes.end(), config.begin(), config.end());
    seeds.push_back({"settings", bytes});
    // The assignment drops the settings bytes, so the second seed starts with its own selector.
    bytes = {1};
    const Bytes hotkeys = gamedata::WriteHotkeyFile({other, hero});
    bytes.insert(bytes.end(), hotkeys.begin(), hotkeys.end());
    seeds.push_back({"hotkeys", bytes});
    return seeds;
}
