// The game session's chat, formatted-question and ignore-list handlers against a loopback game server: the
// chat lines as the in-game screen's console receives them (markers, cleaning, refusals of records that do
// not hold what they say), the server's questions in the confirmation box and their answers on the wire,
// and the ignore list with the window refreshes it causes.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "sources/GameGui/ChatConsole.h"
#include "sources/GameGui/ChatTextBox.h"
#include "sources/GameGui/MenuConfirm.h"
#include "sources/GameGui/MenuGame.h"
#include "sources/GameGui/MenuIgnoreList.h"
#include "sources/GameGui/MenuRadial_Main3.h"
#include "sources/Network/NetClient.h"
#include "tests/sources/game_play_fixture.h"

namespace game_test {
namespace {

using lumora::u16;
using master_test::Record;

// Records every refresh the ignore list asks of the window.
class SpyIgnoreList : public MenuIgnoreList {
public:
    // Notes the flag and then runs the real refresh, so the window still rebuilds itself while its
    // calls can be compared.
    void Refresh(bool relayout) override {
        refreshes.push_back(relayout);
        MenuIgnoreList::Refresh(relayout);
    }
    // One entry per call, true where a relayout was asked for. Changes to the list add true, and
    // showing the window adds false.
    std::vector<bool> refreshes;
};

// SVP_FORMATTED_CHAT_MSG or SVP_DLG_FORMATTED with a UTF-8 parameter block.
std::string WithParams(uint8_t type, u16 id, const std::string& params) {
    // The size has to fit one byte, so the block may hold up to 251 bytes. It comes as a
    // std::string with its own length because zeros end the values inside it.
    return Record(static_cast<uint8_t>(4 + params.size()), type).U16(2, id).Bytes(4, params);
}
std::string ChatLine(const std::u16string& text) {
    // The size counts bytes but the field at 2 counts UTF-16 units: u"next" gives size 12 and
    // length 4.
    return Record(static_cast<uint8_t>(4 + 2 * text.size()), 31)
        .U16(2, static_cast<u16>(text.size()))
        .Wide(4, text);
}
std::string IgnoreAdd(u16 hero_id, const std::string& name) {
    // Two bytes of header, two of id and ten of name make 14, so a name of ten bytes arrives
    // without a terminator.
    return Record(14, 70).U16(2, hero_id).Bytes(4, name);
}
std::string IgnoreRemove(u16 hero_id) {
    return Record(4, 71).U16(2, hero_id);
}

// A connected session on the game screen; the ignore list window is a spy.
class SocialPacketsTest : public GamePlayTest {
protected:
    void SetUp() override {
        GamePlayTest::SetUp();
        Connect();
        gui_->ShowGameScreen();
        // The GUI's own window is deleted and its pointer overwritten at once, before a packet can
        // refresh it. The spy is a new window and needs an Init of its own.
        delete gui_->menu_ignore_list;
        gui_->menu_ignore_list = ignore_list_ = new SpyIgnoreList;
        ignore_list_->Init(&data_);
        // A marker line: as long as it is the newest, the packet under test has added nothing to
        // the console.
        console().AddLine(lumora::WString(u"before"));
    }
    void TearDown() override {
        gui_->CloseAll();
        GamePlayTest::TearDown();
    }

    ChatConsole& console() { return gui_->menu_game->chat_console; }
    // Index 0 is the newest line and index 1 the one before it.
    std::u16string Newest(lumora::u32 index = 0) { return U16(console().lines[index]->text); }
    MenuConfirm& box() { return *gui_->menu_confirm; }
    // Copies the manager's records into a vector so that the tests can index them. Each call fills
    // the same vector again, so a reference from an earlier call shows the newer contents.
    std::vector<IgnoreRecord>& Records() {
        records_.assign(play().ignore_manager.records.begin(), play().ignore_manager.records.end());
        return records_;
    }

    SpyIgnoreList* ignore_list_ = nullptr;
    std::vector<IgnoreRecord> records_;
};

struct ChatCase {
    const char* name;
    std::string packet;
    std::u16string line;  // the console's new line; empty with refused
    bool refused = false;
};

class ChatHandlers : public SocialPacketsTest, public testing::WithParamInterface<ChatCase> {};

TEST_P(ChatHandlers, HandTheLineToTheConsoleOrRefuseIt) {
    const ChatCase& c = GetParam();
    // A refused packet gives 1 as well, so the console and the log have to tell the two outcomes
    // apart.
    EXPECT_EQ(Deliver(c.packet), 1);
    EXPECT_FALSE(system_.IsQuitRequested());
    if (c.refused) {
        EXPECT_EQ(Newest(), u"before");
        const std::vector<std::string> lines = Logged();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back().rfind("ERROR: Packet ", 0), 0u) << lines.back();
        EXPECT_NE(lines.back().find(" refused: "), std::string::npos) << lines.back();
        return;
    }
    EXPECT_FALSE(LoggedError());
    EXPECT_EQ(Newest(), c.line);
    // The marker line directly below shows that exactly one line was added, which matters for
    // length_0, where the new line is empty.
    EXPECT_EQ(Newest(1), u"before");
    EXPECT_TRUE(console().lines[0]->Visible());
}

// The blocks are built with an explicit length because a plain literal would end at its first
// zero: "Ann\0hi\0" is 7 bytes and two values. In a plain chat line the first \x1E and the first
// \x1F stay and later ones are dropped; in a formatted line those inside a value are removed, so
// \x1E5\x1F fills in as 5.
INSTANTIATE_TEST_SUITE_P(
    Lines, ChatHandlers,
    testing::Values(
        ChatCase{"length_0", ChatLine(u""), u""},
        ChatCase{"sender_marker_passes", ChatLine(u"Ann\x1F hi"), u"Ann\x1F hi"},
        ChatCase{"control_units_dropped_first_markers_kept",
                 ChatLine(std::u16string(u"\x1E"
                                         u"A\x1F"
                                         u"b\x1F\0\a\x1E"
                                         u"c",
                                         9)),
                 u"\x1E"
                 u"A\x1F"
                 u"bc"},
        ChatCase{"formatted_sender", WithParams(58, 1, std::string("Ann\0hi\0", 7)), u"\x1E[Ann]\x1F hi"},
        ChatCase{"formatted_first_mark_only", WithParams(58, 1, std::string("Ann\0a]:b\0", 10)),
                 u"\x1E[Ann]\x1F a]:b"},
        ChatCase{"formatted_without_mark", WithParams(58, 3, std::string("5\0", 2)),
                 u"The server restarts in 5 minutes."},
        ChatCase{"formatted_markers_only_from_the_rule",
                 WithParams(58, 3,
                            std::string("\x1E"
                                        "5\x1F\0",
                                        4)),
                 u"The server restarts in 5 minutes."},
        ChatCase{"formatted_control_units_dropped", WithParams(58, 2, std::string("A\x01n\x1Fn\0", 6)),
                 u"\x1E[Ann]\x1F has come into the world."},
        ChatCase{"unknown_string_without_parameters", WithParams(58, 99, ""), u"<NO STRING>"},
        ChatCase{"unknown_string_with_parameters", WithParams(58, 99, std::string("Ann\0", 4)), u"", true},
        ChatCase{"formatted_without_terminator", WithParams(58, 1, std::string("Ann\0hi", 6)), u"", true},
        ChatCase{"formatted_count_differs", WithParams(58, 2, std::string("Ann\0hi\0", 7)), u"", true},
        ChatCase{"chat_size_2", Record(2, 31), u"", true}, ChatCase{"chat_size_3", Record(3, 31), u"", true},
        ChatCase{"chat_length_past_the_packet", Record(7, 31).U16(2, 2).U16(4, 'a'), u"", true},
        ChatCase{"formatted_size_3", Record(3, 58), u"", true},
        ChatCase{"dialog_size_2", Record(2, 52), u"", true}),
    [](const auto& info) { return std::string(info.param.name); });

// The question_id is not the dialog's id: dialog 1 asks question 2, and dialog 3 asks question 1.
struct DialogCase {
    u16 dialog_id;
    std::string params;
    std::u16string question;
    u16 question_id;
};

class FormattedDialogs : public SocialPacketsTest, public testing::WithParamInterface<DialogCase> {};

TEST_P(FormattedDialogs, AskTheirTemplateForTheGameScreen) {
    EXPECT_EQ(Deliver(WithParams(52, GetParam().dialog_id, GetParam().params)), 1);
    EXPECT_FALSE(system_.IsQuitRequested());
    EXPECT_TRUE(box().Visible());
    EXPECT_EQ(U16(box().text_box.text), GetParam().question);
    EXPECT_EQ(box().question_id, GetParam().question_id);
    // The acceptor decides where the answer goes; with the game screen it travels to the server,
    // as the next test shows.
    EXPECT_EQ(box().decision_acceptor, gui_->menu_game);
}

// The block of dialog 3 is split into two literals because \0 followed by 50 would be read as one
// octal escape. In dialog 4 the control unit is dropped, which turns the value into Ann.
INSTANTIATE_TEST_SUITE_P(
    Table, FormattedDialogs,
    testing::Values(DialogCase{0, std::string("Ann\0", 4), u"Ann invites you to the party. Join?", 0},
                    DialogCase{1, std::string("Ann\0", 4), u"Ann offers you a trade. Accept?", 2},
                    DialogCase{2, std::string("Ann\0", 4), u"Ann challenges you to a duel. Accept?", 3},
                    DialogCase{3,
                               std::string("Bo\0"
                                           "50\0",
                                           6),
                               u"Fight Bo in the arena for 50 gold?", 1},
                    DialogCase{4, std::string("A\x07nn\0", 5), u"Ann asks to join your party. Accept?", 4}),
    [](const auto& info) { return "dialog_" + std::to_string(info.param.dialog_id); });

// OK answers the box with 0 and the game screen sends 1; cancel 0. The bytes of CLP_DIALOG_ANSWER.
TEST_F(SocialPacketsTest, TheAnswersOfADialogTravelAsWrittenOut) {
    const std::string question = WithParams(52, 4, std::string("Ann\0", 4));
    ASSERT_EQ(Deliver(question), 1);
    box().OnRightSoftKey();
    EXPECT_FALSE(box().Visible());
    // Eight bytes: the size, the type 0x16, two zeros, then the answer 1 with its low byte first.
    EXPECT_EQ(Received(8), Raw({0x08, 0x16, 0, 0, 0x01, 0, 0, 0}));
    // The first answer closed the box, so the question is delivered again before cancel can be
    // tried.
    ASSERT_EQ(Deliver(question), 1);
    box().OnLeftSoftKey();
    EXPECT_EQ(Received(8), Raw({0x08, 0x16, 0, 0, 0x00, 0, 0, 0}));
    EXPECT_FALSE(system_.IsQuitRequested());
}

// The server's question takes over the box that asks whether to leave the game: its answer goes to the
// game screen, and the session goes on.
TEST_F(SocialPacketsTest, ADialogReplacesTheOpenExitQuestion) {
    // Opens the exit question. The two assertions below make sure that its answer would go to the
    // radial menu before the server's dialog arrives.
    gui_->menu_radial_main3->OnDownButton();
    ASSERT_TRUE(box().Visible());
    ASSERT_EQ(box().decision_acceptor, gui_->menu_radial_main3);
    ASSERT_EQ(Deliver(WithParams(52, 4, std::string("Ann\0", 4))), 1);
    EXPECT_TRUE(box().Visible());
    EXPECT_EQ(box().decision_acceptor, gui_->menu_game);
    EXPECT_EQ(box().question_id, 4);
    EXPECT_EQ(U16(box().text_box.text), u"Ann asks to join your party. Accept?");
    box().OnRightSoftKey();
    EXPECT_EQ(Received(8), Raw({0x08, 0x16, 0, 0, 0x01, 0, 0, 0}));
    // OK in the replaced question would have been a yes to leaving; here it has answered the
    // server and no end was requested.
    EXPECT_EQ(play().end_requested, 0u);
}

// The two packets that carry a parameter block from the network.
enum class Carrier { kQuestion, kChatLine };

// A parameter block for a template of one placeholder (dialog 0, chat string 2) or two (dialog 3, chat
// string 1).
struct BlockCase {
    const char* name;
    std::string block;
    int placeholders;
    const char* failed;  // the check the refusal names; null: the block fills the template
};

// googletest finds PrintTo through the namespace of its argument, so it stands beside the type. It
// makes a failing case print a readable word instead of a bare value.
void PrintTo(Carrier carrier, std::ostream* out) {
    *out << (carrier == Carrier::kQuestion ? "question" : "chat line");
}
void PrintTo(const BlockCase& c, std::ostream* out) {
    *out << c.name;
}

class ValueBlocks : public SocialPacketsTest,
                    public testing::WithParamInterface<std::tuple<Carrier, BlockCase>> {};

// A block that does not fill its template is refused with a line naming the failed check: no box, no
// chat line, and the session goes on with the next packet of the same update. A text after the last
// zero is not a value, and the block fills without it.
TEST_P(ValueBlocks, ThatDoNotFillTheirTemplateAreRefusedAndTheSessionGoesOn) {
    const auto& [carrier, c] = GetParam();
    const bool question = carrier == Carrier::kQuestion;
    // Picks a template with as many placeholders as the case asks for: dialog 0 or chat string 2
    // for one, dialog 3 or chat string 1 for two.
    const u16 id = question ? (c.placeholders == 1 ? 0 : 3) : (c.placeholders == 1 ? 2 : 1);
    const uint8_t type = question ? 52 : 58;
    // The plain chat line rides in the same delivery, so finding it in the console proves that the
    // packets after a refused one are still handled.
    EXPECT_EQ(Deliver(WithParams(type, id, c.block) + ChatLine(u"next")), 1);
    EXPECT_FALSE(system_.IsQuitRequested());
    EXPECT_EQ(Newest(), u"next");
    if (!c.failed) {
        EXPECT_FALSE(LoggedError());
        if (question) {
            EXPECT_TRUE(box().Visible());
            EXPECT_EQ(U16(box().text_box.text), u"A invites you to the party. Join?");
        } else {
            // The formatted line is at index 1 because "next" was added after it.
            EXPECT_EQ(Newest(1), u"\x1E[A]\x1F has come into the world.");
        }
        return;
    }
    EXPECT_FALSE(box().Visible());
    // Right below "next" is the marker line, so the refused block has put nothing into the
    // console.
    EXPECT_EQ(Newest(1), u"before");
    // For dialog 0 with an unterminated value this gives "ERROR: Packet 52 refused: dialog 0 not
    // filled, failed length < param_str_length".
    const std::string refusal = "ERROR: Packet " + std::to_string(type) + " refused: " +
                                (question ? "dialog " : "chat string ") + std::to_string(id) +
                                " not filled, failed " + c.failed;
    const std::vector<std::string> lines = Logged();
    // Searches the whole log, since the refused packet was not the last one delivered.
    EXPECT_NE(std::find(lines.begin(), lines.end(), refusal), lines.end())
        << refusal << "\nlast: " << (lines.empty() ? "" : lines.back());
}

// These two repeat the text of the checks as it appears in the log, so they must match it
// character for character.
constexpr char kUnterminated[] = "length < param_str_length";
constexpr char kCountDiffers[] = "param_pos.size() == param_values.size()";

// Combine runs all 11 blocks through both carriers, which makes 22 tests. A value that is empty
// once cleaned does not count as a value, so a block of \x01 and a zero has none for its one
// placeholder and fails on the count, not on the terminator.
INSTANTIATE_TEST_SUITE_P(
    Packets, ValueBlocks,
    testing::Combine(
        testing::Values(Carrier::kQuestion, Carrier::kChatLine),
        testing::Values(BlockCase{"value_without_its_zero", "Bra", 1, kUnterminated},
                        BlockCase{"last_value_without_its_zero", std::string("A\0Bob", 5), 1, kUnterminated},
                        BlockCase{"last_of_two_without_its_zero", std::string("A\0Bob", 5), 2, kUnterminated},
                        BlockCase{"no_block", "", 1, kCountDiffers},
                        BlockCase{"empty_value", std::string("\0", 1), 1, kCountDiffers},
                        BlockCase{"value_of_a_control_unit", std::string("\x01\0", 2), 1, kCountDiffers},
                        BlockCase{"value_of_an_overlong_zero", std::string("\xC0\x80\0", 3), 1, kCountDiffers},
                        BlockCase{"second_value_cleaned_away", std::string("Bo\0\x1F\x1E\0", 6), 2,
                                  kCountDiffers},
                        BlockCase{"one_value_too_many", std::string("A\0B\0", 4), 1, kCountDiffers},
                        BlockCase{"one_value_short", std::string("A\0", 2), 2, kCountDiffers},
                        BlockCase{"a_letter_after_the_last_zero", std::string("A\0B", 3), 1, nullptr})),
    [](const auto& info) {
        // The prefix keeps the names unique, since each block appears once for either carrier.
        return std::string(std::get<0>(info.param) == Carrier::kQuestion ? "question_" : "chat_") +
               std::get<1>(info.param).name;
    });

TEST_F(SocialPacketsTest, ADialogPastTheTableLogsAndFailsTheHandler) {
    // The known dialogs are 0 to 4, so 5 is the first id past them. Unlike a block that does not
    // fill its template, it fails the handler's assertion, and Deliver gives 0.
    EXPECT_EQ(Deliver(WithParams(52, 5, std::string("Ann\0", 4))), 0);
    const std::vector<std::string> lines = Logged();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "ERROR: No handler registered for dialog: 5"),
              lines.end());
    EXPECT_TRUE(Asserted("formatted_dlg_handler.HandleDialog(packet)"));
    EXPECT_FALSE(box().Visible());
}

TEST_F(SocialPacketsTest, TheListIsRequestedOncePerSession) {
    // Taken before the first request, so the comparison further down counts the packets of both
    // requests.
    const lumora::u32 sent = total_packets;
    play().ignore_manager.RequestList();
    EXPECT_EQ(Received(2), Raw({0x02, 0x22}));
    ASSERT_EQ(Deliver(IgnoreAdd(7, "Bo")), 1);
    play().ignore_manager.RequestList();
    // One packet for two requests: the second sends nothing.
    EXPECT_EQ(total_packets, sent + 1);
    EXPECT_EQ(Records().size(), 1u);  // a second request keeps the list
    EXPECT_FALSE(system_.IsQuitRequested());
}

TEST_F(SocialPacketsTest, AddsKeepTheFirstNameAndRemovalsAlwaysRefresh) {
    // Five adds in one delivery; the third repeats id 7 under another name.
    ASSERT_EQ(Deliver(IgnoreAdd(7, "Bo") + IgnoreAdd(9, "TenLetters") + IgnoreAdd(7, "Other") +
                      IgnoreAdd(11, "Ann\xD0\x96\xD0\x96\xD0\x96\xD0") +
                      IgnoreAdd(12,
                                "a\x01\x1F"
                                "b")),
              1);
    // The repeated id makes no record and does not rename the first, so five adds leave four
    // records.
    ASSERT_EQ(Records().size(), 4u);
    EXPECT_EQ(Records()[0].hero_id, 7);
    EXPECT_EQ(U16(Records()[0].name), u"Bo");
    EXPECT_EQ(U16(Records()[1].name), u"TenLetters");             // the whole field, without a terminator
    // Three letters and three two-byte characters take 9 of the 10 bytes, so the last byte is the
    // start of a character with no room for the rest.
    EXPECT_EQ(U16(Records()[2].name), u"Ann\u0416\u0416\u0416");  // the cut character left out
    EXPECT_EQ(U16(Records()[3].name), u"ab");
    // Four entries for five adds: the repeated id causes no refresh.
    EXPECT_EQ(ignore_list_->refreshes, (std::vector<bool>{true, true, true, true}));

    // Removed in the window first; the server's removal then finds nothing and refreshes again.
    play().ignore_manager.Remove(9);
    ASSERT_EQ(Deliver(IgnoreRemove(9)), 1);
    EXPECT_EQ(Records().size(), 3u);
    // The other records keep their order, so id 11 moves up to index 1.
    EXPECT_EQ(Records()[1].hero_id, 11);
    // Four from the adds, one from the removal by hand and one from the server's removal, which
    // refreshes although the id is already gone.
    EXPECT_EQ(ignore_list_->refreshes.size(), 6u);
    EXPECT_FALSE(system_.IsQuitRequested());
}

TEST_F(SocialPacketsTest, AShownListIsLaidOutAgainAndAHiddenOneIsLeftAlone) {
    ASSERT_EQ(Deliver(IgnoreAdd(7, "Bo")), 1);
    gui_->root_form->ShowForm(ignore_list_);  // the rows are built without relayout
    ASSERT_EQ(Deliver(IgnoreRemove(7)), 1);
    // The add to the hidden list, the showing and the removal from the shown list, in that order.
    EXPECT_EQ(ignore_list_->refreshes, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(Records().empty());
    EXPECT_FALSE(system_.IsQuitRequested());
}

struct IgnoreSizeCase {
    const char* name;
    std::string packet;
    const char* assertion;
};

class IgnoreSizes : public SocialPacketsTest, public testing::WithParamInterface<IgnoreSizeCase> {};

TEST_P(IgnoreSizes, FailTheHandlersAssertion) {
    // A wrong size fails the handler's assertion and gives 0, unlike the chat packets, which are
    // refused and give 1.
    EXPECT_EQ(Deliver(GetParam().packet), 0);
    EXPECT_TRUE(Asserted(GetParam().assertion)) << GetParam().assertion;
    // The size is checked before the list is touched, so neither a record nor a refresh may be
    // left behind.
    EXPECT_TRUE(Records().empty());
    EXPECT_TRUE(ignore_list_->refreshes.empty());
}

// An add has to be exactly 14 bytes, so one byte less and one byte more both fail; a removal has
// to be 4.
INSTANTIATE_TEST_SUITE_P(
    Records, IgnoreSizes,
    testing::Values(IgnoreSizeCase{"add_short", Record(13, 70), "packet_in->size == sizeof(SVP_IGNORE_ADD)"},
                    IgnoreSizeCase{"add_long", Record(15, 70), "packet_in->size == sizeof(SVP_IGNORE_ADD)"},
                    IgnoreSizeCase{"remove_short", Record(3, 71),
                                   "packet_in->size == sizeof(SVP_IGNORE_REMOVE)"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game_test
