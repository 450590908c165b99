// The demo's help pages against the windows that show them: every soft key and radial button the window
// has is named on its page with what it does, in both languages, in the clause that names the key; the
// page names no key the window lacks; and a main menu page names no button of the other main menu pages.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuGame.h"
#include "sources/GameGui/MenuHeroChoose.h"
#include "sources/GameGui/MenuLogin.h"
#include "sources/GameGui/MenuQuestDialog.h"
#include "sources/GameGui/MenuQuestsList.h"
#include "sources/GameGui/MenuRadial_GroupOperations.h"
#include "sources/GameGui/MenuRadial_Hotkeys.h"
#include "sources/GameGui/MenuRadial_Main1.h"
#include "sources/GameGui/MenuRadial_Main2.h"
#include "sources/GameGui/MenuRadial_Main3.h"
#include "sources/GameGui/MenuRadial_QuestOperations.h"
#include "sources/GameGui/MenuServerChoose.h"
#include "sources/GameGui/MenuSkills.h"
#include "tests/sources/GameGui/menu_fixture.h"
#include "tools/gamedata/help_topics.h"

namespace game_test {
namespace {
// Its own namespace: the test files of a batch are compiled as one.
namespace help_pages {

using Words = std::vector<std::u16string>;

// What a key of that icon does, as the pages say it: any of these word beginnings (or runs of them) in
// English, and in Russian.
struct KeyWords {
    Words eng;
    Words rus;
};

const std::map<GuiPictureId, KeyWords>& IconWords() {
    static const std::map<GuiPictureId, KeyWords> words = {
        {GPI_ICON_CANCEL, {{u"close", u"back", u"decline"}, {u"закр", u"назад", u"отказ", u"возвра"}}},
        {GPI_ICON_OK, {{u"accept", u"sign in"}, {u"прин", u"вход"}}},
        {GPI_ICON_NEXT, {{u"next"}, {u"следующ"}}},
        {GPI_ICON_MENU, {{u"menu"}, {u"меню"}}},
        {GPI_ICON_HOTKEYS, {{u"hotkey"}, {u"горяч"}}},
        {GPI_ICON_SET_TO_HOTKEYS, {{u"hotkey"}, {u"горяч"}}},
        {GPI_ICON_REMOVE_HERO, {{u"remove"}, {u"удал"}}},
        {GPI_ICON_REFRESH, {{u"again", u"refresh"}, {u"обнов"}}},
        {GPI_ICON_CHAR, {{u"character"}, {u"персонаж"}}},
        {GPI_ICON_SWAP_SET, {{u"weapon"}, {u"оруж"}}},
        {GPI_ICON_PLAYERS_OPER, {{u"players"}, {u"игрок"}}},
        {GPI_ICON_GROUP_LOOT, {{u"party loot"}, {u"добыч"}}},
        {GPI_ICON_SKILLS, {{u"skills"}, {u"умени"}}},
        {GPI_ICON_QUESTS, {{u"quests"}, {u"задани"}}},
        {GPI_ICON_INVENTORY, {{u"bag"}, {u"сумк"}}},
        {GPI_ICON_MAP, {{u"map"}, {u"карт"}}},
        {GPI_ICON_CHAT, {{u"chat"}, {u"чат"}}},
        {GPI_ICON_SETTINGS, {{u"settings"}, {u"настройк"}}},
        {GPI_ICON_EXIT, {{u"leave", u"exit"}, {u"выход", u"выйти"}}},
        {GPI_ICON_MINIMIZE, {{u"minimise"}, {u"сверн"}}},
        {GPI_ICON_QUEST_DIALOG, {{u"dialog"}, {u"диалог"}}},
        {GPI_ICON_QUEST_CANCEL, {{u"abandon"}, {u"отказ"}}},
        {GPI_ICON_QUEST_PROGRESS, {{u"progress"}, {u"ход"}}},
        {GPI_ICON_GROUP_MEMBERS, {{u"members"}, {u"участник"}}},
        {GPI_ICON_SET_GROUP_LEAD, {{u"lead"}, {u"лидер"}}},
        {GPI_ICON_ADD_TO_GROUP, {{u"invite"}, {u"приглас"}}},
        {GPI_ICON_REM_FROM_GROUP, {{u"remove", u"leave"}, {u"исключ", u"покин"}}},
        {GPI_ICON_GROUP_OPTIONS, {{u"options"}, {u"настройк"}}},
    };
    return words;
}

// The keys a page may name: the two soft keys, then the radial buttons left, right, up, down and centre.
enum Key { kLeftSoft, kRightSoft, kLeft, kRight, kUp, kDown, kCentre, kKeyCount };

const char* KeyName(int key) {
    static const char* const kNames[] = {"left soft key", "right soft key", "left", "right", "up",
                                         "down",          "centre"};
    return kNames[key];
}

// Lower-case letters of both alphabets; everything else ends a word.
std::vector<std::u16string> Tokens(const std::u16string& clause) {
    std::vector<std::u16string> tokens(1);
    for (char16_t c : clause) {
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c + 32);
        else if (c >= u'\u0410' && c <= u'\u042F')
            c = static_cast<char16_t>(c + 32);
        else if (c == u'\u0401')
            c = u'\u0451';
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'\u0430' && c <= u'\u044F') || c == u'\u0451';
        if (letter)
            tokens.back() += c;
        else if (!tokens.back().empty())
            tokens.emplace_back();
    }
    if (tokens.back().empty())
        tokens.pop_back();
    return tokens;
}

// The page's clauses, split at the ends of sentences and at commas and semicolons.
std::vector<std::vector<std::u16string>> Clauses(const std::u16string& text) {
    std::vector<std::vector<std::u16string>> clauses;
    std::u16string clause;
    for (char16_t c : text + u".") {
        if (c == u'.' || c == u',' || c == u';' || c == u'?' || c == u'!') {
            if (std::vector<std::u16string> tokens = Tokens(clause); !tokens.empty())
                clauses.push_back(tokens);
            clause.clear();
        } else {
            clause += c;
        }
    }
    return clauses;
}

bool StartsWith(const std::u16string& token, const std::u16string& word) {
    return token.compare(0, word.size(), word) == 0;
}

// True when the clause holds the word: a run of tokens each beginning with the word's parts in turn.
bool Holds(const std::vector<std::u16string>& clause, const std::u16string& word) {
    const std::vector<std::u16string> parts = Tokens(word);
    for (size_t at = 0; at + parts.size() <= clause.size(); ++at) {
        size_t matched = 0;
        while (matched < parts.size() && StartsWith(clause[at + matched], parts[matched]))
            ++matched;
        if (matched == parts.size())
            return true;
    }
    return false;
}

bool HoldsAny(const std::vector<std::u16string>& clause, const Words& words) {
    for (const std::u16string& word : words)
        if (Holds(clause, word))
            return true;
    return false;
}

// The keys a clause names. English: "left soft key", "right soft key", then the directions among the
// other words. Russian: "лев..." or "прав..." beside "клавиш...", then "вверх", "вниз", "влево", "вправо",
// "центр...". Directions count only on a radial menu's page, whose buttons they name.
std::set<int> NamedKeys(std::vector<std::u16string> clause, bool russian, bool radial) {
    std::set<int> keys;
    if (!russian) {
        for (const auto& [key, side] : {std::pair{kLeftSoft, u"left"}, std::pair{kRightSoft, u"right"}}) {
            for (size_t i = 0; i + 2 < clause.size(); ++i)
                if (clause[i] == side && clause[i + 1] == u"soft" && clause[i + 2] == u"key") {
                    keys.insert(key);
                    clause[i].clear();
                }
        }
    } else if (Holds(clause, u"клавиш")) {
        for (const std::u16string& token : clause) {
            if (StartsWith(token, u"лев"))
                keys.insert(kLeftSoft);
            if (StartsWith(token, u"прав"))
                keys.insert(kRightSoft);
        }
        for (std::u16string& token : clause)
            if (StartsWith(token, u"лев") || StartsWith(token, u"прав"))
                token.clear();
    }
    if (!radial)
        return keys;
    const std::pair<int, std::u16string> directions[] = {
        {kLeft, russian ? u"влево" : u"left"},
        {kRight, russian ? u"вправо" : u"right"},
        {kUp, russian ? u"вверх" : u"up"},
        {kDown, russian ? u"вниз" : u"down"},
    };
    for (const std::u16string& token : clause) {
        for (const auto& [key, word] : directions)
            if (token == word)
                keys.insert(key);
        if (StartsWith(token, russian ? u"центр" : u"centre"))
            keys.insert(kCentre);
    }
    return keys;
}

struct PageCase {
    const char* name;
    int topic;
    std::function<MenuBase*(GameGui&)> window;
    // The window as a radial menu whose buttons carry fixed functions, or null (the hotkeys' buttons carry
    // what the player put there).
    std::function<MenuRadial*(GameGui&)> radial;
};

void PrintTo(const PageCase& c, std::ostream* out) {
    *out << c.name;
}

class HelpPages : public MenuTest, public testing::WithParamInterface<PageCase> {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        SetUpScreen(kLandscape);
        InitGui(false);
    }

    // The icon of a picture of the GUI's slots, or GPI_COUNT.
    GuiPictureId IconOf(const lumora::Picture* picture) const {
        for (const auto& [icon, words] : IconWords())
            if (picture && graphics_->pictures[icon] == picture)
                return icon;
        return GPI_COUNT;
    }

    // The window's keys with their icons: a soft key given an icon (some show only in some states), an
    // enabled button of the radial menu.
    std::map<int, GuiPictureId> Keys(MenuBase& window, MenuRadial* radial) const {
        std::map<int, GuiPictureId> keys;
        if (window.left_soft_key.icon)
            keys[kLeftSoft] = IconOf(window.left_soft_key.icon);
        if (window.right_soft_key.icon)
            keys[kRightSoft] = IconOf(window.right_soft_key.icon);
        if (!radial)
            return keys;
        const int order[] = {kLeft, kRight, kUp, kDown, kCentre};
        for (lumora::i16 id = BTN_LEFT; id <= BTN_CENTER; ++id) {
            const IconSlot& button = *radial->Button(id);
            if ((button.flags & WidgetFlags::Disabled) == 0)
                keys[order[id - BTN_LEFT]] = IconOf(button.icon_frame.Picture());
        }
        return keys;
    }
};

TEST_P(HelpPages, NameEveryKeyOfTheirWindowWithWhatItDoes) {
    MenuBase& window = *GetParam().window(*gui_);
    MenuRadial* radial_menu = GetParam().radial ? GetParam().radial(*gui_) : nullptr;
    const std::map<int, GuiPictureId> keys = Keys(window, radial_menu);
    const bool radial = radial_menu != nullptr;
    for (const bool russian : {false, true}) {
        SCOPED_TRACE(russian ? "rus" : "eng");
        std::u16string text;
        for (const gamedata::HelpParagraph& paragraph : gamedata::HelpTopicParagraphs(GetParam().topic))
            text += std::u16string(russian ? paragraph.rus : paragraph.eng) + u" ";
        std::set<int> named;
        for (const std::vector<std::u16string>& clause : Clauses(text)) {
            for (const int key : NamedKeys(clause, russian, radial)) {
                named.insert(key);
                auto found = keys.find(key);
                ASSERT_NE(found, keys.end())
                    << "the page names the " << KeyName(key) << ", which the window lacks";
                ASSERT_NE(found->second, GPI_COUNT) << "the " << KeyName(key) << " shows no known icon";
                const KeyWords& words = IconWords().at(found->second);
                EXPECT_TRUE(HoldsAny(clause, russian ? words.rus : words.eng))
                    << "the clause of the " << KeyName(key) << " does not say what it does";
            }
        }
        for (const auto& [key, icon] : keys)
            EXPECT_TRUE(named.count(key)) << "the page does not name the " << KeyName(key);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Topics, HelpPages,
    testing::Values(
        PageCase{"game", 0, [](GameGui& gui) -> MenuBase* { return gui.menu_game; }, nullptr},
        PageCase{"main1", 1, [](GameGui& gui) -> MenuBase* { return gui.menu_radial_main1; },
                 [](GameGui& gui) -> MenuRadial* { return gui.menu_radial_main1; }},
        PageCase{"main2", 2, [](GameGui& gui) -> MenuBase* { return gui.menu_radial_main2; },
                 [](GameGui& gui) -> MenuRadial* { return gui.menu_radial_main2; }},
        PageCase{"main3", 3, [](GameGui& gui) -> MenuBase* { return gui.menu_radial_main3; },
                 [](GameGui& gui) -> MenuRadial* { return gui.menu_radial_main3; }},
        PageCase{"hero_choice", 4, [](GameGui& gui) -> MenuBase* { return gui.menu_hero_choose; }, nullptr},
        PageCase{"quest_dialog", 5, [](GameGui& gui) -> MenuBase* { return gui.menu_quest_dialog; }, nullptr},
        PageCase{"quest_list", 6, [](GameGui& gui) -> MenuBase* { return gui.menu_quests_list; }, nullptr},
        PageCase{"quest_menu", 7, [](GameGui& gui) -> MenuBase* { return gui.menu_radial_quest_operations; },
                 [](GameGui& gui) -> MenuRadial* { return gui.menu_radial_quest_operations; }},
        PageCase{"server_list", 8, [](GameGui& gui) -> MenuBase* { return gui.menu_server_choose; }, nullptr},
        PageCase{"skills", 9, [](GameGui& gui) -> MenuBase* { return gui.menu_skills; }, nullptr},
        PageCase{"hotkeys", 10, [](GameGui& gui) -> MenuBase* { return gui.menu_radial_hotkeys; }, nullptr},
        PageCase{"party_menu", 11, [](GameGui& gui) -> MenuBase* { return gui.menu_radial_group_operations; },
                 [](GameGui& gui) -> MenuRadial* { return gui.menu_radial_group_operations; }},
        PageCase{"login", 12, [](GameGui& gui) -> MenuBase* { return gui.menu_login; }, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// A main menu page names none of the buttons of the other two: what it lists is what the player finds.
TEST_F(HelpPages, AMainMenuPageNamesNoButtonOfTheOtherPages) {
    MenuRadial* pages[] = {gui_->menu_radial_main1, gui_->menu_radial_main2, gui_->menu_radial_main3};
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(page + 1);
        const std::map<int, GuiPictureId> own = Keys(*pages[page], pages[page]);
        for (int other = 0; other < 3; ++other) {
            if (other == page)
                continue;
            for (const auto& [key, icon] : Keys(*pages[other], pages[other])) {
                if (key == kLeftSoft || key == kRightSoft)
                    continue;
                bool shared = false;
                for (const auto& [own_key, own_icon] : own)
                    shared = shared || own_icon == icon;
                if (shared)
                    continue;
                for (const gamedata::HelpParagraph& paragraph : gamedata::HelpTopicParagraphs(page + 1)) {
                    for (const auto& clause : Clauses(paragraph.eng))
                        EXPECT_FALSE(HoldsAny(clause, IconWords().at(icon).eng)) << "icon " << icon;
                    for (const auto& clause : Clauses(paragraph.rus))
                        EXPECT_FALSE(HoldsAny(clause, IconWords().at(icon).rus)) << "icon " << icon;
                }
            }
        }
    }
}

}  // namespace help_pages
}  // namespace
}  // namespace game_test
