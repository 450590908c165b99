// Fuzz target: the sounds: a sound description or a sound file replaced, then the sound manager started on
// the null output and led through the demo's places and its shop, every step's output pulled as a device
// would, until the first failed assertion ends the run as it ends the program.
#include <functional>
#include <string>
#include <vector>

#include "host/kit.h"
#include "host/testing_kit.h"
#include "sources/Console.h"
#include "sources/GlobalData.h"
#include "sources/Sound/SoundManager.h"
#include "tests/fuzz/reader_world.h"
#include "tools/gamedata/demo_sounds.h"

namespace {

// Update steps with their output pulled, until an assertion asks the program to end.
void Steps(SoundManager& manager, lumora::System& system, int count) {
    std::vector<int16_t> out(host::kit::kOutputRate / 30);
    for (int i = 0; i < count && !system.IsQuitRequested(); ++i) {
        manager.Update();
        if (system.sound_system.speaker)
            host::test::PullAudio(*system.sound_system.speaker, out.data(), static_cast<int>(out.size()));
    }
}

fuzz::ReaderFamily& Family() {
    static fuzz::ReaderFamily family([](const std::string& entry) { return entry.rfind("sounds/", 0) == 0; },
                                     [](fuzz::ReaderRun& run) {
                                         host::test::UseNullAudio(true);
                                         Console console;
                                         GlobalData data;
                                         data.system = &run.system;
                                         data.system2 = &run.system;
                                         data.console = &console;
                                         {
                                             SoundManager manager;
                                             data.sound_manager = &manager;
                                             const uint8_t set = gamedata::kDemoSoundSet;
                                             const std::function<void()> visits[] = {
                                                 [&] { manager.EnterLocation(set, 10, 10, 0); },
                                                 [&] {
                                                     manager.EnterLocation(set, gamedata::kDemoRoomX,
                                                                           gamedata::kDemoRoomY,
                                                                           gamedata::kDemoRoomZ);
                                                 },
                                                 [&] { manager.EnterBuilding(0); },
                                                 [&] { manager.LeaveBuilding(); },
                                             };
                                             if (manager.Init(&data)) {
                                                 for (const std::function<void()>& visit : visits) {
                                                     if (run.system.IsQuitRequested())
                                                         break;
                                                     visit();
                                                     Steps(manager, run.system, 3);
                                                 }
                                             }
                                             manager.StopAll();
                                             data.sound_manager = nullptr;
                                         }
                                         run.system.sound_system.Shutdown();
                                         host::test::ResetKitHooks();
                                     });
    return family;
}

}  // namespace

DM_READER_FUZZ_TARGET(Family)
