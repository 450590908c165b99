// A started system in a temporary program folder whose pack directory holds a pack built from named files.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/core/string.h"
#include "engine/pack/pack_dir.h"
#include "engine/system/system.h"
#include "host/testing.h"
#include "tools/gamedata/bytes.h"
#include "tools/gamedata/pack_writer.h"

namespace game_test {

using gamedata::Bytes;
using Files = std::map<std::string, Bytes>;

class GameDataTest : public testing::Test {
protected:
    // The desktop program's pool: 0x10E000 plus a 320 x 240 frame of 4 bytes per pixel.
    static constexpr lumora::i32 kPoolSize = 0x159000;

    void SetUp() override {
        system_.Init("Duskmere", kPoolSize);
        system_.log_level = 4;
        system_.SetPackDir(&pack_);
    }
    void TearDown() override {
        pack_.CloseFiles();
        system_.SetPackDir(nullptr);
        system_.Shutdown();
        host::test::ResetAll();
    }

    // Writes a pack of these files (stored) and opens it; an earlier pack's entries stay unless replaced.
    void OpenPack(const Files& files, const std::string& name = "test.pak") {
        gamedata::PackWriter writer;
        for (const auto& [entry, bytes] : files)
            ASSERT_TRUE(writer.Add(entry, bytes, gamedata::PackWriter::Compression::kStored));
        ASSERT_TRUE(gamedata::WriteFileBytes(Path(name), writer.Write()));
        ASSERT_TRUE(pack_.OpenPack(lumora::WString(std::u16string(name.begin(), name.end()).c_str())));
    }

    std::string Path(const std::string& name) const { return std::string(folder_.path()) + name; }

    // The lines logged after the system's start-up lines.
    std::vector<std::string> Logged() const {
        std::ifstream in(Path("Duskmere_systemlog.txt"), std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return std::vector<std::string>(lines.begin() + std::min<size_t>(4, lines.size()), lines.end());
    }

    // Whether an assertion of that expression was logged.
    bool Asserted(const std::string& expression) const {
        const std::string prefix = "ERROR: assert failed `" + expression + "`";
        for (const std::string& line : Logged()) {
            if (line.rfind(prefix, 0) == 0)
                return true;
        }
        return false;
    }

    // Whether any "ERROR: " line was logged.
    bool LoggedError() const {
        for (const std::string& line : Logged()) {
            if (line.rfind("ERROR: ", 0) == 0)
                return true;
        }
        return false;
    }

    host::test::TempProgramFolder folder_;
    lumora::System system_;
    lumora::PackDir pack_{&system_};
};

inline std::u16string U16(const char16_t* text) {
    return text ? std::u16string(text) : std::u16string();
}

inline std::u16string U16(const lumora::WString& text) {
    return std::u16string(text.c_str(), text.length());
}

}  // namespace game_test
