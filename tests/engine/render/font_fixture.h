// A started system and renderer over a pack in a temporary program folder, with a font to load or fill.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/render/draw_item.h"
#include "engine/render/font.h"
#include "engine/render/render2d.h"
#include "tests/engine/pack/pack_fixture.h"
#include "tools/gamedata/bytes.h"
#include "tools/gamedata/named_file.h"
#include "tools/gamedata/pack_writer.h"

namespace lumora::font_test {

using Files = std::map<std::string, gamedata::Bytes>;

inline Files FilesOf(const std::vector<gamedata::NamedFile>& named) {
    Files files;
    for (const gamedata::NamedFile& file : named)
        files[file.name] = file.bytes;
    return files;
}

// The system's pack directory is the fixture's; the renderer is started in plain mode.
class FontTest : public pack_test::PackDirTest {
protected:
    void SetUp() override {
        PackDirTest::SetUp();
        system_.SetPackDir(&dir_);
        ASSERT_TRUE(render_.Init(5, 6, 5));
    }
    void TearDown() override {
        font_.Clear();
        font_.images.clear();
        render_.ReleaseImages();
        system_.SetPackDir(nullptr);
        PackDirTest::TearDown();
    }

    // Writes a pack of these files (stored) and opens it.
    void OpenPack(const Files& files) {
        gamedata::PackWriter writer;
        for (const auto& [entry, bytes] : files)
            ASSERT_TRUE(writer.Add(entry, bytes, gamedata::PackWriter::Compression::kStored)) << entry;
        ASSERT_TRUE(Open(writer.Write()));
    }

    bool Logged(const std::string& line) const {
        auto lines = PackLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    bool LoggedContaining(const std::string& part) const {
        auto lines = PackLines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(part) != std::string::npos; });
    }

    // The draw items in the order they were submitted.
    std::vector<DrawItem> Items() const {
        return std::vector<DrawItem>(render_.items, render_.items + render_.slots_used);
    }

    Render2D render_;
    Font font_;
};

}  // namespace lumora::font_test
