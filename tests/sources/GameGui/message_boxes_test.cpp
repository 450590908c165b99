// The message box and the question box: the close rule of each severity, one box for every message, the
// text wrapped and centred inside the window, the question text, the input lock and the one-time answer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "sources/GameGui/MenuConfirm.h"
#include "sources/GameGui/MenuError.h"
#include "sources/GameGui/MenuLogin.h"
#include "sources/GameGui/MenuMain.h"
#include "sources/GameGui/MessageSeverity.h"
#include "sources/GamePlay.h"
#include "sources/GameProject.h"
#include "sources/Network/ConnectManager.h"
#include "tests/sources/GameGui/gui_probe.h"
#include "tests/sources/GameGui/menu_fixture.h"

namespace game_test {
namespace {

using lumora::i32;
using lumora::InputEvent;
using lumora::u16;

// Adds nothing to the main menu fixture; it gives these tests their own suite name and the
// parameterised fixture a base.
class MessageBoxTest : public MainMenuTest {};

// with_session says whether a connection and a game exist before the box is shown, ends_sessions
// whether closing the box has to remove them.
struct CloseCase {
    const char* name;
    MessageSeverity severity;
    bool with_session;
    bool ends_sessions;
};

class MessageBoxClose : public MessageBoxTest, public testing::WithParamInterface<CloseCase> {};

TEST_P(MessageBoxClose, ErrorEndsTheSessionsOthersReturnToTheWindowBelow) {
    // Both objects are handed to the shared data as raw pointers. The local copies serve only for
    // comparing addresses later and may dangle once an Error box has been closed.
    ConnectManager* session = GetParam().with_session ? new ConnectManager : nullptr;
    GamePlay* game = GetParam().with_session ? new GamePlay : nullptr;
    data_.connect_manager = session;
    data_.game_play = game;
    // The login window lies between the main menu and the box, so the two outcomes can be told
    // apart: returning to the window below gives the login, ending the sessions gives the main
    // menu.
    gui_->ShowLogin(gui_->menu_main, 0);
    ShowErrorText(&data_, u"lost", static_cast<i32>(GetParam().severity));
    ASSERT_TRUE(gui_->menu_error->Visible());

    PressKey(lumora::LeftSoft);
    EXPECT_FALSE(gui_->menu_error->Visible());
    if (GetParam().ends_sessions) {
        EXPECT_EQ(data_.connect_manager, nullptr);
        EXPECT_EQ(data_.game_play, nullptr);
        EXPECT_FALSE(gui_->menu_login->Visible());
        EXPECT_TRUE(gui_->menu_main->Visible());
        EXPECT_EQ(gui_->ForegroundWindow(), gui_->menu_main);
        EXPECT_EQ(gui_->Children().back(), gui_->menu_main);
    } else {
        EXPECT_EQ(data_.connect_manager, session);
        EXPECT_EQ(data_.game_play, game);
        // The box left the game in place, so the test takes it down itself before it checks that
        // the login window has the input again.
        DestroyGamePlay(&data_);
        EXPECT_TRUE(gui_->menu_login->Enabled());
        EXPECT_TRUE(gui_->menu_login->IsFocused());
        EXPECT_EQ(gui_->ForegroundWindow(), gui_->menu_login);
    }
    EXPECT_FALSE(system_.IsQuitRequested());
}

// The last case closes an Error box while both pointers are null: there is nothing to end, yet the
// login must still give way to the main menu.
INSTANTIATE_TEST_SUITE_P(Severities, MessageBoxClose,
                         testing::Values(CloseCase{"info", MessageSeverity::Info, true, false},
                                         CloseCase{"warning", MessageSeverity::Warning, true, false},
                                         CloseCase{"error", MessageSeverity::Error, true, true},
                                         CloseCase{"error_without_sessions", MessageSeverity::Error, false,
                                                   true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MessageBoxTest, ASecondMessageReplacesTheTextAndTintOfTheShownBox) {
    ShowErrorMessage(&data_, 43, static_cast<i32>(MessageSeverity::Error));
    EXPECT_EQ(U16(gui_->menu_error->text_box.text), GuiText(43));
    // Shown while the first message is still open. Error comes first, so the Info tint checked
    // below can only come from this second call.
    ShowErrorMessage(&data_, 51, static_cast<i32>(MessageSeverity::Info));
    i32 boxes = 0;
    // Counts how often the box is in the gui's child list; showing it again must not insert it a
    // second time.
    for (const Widget* child : gui_->Children())
        boxes += child == gui_->menu_error ? 1 : 0;
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(U16(gui_->menu_error->text_box.text), GuiText(51));
    EXPECT_EQ(gui_->menu_error->client_area.background.tint, (lumora::ColorShift{-60, 0, -60}));
    EXPECT_EQ(gui_->ForegroundWindow(), gui_->menu_error);

    PressKey(lumora::LeftSoft);
    EXPECT_EQ(gui_->menu_error->string_id, -1);
    EXPECT_TRUE(gui_->menu_main->IsFocused());
}

// The rows of the back buffer inside the rectangle that differ between two drawings.
std::vector<i32> ChangedRows(const std::vector<lumora::u32>& a, const std::vector<lumora::u32>& b, i32 width,
                             const Widget& box) {
    std::vector<i32> rows;
    for (i32 y = box.screen_y; y < box.screen_y + box.height; ++y) {
        for (i32 x = box.screen_x; x < box.screen_x + box.width; ++x) {
            // Both drawings must be row by row, of the same size and with this width, and the box
            // must lie inside them, since the index is not checked.
            if (a[y * width + x] != b[y * width + x]) {
                rows.push_back(y);
                // One differing pixel is enough, so each row is listed once and in rising order;
                // front() is then the top row with ink and back() the bottom one.
                break;
            }
        }
    }
    return rows;
}

TEST_F(MessageBoxTest, ALongTextWrapsInsideTheWindowAndStaysCentredAboveTheBottomMargin) {
    MenuError* box = gui_->menu_error;
    // The empty box has the same severity as the full one, so both drawings share the tint and
    // differ only by the text.
    ShowErrorText(&data_, u"", static_cast<i32>(MessageSeverity::Warning));
    const auto draw = [this] {
        gui_->DrawAll(&render_);
        // The pixels are copied because the next drawing overwrites the back buffer.
        std::vector<lumora::u32> pixels(render_.back_buffer,
                                        render_.back_buffer + render_.width * render_.height);
        return pixels;
    };
    const std::vector<lumora::u32> empty = draw();
    box->SetText(static_cast<i32>(MessageSeverity::Warning),
                 u"The connection to the master server was lost while the list of game servers was "
                 u"being read; please try again in a few minutes.");
    const std::vector<lumora::u32> shown = draw();

    const TextBox& text = box->text_box;
    // 20 pixels less than the frame and starting at x 10 leaves a margin of 10 on either side.
    EXPECT_EQ(text.width, box->window_frame.width - 20);
    EXPECT_EQ(text.height, box->window_frame.height);
    EXPECT_EQ(text.x, 10);
    ASSERT_GT(text.lines.size(), 2u);
    for (const lumora::i16 line_width : text.line_widths)
        EXPECT_LE(line_width, text.width);
    // Every line is drawn, and the ink is as far from the top as from the bottom margin (8 pixels), within
    // one line of the font.
    const std::vector<i32> rows = ChangedRows(empty, shown, render_.width, text);
    ASSERT_FALSE(rows.empty());
    const i32 above = rows.front() - text.screen_y;
    // The last row above the margin is screen_y + height - 9. With screen_y 100 and height 80 that
    // is 171, so ink ending at row 165 leaves 6 rows below.
    const i32 below = text.screen_y + text.height - 8 - 1 - rows.back();
    EXPECT_GE(above, 0);
    EXPECT_GE(below, 0);
    EXPECT_LE(std::abs(above - below), text.line_step) << above << " " << below;
}

// Records the answers it receives.
class Asker : public MenuBase {
public:
    // Keeps every answer in order, so a second answer to the same question would show as an extra
    // entry.
    void OnConfirm(u16 question_id, u16 answer) override { answers.emplace_back(question_id, answer); }
    std::vector<std::pair<u16, u16>> answers;
};

TEST_F(MessageBoxTest, QuestionIsItsMenuStringFollowedByTheExtraTextAndIsAnsweredOnce) {
    Asker asker;
    asker.Init(&data_);
    MenuConfirm* box = gui_->menu_confirm;
    gui_->ShowConfirm(&asker, 55, u" \"Lost ring\"?");
    EXPECT_EQ(U16(box->text_box.text), GuiText(55) + u" \"Lost ring\"?");
    // ShowConfirm was given no question id, and 0 is stored; it is a real id, which is why the box
    // marks the state without a question by kNoQuestion and not by 0.
    EXPECT_EQ(box->question_id, 0);
    EXPECT_EQ(box->is_text_question, 0u);

    // A key still held from the window below is ignored during the lock.
    PressKey(lumora::RightSoft);
    EXPECT_TRUE(asker.answers.empty());
    EXPECT_TRUE(box->Visible());
    WaitInputLock();
    PressKey(lumora::RightSoft);
    // The right key gives answer 0 to question 0. After it the box forgets acceptor, id and texts,
    // so a later key press cannot answer again.
    EXPECT_EQ(asker.answers, (std::vector<std::pair<u16, u16>>{{0, 0}}));
    EXPECT_FALSE(box->Visible());
    EXPECT_EQ(box->question_id, MenuConfirm::kNoQuestion);
    EXPECT_EQ(box->decision_acceptor, nullptr);
    EXPECT_EQ(box->string_id, -1);
    EXPECT_TRUE(box->extra_text.empty());

    // Shown again without a question, the box has nobody to answer and stays.
    gui_->root_form->ShowForm(box);
    WaitInputLock();
    PressKey(lumora::LeftSoft);
    EXPECT_TRUE(Asserted("decision_acceptor"));
    EXPECT_TRUE(box->Visible());
    EXPECT_EQ(asker.answers.size(), 1u);
}

TEST_F(MessageBoxTest, QuestionsWithoutAcceptorStoreNothing) {
    MenuConfirm* box = gui_->menu_confirm;
    // Both ways of asking, by string id and by ready text, are tried with a null acceptor. Each
    // must refuse before it stores anything, or the box would hold half a question.
    box->SetQuestion(nullptr, 2, u"!");
    box->SetQuestionText(u"Trade?", nullptr, 4);
    EXPECT_TRUE(Asserted("acceptor"));
    EXPECT_EQ(box->string_id, -1);
    EXPECT_EQ(box->question_id, MenuConfirm::kNoQuestion);
    EXPECT_EQ(box->decision_acceptor, nullptr);
    EXPECT_TRUE(box->extra_text.empty());
    EXPECT_TRUE(box->text_box.text.empty());
}

TEST_F(MessageBoxTest, TheServersCloseCommandTakesItsQuestionAwayWithoutAnswer) {
    Asker asker;
    asker.Init(&data_);
    gui_->ShowConfirmText(u"Join the party of Ann?", &asker, 2);
    EXPECT_EQ(U16(gui_->menu_confirm->text_box.text), u"Join the party of Ann?");
    // Closes the box without calling the acceptor, unlike a key press, so the list of answers
    // stays empty while the focus still returns to the window below.
    gui_->menu_confirm->CloseTextQuestion();
    EXPECT_FALSE(gui_->menu_confirm->Visible());
    EXPECT_TRUE(asker.answers.empty());
    EXPECT_TRUE(gui_->menu_main->IsFocused());
}

}  // namespace
}  // namespace game_test
