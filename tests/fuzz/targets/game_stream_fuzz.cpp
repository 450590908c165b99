// Fuzz target: arbitrary bytes as a game server's packets to a session started as the master session
// starts it, with hero 1 chosen, through the real GamePlay and the menus it opens, then what the player can
// still reach.
#include "sources/GamePlay.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/session_world.h"
#include "tests/fuzz/stream_seeds.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::SessionWorld& world = fuzz::SessionWorld::Get();
    world.BeginInput();
    GlobalData& g_data = world.data();
    static const lumora::u8 kCode[kSessionCodeSize] = {0x30, 0x31, 0x32};
    static const lumora::u8 kLoopback[4] = {127, 0, 0, 1};
    g_data.game_play = new GamePlay;
    if (g_data.game_play->Init("tester", &g_data, kCode, kLoopback, 1, u"Northwind") == 1) {
        // The player has chosen hero 1: the stream may describe it and enter the world.
        g_data.game_play->main_player_id = 1;
        lumora::RefPtr<fuzz::FakeSocket> socket =
            world.Attach(g_data.game_play->net_client, fuzz::ToBytes(data, size));
        socket->Connect(0, 0);
        world.RunStream(*socket, [&] { return g_data.game_play != nullptr; });
        world.PokeWindows();
    }
    world.EndInput();
    return 0;
}

std::vector<fuzz::Seed> fuzz::Seeds() {
    return GameStreamSeeds();
}
