// HelpManager: the context help: which help topics the player has read, and the page of the topic shown.
#include "sources/HelpManager.h"

#include "engine/core/text.h"
#include "engine/system/assert.h"
#include "sources/GameConfig.h"
#include "sources/GameGraphics.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuHelp.h"
#include "sources/GlobalData.h"
#include "sources/Language.h"
#include "sources/TextReader.h"

using namespace lumora;

namespace {

const char16_t kStateFileName[] = u"dm_help.hst";
constexpr u32 kStateHeaderSize = 8;
constexpr u32 kStateVersion = 1;

const char* const kTopicStems[IDH_COUNT] = {
    "idh_game_wnd",          "idh_main_menu1_wnd", "idh_main_menu2_wnd",  "idh_main_menu3_wnd",
    "idh_hero_choose_wnd",   "idh_quest_dlg_wnd",  "idh_quest_list_wnd",  "idh_quest_menu_wnd",
    "idh_server_choose_wnd", "idh_skills_wnd",     "idh_hotkey_menu_wnd", "idh_group_menu_wnd",
    "idh_login_wnd",
};

u32 ReadU32(const u8* bytes) {
    return static_cast<u32>(bytes[0]) | static_cast<u32>(bytes[1]) << 8 | static_cast<u32>(bytes[2]) << 16 |
           static_cast<u32>(bytes[3]) << 24;
}

void WriteU32(u8* bytes, u32 value) {
    for (u32 i = 0; i < 4; ++i)
        bytes[i] = static_cast<u8>(value >> (8 * i));
}

}  // namespace

void HelpRow::Clear() {
    text.clear();
    picture = nullptr;
}

HelpManager::HelpManager() {
    LoadShownTopics();
}

HelpManager::~HelpManager() {
    SaveShownTopics();
    rows.clear();
    state_file.Close();
}

const char* HelpManager::TopicStem(i32 topic_id) {
    return topic_id >= 0 && topic_id < IDH_COUNT ? kTopicStems[topic_id] : nullptr;
}

bool HelpManager::IsShown(i32 topic_id) const {
    return topic_id >= 0 && topic_id < IDH_COUNT && (shown_topics & (1u << topic_id)) != 0;
}

void HelpManager::ShowTopic(i32 topic_id) {
    LM_ASSERT(topic_id < IDH_COUNT);
    LM_ASSERT(topic_id >= 0);
    LM_ASSERT(g_data && g_data->game_graphics);
    if (!g_data->game_config || g_data->game_config->help_hints == 0 || IsShown(topic_id))
        return;
    GameGui* gui = g_data->game_gui;
    // The rows of an open help page point into rows: a second topic waits until that page is gone.
    if (!gui || !gui->menu_help || gui->menu_help->Visible())
        return;
    rows.clear();

    TextReader topic_file;
    topic_file.SetSystem(g_data->system);
    String file_name = "help/";
    file_name += kTopicStems[topic_id];
    file_name += ".top";
    if (!topic_file.Load(file_name))
        return;
    Vector<WString> sections;
    topic_file.GetSectionNames(sections);

    const WString language = g_data->language ? g_data->language->current_language.short_name : WString();
    LM_ASSERT(!language.empty());
    WString text_key = u"text_";
    text_key += language;

    for (const WString& section : sections) {
        HelpRow row;
        row.text = topic_file.GetValue(section, text_key);
        const WString name = topic_file.GetValue(section, u"pic");
        if (!name.empty()) {
            auto& images = g_data->game_graphics->help_images;
            auto it = images.find(WStrToUtf8(name));
            if (it == images.end()) {
                ReportAssertFailure("it != g_data->game_graphics->help_images.end()", __FILE__, __LINE__);
                rows.clear();
                return;
            }
            row.picture = it->value;
        }
        rows.push_back(row);
    }
    gui->ShowHelp(topic_id);
}

void HelpManager::MarkShown(i32 topic_id) {
    LM_ASSERT(topic_id < IDH_COUNT);
    LM_ASSERT(topic_id >= 0);
    rows.clear();
    shown_topics = static_cast<u16>(shown_topics | (1u << topic_id));
    SaveShownTopics();
}

void HelpManager::ResetTopics() {
    shown_topics = 0;
    SaveShownTopics();
}

void HelpManager::LoadShownTopics() {
    shown_topics = 0;
    if (!state_file.Open(WString(kStateFileName), FileOpenExisting))
        return;
    const u32 size = state_file.GetSize();
    u8 header[kStateHeaderSize];
    if (size > kStateHeaderSize && state_file.Read(header, kStateHeaderSize) == kStateHeaderSize &&
        ReadU32(header) == 0 && ReadU32(header + 4) == kStateVersion) {
        u8 topic = 0;
        for (u32 i = kStateHeaderSize; i < size && state_file.Read(&topic, 1) == 1; ++i) {
            if (topic < IDH_COUNT)
                shown_topics = static_cast<u16>(shown_topics | (1u << topic));
        }
    }
    state_file.Close();
}

void HelpManager::SaveShownTopics() {
    u8 bytes[kStateHeaderSize + IDH_COUNT];
    WriteU32(bytes, 0);
    WriteU32(bytes + 4, kStateVersion);
    u32 size = kStateHeaderSize;
    for (i32 topic = 0; topic < IDH_COUNT; ++topic) {
        if (IsShown(topic))
            bytes[size++] = static_cast<u8>(topic);
    }
    WriteFileReplacing(WString(kStateFileName), bytes, size, 0);
}
