// BaseCorpse: the fade-out, the own corpse's pulse and what the corpse kinds draw alike.
#include "sources/Actors/BaseCorpse.h"

#include "sources/Actors/BaseActor.h"
#include "sources/Animation/DrawAnimationFrame.h"
#include "sources/GameGraphics.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"
#include "sources/Language.h"

using lumora::Fixed;
using lumora::i32;

namespace {

constexpr i32 kShadowDepth = 5;
constexpr lumora::u8 kShadowKinds = 6;

}  // namespace

void BaseCorpse::Place(GlobalData* data, const lumora::Point& at, lumora::u32 id, lumora::u16 owner) {
    g_data = data;
    corpse_id = id;
    owner_id = owner;
    SetCellPosition(at);
}

void BaseCorpse::BeginFade() {
    // Only a negative timer means not fading, so a fade that has already run down to 0 cannot be
    // restarted.
    if (fade_timer < 0)
        fade_timer = lumora::kFixedOne;
}

i32 BaseCorpse::Update() {
    // Returning 1 keeps an inactive corpse in the session; a fade begun meanwhile waits at its
    // current value.
    if (!active)
        return 1;
    if (fade_timer > 0) {
        fade_timer -= kFadeStep;
        // Thirty steps of 2184 take 65520 of 65536, so the 31st would go below zero. The clamp
        // makes it land on exactly 0; a negative timer would read as not fading and the corpse
        // would stay.
        if (fade_timer < 0)
            fade_timer = 0;
        // After the first step 63352 is left, which gives alpha 246.
        alpha = static_cast<lumora::u8>((static_cast<lumora::i64>(fade_timer) * 255) >> 16);
        scale_x = lumora::kFixedOne;
        scale_y = fade_timer;
    }
    const BaseActor* hero = g_data && g_data->game_play ? g_data->game_play->local_player : nullptr;
    // An actor_id still at -1 matches no corpse, because owner_id is an unsigned 16-bit value.
    if (hero && hero->actor_id == owner_id) {
        // The red channel holds the pulse's position between updates and the sign of pulse_step
        // its direction. From 45 the next value 48 is clamped back to 45 and the step turns to -3.
        i32 value = tint.r + pulse_step;
        if (value > kPulseMax) {
            value = kPulseMax;
            pulse_step = -pulse_step;
        } else if (value < 0) {
            value = 0;
            pulse_step = -pulse_step;
        }
        tint.SetAll(value);
    }
    return fade_timer != 0;
}

i32 BaseCorpse::TakeDepth() {
    // Depth comes from the cell's centre, not from the stored pixel position.
    const FixedPoint centre{CellCentre(cell.x), CellCentre(cell.y)};
    depth = TakeObjectDepth(g_data, centre);
    return depth;
}

void BaseCorpse::DrawShadow(i32 depth_key) {
    // Kind 0, the default, draws no shadow. Place must have set g_data before this runs.
    if (shadow_kind < 1 || shadow_kind > kShadowKinds || !g_data->game_graphics)
        return;
    const lumora::Picture* shadow = g_data->game_graphics->pictures[GPI_SHADOW_BASE + shadow_kind];
    // Sharing scale, tint and alpha with the corpse makes the shadow flatten and fade along with
    // it.
    DrawAnimationFrame(g_data, shadow, static_cast<lumora::i16>(pixel.x >> 16),
                       static_cast<lumora::i16>(pixel.y >> 16), scale_x, scale_y, 0, 0, 0,
                       depth_key - kShadowDepth, tint, alpha, color_mask, nullptr);
}

lumora::WString BaseCorpse::IngameString(i32 string_id) const {
    const char16_t* text =
        g_data && g_data->language ? g_data->language->GetIngameString(string_id) : nullptr;
    return lumora::WString(text ? text : u"");
}
