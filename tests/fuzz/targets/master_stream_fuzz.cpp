// Fuzz target: arbitrary bytes as the master server's packets to a session listing the servers, through
// the real ConnectManager and the menus it opens, then what the player can still reach on screen.
#include "sources/GameGui/Form.h"
#include "sources/GameGui/MenuConnect.h"
#include "sources/Network/ConnectManager.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/session_world.h"
#include "tests/fuzz/stream_seeds.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::SessionWorld& world = fuzz::SessionWorld::Get();
    world.BeginInput();
    GlobalData& g_data = world.data();
    g_data.connect_manager = new ConnectManager;
    if (g_data.connect_manager->Init("tester", "secret1", &g_data)) {
        lumora::RefPtr<fuzz::FakeSocket> socket =
            world.Attach(g_data.connect_manager->net_client, fuzz::ToBytes(data, size));
        g_data.game_gui->root_form->ShowForm(g_data.game_gui->menu_connect);
        g_data.connect_manager->Start(ConnectAction::ListServers);
        world.RunStream(*socket, [&] { return g_data.connect_manager != nullptr; });
        world.PokeWindows();
    }
    world.EndInput();
    return 0;
}

std::vector<fuzz::Seed> fuzz::Seeds() {
    return MasterStreamSeeds();
}
