// Hero description writer: the file pinned by bytes written out by hand, and the checked mode's refusals.
#include "tools/gamedata/hero_descr_writer.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/tools/gamedata/test_bytes.h"

namespace gamedata {
namespace {

using test::Join;
using test::Text;

TEST(HeroDescrWriter, WritesBlocksByHand) {
    const std::array<std::pair<int32_t, int32_t>, 4> offsets = {std::pair{-10, -14}, std::pair{10, -14},
                                                                std::pair{0, -22}, std::pair{0, 6}};
    const std::vector<HeroDescrBlock> blocks = {
        {"ah", {{"r,l", 9, {}}}, {}, {}},
        {"at", {{"s", 4, offsets}}, {}, {}},
    };
    const Bytes expected = Join({
        {0xAA, 0xAA, 0xAA, 0xAA},  // marker
        {0x13, 0x00, 0x00, 0x00},  // block end: 19
        Text("ah"),
        {0x00},
        Text("r,l"),
        {0x00},
        {0x09, 0x00, 0x00, 0x00},  // strike after 9 ticks
        {0xAA, 0xAA, 0xAA, 0xAA},  // second block at 19
        {0x44, 0x00, 0x00, 0x00},  // ends at 68
        Text("at"),
        {0x00},
        Text("s"),
        {0x00},
        {0x04, 0x00, 0x00, 0x00},
        {0xF6, 0xFF, 0xFF, 0xFF, 0xF2, 0xFF, 0xFF, 0xFF},  // left: -10, -14
        {0x0A, 0x00, 0x00, 0x00, 0xF2, 0xFF, 0xFF, 0xFF},  // right: 10, -14
        {0x00, 0x00, 0x00, 0x00, 0xEA, 0xFF, 0xFF, 0xFF},  // up: 0, -22
        {0x00, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00},  // down: 0, 6
    });
    EXPECT_EQ(WriteHeroDescription(blocks), expected);
}

TEST(HeroDescrWriter, CheckedRefusesWhatTheClientRefusesAndRawWritesIt) {
    const std::vector<std::vector<HeroDescrBlock>> refused = {
        {{"ah", {{"", 1, {}}}, {}, {}}},
        {{"ah", {{"s", 1, {std::pair{1, 0}, {}, {}, {}}}}, {}, {}}},
        {{"ah", {{"s", 1, {}}}, 0xAAAAAAAB, {}}},
        {{"ah", {{"s", 1, {}}}, {}, 400}},
    };
    for (const auto& blocks : refused) {
        EXPECT_THROW(WriteHeroDescription(blocks), std::invalid_argument);
        EXPECT_NO_THROW(WriteHeroDescription(blocks, WriteMode::kRaw));
    }
    const Bytes raw = WriteHeroDescription({{"ah", {{"s", 1, {}}}, {}, 400}}, WriteMode::kRaw);
    EXPECT_EQ(test::U32At(raw, 4), 400u);
}

}  // namespace
}  // namespace gamedata
