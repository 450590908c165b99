// MenuBase: build order, key routing, soft keys through the press delay, the input lock, layout variants
// at both screen sizes, the foreground rules and the GUI-root assertions.
#include "sources/GameGui/MenuBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/sources/GameGui/gui_probe.h"
#include "tests/sources/GameGui/gui_render_fixture.h"
#include "tests/sources/GameGui/menu_fixture.h"

namespace game_test {
namespace {

using lumora::InputEvent;

// Logs every virtual operation of the menu base it sees.
class LoggedMenu : public MenuBase {
public:
    // The menu borrows the log and writes to it for its whole life, so the log must outlive the
    // menu.
    explicit LoggedMenu(Log* menu_log) : log(menu_log) {}

    // The four setup overrides log before they call the base, so the log holds the order of entry.
    // The base call has to stay: the tests inspect the real widgets it builds.
    void SetupClientArea() override {
        log->push_back("SetupClientArea");
        MenuBase::SetupClientArea();
    }
    void SetupWindowFrame() override {
        log->push_back("SetupWindowFrame");
        MenuBase::SetupWindowFrame();
    }
    void SetupLeftSoftKey() override {
        log->push_back("SetupLeftSoftKey");
        MenuBase::SetupLeftSoftKey();
    }
    void SetupRightSoftKey() override {
        log->push_back("SetupRightSoftKey");
        MenuBase::SetupRightSoftKey();
    }
    void CreateContent() override { log->push_back("CreateContent"); }
    // Layout still runs the base version because several tests check the positions it computes,
    // while the content and input-mode hooks around it just leave an entry.
    void Layout() override {
        log->push_back("Layout");
        MenuBase::Layout();
    }
    void FillContent() override { log->push_back("FillContent"); }
    void ApplyInputMode() override { log->push_back("ApplyInputMode"); }
    // The key operations record the call and do nothing else. Their entries start with "On", the
    // prefix by which Ops() tells them from the build and layout entries.
    void OnKeyLeft() override { log->push_back("OnKeyLeft"); }
    void OnKeyRight() override { log->push_back("OnKeyRight"); }
    void OnKeyUp() override { log->push_back("OnKeyUp"); }
    void OnKeyDown() override { log->push_back("OnKeyDown"); }
    void OnKeyFire() override { log->push_back("OnKeyFire"); }
    void OnLeftSoftKey() override { log->push_back("OnLeftSoftKey"); }
    void OnRightSoftKey() override { log->push_back("OnRightSoftKey"); }
    void OnKeyboardKey() override { log->push_back("OnKeyboardKey"); }

    Log* log;
};

// Fixture for menus that are shown on a real GUI root. It owns the menus and lets them share one
// log, so entries of two menus in one test cannot be told apart.
class MenuBaseTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // The screen size has to be set before InitGui builds the GUI. CloseAll then empties it,
        // so a test starts with none of the game's own menus in the way.
        SetUpScreen(kLandscape);
        InitGui();
        gui_->CloseAll();
    }

    // A menu built by Init and shown on the root form; the log starts empty.
    LoggedMenu* NewMenu() {
        // The vector stores pointers, so a LoggedMenu stays at its address when a later call makes
        // the vector grow, and tests may hold several returned menus at once. The local reference
        // is good for this call alone.
        auto& menu = menus_.emplace_back(std::make_unique<LoggedMenu>(&log_));
        menu->Init(&data_);
        // Drops what Init logged, and also anything earlier menus wrote to the shared log.
        log_.clear();
        return menu.get();
    }

    // Delivers the event through the GUI root, as the game object does.
    InputEvent Send(InputEvent event) {
        // The event is a copy, and HandleEvent marks that copy. Returning it lets the caller read
        // the handled flag.
        gui_->HandleEvent(event);
        return event;
    }

    void Tick(int steps) {
        for (int i = 0; i < steps; ++i)
            gui_->Update();
    }

    std::vector<std::string> Ops() const {
        std::vector<std::string> ops;
        for (const std::string& entry : log_) {
            // With the start position 0, rfind can match at the very beginning or not at all,
            // which makes it a prefix test: "OnKeyUp" is kept and "Layout" is dropped.
            if (entry.rfind("On", 0) == 0)
                ops.push_back(entry);
        }
        return ops;
    }

    // Declared before menus_ and therefore destroyed after it, so the menus' log pointers stay
    // good until the menus are gone.
    Log log_;
    std::vector<std::unique_ptr<LoggedMenu>> menus_;
};

TEST_F(MenuBaseTest, InitBuildsInItsOrderAndShowLaysOutBeforeFilling) {
    // Built by hand instead of through NewMenu, which would clear the entries this test is about.
    auto menu = std::make_unique<LoggedMenu>(&log_);
    menu->Init(&data_);
    // Init fills the content before it lays out. A later show does it the other way round, as the
    // second comparison below checks.
    EXPECT_EQ(log_, (Log{"SetupClientArea", "SetupWindowFrame", "SetupLeftSoftKey", "SetupRightSoftKey",
                         "CreateContent", "FillContent", "Layout", "ApplyInputMode"}));
    EXPECT_FALSE(menu->Visible());
    EXPECT_EQ(menu->Parent(), nullptr);
    // The client area comes first and the keyboard key last among the frame's five children, so
    // indexes 0 and 4 pin both ends of the order.
    ASSERT_EQ(menu->frame.Children().size(), 5u);
    EXPECT_EQ(menu->frame.Children()[0], &menu->client_area);
    EXPECT_EQ(menu->frame.Children()[4], &menu->keyboard_key);
    EXPECT_EQ(menu->left_soft_key.id, 0);
    EXPECT_EQ(menu->right_soft_key.id, 1);
    EXPECT_EQ(menu->keyboard_key.id, 2);
    EXPECT_FALSE(menu->client_area.Enabled());
    EXPECT_EQ(menu->client_area.background.mode, FrameMode::Tiled);
    EXPECT_EQ(menu->client_area.background.Picture(), graphics_->pictures[GPI_BCK_MAIN]);

    log_.clear();
    gui_->root_form->ShowForm(menu.get());
    EXPECT_EQ(log_, (Log{"Layout", "FillContent", "ApplyInputMode"}));
    // The menu is a local and dies when the test body returns, before TearDown, so it has to leave
    // the GUI here.
    gui_->CloseAll();
}

// One key and the operation it should reach. The name becomes part of the test's name, so it must
// be unique and made of letters, digits and underscores.
struct MenuKeyCase {
    const char* name;
    lumora::i32 key;
    const char* op;  // null: the event stays unhandled
};

class MenuKeyRouting : public MenuBaseTest, public testing::WithParamInterface<MenuKeyCase> {};

TEST_P(MenuKeyRouting, UnhandledKeyDownReachesItsOperation) {
    LoggedMenu* menu = NewMenu();
    gui_->root_form->ShowForm(menu);
    log_.clear();
    const InputEvent event = Send(Key(GetParam().key));
    if (GetParam().op) {
        EXPECT_TRUE(event.handled);
        // Comparing the whole list also proves that the key reached no second operation.
        EXPECT_EQ(Ops(), (std::vector<std::string>{GetParam().op}));
    } else {
        EXPECT_FALSE(event.handled);
        EXPECT_TRUE(Ops().empty());
    }
}

// The last two cases carry no operation: the menu must leave such keys unhandled.
INSTANTIATE_TEST_SUITE_P(
    Keys, MenuKeyRouting,
    testing::Values(MenuKeyCase{"left", lumora::Left, "OnKeyLeft"}, MenuKeyCase{"right", lumora::Right, "OnKeyRight"},
                    MenuKeyCase{"up", lumora::Up, "OnKeyUp"}, MenuKeyCase{"down", lumora::Down, "OnKeyDown"},
                    MenuKeyCase{"fire", lumora::Fire, "OnKeyFire"}, MenuKeyCase{"letter", 'A', nullptr},
                    MenuKeyCase{"mode", lumora::Mode, nullptr}),
    [](const auto& info) { return info.param.name; });

TEST_F(MenuBaseTest, KeyConsumedByTheFocusedWidgetNeverReachesTheMenu) {
    LoggedMenu* menu = NewMenu();
    Probe selector("selector", &log_);
    // The probe must be focusable and attached before the show, because showing the menu is what
    // gives it the focus asserted below.
    selector.SetFocusable(true);
    selector.consume = true;
    selector.SetSize(20, 20);
    menu->window_frame.AddChild(&selector);
    gui_->root_form->ShowForm(menu);
    ASSERT_TRUE(selector.IsFocused());
    log_.clear();
    EXPECT_TRUE(Send(Key(lumora::Left)).handled);
    // The event counts as handled, yet no entry of the menu's own appears, so it was the probe
    // that took it.
    EXPECT_TRUE(Ops().empty());
    // The probe is a local too, so the menu comes off the GUI while the probe still exists.
    gui_->CloseAll();
}

TEST_F(MenuBaseTest, SoftKeysClickAfterThePressDelay) {
    LoggedMenu* menu = NewMenu();
    gui_->root_form->ShowForm(menu);
    EXPECT_TRUE(Send(Key(lumora::LeftSoft)).handled);
    EXPECT_TRUE(menu->left_soft_key.pressed);
    // One update short of the delay nothing has clicked, and the next update delivers the click.
    // The two checks together fix the delay exactly.
    Tick(Form::kPressDelayTicks - 1);
    EXPECT_TRUE(Ops().empty());
    Tick(1);
    EXPECT_EQ(Ops(), (std::vector<std::string>{"OnLeftSoftKey"}));

    // A tap on the right soft key takes the same road.
    log_.clear();
    // The tap uses screen coordinates, two pixels in from the key's corner. No pen-up follows: the
    // press and the passing updates are enough for the click.
    const Button& right = menu->right_soft_key;
    EXPECT_TRUE(Send(Event(lumora::PenDown, static_cast<lumora::i16>(right.screen_x + 2),
                           static_cast<lumora::i16>(right.screen_y + 2)))
                    .handled);
    Tick(Form::kPressDelayTicks);
    EXPECT_EQ(Ops(), (std::vector<std::string>{"OnRightSoftKey"}));
}

TEST_F(MenuBaseTest, HiddenSoftKeyTakesTheKeyAndPressesNothing) {
    LoggedMenu* menu = NewMenu();
    menu->SetLeftSoftKeyVisible(0);
    gui_->root_form->ShowForm(menu);
    EXPECT_FALSE(menu->left_soft_key.Visible());
    EXPECT_TRUE(menu->right_soft_key.Visible());
    // A hidden soft key still swallows its key, so the event is handled although no button goes
    // down.
    EXPECT_TRUE(Send(Key(lumora::LeftSoft)).handled);
    EXPECT_FALSE(menu->left_soft_key.pressed);
    // Runs one update past the delay, so a click that came late would show up as well.
    Tick(Form::kPressDelayTicks + 1);
    EXPECT_TRUE(Ops().empty());
}

TEST_F(MenuBaseTest, CoveredMenuShowsNoKeysUntilItIsOnTopAgain) {
    LoggedMenu* below = NewMenu();
    LoggedMenu* above = NewMenu();
    // Asked for before the show, the keyboard key must come back with the soft keys once the cover
    // is gone.
    below->ShowKeyboardKey();
    gui_->root_form->ShowForm(below);
    EXPECT_TRUE(below->keyboard_key.Visible());
    gui_->root_form->ShowForm(above);
    EXPECT_FALSE(below->left_soft_key.Visible());
    EXPECT_FALSE(below->right_soft_key.Visible());
    EXPECT_FALSE(below->keyboard_key.Visible());
    above->Close();
    EXPECT_TRUE(below->left_soft_key.Visible());
    EXPECT_TRUE(below->keyboard_key.Visible());
}

TEST_F(MenuBaseTest, InputLockIgnoresTenUpdatesOfInputAfterEachShow) {
    LoggedMenu* menu = NewMenu();
    menu->EnableInputLock();
    gui_->root_form->ShowForm(menu);
    EXPECT_EQ(menu->input_lock, MenuBase::kInputLockTicks);
    // Input is sent before the update of the same step, so step 0 tests the lock with no update
    // passed and the last step tests it with one update left. After the loop the lock has run out
    // and Fire gets through.
    for (lumora::u32 step = 0; step < MenuBase::kInputLockTicks; ++step) {
        EXPECT_FALSE(Send(Key(lumora::Fire)).handled) << step;
        const Button& key = menu->left_soft_key;
        EXPECT_FALSE(Send(Event(lumora::PenDown, key.screen_x, key.screen_y)).handled) << step;
        Tick(1);
    }
    EXPECT_TRUE(Ops().empty());
    EXPECT_TRUE(Send(Key(lumora::Fire)).handled);
    EXPECT_EQ(Ops(), (std::vector<std::string>{"OnKeyFire"}));

    // Closing ends the lock early; the next show starts it again.
    gui_->root_form->ShowForm(menu);
    // Close must reset the counter at once, without waiting for updates, or a closed menu would
    // keep a stale lock.
    menu->Close();
    EXPECT_EQ(menu->input_lock, 0u);
    gui_->root_form->ShowForm(menu);
    EXPECT_EQ(menu->input_lock, MenuBase::kInputLockTicks);
}

TEST_F(MenuBaseTest, ForegroundFollowsTheMenusThatMayBeForeground) {
    LoggedMenu* a = NewMenu();
    LoggedMenu* b = NewMenu();
    LoggedMenu* c = NewMenu();
    // Set before the menu is shown, because the foreground is chosen during the show.
    b->SetMayBeForeground(0);
    gui_->root_form->ShowForm(a);
    EXPECT_EQ(gui_->ForegroundWindow(), a);
    gui_->root_form->ShowForm(b);
    EXPECT_EQ(gui_->ForegroundWindow(), a);  // drawn undarkened above a
    gui_->root_form->ShowForm(c);
    EXPECT_EQ(gui_->ForegroundWindow(), c);
    EXPECT_EQ(gui_->Children().back(), c);

    // c's opener b may not be foreground: the walk goes on to a.
    c->Close();
    // Although b is still open and lies above a, it is passed over.
    EXPECT_EQ(gui_->ForegroundWindow(), a);
    // Closing a menu that is not the foreground leaves the foreground alone.
    b->Close();
    EXPECT_EQ(gui_->ForegroundWindow(), a);
    a->Close();
    EXPECT_EQ(gui_->ForegroundWindow(), gui_->root_form);
    // With the menus closed, the root form is the one child left in the GUI.
    EXPECT_EQ(gui_->Children().size(), 1u);
}

TEST_F(MenuBaseTest, WithoutGuiRootTheOperationsAssertAndChangeNothing) {
    LoggedMenu* menu = NewMenu();
    // Takes the GUI root away from the shared data while the GUI object itself lives on, so
    // ShowForm can still be called and meets the null pointer.
    data_.game_gui = nullptr;
    gui_->root_form->ShowForm(menu);
    EXPECT_TRUE(Asserted("g_data->game_gui"));
    EXPECT_TRUE(system_.IsQuitRequested());
    // The assertion stops the operation before the menu is attached, so no half-shown menu
    // remains.
    EXPECT_EQ(menu->Parent(), nullptr);
    // Put back so that teardown runs with the GUI root in place.
    data_.game_gui = gui_.get();
}

struct VariantCase {
    const char* name;
    ScreenSize screen;
    lumora::i32 variant;
};

// Derives from MenuTest because MenuBaseTest builds the GUI in landscape during SetUp, while here
// the screen size is a parameter and the body must build the GUI itself.
class MenuLayout : public MenuTest, public testing::WithParamInterface<VariantCase> {};

TEST_P(MenuLayout, ClientAreaAndKeysFollowScreenAndVariant) {
    const ScreenSize& screen = GetParam().screen;
    SetUpScreen(screen);
    InitGui();
    Log log;
    LoggedMenu menu(&log);
    menu.Init(&data_);
    // Neither Layout nor a show follows, so the positions checked below must be up to date as soon
    // as the variant is set.
    menu.SetLayoutVariant(GetParam().variant);
    const auto w = static_cast<lumora::i16>(screen.width);
    const auto h = static_cast<lumora::i16>(screen.height);
    EXPECT_EQ(menu.width, w);
    EXPECT_EQ(menu.height, h);
    const ClippedFrame& area = menu.client_area;
    if (GetParam().variant) {
        EXPECT_EQ(Placed({area.x, area.y, area.width, area.height}), Placed({0, 0, w, h}));
    } else {
        // Variant 0 centres a 176 by 208 area. On a 320 by 240 screen that gives x = (320 - 176) /
        // 2 = 72 and y = (240 - 208) / 2 = 16.
        EXPECT_EQ(Placed({area.x, area.y, area.width, area.height}),
                  Placed({static_cast<lumora::i16>((w - 176) / 2), static_cast<lumora::i16>((h - 208) / 2),
                          176, 208}));
    }
    EXPECT_EQ(area.background.width, area.width);
    const Button& left = menu.left_soft_key;
    const Button& right = menu.right_soft_key;
    const Button& kbd = menu.keyboard_key;
    // The keys hang on the screen's edges and not on the client area, so the same positions hold
    // for both variants.
    EXPECT_EQ(Placed({left.x, left.y, left.width, left.height}),
              Placed({0, static_cast<lumora::i16>(h - 20), 40, 20}));
    EXPECT_EQ(Placed({right.x, right.y, right.width, right.height}),
              Placed({static_cast<lumora::i16>(w - 40), static_cast<lumora::i16>(h - 20), 40, 20}));
    // The keyboard key is centred and 18 high, two less than the soft keys. At 320 by 240 it
    // stands at x = 145, y = 222.
    EXPECT_EQ(Placed({kbd.x, kbd.y, kbd.width, kbd.height}),
              Placed({static_cast<lumora::i16>((w - 30) / 2), static_cast<lumora::i16>(h - 18), 30, 18}));
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuLayout,
                         testing::Values(VariantCase{"landscape_window", kLandscape, 0},
                                         VariantCase{"landscape_full", kLandscape, 1},
                                         VariantCase{"portrait_window", kPortrait, 0},
                                         VariantCase{"portrait_full", kPortrait, 1}),
                         [](const auto& info) { return info.param.name; });

TEST_F(MenuBaseTest, RotationMovesTheKeysAndRelaysModalChildren) {
    LoggedMenu* host = NewMenu();
    LoggedMenu* modal = NewMenu();
    gui_->root_form->ShowForm(host);
    host->ShowModal(modal);
    // Changing the screen moves nothing by itself: the menus keep their old places until the next
    // Layout.
    render_.SetScreen(240, 320, 1);
    // Layout is called on the host alone, so the modal's new width and key position prove that the
    // host passes it on.
    host->Layout();
    EXPECT_EQ(host->right_soft_key.x, 240 - 40);
    EXPECT_EQ(host->right_soft_key.y, 320 - 20);
    EXPECT_EQ(modal->width, 240);
    EXPECT_EQ(modal->right_soft_key.y, 320 - 20);
}

}  // namespace
}  // namespace game_test
