// The demo help pages: one sectioned text file per help topic, each section a paragraph with its text in
// both demo languages and an optional help picture.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "tools/gamedata/named_file.h"

namespace gamedata {

// The file stems of the 13 help topics, in topic order.
inline constexpr std::array<const char*, 13> kHelpTopicStems = {
    "idh_game_wnd",          "idh_main_menu1_wnd", "idh_main_menu2_wnd",  "idh_main_menu3_wnd",
    "idh_hero_choose_wnd",   "idh_quest_dlg_wnd",  "idh_quest_list_wnd",  "idh_quest_menu_wnd",
    "idh_server_choose_wnd", "idh_skills_wnd",     "idh_hotkey_menu_wnd", "idh_group_menu_wnd",
    "idh_login_wnd",
};

// One paragraph of a help page: its text in both demo languages and its help picture.
struct HelpParagraph {
    const char16_t* eng;
    const char16_t* rus;
    const char16_t* picture;  // a picture of GuiArt(true)'s "palette/help", or empty for none
};

// The paragraphs of one topic's page; throws std::invalid_argument for a topic of 13 or more.
const std::vector<HelpParagraph>& HelpTopicParagraphs(size_t topic);
// "help/<stem>.top" of one topic: sections "p1", "p2", ... with "text_eng", "text_rus" and "pic".
NamedFile HelpTopicFile(size_t topic);
// The files of all 13 topics.
std::vector<NamedFile> HelpTopicFiles();

}  // namespace gamedata
