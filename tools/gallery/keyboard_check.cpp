// The keyboard's keys drawn in each layout and half, their captions measured by the cover painter.
#include "tools/gallery/keyboard_check.h"

#include <algorithm>
#include <map>

#include "engine/core/text.h"
#include "engine/render/render2d.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/Keyboard.h"
#include "sources/GameProject.h"
#include "sources/Language.h"
#include "tools/gallery/draw_record.h"
#include "tools/gallery/gallery_game.h"
#include "tools/gamedata/alphabet.h"
#include "tools/gamedata/bold_glyph.h"

namespace gallery {
namespace {

// Draws the on-screen keyboard in English and, if different, the current language, in both halves,
// and reports captions that bold drawing spoils and keys that look alike. CheckKeyboard gathers
// for each key its screen pixels and two masks of its caption; CheckKeys then judges one frame's
// keys from that data alone. The keyboard's layout and shift are changed for each frame and put
// back after the last.
std::string Quoted(char16_t code) {
    const char16_t text[2] = {code, 0};
    std::string quoted = "\"";
    quoted += lumora::WStrToUtf8(lumora::WString(text)).c_str();
    quoted += '"';
    return quoted;
}

// The mask as a canvas: ink where covered.
gamedata::Canvas InkOf(const CoverMask& mask) {
    const int w = mask.area.x1 - mask.area.x0;
    // The width test avoids a division by zero when the area is empty. The mask runs row by row:
    // at width 5, index 7 becomes x 2, y 1.
    gamedata::Canvas canvas(w, w > 0 ? static_cast<int>(mask.covered.size()) / w : 0);
    for (size_t i = 0; i < mask.covered.size(); ++i) {
        if (mask.covered[i])
            canvas.Set(static_cast<int>(i) % w, static_cast<int>(i) / w, gamedata::kInkColor);
    }
    return canvas;
}

}  // namespace

std::vector<std::string> CheckKeys(const std::vector<DrawnKey>& keys) {
    std::vector<std::string> findings;
    // Pixels of a key to the first character drawn that way; it lives for one call, so keys of
    // different halves or layouts are never compared.
    std::map<std::vector<uint32_t>, char16_t> drawn_as;
    for (const DrawnKey& key : keys) {
        if (!key.one_glyph) {
            findings.push_back("the key of " + Quoted(key.code) +
                               " does not draw its caption as one glyph twice");
            // Such a key has no masks to measure, and it stays out of the comparison of pixels
            // too.
            continue;
        }
        const gamedata::BoldBlank blank = gamedata::MeasureBold(InkOf(key.plain), InkOf(key.bold));
        // Doubling avoids a rounded half: of 9 blank pixels, keeping 4 is reported (8 < 9) and
        // keeping 5 is not. A letter without blank pixels passes, as 0 < 0 is false.
        if (2 * blank.bold_blank < blank.glyph_blank) {
            findings.push_back("the caption " + Quoted(key.code) +
                               " is drawn as a filled box: bold it keeps " +
                               std::to_string(blank.bold_blank) + " of the " +
                               std::to_string(blank.glyph_blank) + " blank pixels of its letter's box");
        }
        if (blank.filled_counters > 0) {
            findings.push_back("the caption " + Quoted(key.code) + " fills " +
                               std::to_string(blank.filled_counters) +
                               " of its letter's bowls when drawn bold");
        }
        // A failed emplace keeps the first entry, so three different keys drawn alike are reported
        // as first with second and first with third. The same character on two keys is no finding.
        const auto [same, added] = drawn_as.emplace(key.pixels, key.code);
        if (!added && same->second != key.code)
            findings.push_back("the keys " + Quoted(same->second) + " and " + Quoted(key.code) +
                               " are drawn alike");
    }
    return findings;
}

std::vector<Finding> CheckKeyboard(GalleryGame& game, CoverPainter& painter, const std::string& window) {
    std::vector<Finding> findings;
    VirtualKbd& keyboard = game.Gui().virtual_kbd;
    // Returning here needs no restoring, since nothing has been changed yet.
    if (!keyboard.Visible())
        return findings;
    Language& language = game.Game().language;
    std::vector<lumora::i32> layouts = {LanguageID::LNG_ENG};
    if (LanguageID::IsValid(language.current_language_id) &&
        language.current_language_id != LanguageID::LNG_ENG)
        layouts.push_back(language.current_language_id);
    const char16_t* const saved_layout = keyboard.kbd_layout;
    const lumora::i32 saved_shift = keyboard.shifted;
    lumora::Render2D& render = *game.Game().render;

    for (const lumora::i32 layout : layouts) {
        for (const lumora::i32 shifted : {0, 1}) {
            keyboard.kbd_layout = language.kbd_layouts[layout];
            keyboard.shifted = shifted;
            keyboard.ApplyLayout();
            DrawRecorder recorder;
            // Recording spans just this draw, so the record holds the captions of the layout
            // applied above.
            recorder.Start(&render);
            game.Draw();
            recorder.Stop();
            const std::vector<uint32_t> screen = game.Screenshot();

            std::vector<DrawnKey> keys;
            for (const TextButton& button : keyboard.symb_buttons) {
                // The reference stays valid through this pass, because the vector grows only at
                // the start of the next one.
                DrawnKey& key = keys.emplace_back();
                // The halves lie one after the other in the layout: button 3 reads index 3
                // unshifted and kSymbKeys + 3 shifted.
                key.code = keyboard.kbd_layout[shifted * VirtualKbd::kSymbKeys + button.id];
                lumora::Rect rect = WidgetRect(button);
                // Without this clipping, a key reaching past the screen's edge would index outside
                // the screenshot below.
                rect.Intersect(lumora::Rect{0, 0, static_cast<lumora::i16>(render.width),
                                            static_cast<lumora::i16>(render.height)});
                for (int y = rect.y0; y < rect.y1; ++y) {
                    const auto row = screen.begin() + y * render.width;
                    key.pixels.insert(key.pixels.end(), row + rect.x0, row + rect.x1);
                }
                std::vector<const DrawnElement*> glyphs;
                for (const DrawnElement& element : recorder.Record().elements) {
                    // Elements are matched by the caption's address, so the loop must take the
                    // buttons by reference; a copy would match nothing.
                    if (element.owner == &button.caption && element.text >= 0)
                        glyphs.push_back(&element);
                }
                // A glyph drawn bold: first its copy one pixel to the right, then in place.
                key.one_glyph = glyphs.size() == 2 && glyphs[1]->bounds.x0 + 1 == glyphs[0]->bounds.x0;
                // The key is already in the list with one_glyph false, so CheckKeys still reports
                // it.
                if (!key.one_glyph)
                    continue;
                // Bold takes both copies, plain only the one in place; sharing one rectangle keeps
                // the two masks comparable pixel for pixel.
                key.bold = painter.Paint(glyphs, rect);
                key.plain = painter.Paint({glyphs[1]}, rect);
            }
            const std::string shown = std::string(lumora::WStrToUtf8(language.GetShortName(layout)).c_str()) +
                                      " layout" + (shifted ? ", shifted" : "");
            for (std::string& what : CheckKeys(keys))
                findings.push_back({window, shown + ": " + what});
        }
    }
    keyboard.kbd_layout = saved_layout;
    keyboard.shifted = saved_shift;
    keyboard.ApplyLayout();
    return findings;
}

}  // namespace gallery
