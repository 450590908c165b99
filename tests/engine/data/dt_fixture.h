// A started system and renderer over a temporary pack, for reading data trees written by DtWriter.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/dt_resource.h"
#include "engine/data/palette.h"
#include "engine/render/render2d.h"
#include "tests/engine/pack/pack_fixture.h"
#include "tools/gamedata/dt_writer.h"
#include "tools/gamedata/named_file.h"
#include "tools/gamedata/pack_writer.h"

namespace lumora::dt_test {

using gamedata::Bytes;
using gamedata::DtBlock;
using gamedata::DtImage;
using gamedata::DtPropertyType;
using gamedata::DtWriter;
using gamedata::NamedFile;
using gamedata::WriteMode;

// The renderer runs in direct-colour mode, as in the game, so images load from ".imgp" pages.
class DtTest : public pack_test::PackDirTest {
protected:
    void SetUp() override {
        PackDirTest::SetUp();
        system_.SetPackDir(&dir_);
        ASSERT_TRUE(render_.Init(5, 6, 5));
        render_.EnableDirectColor();
    }
    void TearDown() override {
        resource_.Clear();
        render_.ReleaseImages();
        PackDirTest::TearDown();
    }

    // Opens a pack of the files, stored as they are.
    void Mount(const std::vector<NamedFile>& files) {
        gamedata::PackWriter pack;
        for (const NamedFile& file : files)
            ASSERT_TRUE(pack.Add(file.name, file.bytes, gamedata::PackWriter::Compression::kStored))
                << file.name;
        ASSERT_TRUE(Open(pack.Write()));
    }

    // Mounts the tree as "<name>.dt" and reads it without images.
    bool Load(const Bytes& tree, const char* name = "tree") {
        Mount({{std::string(name) + ".dt", tree}});
        return resource_.Init(&render_, name, 0);
    }
    bool Load(const DtWriter& tree) { return Load(tree.Write()); }

    // The lines logged that start with "ERROR: ".
    std::vector<std::string> ErrorLines() const {
        std::vector<std::string> errors;
        for (const std::string& line : PackLines())
            if (line.rfind("ERROR: ", 0) == 0)
                errors.push_back(line);
        return errors;
    }

    Render2D render_;
    DtResource resource_;
};

}  // namespace lumora::dt_test
