// The desktop shell: the fixed-step schedule, the quit paths, the window procedure's input and rotation.
#include "engine/shell/shell.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/net/socket_manager.h"
#include "engine/render/render2d.h"
#include "engine/shell/desktop_display.h"
#include "engine/shell/lm_game.h"
#include "engine/system/assert.h"
#include "engine/system/system.h"
#include "host/entry.h"
#include "host/testing.h"
#include "host/win_user.h"

namespace lumora {
namespace {

// Runs the whole shell with a small recording game on a manual clock and checks when steps and
// draws happen, which input arrives, and how the program ends. The shell creates the game through
// a plain function, so the game writes to a record reached through a global pointer, and a script
// held in that record acts on the host from inside a step. What a script causes is handled after
// that step and is therefore seen by the next one. A test prepares the record, runs the shell to
// its end and then compares; a second run in the same test needs a fresh host and record first.
struct SeenEvent {
    u32 type;
    i16 x;
    i16 y;
    u16 buttons;
    size_t steps;  // steps run before it arrived
    bool operator==(const SeenEvent& o) const {
        return type == o.type && x == o.x && y == o.y && buttons == o.buttons && steps == o.steps;
    }
};

// What the test game saw; it outlives the game, which the shell deletes.
struct Record {
    // The system's update tick for each step, which several steps of one pass share, whereas
    // draw_ticks holds the clock as read inside the draw.
    std::vector<u32> step_ticks;
    std::vector<u32> draw_ticks;
    std::vector<SeenEvent> events;
    int relayouts = 0;
    // Returned by the game's Init(); 0 makes the start fail.
    i32 init_result = 1;
    // Written by the game's destructor, the last moment at which the quit path's effect on the
    // sockets can be seen.
    bool sockets_started_at_end = false;
    std::function<void(size_t step)> script;  // after each step, with its 1-based number
    std::function<void()> on_draw;            // at each draw
};
// Must point at a live record for as long as a game exists, its destructor included.
Record* g_record = nullptr;

class TestGame : public LMGame {
public:
    explicit TestGame(System* system) : system_(system) { system->render = new Render2D; }
    // Reads through system_, so the system and its socket manager have to outlive the game.
    ~TestGame() override { g_record->sockets_started_at_end = system_->socket_manager->started != 0; }
    i32 Init() override {
        // Starts the sockets even when Init() is about to report failure, so the destructor can
        // tell whether a quit path shut them down.
        system_->socket_manager->Startup();
        return g_record->init_result;
    }
    i32 Update() override {
        // Noted before the script runs, so the vector's size is the number of the current step,
        // counted from 1.
        g_record->step_ticks.push_back(system_->update_tick);
        if (g_record->script)
            g_record->script(g_record->step_ticks.size());
        return 1;
    }
    void OnInput(InputEvent* event) override {
        // Events are handled between steps, so the size here is the count of steps already run:
        // input caused in step 1 is recorded with 1.
        g_record->events.push_back(
            SeenEvent{event->type, event->x, event->y, event->buttons, g_record->step_ticks.size()});
    }
    void Draw() override {
        g_record->draw_ticks.push_back(win::GetTickCount());
        if (g_record->on_draw)
            g_record->on_draw();
    }
    void Relayout() override { ++g_record->relayouts; }

private:
    System* system_;
};

void TestAppInfo(AppInfo& info) {
    info.app_name = "ShellTest";
    info.title = "Shell Test";
    info.version[0] = 1;
    info.version[1] = 2;
    info.version[2] = 3;
    info.log_name = "ShellTest";
    info.pack_name = u"missing.pak";
    info.pool_size = 0x10E000;
    info.log_level = 4;
    // 1000 / 30 gives the whole-number step of 33 ms that the schedule tests rely on.
    info.updates_per_second = 30;
}

LMGame* CreateTestGame(System* system) {
    return new TestGame(system);
}

class ShellTest : public testing::Test {
protected:
    void SetUp() override {
        // Fresh() assigns to record_ in place, so the pointer set below stays right when a test
        // calls Fresh() again.
        Fresh();
        g_record = &record_;
    }
    // A new process's platform state (classes, windows, clock) and an empty record.
    void Fresh() {
        host::test::ResetAll();
        host::test::SetModuleFileName((std::string(folder_.path()) + "program").c_str());
        host::test::SetInstanceNamespace(testing::UnitTest::GetInstance()->current_test_info()->name());
        host::test::UseManualClock(true);
        host::test::SetTickBase(1000);
        // Also drops the script, the draw hook and init_result, so these have to be set after
        // Fresh(), not before.
        record_ = Record{};
    }
    void TearDown() override {
        g_record = nullptr;
        host::test::ResetAll();
    }

    // The program's exit status.
    int Run() { return RunShell(host::ProgramInstance(), TestAppInfo, CreateTestGame); }
    // Quits through the system's flag after this many steps.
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

// Steps every 33 ms from the first; a pass at exactly the next step's tick (1330 here) runs nothing.
TEST_F(ShellTest, StepsKeepTheirSpacingAcrossTheTickWrap) {
    // The second base is 32 ms before the 32-bit tick wraps: its step at offset 40 has tick
    // 0xFFFFFFE0 + 40 = 8. A plain comparison of ticks would go wrong there.
    for (u32 base : {1000u, 0xFFFFFFE0u}) {
        SCOPED_TRACE(base);
        Fresh();
        host::test::SetTickBase(base);
        QuitAfter(11);
        Run();
        std::vector<u32> expected;
        // Passes come every 10 ms and a step runs once its time has passed: due at 33, it runs at
        // 40; due at 66, at 70; due at 99, at 100. The one due at 330 is not yet late at 330, so
        // it runs at 340.
        for (u32 offset : {0, 40, 70, 100, 140, 170, 200, 240, 270, 300, 340})
            expected.push_back(base + offset);
        EXPECT_EQ(record_.step_ticks, expected);
        expected.pop_back();  // the quitting step draws nothing
        EXPECT_EQ(record_.draw_ticks, expected);
    }
}

TEST_F(ShellTest, AfterAPauseElevenStepsRunThenTheScheduleRestarts) {
    QuitAfter(15, [](size_t step) {
        if (step == 2)
            host::test::Advance(1000);
    });
    Run();
    std::vector<u32> expected = {1000, 1040};
    // About 30 steps are overdue at 2050, but only 11 run, followed by a single draw. The schedule
    // then starts again from 2050: a step due at 2050 runs at 2060, and one due at 2083 runs at
    // 2090. That makes 2 + 11 + 2 = 15 steps.
    expected.insert(expected.end(), 11, 2050);
    expected.push_back(2060);
    expected.push_back(2090);
    EXPECT_EQ(record_.step_ticks, expected);
    EXPECT_EQ(record_.draw_ticks, (std::vector<u32>{1000, 2040, 2050, 2060}));
}

TEST_F(ShellTest, QuitFlagShutsTheSocketsAndWindowCloseDoesNot) {
    QuitAfter(3);
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(record_.step_ticks.size(), 3u);
    EXPECT_FALSE(record_.sockets_started_at_end);

    // The second run needs its own window class, clock and record, or the counts of the first
    // would be carried into it.
    Fresh();
    record_.script = [](size_t step) {
        if (step == 3)
            host::test::Close();
    };
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(record_.step_ticks.size(), 3u);
    // Closing the window also ends the run after step 3 with status 0, but the game is destroyed
    // with its sockets still started.
    EXPECT_TRUE(record_.sockets_started_at_end);
    EXPECT_EQ(win::FindWindowW(u"ShellTest", u"Shell Test"), nullptr);
}

TEST_F(ShellTest, FailedInitRunsNoStepAndEndsWithTheFailureStatus) {
    record_.init_result = 0;
    EXPECT_EQ(Run(), kExitFailure);
    EXPECT_TRUE(record_.step_ticks.empty());
    // A failed start must still take its window down.
    EXPECT_EQ(win::FindWindowW(u"ShellTest", u"Shell Test"), nullptr);
}

// The assertion's quit is orderly, but the program reports the failure; one from an earlier run in the
// same process does not count.
TEST_F(ShellTest, AnAssertionEndsTheRunWithTheFailureStatus) {
    record_.script = [](size_t step) {
        if (step == 2)
            ReportAssertFailure("false", "shell_test", 1);
    };
    EXPECT_EQ(Run(), kExitFailure);
    EXPECT_EQ(record_.step_ticks.size(), 2u);

    // Same process, new run: the failure reported above must not turn this status into a failure
    // too.
    Fresh();
    QuitAfter(2);
    EXPECT_EQ(Run(), 0);
}

TEST(TranslateKeyTest, LogicalKeysForKeyAndCharEventsOnly) {
    struct Case {
        u32 type;
        i16 key;
        i16 expected;
    };
    // The pen cases use 0x0D and 0x25 on purpose: for a pen event x is a position, so 13 or 37
    // must not be turned into a key. Key codes without a logical key, such as 0x41, pass
    // unchanged.
    const Case cases[] = {
        {KeyDown, 0x0D, Fire}, {KeyUp, 0x25, Left},       {KeyDown, 0x26, Up},      {KeyDown, 0x27, Right},
        {KeyDown, 0x28, Down}, {KeyDown, 0x70, LeftSoft}, {KeyUp, 0x71, RightSoft}, {Char, 0x0D, Fire},
        {KeyDown, 0x20, 0x20}, {KeyDown, 0x41, 0x41},     {KeyDown, 0x72, 0x72},    {PenMove, 0x0D, 0x0D},
        {PenDown, 0x25, 0x25},
    };
    for (const Case& c : cases) {
        InputEvent event;
        event.type = c.type;
        event.x = c.key;
        TranslateKey(&event);
        EXPECT_EQ(event.x, c.expected) << "type " << c.type << " key " << c.key;
    }
}

TEST(KeyMapTest, MappedKeysAreHeldAndPressedOnTheirFirstStep) {
    struct Case {
        u8 key;
        i32 button;  // 0: none
    };
    // Several keys can share a button, and 0 marks keys that must set none.
    const Case cases[] = {
        {0x25, 1}, {0x64, 1}, {0x27, 2}, {0x66, 2}, {0x26, 3}, {0x68, 3}, {0x28, 4},
        {0x62, 4}, {0x0D, 5}, {0x20, 5}, {0x22, 5}, {0x65, 5}, {0x1B, 6}, {0x2E, 6},
        {0x67, 6}, {0x23, 7}, {0x69, 7}, {0x41, 0}, {0x70, 0}, {0x21, 0}, {0x63, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        // A new system for every case, so no key counts as held from the case before.
        System system;
        RawInput raw;
        raw.key_down[c.key] = 1;
        system.UpdateInput(raw, nullptr);
        for (int code = 0; code < 256; ++code) {
            // All 256 codes are checked, so a key must not set a second button. The extra test of
            // c.button keeps an unmapped key from expecting code 0 to be set.
            EXPECT_EQ(system.keys_held[code], code == c.button && c.button ? 1 : 0);
            EXPECT_EQ(system.keys_pressed[code], code == c.button && c.button ? 1 : 0);
        }
        // The same raw state again: the button stays held, but pressed lasts for one step only.
        system.UpdateInput(raw, nullptr);
        if (c.button) {
            EXPECT_EQ(system.keys_held[c.button], 1);
            EXPECT_EQ(system.keys_pressed[c.button], 0);
        }
    }
}

TEST_F(ShellTest, KeysReachTheGameTranslatedAndTheWindowsKeysNot) {
    std::vector<i32> held_fire;
    QuitAfter(3, [&](size_t step) {
        // Read before this step's key events are made, so it shows the state the step began with:
        // down in step 1 gives 1 in step 2, up in step 2 gives 0 in step 3.
        held_fire.push_back(System::Current()->keys_held[5]);
        if (step == 1) {
            host::test::PressKey(0x5B);
            host::test::PressKey(0x84);
            host::test::KeyDown(0x0D);
        }
        if (step == 2)
            host::test::KeyUp(0x0D);
    });
    Run();
    EXPECT_EQ(held_fire, (std::vector<i32>{0, 1, 0}));
    // One Enter press arrives as a key event and a character event. The two keys pressed before it
    // leave no trace in the list.
    const std::vector<SeenEvent> expected = {
        {KeyDown, Fire, 1, 0, 1},
        {Char, 13, 1, 0, 1},
        {KeyUp, Fire, 1, 0, 2},
    };
    EXPECT_EQ(record_.events, expected);
}

TEST_F(ShellTest, HeldPenRepeatsAsPenMoveExceptRightAfterAPenMessage) {
    QuitAfter(6, [](size_t step) {
        if (step == 1)
            host::test::MouseDown(101, 51);
        if (step == 4)
            host::test::MouseMove(61, 21, win::MK_LBUTTON);
        if (step == 5)
            host::test::MouseUp(61, 21);
    });
    Run();
    // Window points are halved with the remainder dropped: (101, 51) becomes (50, 25) and (61, 21)
    // becomes (30, 10). The repeats after steps 2 and 3 carry buttons 1 and the real move carries
    // 7, so the list shows that neither PenDown nor that move is followed by a repeat before the
    // next step.
    const std::vector<SeenEvent> expected = {
        {PenDown, 50, 25, 0, 1}, {PenMove, 50, 25, 1, 2}, {PenMove, 50, 25, 1, 3},
        {PenMove, 30, 10, 7, 4}, {PenUp, 30, 10, 0, 5},
    };
    EXPECT_EQ(record_.events, expected);
}

TEST_F(ShellTest, FocusLossResetsInputEveryStep) {
    std::vector<i32> held_left;
    QuitAfter(5, [&](size_t step) {
        held_left.push_back(System::Current()->keys_held[1]);
        if (step == 1) {
            host::test::KeyDown(0x25);
            host::test::SetFocus(false);
        }
        if (step == 3)
            host::test::SetFocus(true);
    });
    Run();
    // The key goes down once and is not released. Without focus it reads 0 in steps 2 and 3; with
    // the focus back it reads as held again from step 4, without a new press.
    EXPECT_EQ(held_left, (std::vector<i32>{0, 0, 0, 1, 1}));
}

TEST_F(ShellTest, F5SwapsTheScreenAndRelayouts) {
    struct Size {
        i32 client_w, client_h, render_w, render_h, display_w, display_h;
        bool operator==(const Size& o) const {
            return client_w == o.client_w && client_h == o.client_h && render_w == o.render_w &&
                   render_h == o.render_h && display_w == o.display_w && display_h == o.display_h;
        }
    };
    std::vector<Size> sizes;
    std::vector<int> relayouts;
    // Sizes are taken before the key is pressed, so each entry shows the effect of the presses in
    // earlier steps; the press in step 3 is not measured.
    QuitAfter(3, [&](size_t) {
        win::RECT client{};
        win::GetClientRect(Shell().window, &client);
        Render2D* render = System::Current()->render;
        sizes.push_back(Size{client.right, client.bottom, render->GetWidth(), render->GetHeight(),
                             DesktopDisplay::GetScreenWidth(), DesktopDisplay::GetScreenHeight()});
        relayouts.push_back(g_record->relayouts);
        host::test::PressKey(0x74);
    });
    Run();
    ASSERT_EQ(sizes.size(), 3u);
    EXPECT_TRUE(sizes[0] == (Size{640, 480, 320, 240, 320, 240}));
    // The client area stays twice the render size through the swap: 240 x 320 needs 480 x 640.
    EXPECT_TRUE(sizes[1] == (Size{480, 640, 240, 320, 240, 320}));
    EXPECT_TRUE(sizes[2] == sizes[0]);
    EXPECT_EQ(relayouts, (std::vector<int>{0, 1, 2}));
}

TEST_F(ShellTest, RotationFromTheRegistryTurnsTheScreenAndThePen) {
    struct Case {
        u32 angle;
        i32 display_w, display_h;
        i16 pen_x, pen_y;
    };
    // The pen is pressed at window point (100, 60), which halves to (50, 30). The turned values
    // can be worked out by scaling to the turned screen before halving: at 90, 60 * 240 / 320 = 45
    // and (240 - 45) / 2 = 97, while 100 * 320 / 240 = 133 and 133 / 2 = 66. At 270 the same parts
    // give 45 / 2 = 22 and (320 - 133) / 2 = 93. At 180 the pen is expected as at 0.
    const Case cases[] = {
        {0, 320, 240, 50, 30},
        {90, 240, 320, 97, 66},
        {270, 240, 320, 22, 93},
        {180, 320, 240, 50, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        Fresh();
        // Set after Fresh(), which resets the host, and before Run(), as the angle must already
        // hold in the first step.
        host::test::SetDesktopScreenSize(640, 480);
        host::test::SetRegistryValue(u"\\System\\GDI\\Rotation", u"Angle", c.angle);
        // Starts at -1, which is none of the angles, so a run that never reaches step 1 cannot
        // pass the 0 case.
        i32 render_rotation = -1, render_w = 0, render_h = 0;
        QuitAfter(2, [&](size_t step) {
            if (step == 1) {
                Render2D* render = System::Current()->render;
                render_rotation = render->GetRotation();
                render_w = render->GetWidth();
                render_h = render->GetHeight();
                host::test::MouseDown(100, 60);
            }
        });
        Run();
        EXPECT_EQ(render_rotation, static_cast<i32>(c.angle));
        EXPECT_EQ(render_w, c.display_w);
        EXPECT_EQ(render_h, c.display_h);
        // Stops here if no event came, since the lines below index the first one.
        ASSERT_FALSE(record_.events.empty());
        EXPECT_EQ(record_.events[0].type, PenDown);
        EXPECT_EQ(record_.events[0].x, c.pen_x);
        EXPECT_EQ(record_.events[0].y, c.pen_y);
    }
}

// Minimised, every draw waits another 10 ms; maximising clears the flag without giving the focus back,
// restoring gives it back.
TEST_F(ShellTest, MinimisedDrawsWaitTenMoreMilliseconds) {
    std::vector<u32> minimized, focus_lost;
    QuitAfter(8, [&](size_t step) {
        minimized.push_back(Shell().minimized);
        focus_lost.push_back(Shell().focus_lost);
        if (step == 2)
            host::test::Minimize();
        if (step == 4) {
            // Posted by hand because this message must clear the minimised flag and leave the
            // focus lost, unlike Restore().
            win::MSG maximize{};
            maximize.hwnd = Shell().window;
            maximize.message = win::WM_SYSCOMMAND;
            maximize.wparam = win::SC_MAXIMIZE;
            host::test::Post(maximize);
        }
        if (step == 6)
            host::test::Restore();
    });
    Run();
    EXPECT_EQ(minimized, (std::vector<u32>{0, 0, 1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(focus_lost, (std::vector<u32>{0, 0, 1, 1, 1, 1, 0, 0}));
    // Eight steps but seven draws, as the quitting step does not draw; this also keeps the
    // subtraction below within both vectors.
    ASSERT_EQ(record_.draw_ticks.size(), 7u);
    std::vector<u32> delays;
    for (size_t i = 0; i < record_.draw_ticks.size(); ++i)
        delays.push_back(record_.draw_ticks[i] - record_.step_ticks[i]);
    // Minimising in step 2 is handled after that step's draw, so the extra 10 ms falls on steps 3
    // and 4 and ends once the maximise posted in step 4 is handled.
    EXPECT_EQ(delays, (std::vector<u32>{0, 0, 10, 10, 0, 0, 0}));
}

// MinimizeWindow minimises through ShowWindow, which takes the focus without a system command: input is
// reset every step, but draws are not delayed.
TEST_F(ShellTest, MinimizeWindowTakesTheFocus) {
    std::vector<u32> minimized, focus_lost;
    std::vector<i32> held_left;
    QuitAfter(4, [&](size_t step) {
        minimized.push_back(Shell().minimized);
        focus_lost.push_back(Shell().focus_lost);
        held_left.push_back(System::Current()->keys_held[1]);
        if (step == 1) {
            // The key is down from step 1 on, so the zeros expected in held_left come from the
            // lost focus and not from a missing key.
            host::test::KeyDown(0x25);
            MinimizeWindow();
        }
    });
    Run();
    // JournalFind() gives a negative number when there is no such entry; 6 is SW_MINIMIZE.
    EXPECT_GE(host::test::JournalFind("ShowWindow 6"), 0);
    EXPECT_EQ(minimized, (std::vector<u32>{0, 0, 0, 0}));
    EXPECT_EQ(focus_lost, (std::vector<u32>{0, 1, 1, 1}));
    EXPECT_EQ(held_left, (std::vector<i32>{0, 0, 0, 0}));
    for (size_t i = 0; i < record_.draw_ticks.size(); ++i)
        EXPECT_EQ(record_.draw_ticks[i], record_.step_ticks[i]);
}

// A change of the desktop's depth reaches the window procedure, which reads the display format again: the
// next frames are presented in the new depth's bitmap format.
TEST_F(ShellTest, DisplayChangeSwitchesTheFramesFormat) {
    std::vector<i32> frame_bits;
    // Presents from the draw, after the step's script has run. QuitAfter() sets only the step
    // script, so this hook stays in place.
    record_.on_draw = [&] {
        System::Current()->render->Present();
        host::test::Frame frame{};
        // Records 0 when no frame was shown, which matches neither depth.
        frame_bits.push_back(host::test::LastFrame(&frame) ? frame.bits_per_pixel : 0);
    };
    QuitAfter(6, [](size_t step) {
        if (step == 2)
            host::test::SetDesktopBitsPerPixel(16);
        if (step == 4)
            host::test::SetDesktopBitsPerPixel(32);
    });
    Run();
    // The draw of the step that changed the depth comes before the message is handled.
    EXPECT_EQ(frame_bits, (std::vector<i32>{32, 32, 16, 16, 32}));
}

TEST_F(ShellTest, OpenUrlOpensTheAddressInANormalWindow) {
    // Called without running the shell; the host's journal shows what would have been started.
    OpenUrl(u"https://www.duskmere.example/news?id=7");
    EXPECT_GE(host::test::JournalFind("ShellExecuteW open \"https://www.duskmere.example/news?id=7\""), 0);
    EXPECT_LT(host::test::JournalFind("UNEXPECTED"), 0);
}

}  // namespace
}  // namespace lumora
