// The chat model: a message's plain text with its element marks and its three failures, and the channels'
// colours and message lists with the channel bound.
#include "sources/Chat/Chat.h"

#include <gtest/gtest.h>

#include "sources/GlobalData.h"
#include "sources/Language.h"
#include "sources/Tables/ItemsTable.h"
#include "tests/sources/game_data_fixture.h"
#include "tools/gamedata/fixtures.h"

namespace game_test {
namespace {

// An element of a kind that adds nothing to the text (2 and 4), or of no kind at all (5).
class OtherElement : public ChatElement {
public:
    explicit OtherElement(lumora::i32 kind) : kind_(kind) {}
    lumora::i32 GetType() const override { return kind_; }

private:
    lumora::i32 kind_;
};

ChatElement* Sender(const char* name) {
    auto* element = new ChatSenderElement;
    element->name = name;
    return element;
}
ChatElement* Text(const char16_t* text) {
    auto* element = new ChatTextElement;
    element->text = text;
    return element;
}
ChatElement* Item(lumora::u16 id) {
    auto* element = new ChatItemElement;
    element->item_id = id;
    return element;
}

// The demo's item tables and texts, language 0.
class ChatTest : public GameDataTest {
protected:
    // The pack is written and opened before the tables are initialised, because both read their
    // data through system_. The message gets its global data last; an item element's name is
    // looked up through it, and the missing-data test takes it away again.
    void SetUp() override {
        GameDataTest::SetUp();
        gamedata::PackBuilder pack;
        gamedata::fixtures::AddItemTables(pack);
        gamedata::fixtures::AddLanguages(pack);
        gamedata::fixtures::AddStringTables(pack);
        pack.WritePack(Path("chat.pak"), gamedata::PackWriter::Compression::kStored);
        ASSERT_TRUE(pack_.OpenPack(lumora::WString(u"chat.pak")));
        ASSERT_TRUE(items_.Init(&system_));
        ASSERT_TRUE(language_.Init(&system_));
        language_.SetLanguage(0);
        data_.system = &system_;
        data_.items_table = &items_;
        data_.language = &language_;
        message_.g_data = &data_;
    }

    // ToText gives the engine's own string type. The conversion to std::u16string lets the tests
    // compare it with plain u"" literals.
    std::u16string TextOf(const ChatMessage& message) { return U16(message.ToText()); }

    ItemsTable items_;
    Language language_;
    GlobalData data_;
    ChatMessage message_;
};

// The first half shows that elements of kinds 2 and 4 leave the text empty and bring no mark of
// their own. Clear then empties the message, so that the expected texts start from the sender.
TEST_F(ChatTest, AMessageReadsEachElementAfterItsMark) {
    EXPECT_EQ(TextOf(message_), u"");
    message_.AddElement(new OtherElement(2));
    message_.AddElement(new OtherElement(4));
    EXPECT_EQ(TextOf(message_), u"");
    message_.Clear();
    message_.AddElement(Sender("Ann"));
    message_.AddElement(Text(u"hi"));
    // The mark stands in a literal of its own because a hexadecimal escape takes every hex digit
    // that follows: "\x1FAnn" would be read as the escape 1FA followed by "nn". Before "hi" and
    // "Short sword" no split is needed, since h and S are not hex digits.
    EXPECT_EQ(TextOf(message_),
              u"\x1F"
              u"Ann: \x1Fhi");
    message_.AddElement(new OtherElement(2));
    message_.AddElement(Item(1));
    EXPECT_EQ(TextOf(message_),
              u"\x1F"
              u"Ann: \x1Fhi\x1FShort sword");
    // Four elements were added since Clear (sender, text, kind 2 and item), and the count of
    // selectable ones is 1.
    EXPECT_EQ(message_.selectable_count, 1);
    EXPECT_FALSE(system_.IsQuitRequested());
}

struct ToTextFailure {
    const char* name;
    // A function rather than a ready element, so that the element is created when its test runs
    // and not when the parameter list is built. The lambdas below capture nothing and so convert
    // to this pointer type.
    ChatElement* (*make)();  // null: a null element
    const char* assertion;
    std::u16string text;  // what the message gives
};

class ChatToTextFailure : public ChatTest, public testing::WithParamInterface<ToTextFailure> {};

TEST_P(ChatToTextFailure, AssertsAndGivesTheTextSoFar) {
    message_.AddElement(Sender("Ann"));
    // The element goes straight into the list instead of through AddElement, so that even a null
    // pointer reaches ToText.
    message_.elements.push_back(GetParam().make ? GetParam().make() : nullptr);
    // This text appears in none of the expected results, which shows that ToText stops at the
    // faulty element instead of skipping it.
    message_.AddElement(Text(u"after"));
    EXPECT_EQ(TextOf(message_), GetParam().text);
    EXPECT_TRUE(Asserted(GetParam().assertion)) << GetParam().assertion;
}

// A null element and an unknown kind fail before anything is written for them. The unknown item
// fails later, after its mark, so its text ends with a bare \x1F.
INSTANTIATE_TEST_SUITE_P(
    Elements, ChatToTextFailure,
    testing::Values(ToTextFailure{"null_element", nullptr, "element",
                                  u"\x1F"
                                  u"Ann: "},
                    ToTextFailure{"kind_5", [] { return static_cast<ChatElement*>(new OtherElement(5)); },
                                  "ChatElementTypes::IsValid(elem_type)",
                                  u"\x1F"
                                  u"Ann: "},
                    ToTextFailure{"unknown_item", [] { return Item(999); }, "item",
                                  u"\x1F"
                                  u"Ann: \x1F"}),
    [](const auto& info) { return std::string(info.param.name); });

// Even a plain text element gives nothing here: the global data is required for the whole message,
// not just for item names.
TEST_F(ChatTest, AMessageWithoutGlobalDataAsserts) {
    message_.g_data = nullptr;
    message_.AddElement(Text(u"hi"));
    EXPECT_EQ(TextOf(message_), u"");
    EXPECT_TRUE(Asserted("g_data"));
}

TEST_F(ChatTest, ChannelsAreBoundToTheThree) {
    Chat chat;
    chat.Reset();
    EXPECT_EQ(chat.Channel(2), &chat.channels[2]);
    EXPECT_EQ(chat.Messages(2), &chat.messages[2]);
    EXPECT_FALSE(system_.IsQuitRequested());
    // Out of range, the two accessors differ: Messages falls back to the first list, while Channel
    // gives null. A caller of Channel must therefore check its result. The assertion is looked for
    // between the two calls, so it is the one raised by Messages.
    EXPECT_EQ(chat.Messages(3), &chat.messages[0]);
    EXPECT_TRUE(Asserted("ChannelTypes::IsValid(channel_type)"));
    EXPECT_EQ(chat.Channel(3), nullptr);
}

}  // namespace
}  // namespace game_test
