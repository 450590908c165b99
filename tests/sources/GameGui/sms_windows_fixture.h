// The SMS windows over the test pictures and languages, with a master session holding a number of offers.
#pragma once

#include <string>

#include "engine/core/text.h"
#include "sources/GameGui/MenuError.h"
#include "sources/GameGui/MenuSmsChoose.h"
#include "sources/GameGui/MenuSmsConfirm.h"
#include "sources/GameGui/SmsChooseBlock.h"
#include "sources/Network/ConnectManager.h"
#include "sources/Network/SmsInfo.h"
#include "tests/sources/GameGui/language_menu_fixture.h"

namespace game_test {

class SmsWindowsTest : public LanguageMenuTest {
protected:
    void SetUp() override {
        LanguageMenuTest::SetUp();
        config_.SetAgreementAccepted();
        data_.connect_manager = NewSession();
    }
    void TearDown() override {
        DestroyConnectManager(&data_);
        LanguageMenuTest::TearDown();
    }

    // A master session of the program's data, without a connection.
    ConnectManager* NewSession() {
        auto* session = new ConnectManager;
        session->g_data = &data_;
        return session;
    }

    // Offer i: number 555000i, message "GOLD i".
    void AddOffers(int count) {
        for (int i = 0; i < count; ++i) {
            auto* offer = new SmsInfo;
            offer->phone_number = lumora::String(("555000" + std::to_string(i)).c_str());
            offer->message = lumora::Utf8ToWStr(lumora::String(("GOLD " + std::to_string(i)).c_str()));
            offer->description = lumora::WString(u"Gold");
            offer->price = lumora::WString(u"1 EUR");
            data_.connect_manager->sms_list.push_back(offer);
        }
    }

    // Starts the GUI and shows the list as the session does at the end of the offers.
    MenuSmsChoose* ShowList() {
        InitGui();
        gui_->ShowSmsChoose();
        return gui_->menu_sms_choose;
    }
};

}  // namespace game_test
