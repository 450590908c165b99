// A renderer over a pack with the console and a location loader wired into the global data record: the
// setting in which locations and tile sets load.
#pragma once

#include <memory>

#include "sources/Console.h"
#include "sources/LocationLoader.h"
#include "tests/sources/render_data_fixture.h"

namespace game_test {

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
