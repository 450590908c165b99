// QuestFile: what the quest log and the quest windows share about a quest's text file and name.
#pragma once

#include "engine/core/color_shift.h"
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "sources/Network/ClientPacketTypes.h"

class TextReader;
struct GlobalData;

// The quest name of a 10-byte field: up to its first zero byte, at most 10 bytes.
lumora::String QuestNameFromField(const lumora::u8* field);
// The name holds "_dg_" or "_dr_".
bool IsSpecialQuestName(const lumora::String& name);
// The tint of a quest's title: (-131, -72, 0) for a special quest, else (0, 0, -255).
lumora::ColorShift QuestTitleTint(bool special);
// "_" and the current language's short name; empty after the assertion `!language.empty()` when there is
// none.
lumora::WString QuestLanguageSuffix(const GlobalData* g_data);
// The key stem followed by the language suffix.
lumora::WString QuestKey(const char16_t* stem, const lumora::WString& lang);
// Loads "quests/" + name + ".dmq" for the session's local hero; false after the assertion
// `quest_file.Load(quest_file_name)`.
bool LoadQuestFile(const GlobalData* g_data, const lumora::String& name, TextReader& quest_file);
