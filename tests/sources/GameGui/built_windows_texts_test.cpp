// The windows of the road to the game, the map windows and the message boxes, shown and drawn in each demo
// language: none looks up a menu string the demo data lacks.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuConnect.h"
#include "sources/GameGui/MenuHelp.h"
#include "sources/GameGui/MenuLicense.h"
#include "sources/GameGui/MenuMain.h"
#include "sources/GameGui/MenuMap.h"
#include "sources/GameGui/MenuMapLegend.h"
#include "sources/GameGui/MenuQuestsList.h"
#include "sources/GameGui/MenuRadial_Main3.h"
#include "sources/GameGui/MenuSettings.h"
#include "sources/GameGui/MessageSeverity.h"
#include "sources/HelpManager.h"
#include "sources/Network/MasterPacketTypes.h"
#include "sources/Network/ServerPacketTypes.h"
#include "tests/sources/GameGui/sms_windows_fixture.h"

namespace game_test {
namespace {

using lumora::i32;

struct Shown {
    std::string what;
    std::function<void(GameGui&)> show;
};

// Every built window of the road, each shown as the game shows it.
std::vector<Shown> RoadWindows(const SmsInfo* offer) {
    return {
        {"main menu", [](GameGui& gui) { gui.ShowMainMenu(); }},
        {"settings", [](GameGui& gui) { gui.root_form->ShowForm(gui.menu_settings); }},
        {"terms of use", [](GameGui& gui) { gui.root_form->ShowForm(gui.menu_license); }},
        {"login", [](GameGui& gui) { gui.ShowLogin(gui.menu_main, 0); }},
        {"connection", [](GameGui& gui) { gui.root_form->ShowForm(gui.menu_connect); }},
        {"registration", [](GameGui& gui) { gui.ShowRegistration(); }},
        {"picture code", [](GameGui& gui) { gui.ShowCaptcha("4711"); }},
        {"server list", [](GameGui& gui) { gui.ShowServerChoose(); }},
        {"sms offers", [](GameGui& gui) { gui.ShowSmsChoose(); }},
        {"sms offer", [offer](GameGui& gui) { gui.ShowSmsConfirm(offer); }},
        {"help", [](GameGui& gui) { gui.ShowHelp(IDH_LOGIN_WND); }},
        {"map", [](GameGui& gui) { gui.root_form->ShowForm(gui.menu_map); }},
        {"map legend", [](GameGui& gui) { gui.root_form->ShowForm(gui.menu_map_legend); }},
        // The quest list shows only in a game session; its texts are filled without one.
        {"quest list texts", [](GameGui& gui) { gui.menu_quests_list->FillContent(); }},
        {"exit question",
         [](GameGui& gui) {
             gui.ShowConfirm(gui.menu_main, MenuRadialMain3::kExitQuestionString, lumora::WString());
         }},
    };
}

// The menu strings of the message boxes: those the master's and the game server's message codes name, and
// the program's own failures and refusals on the road.
std::vector<i32> MessageStrings() {
    std::vector<i32> ids = {kUnknownMasterMessageString, kUnknownMessageString};
    for (const MasterMessageRule& rule : kMasterMessageRules)
        ids.push_back(rule.string_id);
    for (i32 id : kMessageStrings)
        ids.push_back(id);
    // Connection failures, an outdated version, the session's start, a full bag, a missing location, the
    // hero name and removal code, the registration's refusals.
    for (i32 id : {41, 42, 43, 45, 51, 53, 11, 7, 49, 142, 143, 144, 145, 153})
        ids.push_back(id);
    return ids;
}

class BuiltWindowTexts : public SmsWindowsTest {};

TEST_F(BuiltWindowTexts, FindEveryMenuStringInBothLanguages) {
    AddOffers(1);
    InitGui();
    for (i32 language : {0, 1}) {
        SCOPED_TRACE(language);
        language_.SetLanguage(language);
        for (const Shown& window : RoadWindows(data_.connect_manager->sms_list[0])) {
            language_.gui_strings.missing_lookups = 0;
            window.show(*gui_);
            gui_->Draw(&render_);
            EXPECT_EQ(language_.gui_strings.missing_lookups, 0u) << window.what;
            gui_->CloseAll();
        }
        for (i32 id : MessageStrings()) {
            language_.gui_strings.missing_lookups = 0;
            gui_->ShowError(static_cast<i32>(MessageSeverity::Info), id);
            gui_->Draw(&render_);
            EXPECT_EQ(language_.gui_strings.missing_lookups, 0u) << "message box " << id;
            gui_->CloseAll();
        }
    }
    EXPECT_FALSE(system_.IsQuitRequested());
}

}  // namespace
}  // namespace game_test
