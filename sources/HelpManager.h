// HelpManager: the context help: which help topics the player has read, and the page of the topic shown.
#pragma once

#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/core/vector.h"
#include "engine/system/file.h"

namespace lumora {
struct Picture;
}

struct GlobalData;

// The help topics, one per window that explains itself the first time it is shown.
enum HelpTopic : lumora::i32 {
    IDH_GAME_WND = 0,
    IDH_MAIN_MENU1_WND = 1,
    IDH_MAIN_MENU2_WND = 2,
    IDH_MAIN_MENU3_WND = 3,
    IDH_HERO_CHOOSE_WND = 4,
    IDH_QUEST_DLG_WND = 5,
    IDH_QUEST_LIST_WND = 6,
    IDH_QUEST_MENU_WND = 7,
    IDH_SERVER_CHOOSE_WND = 8,
    IDH_SKILLS_WND = 9,
    IDH_HOTKEY_MENU_WND = 10,
    IDH_GROUP_MENU_WND = 11,
    IDH_LOGIN_WND = 12,
    IDH_COUNT = 13,
};

// One paragraph of a help page: a text and an optional help picture.
struct HelpRow {
    HelpRow() = default;
    // Empties the text and drops the picture.
    void Clear();

    lumora::WString text;
    lumora::Picture* picture = nullptr;  // one of GameGraphics' help_images, or null
};

// Lives with the game object. A topic's page comes from the pack entry "help/<stem>.top": every section
// is one row, with the keys "text_<language short name>" and "pic" (a help picture's name, empty for
// none). The read topics are kept in "dm_help.hst" in the program folder: u32 0, u32 1, then one byte per
// read topic index in ascending order.
class HelpManager {
public:
    // Reads the state file.
    HelpManager();
    // Writes the state file.
    ~HelpManager();
    HelpManager(const HelpManager&) = delete;
    HelpManager& operator=(const HelpManager&) = delete;

    // The file stem of a topic, such as "idh_login_wnd"; null for an index outside 0..12.
    static const char* TopicStem(lumora::i32 topic_id);

    // Opens the help window on top with the topic's page, when help hints are on, the topic is not read
    // yet and no help window is open. A missing topic file shows nothing; an index of IDH_COUNT or more, an
    // empty language short name and an unknown picture name are assertions and show nothing.
    void ShowTopic(lumora::i32 topic_id);
    // Empties the rows, marks the topic read and saves the state file; the help window calls it when the
    // player closes the page. An index outside 0..12 is an assertion.
    void MarkShown(lumora::i32 topic_id);
    // Marks every topic unread and saves the state file.
    void ResetTopics();
    bool IsShown(lumora::i32 topic_id) const;

    // Clears the read topics, then sets those the state file lists; a missing file, one of 8 bytes or
    // less, or one with another header sets none, and indexes of 13 and above are skipped.
    void LoadShownTopics();
    // Replaces the state file (through a temporary file, so a failed write keeps the old one); failures
    // are silent.
    void SaveShownTopics();

    GlobalData* g_data = nullptr;  // set by the game object's start-up
    lumora::u16 shown_topics = 0;  // bit i set when topic i has been read
    lumora::File state_file;       // open only while the state file is read
    lumora::Vector<HelpRow> rows;  // the page of the topic being shown
};
