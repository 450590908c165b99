// A test whose program runs in a temporary program folder of its own on the manual clock, and the
// program's files read and written there.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "host/testing.h"
#include "tools/gamedata/bytes.h"
#include "tools/gamedata/config_files.h"

namespace game_test {

class ProgramFolderTest : public testing::Test {
protected:
    // The program's path in the folder, an instance namespace of the test's own, the manual clock from
    // tick 1000.
    void SetUp() override {
        host::test::ResetAll();
        host::test::SetModuleFileName((std::string(folder_.path()) + "program").c_str());
        host::test::SetInstanceNamespace(testing::UnitTest::GetInstance()->current_test_info()->name());
        host::test::UseManualClock(true);
        host::test::SetTickBase(1000);
    }
    void TearDown() override {
        host::test::OnPresent(nullptr, nullptr);
        host::test::ResetAll();
    }

    // A file of the folder; empty when it is missing.
    std::string ReadFile(const std::string& name) const {
        std::ifstream in(std::string(folder_.path()) + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string Log() const { return ReadFile("Duskmere_systemlog.txt"); }
    void WriteFile(const std::string& name, const gamedata::Bytes& bytes) const {
        std::ofstream out(std::string(folder_.path()) + name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // The configuration file "dm_common.cfg".
    void WriteConfig(const gamedata::ConfigFile& config) const {
        WriteFile("dm_common.cfg", gamedata::WriteConfigFile(config));
    }

    host::test::TempProgramFolder folder_;
};

}  // namespace game_test
