// Every window of the game, opened as a player opens it and filled with the demo's state, in both
// languages on the desktop's and the handheld's screen, and scrolled part-way where it has a scrolled view:
// each keeps to the screen, keeps its texts and pictures inside itself and inside the widgets that draw
// them, cuts none of its texts, covers none of them with what it draws after them, shows them on its own
// background, keeps its text buttons' captions in the buttons' middle, shows no word that the string
// tables do not hold, neither in a text nor drawn into a picture, and, drawn alone over a marker colour,
// lets nothing under it show outside its open areas. Both languages picture the same session, with the
// party as the gallery's server has it.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "sources/GameGui/ChatTextBox.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/HeroHotkeys.h"
#include "sources/GameGui/MenuGame.h"
#include "sources/GamePlay.h"
#include "sources/Group/GroupMember.h"
#include "sources/HotkeySet.h"
#include "tools/gallery/gallery.h"
#include "tools/testserver/server.h"

namespace gallery_test {
namespace {

// What a picture shows of the game session: the game screen's chat lines with their alphas, the hotkeys'
// kinds, and each party member's hero id, class, health and energy percents.
struct SessionState {
    std::vector<std::pair<std::u16string, int>> chat;
    std::vector<lumora::u32> hotkeys;
    std::vector<std::tuple<lumora::u32, lumora::u32, lumora::u32, lumora::u32>> members;
};

SessionState Observe(gallery::GalleryGame& game) {
    SessionState state;
    GamePlay* play = game.Play();
    if (!play || play->state != GamePlayState::InGame)
        return state;
    const ChatConsole& console = game.Gui().menu_game->chat_console;
    for (const ChatTextBox* line : console.lines) {
        if (line->Visible())
            state.chat.emplace_back(line->text.c_str(), line->alpha);
    }
    const Hotkey* hotkeys = HeroHotkeys(&game.Data());
    for (lumora::u32 i = 0; hotkeys && i < HotkeySet::kHotkeys; ++i)
        state.hotkeys.push_back(hotkeys[i].kind);
    for (const GroupMember* member : play->group.members)
        state.members.emplace_back(member->HeroId(), member->ClassId(), member->HealthPercent(),
                                   member->EnergyPercent());
    return state;
}

std::string Describe(const SessionState& state) {
    std::string text = "chat:";
    for (const auto& [line, alpha] : state.chat) {
        text += " \"";
        for (const char16_t c : line)
            text += c < 0x80 ? static_cast<char>(c) : '?';
        text += "\" at alpha " + std::to_string(alpha) + ";";
    }
    text += " hotkeys:";
    for (const lumora::u32 kind : state.hotkeys)
        text += " " + std::to_string(kind);
    text += "; members (id class health energy):";
    for (const auto& [id, class_id, health, energy] : state.members)
        text += " " + std::to_string(id) + " " + std::to_string(class_id) + " " + std::to_string(health) +
                " " + std::to_string(energy) + ",";
    return text;
}

// Up to the hotkeys radial menu, both languages picture the same session: the same chat lines at the same
// alphas, the same hotkeys, and the party's members with the class, health and energy their heroes have on
// the server.
TEST(WindowGallery, BothLanguagesPictureTheSameSessionAndThePartyAsTheServerHasIt) {
    gallery::Gallery gallery;
    std::string error;
    ASSERT_TRUE(gallery.Start(error)) << error;
    const std::vector<gallery::GalleryWindow>& rows = gallery::GalleryWindows();
    std::map<std::string, SessionState> pictured[2];
    for (size_t row = 0; row < rows.size(); ++row) {
        ASSERT_TRUE(gallery.Capture(
            static_cast<int>(row),
            [&](const gallery::Shot& shot) {
                const std::string place =
                    std::to_string(shot.row) + "-" + shot.window + "-" + shot.view + "-" + shot.screen.name;
                pictured[shot.language][place] = Observe(gallery.Game());
            },
            error))
            << rows[row].name << " cannot be opened: " << error;
        if (std::strcmp(rows[row].name, "hotkeys-radial") == 0)
            break;
    }
    size_t party_pictures = 0;
    testserver::World& world = gallery.Game().Server().GetWorld();
    for (const auto& [place, state] : pictured[0]) {
        EXPECT_EQ(Describe(state), Describe(pictured[1][place])) << place;
        for (const auto& [id, class_id, health, energy] : state.members) {
            const testserver::Hero* hero = world.FindHero(id);
            ASSERT_NE(hero, nullptr) << place << ": member " << id;
            EXPECT_EQ(class_id, hero->class_id) << place << ": member " << id;
            EXPECT_EQ(health, hero->health * 100u / hero->max_health) << place << ": member " << id;
            EXPECT_EQ(energy, hero->energy * 100u / hero->max_energy) << place << ": member " << id;
        }
        party_pictures += state.members.empty() ? 0 : 1;
    }
    EXPECT_GT(party_pictures, 0u);
}

TEST(WindowGallery, EveryWindowPassesTheChecksInBothLanguagesOnBothScreens) {
    gallery::Gallery gallery;
    std::string error;
    ASSERT_TRUE(gallery.Start(error)) << error;
    const std::vector<gallery::GalleryWindow>& rows = gallery::GalleryWindows();
    for (size_t row = 0; row < rows.size(); ++row) {
        const bool opened = gallery.Capture(
            static_cast<int>(row),
            [](const gallery::Shot& shot) {
                for (const gallery::Finding& finding : shot.findings)
                    ADD_FAILURE() << shot.Label() << ": " << finding.window << ": " << finding.what;
            },
            error);
        EXPECT_TRUE(opened) << rows[row].name << " cannot be opened: " << error;
    }
    EXPECT_EQ(gallery.Game().ServerFindings(), "");
}

}  // namespace
}  // namespace gallery_test
