// A started system and direct-colour renderer over a pack written from a composition, with the global
// data record pointing at both: the setting in which game objects load pictures.
#pragma once

#include "engine/render/render2d.h"
#include "sources/GlobalData.h"
#include "tests/sources/game_data_fixture.h"
#include "tools/gamedata/pack_builder.h"

namespace game_test {

class RenderDataTest : public GameDataTest {
protected:
    void SetUp() override {
        GameDataTest::SetUp();
        ASSERT_TRUE(render_.Init(5, 6, 5));
        render_.EnableDirectColor();
        data_.system = &system_;
        data_.render = &render_;
    }
    // Objects holding pictures must be gone before this runs.
    void TearDown() override {
        render_.ReleaseImages();
        GameDataTest::TearDown();
    }

    // Writes the pack (stored) as the game's pack and opens it.
    void Mount(const gamedata::PackBuilder& pack) {
        pack.WriteTo(folder_.path(), gamedata::PackWriter::Compression::kStored);
        ASSERT_TRUE(pack_.OpenPack(lumora::WString(u"duskmere.pak")));
    }

    lumora::Render2D render_;
    GlobalData data_;
};

}  // namespace game_test
