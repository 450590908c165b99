// Fuzz target: the languages: the language list, a keyboard layout or a string table replaced, then both
// languages set in turn with their strings, keyboards and keypad layouts read (no text input is bound).
#include <string>

#include "sources/Language.h"
#include "tests/fuzz/reader_world.h"

namespace {

fuzz::ReaderFamily& Family() {
    static fuzz::ReaderFamily family([](const std::string& entry) { return entry.rfind("local/", 0) == 0; },
                                     [](fuzz::ReaderRun& run) {
                                         Language language;
                                         if (!language.Init(&run.system))
                                             return;
                                         for (lumora::i32 id : {0, 1, 0}) {
                                             language.SetLanguage(id);
                                             if (run.system.IsQuitRequested())
                                                 return;
                                             for (lumora::i32 s = 0; s < 160; s += 7) {
                                                 language.GetGuiString(s);
                                                 language.GetIngameString(s);
                                                 language.GetFormattedString(s);
                                                 language.GetChatString(s);
                                             }
                                             language.GetKbdLayout(id);
                                             language.GetShortName(id);
                                             if (id != LanguageID::LNG_ENG)  // English has the built-in one
                                                 language.GetKeypadLayout(id);
                                         }
                                     });
    return family;
}

}  // namespace

DM_READER_FUZZ_TARGET(Family)
