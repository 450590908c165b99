// TextCatalogue: the texts of the four string tables of every language, by table and text id.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "tools/gamedata/bytes.h"

namespace gamedata {

// The four string tables each language has.
enum class TextTable {
    kMenu,       // "local/menu_<s>.dat"
    kIngame,     // "strings_<s>.dat"
    kFormatted,  // "local/formatted_<s>.dat"
    kChat,       // "local/chat_msgs_<s>.dat"
};
inline constexpr std::array<TextTable, 4> kTextTables = {TextTable::kMenu, TextTable::kIngame,
                                                         TextTable::kFormatted, TextTable::kChat};

// The demo data's languages in id order (the line order of "local/languages.dat").
struct DemoLanguage {
    const char* short_name;
    const char* name;  // UTF-8
};
inline constexpr std::array<DemoLanguage, 2> kDemoLanguages = {{{"eng", "English"}, {"rus", "Русский"}}};

class TextCatalogue {
public:
    static constexpr size_t kLanguages = kDemoLanguages.size();

    // Adds a text in every language; a second text of one id in one table throws std::invalid_argument.
    TextCatalogue& Add(TextTable table, uint32_t id, std::u16string_view english,
                       std::u16string_view russian);

    // The text, or null when the table has no such id.
    const std::u16string* Find(TextTable table, uint32_t id, size_t language) const;
    // The texts of one table in one language, by id.
    std::map<uint32_t, std::u16string> Texts(TextTable table, size_t language) const;
    // The table file of a language: one record per text in ascending id.
    Bytes WriteTable(TextTable table, size_t language) const;

    // The pack name of a table, such as "local/menu_eng.dat".
    static std::string FileName(TextTable table, std::string_view short_name);

private:
    std::map<std::pair<TextTable, uint32_t>, std::array<std::u16string, kLanguages>> texts_;
};

// The texts of the demo data: the menus up to the server list, the message boxes, the names of the demo
// tables' records and the formatted server messages that name their parameters.
const TextCatalogue& DemoTexts();

// Ids of the in-game texts the demo tables refer to.
namespace text_id {
inline constexpr uint32_t kClassNames = 1000;    // + class id
inline constexpr uint32_t kItemNames = 1100;     // + item id
inline constexpr uint32_t kMonsterNames = 1200;  // + monster id
inline constexpr uint32_t kObjectNames = 1300;   // + interactive object id
inline constexpr uint32_t kSkillNames = 1400;    // + skill id
inline constexpr uint32_t kSkillTexts = 1450;    // + skill id
inline constexpr uint32_t kBonusNames = 1500;    // + bonus id
inline constexpr uint32_t kBonusTexts = 1550;    // + bonus id
}  // namespace text_id

}  // namespace gamedata
