// The handheld shell over the emulated device: start-up order, one instance, the fixed steps across the
// tick wrap, at most eleven steps per pass, no drawing while paused, stylus scaling.
#include "platform/handheld/HandheldShell.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/net/socket_manager.h"
#include "engine/render/render2d.h"
#include "engine/shell/lm_game.h"
#include "engine/system/system.h"
#include "host/device.h"
#include "host/entry.h"
#include "host/testing.h"
#include "host/win_user.h"

namespace lumora {
namespace {

// A small game runs inside the real shell loop and writes down what the loop does to it: the tick
// of each step, the tick of each draw, the input events and the state of the fire button. The
// tests steer a run from within, through a script called at the end of each step, and compare the
// record after Run returns. The clock is manual, so the ticks are exact. Since the shell creates
// the game through a plain function, the record is reached through a global pointer that the
// fixture sets and clears.
struct Record {
    std::vector<u32> step_ticks;
    std::vector<u32> draw_ticks;
    std::vector<InputEvent> events;
    std::vector<i32> held_fire;  // keys_held of the fire button at each step
    // Called with the step's number, counted from 1, after that step has been recorded. What a
    // script changes therefore shows in later entries.
    std::function<void(size_t step)> script;
};
Record* g_record = nullptr;

class TestGame : public LMGame {
public:
    explicit TestGame(System* system) : system_(system) { system->render = new Render2D; }
    i32 Init() override { return 1; }
    i32 Update() override {
        g_record->step_ticks.push_back(system_->update_tick);
        // Button 5 is the one the key map assigns to Return (0x0D), the key pressed in the focus
        // test.
        g_record->held_fire.push_back(system_->keys_held[5]);
        if (g_record->script)
            g_record->script(g_record->step_ticks.size());
        return 1;
    }
    // Stores a copy, so the record does not depend on the shell's event after the call.
    void OnInput(InputEvent* event) override { g_record->events.push_back(*event); }
    void Draw() override { g_record->draw_ticks.push_back(win::GetTickCount()); }

private:
    System* system_;
};

void TestAppInfo(AppInfo& info) {
    info.app_name = "HandheldTest";
    info.title = "Handheld Test";
    info.log_name = "HandheldTest";
    info.pack_name = u"missing.pak";
    info.pool_size = 0x10E000;
    info.updates_per_second = 30;
}

LMGame* CreateTestGame(System* system) {
    return new TestGame(system);
}

class HandheldShellTest : public testing::Test {
protected:
    void SetUp() override {
        Fresh();
        g_record = &record_;
    }
    // Also called in the middle of a test to start a second run. The reset comes first because the
    // settings after it would otherwise be lost. Clearing record_ also drops its script, so
    // QuitAfter has to be called after Fresh.
    void Fresh() {
        host::test::ResetAll();
        host::device::Use(*host::device::FindProfile("qvga-portrait"));
        host::test::SetModuleFileName((std::string(folder_.path()) + "program").c_str());
        host::test::SetInstanceNamespace(testing::UnitTest::GetInstance()->current_test_info()->name());
        host::test::UseManualClock(true);
        host::test::SetTickBase(1000);
        record_ = Record{};
    }
    void TearDown() override {
        g_record = nullptr;
        host::test::ResetAll();
    }
    void Run() { RunHandheld(host::ProgramInstance(), TestAppInfo, CreateTestGame); }
    // Ends the run at the given step, which Run needs in order to return. The extra script goes
    // first, so it also runs on the last step. Both arguments are captured by value because the
    // function outlives this call.
    void QuitAfter(size_t last, std::function<void(size_t)> script = nullptr) {
        record_.script = [last, script](size_t step) {
            if (script)
                script(step);
            if (step == last)
                System::Current()->RequestQuit();
        };
    }

    host::test::TempProgramFolder folder_;
    Record record_;
};

TEST_F(HandheldShellTest, StartsFullScreenOnTheDisplayAndTakesTheGameApiAfterTheWindow) {
    QuitAfter(1);
    host::test::ClearJournal();
    Run();
    // Each search starts at the entry found before it, so the chain proves the order and not just
    // the presence of the calls. A missing call gives a negative index and fails its comparison.
    const int window = host::test::JournalFind("CreateWindowExW \"HandheldTest\" \"Handheld Test\" 0x10000000 240x320");
    ASSERT_GE(window, 0);
    const int hide_start = host::test::JournalFind("SHFullScreen 0x20", window);
    const int hide_input = host::test::JournalFind("SHFullScreen 0x8", hide_start);
    const int hide_bar = host::test::JournalFind("SHFullScreen 0x2", hide_input);
    const int display = host::test::JournalFind("GXOpenDisplay", hide_bar);
    const int input = host::test::JournalFind("GXOpenInput", display);
    const int close_input = host::test::JournalFind("GXCloseInput", input);
    const int close_display = host::test::JournalFind("GXCloseDisplay", close_input);
    EXPECT_GT(hide_start, window);
    EXPECT_GT(hide_input, hide_start);
    EXPECT_GT(hide_bar, hide_input);
    EXPECT_GT(display, hide_bar);
    EXPECT_GT(input, display);
    EXPECT_GT(close_input, input);
    EXPECT_GT(close_display, close_input);
}

TEST_F(HandheldShellTest, StepsKeepTheirSpacingAcrossTheTickWrap) {
    // The second base lies 32 ms before the 32-bit tick counter wraps, so the wrap falls between
    // the first step and the second.
    for (u32 base : {1000u, 0xFFFFFFE0u}) {
        SCOPED_TRACE(base);
        Fresh();
        // Has to follow Fresh, which sets the base to 1000.
        host::test::SetTickBase(base);
        QuitAfter(4);
        Run();
        std::vector<u32> expected;
        // At 30 updates a second, steps fall due about 33, 67 and 100 ms after the first. Rounded
        // up to tens, that gives 40, 70 and 100. The sum wraps like the counter: 0xFFFFFFE0 + 40
        // is 8.
        for (u32 offset : {0, 40, 70, 100})
            expected.push_back(base + offset);
        EXPECT_EQ(record_.step_ticks, expected);
    }
}

TEST_F(HandheldShellTest, AfterAPauseElevenStepsRunThenTheScheduleRestarts) {
    QuitAfter(14, [](size_t step) {
        if (step == 2)
            host::test::Advance(1000);
    });
    Run();
    // Step 2 runs at 1040 and moves the clock on by 1000, which leaves about thirty steps overdue.
    // Eleven of them run with the tick 2050, and step 14 comes at 2060.
    std::vector<u32> expected = {1000, 1040};
    expected.insert(expected.end(), 11, 2050);
    expected.push_back(2060);
    EXPECT_EQ(record_.step_ticks, expected);
}

TEST_F(HandheldShellTest, WithoutTheFocusStepsGoOnWithoutDrawsOrKeys) {
    QuitAfter(8, [](size_t step) {
        if (step == 1)
            host::test::KeyDown(0x0D);
        if (step == 3)
            host::test::SetFocus(false);
        if (step == 6)
            host::test::SetFocus(true);
    });
    Run();
    ASSERT_EQ(record_.step_ticks.size(), 8u);
    // The focus changes arrive at the pass after the step that asked for them: draws after steps 1 to 3 and
    // 7 (step 8 quits).
    EXPECT_EQ(record_.draw_ticks.size(), 4u);
    // The list counts from 0, so entry 1 is step 2, the first one after the key press in step 1.
    EXPECT_EQ(record_.held_fire[1], 1);
    // Steps 4 to 6 run without the focus. The key counts as released there although no key-up was
    // sent.
    for (size_t step = 3; step < 6; ++step)
        EXPECT_EQ(record_.held_fire[step], 0) << "step " << step + 1;
}

TEST_F(HandheldShellTest, ASecondStartBringsTheFirstWindowBackFullScreen) {
    static bool second_found_first;
    second_found_first = false;
    QuitAfter(2, [](size_t step) {
        if (step != 1)
            return;
        // The second start runs in this process: it keeps the first one's shell state as another process
        // would.
        const ShellState first = Shell();
        // Removes the first start's CreateWindowExW entry, which would otherwise be taken for a
        // window of the second start.
        host::test::ClearJournal();
        RunHandheld(host::ProgramInstance(), TestAppInfo, CreateTestGame);
        Shell() = first;
        second_found_first = host::test::JournalFind("SetForegroundWindow") >= 0 &&
                             host::test::JournalFind("CreateWindowExW") < 0;
    });
    Run();
    EXPECT_TRUE(second_found_first);
}

TEST_F(HandheldShellTest, StylusPositionsAreScaledFromTheScreenToTheDisplay) {
    host::device::Profile profile = *host::device::FindProfile("qvga-portrait");
    profile.screen_width = 480;
    profile.screen_height = 640;
    host::device::Use(profile);
    QuitAfter(2, [](size_t step) {
        if (step == 1)
            host::test::Tap(100, 300);
    });
    Run();
    ASSERT_FALSE(record_.events.empty());
    const InputEvent& down = record_.events.front();
    EXPECT_EQ(down.type, PenDown);
    // The screen is twice the display's size in both directions, so 100, 300 becomes 50, 150.
    EXPECT_EQ(down.x, 50);
    EXPECT_EQ(down.y, 150);
}

// A device turned a quarter (the registry's angle 90): the display's width and height swap, the window
// takes the turned size, and stylus positions are scaled to it and then turned.
TEST_F(HandheldShellTest, ATurnedDeviceSwapsTheDisplayAndTurnsTheStylus) {
    // Set after SetUp, whose reset comes first, and before Run, so that the shell finds the angle
    // at start-up.
    host::test::SetRegistryValue(u"\\System\\GDI\\Rotation", u"Angle", 90);
    host::test::ClearJournal();
    QuitAfter(2, [](size_t step) {
        if (step == 1)
            host::test::Tap(100, 50);
    });
    Run();
    EXPECT_GE(host::test::JournalFind("CreateWindowExW \"HandheldTest\" \"Handheld Test\" 0x10000000 320x240"), 0);
    ASSERT_FALSE(record_.events.empty());
    const InputEvent& down = record_.events.front();
    // Scaled from the 240 x 320 screen to 320 x 240: (133, 37); turned: (320 - 37 * 320 / 240, 133 * 240 / 320).
    EXPECT_EQ(down.x, 271);
    EXPECT_EQ(down.y, 99);
}

}  // namespace
}  // namespace lumora
