// SmsSender over the emulated device's SMS library sms.so, whose knobs the tests reach through dlopen.
#include "platform/handheld/SmsSender.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "host/testing.h"

namespace lumora {
namespace {

// The stub's knobs, through the handle dlopen gives for the library the sender loads.
class SmsStub {
public:
    explicit SmsStub(const std::string& path) : handle_(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
        if (!handle_)
            return;
        refuse_ = reinterpret_cast<void (*)(int)>(dlsym(handle_, "SmsStubRefuse"));
        count_ = reinterpret_cast<uint32_t (*)()>(dlsym(handle_, "SmsStubCount"));
        message_ = reinterpret_cast<int (*)(uint32_t, const char**, const char**, uint32_t*)>(
            dlsym(handle_, "SmsStubMessage"));
        reset_ = reinterpret_cast<void (*)()>(dlsym(handle_, "SmsStubReset"));
        // The library's state can outlast a test in the same process, so messages and a refusal
        // left from before are cleared here.
        reset_();
    }
    ~SmsStub() {
        if (handle_)
            dlclose(handle_);
    }
    // Has to be checked before the other calls: without a handle the function pointers stay null.
    bool loaded() const { return handle_ != nullptr; }
    void Refuse(bool refuse) { refuse_(refuse ? 1 : 0); }
    uint32_t Count() { return count_(); }
    // Holds copies of the strings, so a result stays valid whatever the stub does with its own
    // memory later.
    struct Sent {
        std::string number, text;
        uint32_t bytes;
    };
    Sent Message(uint32_t index) {
        // The pointers start at empty strings, so an index for which the stub fills in nothing
        // still gives a valid, empty result.
        const char* number = "";
        const char* text = "";
        uint32_t bytes = 0;
        message_(index, &number, &text, &bytes);
        return Sent{number, text, bytes};
    }

private:
    void* handle_;
    void (*refuse_)(int) = nullptr;
    uint32_t (*count_)() = nullptr;
    int (*message_)(uint32_t, const char**, const char**, uint32_t*) = nullptr;
    void (*reset_)() = nullptr;
};

class SmsSenderTest : public testing::Test {
protected:
    void SetUp() override {
        // The program's folder holds a copy of the library, so that its outbox lands there.
        const std::string folder = folder_.path();
        std::ifstream in(DM_SMS_LIBRARY, std::ios::binary);
        std::ofstream out(folder + "sms.so", std::ios::binary);
        out << in.rdbuf();
    }
    std::string Library() const { return std::string(folder_.path()) + "sms.so"; }
    // A missing outbox reads as an empty string, the same as an empty one. The refusal test relies
    // on this.
    std::string Outbox() const {
        std::ifstream in(std::string(folder_.path()) + "sms_outbox.txt");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    host::test::TempProgramFolder folder_;
};

TEST_F(SmsSenderTest, WithoutTheLibraryNothingIsAvailableOrSent) {
    // This newer, empty folder takes over as the program's folder, so the copy made in SetUp is
    // not found.
    host::test::TempProgramFolder empty;
    SmsSender sender;
    EXPECT_FALSE(sender.IsAvailable());
    EXPECT_EQ(sender.sms_library, nullptr);
    EXPECT_EQ(sender.sms_close, nullptr);
    EXPECT_EQ(sender.Send(u"text", "123"), 0);
}

TEST_F(SmsSenderTest, SendsTheTextCutTo70CharactersToTheNumber) {
    SmsStub stub(Library());
    ASSERT_TRUE(stub.loaded());
    const std::u16string seventy(70, u'x');
    // The byte counts include a two-byte terminator as long as it fits into 140 bytes. An empty
    // text takes 2, six characters take 14 and 69 take 140. With 70 characters the text alone
    // fills the 140 bytes, and 72 are cut to 70. The stub gives the text back as UTF-8, so the one
    // Cyrillic letter becomes two bytes.
    const struct {
        std::u16string text;
        const char* number;
        std::string sent;
        uint32_t bytes;
    } cases[] = {
        {u"", "123456789012", "", 2},
        {std::u16string(69, u'a'), "5", std::string(69, 'a'), 140},
        {seventy, "5", std::string(70, 'x'), 140},
        {seventy + u"yz", "+4915", std::string(70, 'x'), 140},
        {u"Gold \u0436", "1234", "Gold \xD0\xB6", 14},
    };
    // One sender serves all the rows, which shows that it can send repeatedly after loading the
    // library once.
    SmsSender sender;
    ASSERT_TRUE(sender.IsAvailable());
    uint32_t index = 0;
    for (const auto& test : cases) {
        WString text(test.text.c_str());
        EXPECT_EQ(sender.Send(text, String(test.number)), 1);
        ASSERT_EQ(stub.Count(), index + 1);
        const SmsStub::Sent sent = stub.Message(index++);
        EXPECT_EQ(sent.number, test.number);
        EXPECT_EQ(sent.text, test.sent);
        EXPECT_EQ(sent.bytes, test.bytes);
    }
    // An outbox line is the number, a tab, the text and a line feed, so an empty text leaves the
    // tab directly before the line end.
    EXPECT_NE(Outbox().find("123456789012\t\n"), std::string::npos);
    EXPECT_NE(Outbox().find("1234\tGold \xD0\xB6\n"), std::string::npos);
}

TEST_F(SmsSenderTest, ARefusedMessageGivesZero) {
    SmsStub stub(Library());
    ASSERT_TRUE(stub.loaded());
    // Can be set before the sender exists, because the stub's handle keeps the library loaded and
    // the sender then gets the same instance.
    stub.Refuse(true);
    SmsSender sender;
    ASSERT_TRUE(sender.IsAvailable());
    EXPECT_EQ(sender.Send(u"buy", "4711"), 0);
    // A refused message leaves no trace: it is neither counted nor written to the outbox.
    EXPECT_EQ(stub.Count(), 0u);
    EXPECT_EQ(Outbox(), "");
}

}  // namespace
}  // namespace lumora
