// The handheld SMS confirmation: the send key while the SMS library is there, and the message it sends.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <fstream>

#include "tests/sources/GameGui/sms_windows_fixture.h"

namespace game_test {
namespace {

// The confirmation window is driven by key presses as a player would do it, while the SMS
// library's stub records what was sent. SetUp puts a copy of the library into the program's
// folder, and its presence there decides whether the send key is offered. The tests open the same
// file themselves to make it refuse, and to read back its messages.
class HandheldSmsTest : public SmsWindowsTest {
protected:
    void SetUp() override {
        SmsWindowsTest::SetUp();
        std::ifstream in(DM_SMS_LIBRARY, std::ios::binary);
        std::ofstream out(std::string(folder_.path()) + "sms.so", std::ios::binary);
        out << in.rdbuf();
    }
    // The stub's knobs through its handle.
    void* Stub() { return dlopen((std::string(folder_.path()) + "sms.so").c_str(), RTLD_NOW | RTLD_LOCAL); }

    // The offers are added before the GUI is built, and the second of the two is shown. Its index,
    // 1, returns in the number 5550001 and the text GOLD 1.
    MenuSmsConfirm* ShowConfirmation() {
        AddOffers(2);
        InitGui();
        gui_->ShowSmsConfirm(data_.connect_manager->sms_list[1]);
        return gui_->menu_sms_confirm;
    }
};

TEST_F(HandheldSmsTest, SendingTheOfferReturnsToTheListWithItsOutcome) {
    // Opening a library that is already loaded gives the same instance, so settings made here also
    // hold for the sender. The dlclose at the end gives back this one reference.
    void* stub = Stub();
    ASSERT_NE(stub, nullptr);
    auto reset = reinterpret_cast<void (*)()>(dlsym(stub, "SmsStubReset"));
    auto refuse = reinterpret_cast<void (*)(int)>(dlsym(stub, "SmsStubRefuse"));
    auto count = reinterpret_cast<uint32_t (*)()>(dlsym(stub, "SmsStubCount"));
    auto message = reinterpret_cast<int (*)(uint32_t, const char**, const char**, uint32_t*)>(
        dlsym(stub, "SmsStubMessage"));
    reset();
    for (bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "refused" : "sent");
        refuse(refused ? 1 : 0);
        // The GUI is built in the first pass, and the second shows the confirmation again in that
        // same GUI. For this reason the accepted case has to come first.
        MenuSmsConfirm* confirm = refused ? (gui_->ShowSmsConfirm(data_.connect_manager->sms_list[1]),
                                             gui_->menu_sms_confirm)
                                          : ShowConfirmation();
        ASSERT_TRUE(confirm->right_soft_key.Visible());
        Press(lumora::RightSoft);
        EXPECT_FALSE(confirm->Visible());
        EXPECT_TRUE(gui_->menu_sms_choose->Visible());
        EXPECT_EQ(gui_->menu_sms_choose->blocks.size(), 2u);
        ASSERT_TRUE(gui_->menu_error->Visible());
        EXPECT_EQ(gui_->menu_error->severity, refused ? 1 : 0);
        // Closed so that in the next pass a visible message can only be the new one.
        gui_->menu_error->Close();
    }
    // Two sends were tried but one message is stored, since the refused one is not counted. The
    // assertion also ensures that message 0 exists before it is read.
    ASSERT_EQ(count(), 1u);
    const char* number = "";
    const char* text = "";
    uint32_t bytes = 0;
    message(0, &number, &text, &bytes);
    EXPECT_STREQ(number, "5550001");
    EXPECT_STREQ(text, "GOLD 1");
    std::ifstream outbox(std::string(folder_.path()) + "sms_outbox.txt");
    std::string line;
    std::getline(outbox, line);
    EXPECT_EQ(line, "5550001\tGOLD 1");
    EXPECT_FALSE(system_.IsQuitRequested());
    dlclose(stub);
}

TEST_F(HandheldSmsTest, WithoutTheLibraryTheSendKeyStaysHidden) {
    // The copy made in SetUp has to be gone before the GUI is built and the window shown.
    remove((std::string(folder_.path()) + "sms.so").c_str());
    MenuSmsConfirm* confirm = ShowConfirmation();
    EXPECT_TRUE(confirm->Visible());
    EXPECT_FALSE(confirm->right_soft_key.Visible());
}

}  // namespace
}  // namespace game_test
