// A program that saves the files the game keeps, round after round until it is killed, for the test that
// kills it while it saves: the configuration "dm_common.cfg", the hotkeys kept for the game server
// "Northwind", the read help topics "dm_help.hst" and the appearance cache of "Northwind", each through
// the game's own save. Round n writes each file whole with n in it: the login "round<n>", the hotkeys of
// hero n alone, help topic n mod 13 alone, the cache record of hero n alone.
//
// At its start it loads each file as the game does and prints one line, "loaded C H P K": the round the
// configuration, the hotkeys and the cache hold and the help topic, -1 for a missing file and -2 for one
// that is not whole (the game refuses it, or saving what it loaded does not give the same bytes). Then it
// prints "saving", writes the highest round loaded again (a kill may have cut it short) and saves the
// rounds after it, up to 65535.
//
// usage: save_kill_helper FOLDER (ending in a separator)
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/text.h"
#include "engine/system/system.h"
#include "host/testing.h"
#include "sources/Cache.h"
#include "sources/GameConfig.h"
#include "sources/GlobalData.h"
#include "sources/HelpManager.h"
#include "sources/ServerFileName.h"

namespace {

constexpr lumora::i32 kPoolSize = 0x159000;
constexpr char16_t kServer[] = u"Northwind";
constexpr int kMissing = -1;
constexpr int kNotWhole = -2;
constexpr int kLastRound = 65535;

std::string g_folder;

// The file's bytes; exists tells whether it could be opened.
std::string Bytes(const std::string& name, bool& exists) {
    std::ifstream in(g_folder + name, std::ios::binary);
    exists = static_cast<bool>(in);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Narrow(const lumora::WString& name) {
    return lumora::WStrToUtf8(name).c_str();
}

// The loaded value, or kNotWhole when saving it again changes the file's bytes.
int CheckedBySaving(int value, const std::string& name, const std::string& before, void (*save)(void*),
                    void* what) {
    save(what);
    bool exists = false;
    return Bytes(name, exists) == before ? value : kNotWhole;
}

void Write(GameConfig& config, HelpManager& help, Cache& cache, int round) {
    config.login = lumora::String(("round" + std::to_string(round)).c_str());
    config.password = lumora::String("");
    config.Save();

    config.hero_hotkeys.clear();
    Hotkey* hotkeys = config.CurrentHotkeys(static_cast<lumora::u16>(round));
    hotkeys[0] = {HotkeyKind::Item, static_cast<lumora::u32>(round)};
    config.SaveServerConfig(lumora::WString(kServer));

    help.shown_topics = static_cast<lumora::u16>(1u << (round % IDH_COUNT));
    help.SaveShownTopics();

    cache.records.clear();
    CacheRecord& record = cache.records[static_cast<lumora::u32>(round)];
    record.class_id = 0;
    record.faction = 1;
    record.item_ids[0] = static_cast<lumora::u16>(round);
    cache.Save();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    g_folder = argv[1];
    setvbuf(stdout, nullptr, _IONBF, 0);
    host::test::SetModuleFileName((g_folder + "program").c_str());
    lumora::System system;
    system.Init("Duskmere", kPoolSize);
    GlobalData data;
    data.system2 = &system;

    const std::string config_name = "dm_common.cfg";
    const std::string hotkeys_name = Narrow(ServerFileName(lumora::WString(kServer), u".cfg"));
    const std::string help_name = "dm_help.hst";
    bool exists = false;

    GameConfig config;
    config.Bind(&data);
    std::string before = Bytes(config_name, exists);
    config.Load();
    int config_round = kMissing;
    if (exists) {
        const std::string login = config.login.c_str();
        config_round = login.rfind("round", 0) == 0 && login.size() > 5 ? std::stoi(login.substr(5)) : kNotWhole;
        if (config_round >= 0)
            config_round = CheckedBySaving(config_round, config_name, before,
                                           [](void* c) { static_cast<GameConfig*>(c)->Save(); }, &config);
    }

    before = Bytes(hotkeys_name, exists);
    config.LoadServerConfig(lumora::WString(kServer));
    int hotkeys_round = kMissing;
    if (exists) {
        hotkeys_round = kNotWhole;
        if (config.hero_hotkeys.size() == 1) {
            const auto& entry = *config.hero_hotkeys.begin();
            if (entry.value.hotkeys[0].id == entry.key)
                hotkeys_round = entry.key;
        }
        if (hotkeys_round >= 0)
            hotkeys_round = CheckedBySaving(
                hotkeys_round, hotkeys_name, before,
                [](void* c) { static_cast<GameConfig*>(c)->SaveServerConfig(lumora::WString(kServer)); }, &config);
    }

    before = Bytes(help_name, exists);
    HelpManager help;
    int help_topic = kMissing;
    if (exists) {
        help_topic = kNotWhole;
        for (lumora::i32 topic = 0; topic < IDH_COUNT; ++topic) {
            if (help.shown_topics == (1u << topic))
                help_topic = topic;
        }
        if (help_topic >= 0)
            help_topic = CheckedBySaving(help_topic, help_name, before,
                                         [](void* h) { static_cast<HelpManager*>(h)->SaveShownTopics(); }, &help);
    }

    Cache cache(lumora::WString(kServer), nullptr);
    const std::string cache_name = Narrow(cache.file_name);
    before = Bytes(cache_name, exists);
    int cache_round = kMissing;
    if (exists) {
        cache_round = kNotWhole;
        if (cache.records.size() == 1) {
            const auto& entry = *cache.records.begin();
            if (entry.value.item_ids[0] == entry.key)
                cache_round = static_cast<int>(entry.key);
        }
        if (cache_round >= 0)
            cache_round = CheckedBySaving(cache_round, cache_name, before,
                                          [](void* c) { static_cast<Cache*>(c)->Save(); }, &cache);
    }

    std::printf("loaded %d %d %d %d\nsaving\n", config_round, hotkeys_round, help_topic, cache_round);
    // A kill may have cut a round short: that round is written whole again first.
    int round = std::max(std::max(config_round, hotkeys_round), cache_round);
    if (round >= 0)
        Write(config, help, cache, round);
    while (round < kLastRound)
        Write(config, help, cache, ++round);
    std::printf("done\n");
    system.Shutdown();
    return 0;
}
