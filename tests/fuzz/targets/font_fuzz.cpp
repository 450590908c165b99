// Fuzz target: the bitmap fonts: a glyph table or one of its images replaced, then the font loaded and a
// text of every glyph group measured and drawn.
#include <string>

#include "engine/core/string.h"
#include "engine/render/font.h"
#include "tests/fuzz/reader_world.h"

namespace {

fuzz::ReaderFamily& Family() {
    static fuzz::ReaderFamily family(
        [](const std::string& entry) { return entry.rfind("fonts/", 0) == 0; },
        [](fuzz::ReaderRun& run) {
            std::string stem = run.entry.substr(0, run.entry.rfind('.'));
            if (run.entry.size() > 5 && run.entry.compare(run.entry.size() - 5, 5, ".imgp") == 0) {
                while (!stem.empty() && stem.back() >= '0' && stem.back() <= '9')
                    stem.pop_back();
            }
            lumora::Font font;
            if (lumora::Font::Load(lumora::String(stem.c_str()), &font, &run.render) != 1)
                return;
            const char16_t text[] = u"Duskmere 0123456789 ,.!? \u0416\u0436\u0401 ~";
            font.GetCharWidth(u'W');
            font.CountFittingChars(text, 200);
            font.DrawText(text, 4, 4);
            font.Clear();
        });
    return family;
}

}  // namespace

DM_READER_FUZZ_TARGET(Family)
