// QuestFile: quest names, title tints and the loading of a quest's text file.
#include "sources/Quests/QuestFile.h"

#include <cstring>

#include "engine/system/assert.h"
#include "sources/Actors/LocalPlayer.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"
#include "sources/Language.h"
#include "sources/TextReader.h"

using lumora::String;
using lumora::WString;

String QuestNameFromField(const lumora::u8* field) {
    char name[kQuestNameSize + 1] = {};
    memcpy(name, field, kQuestNameSize);
    return String(name);
}

bool IsSpecialQuestName(const String& name) {
    return name.find("_dg_") != String::npos || name.find("_dr_") != String::npos;
}

lumora::ColorShift QuestTitleTint(bool special) {
    lumora::ColorShift tint;
    if (special)
        tint.Set(-131, -72, 0);
    else
        tint.Set(0, 0, -255);
    return tint;
}

WString QuestLanguageSuffix(const GlobalData* g_data) {
    const WString language =
        g_data && g_data->language ? g_data->language->current_language.short_name : WString();
    if (language.empty()) {
        lumora::ReportAssertFailure("!language.empty()", __FILE__, __LINE__);
        return WString();
    }
    WString lang = u"_";
    lang += language;
    return lang;
}

WString QuestKey(const char16_t* stem, const WString& lang) {
    WString key = stem;
    key += lang;
    return key;
}

bool LoadQuestFile(const GlobalData* g_data, const String& name, TextReader& quest_file) {
    quest_file.SetSystem(g_data ? g_data->system : nullptr);
    const LocalPlayer* hero = g_data && g_data->game_play ? g_data->game_play->local_player : nullptr;
    if (hero)
        quest_file.SetHero(hero->name, hero->gender == 1);
    String quest_file_name = "quests/";
    quest_file_name += name;
    quest_file_name += ".dmq";
    LM_ASSERT(quest_file.Load(quest_file_name), false);
    return true;
}
