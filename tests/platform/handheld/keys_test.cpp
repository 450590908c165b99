// The handheld key map and key translation over the device's default key list.
#include <gtest/gtest.h>

#include "engine/system/system.h"
#include "host/device.h"
#include "platform/handheld/HandheldShell.h"

namespace lumora {
namespace {

class HandheldKeysTest : public testing::Test {
protected:
    void TearDown() override { host::device::Use(*host::device::FindProfile("qvga-portrait")); }
};

// Default keys: up 0x26, down 0x28, left 0x25, right 0x27, A F1, B F2, C F3, Start Return.
TEST_F(HandheldKeysTest, KeyMapTakesTheDeviceKeysAndTheDigits) {
    System system;
    system.InitInput();
    const struct {
        i32 key;
        i32 button;
    } cases[] = {
        {0x25, 1}, {0x34, 1}, {0x27, 2}, {0x36, 2}, {0x26, 3}, {0x32, 3}, {0x28, 4}, {0x38, 4},
        {0x70, 6}, {0x31, 6}, {0x71, 7}, {0x33, 7}, {0x0D, 5}, {0x72, 5}, {0x35, 5}, {0x37, 0},
        {0x39, 0}, {0x30, 0}, {0x1B, 0},
    };
    for (const auto& test : cases)
        EXPECT_EQ(system.key_map[test.key], test.button) << std::hex << test.key;
}

// Two entries naming one key: the later row wins. Codes outside the 256-entry map are left out.
TEST_F(HandheldKeysTest, LaterRowsWinAndCodesOutsideTheMapAreIgnored) {
    host::device::Profile profile = *host::device::FindProfile("qvga-portrait");
    profile.keys = win::GXKeyList{0x26, 0x26, 0x125, -3, 0x70, 0x71, 0x72, 0x0D};
    host::device::Use(profile);
    System system;
    system.InitInput();
    EXPECT_EQ(system.key_map[0x26], 4);  // up, then down
    EXPECT_EQ(system.key_map[0x25], 0);  // 0x125 does not wrap onto 0x25
    EXPECT_EQ(system.key_map[0xFD], 0);
    EXPECT_EQ(system.key_map[0x34], 1);
}

TEST_F(HandheldKeysTest, TranslateKeyTurnsDeviceKeysIntoKeyCodes) {
    System system;
    system.InitInput();
    const struct {
        u32 type;
        i16 code;
        i16 expected;
    } cases[] = {
        {KeyDown, 0x25, Left},      {KeyUp, 0x27, Right},     {KeyDown, 0x26, Up},  {KeyDown, 0x28, Down},
        {KeyDown, 0x70, LeftSoft},  {KeyUp, 0x71, RightSoft}, {KeyDown, 0x72, Mode}, {KeyDown, 0x0D, Fire},
        {KeyDown, 27, 8},           {KeyUp, 27, 8},           {Char, 27, 8},        {Char, 0x25, 0x25},
        {Char, 0x0D, 0x0D},         {KeyDown, 0x35, 0x35},    {PenDown, 27, 27},    {PenMove, 0x25, 0x25},
    };
    for (const auto& test : cases) {
        InputEvent event;
        event.type = test.type;
        event.x = test.code;
        TranslateKey(&event);
        EXPECT_EQ(event.x, test.expected) << test.type << " " << test.code;
    }
}

}  // namespace
}  // namespace lumora
