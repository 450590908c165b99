// Fuzz target: the world files (layer bit maps, location files, tile set trees and their images): one of
// them replaced, every demo location loaded as the game session enters it, paths found on its cells, and
// the world overview painted around it.
#include <string>

#include "engine/render/render2d.h"
#include "sources/Console.h"
#include "sources/GlobalData.h"
#include "sources/Location.h"
#include "sources/LocationLoader.h"
#include "sources/PathFinder.h"
#include "sources/SchemeMap.h"
#include "tests/fuzz/reader_world.h"
#include "tools/gamedata/world.h"

namespace {

bool IsWorldEntry(const std::string& entry) {
    return entry.rfind("world/", 0) == 0 || entry.rfind("sets/", 0) == 0;
}

fuzz::ReaderFamily& Family() {
    static fuzz::ReaderFamily family(IsWorldEntry, [](fuzz::ReaderRun& run) {
        Console console;
        GlobalData g_data;
        g_data.system = &run.system;
        g_data.render = &run.render;
        g_data.console = &console;
        LocationLoader loader;
        loader.g_data = &g_data;
        g_data.location_loader = &loader;
        PathFinder finder;
        {
            Location location;
            location.g_data = &g_data;
            for (const gamedata::WorldLocation& world : gamedata::DemoWorld()) {
                const lumora::Vector3s pos{static_cast<lumora::i16>(world.x), static_cast<lumora::i16>(world.y),
                                           static_cast<lumora::i16>(world.z)};
                if (!location.Load(pos))
                    continue;
                Path path;
                finder.FindPath(lumora::Point{0, 13}, lumora::Point{25, 15}, path, location);
                finder.FindPath(lumora::Point{1, 1}, lumora::Point{26, 26}, path, location, true);
                SchemeMap map;
                map.Init(&g_data);
                map.SetCentre(pos);
                map.ResetView();
                map.UpdateVisibleLocations();
            }
        }
    });
    return family;
}

}  // namespace

DM_READER_FUZZ_TARGET(Family)
