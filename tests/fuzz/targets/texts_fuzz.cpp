// Fuzz target: the sectioned texts (help topics and terms of use) and the string tables of the in-game
// texts: one file replaced, then its sections listed and every key of every section formatted.
#include <string>

#include "engine/core/string.h"
#include "engine/core/vector.h"
#include "sources/Tables/StringTable.h"
#include "sources/TextReader.h"
#include "tests/fuzz/reader_world.h"

namespace {

bool EndsWith(const std::string& text, const char* end) {
    const std::string tail(end);
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

fuzz::ReaderFamily& Family() {
    static fuzz::ReaderFamily family(
        [](const std::string& entry) {
            return EndsWith(entry, ".top") || EndsWith(entry, ".lic") || entry.rfind("strings_", 0) == 0;
        },
        [](fuzz::ReaderRun& run) {
            if (run.entry.rfind("strings_", 0) == 0) {
                StringTable table;
                table.Bind(&run.system, nullptr);
                if (table.LoadTable(run.entry.c_str())) {
                    for (lumora::i32 id = 0; id < 256; id += 3)
                        table.GetString(id);
                }
                return;
            }
            TextReader reader;
            reader.SetSystem(&run.system);
            reader.SetHero(u"Aldric", false);
            if (!reader.Load(lumora::String(run.entry.c_str())))
                return;
            lumora::Vector<lumora::WString> sections;
            reader.GetSectionNames(sections);
            for (const lumora::WString& section : sections) {
                for (const char16_t* key : {u"title", u"text", u"picture", u"0", u"1", u""})
                    reader.GetValue(section, lumora::WString(key));
            }
        });
    return family;
}

}  // namespace

DM_READER_FUZZ_TARGET(Family)
