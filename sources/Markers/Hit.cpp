// Hit: the text, tint, rise and fading of one floating hit.
#include "sources/Markers/Hit.h"

#include "engine/core/text.h"
#include "engine/render/font.h"
#include "engine/system/assert.h"
#include "sources/GlobalData.h"
#include "sources/Language.h"

using lumora::i32;
using lumora::i64;

namespace {

// Turns a hit's kind into text and tint, then moves and fades it tick by tick. Init picks a row of
// the look table by kind, builds the text once and centres it. Each Update then moves the hit by
// its velocity and uses up one tick of lifetime, and Draw derives the alpha from what is left.
// Init leaves velocity and lifetime at the values a new Hit starts with, so each hit needs a fresh
// object.
struct HitLook {
    i32 gui_string;  // -1: the value in decimal
    const char16_t* prefix;
    lumora::ColorShift tint;
};

// Indexed by kind, so the order of the rows is fixed: kind 8 shows GUI string 82, and kind 11 with
// value 25 shows "+25".
constexpr HitLook kHitLooks[HT_Count] = {
    {-1, u"", {0, -255, -255}},    {-1, u"", {-255, 0, 0}},      {-1, u"", {-255, -255, -255}},
    {-1, u"", {0, 0, -255}},       {-1, u"", {-255, 0, 0}},      {33, u"", {}},
    {34, u"", {}},                 {35, u"", {}},                {82, u"", {}},
    {36, u"", {}},                 {37, u"", {}},                {-1, u"+", {0, -255, 0}},
};

}  // namespace

void Hit::Init(const FixedPoint& at, i32 type, GlobalData* data, i32 hit_value) {
    LM_ASSERT(type != HT_Bad);
    LM_ASSERT(type >= 0 && type < HT_Count);
    const i32 hit_kind = type;
    g_data = data;
    position = at;
    kind = hit_kind;
    value = hit_value;
    text.clear();
    const HitLook& look = kHitLooks[hit_kind];
    text += look.prefix;
    if (look.gui_string < 0) {
        const lumora::String digits = lumora::IntToStr(hit_value);
        for (const char* digit = digits.c_str(); *digit; ++digit)
            text += static_cast<char16_t>(*digit);
    } else if (g_data->language) {
        text += g_data->language->GetGuiString(look.gui_string);
    }
    tint = look.tint;
    if (g_data->font_5b) {
        i32 width = 0, height = 0;
        g_data->font_5b->GetTextSize(text.c_str(), width, height);
        // Half the width in whole pixels, then in 16.16: a width of 25 moves the text 12 pixels
        // left.
        position.x -= ((width & ~1) / 2) << 16;
    }
    // Hits begin as waiting; HitsManager sets the flag when their turn comes.
    started = 0;
}

bool Hit::Update() {
    position.x += velocity.x;
    position.y += velocity.y;
    // From 50, the 51st call reaches -1 and returns false.
    --lifetime;
    return lifetime >= 0;
}

lumora::u8 Hit::AlphaOf(i32 t) {
    const i64 T = static_cast<i64>(t) * 65536;
    // The 64-bit products matter: at t = 50, a * T is about 1.1e12. At t = 25, a is 501367 and the
    // result is 191.
    const i64 a = ((T * -6684) >> 16) + 668467;
    return static_cast<lumora::u8>(((a * T) >> 16) >> 16);
}

void Hit::Draw() {
    lumora::Font* font = g_data->font_5b;
    // The font is shared through g_data, so its alpha and shift are put back after drawing.
    const lumora::u8 saved_alpha = font->alpha;
    const lumora::ColorShift saved_shift = font->color_shift;
    font->alpha = AlphaOf(lifetime);
    font->color_shift = tint;
    font->DrawText(text.c_str(), position.x >> 16, position.y >> 16);
    font->alpha = saved_alpha;
    font->color_shift = saved_shift;
}
