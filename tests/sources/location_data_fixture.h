// A renderer over a pack with the console and a location loader wired into the global data record: the
// setting in which locations and tile sets load.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "sources/Console.h"
#include "sources/LocationLoader.h"
#include "sources/Location.h"
#include "tests/sources/render_data_fixture.h"
#include "tools/gamedata/picture_set.h"
#include "tools/gamedata/world_writer.h"

namespace game_test {

// A location of tile set 2-3 whose tree holds only the floor of "0x0x9": its load fails at the misc layer
// after the tile set was replaced.
inline void AddFloorOnlyLocation(gamedata::PackBuilder& pack) {
    gamedata::LocationFile file;
    file.loc_set = 3;
    file.loc_g_set = 2;
    pack.Add("world/0x0x9.map", gamedata::WriteLocationFile(file));
    gamedata::LayerBits bits;
    bits.Set(0, 0);
    pack.Add("world/world_9.dat", bits.Write());
    gamedata::PictureSet set("sets/set2-3", "sets/set2");
    set.AddPicture("palette", "grass", gamedata::Canvas(24, 24, 0xFF00FF00));
    set.AddTileLayer("0x0x9", "floor", gamedata::DtBlock{},
                     gamedata::DtTileGrid{28, 28, std::vector<uint16_t>(kSchemeSize, 0)});
    pack.Add(set.Build());
}

class LocationDataTest : public RenderDataTest {
protected:
    void SetUp() override {
        RenderDataTest::SetUp();
        data_.console = &console_;
        loader_ = std::make_unique<LocationLoader>();
        loader_->g_data = &data_;
        data_.location_loader = loader_.get();
    }
    // Whatever holds the loader's pictures must be gone before this runs.
    void TearDown() override {
        loader_.reset();
        RenderDataTest::TearDown();
    }

    Console console_;
    std::unique_ptr<LocationLoader> loader_;
};

}  // namespace game_test
