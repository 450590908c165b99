// Hit: one floating number or word that rises from an actor and fades.
#pragma once

#include "engine/core/color_shift.h"
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "sources/Actors/BaseObject.h"

struct GlobalData;

// What a hit shows: damage by damage type (0..4), the fixed words (5..10), healing (11).
enum HitTypes : lumora::i32 {
    HT_Bad = -1,
    HT_Count = 12,
};

// Ticks a started hit lives (it is removed once its lifetime falls below 0).
constexpr lumora::i32 kHitLifetime = 50;

// Copied by value in the hits manager's lists.
class Hit {
public:
    // Kind HT_Bad asserts. Takes the text and tint of the kind (kind 0..11) and centres the text on x.
    void Init(const FixedPoint& at, lumora::i32 type, GlobalData* data, lumora::i32 hit_value);
    // Rises one tick; true while the lifetime is not negative.
    bool Update();
    // The text in the small bold font, its alpha falling with the lifetime.
    void Draw();
    // t x (10.2 - 0.102 t) in 16.16: 255 at 50, 0 at 0.
    static lumora::u8 AlphaOf(lumora::i32 lifetime);
    // Ticks run since the hit started.
    lumora::i32 Age() const { return kHitLifetime - lifetime; }

    GlobalData* g_data = nullptr;
    lumora::i32 kind = HT_Bad;
    lumora::i32 value = 0;
    FixedPoint position;  // left end and top of the text
    FixedPoint velocity{0, -lumora::kFixedOne};
    lumora::i32 lifetime = kHitLifetime;
    lumora::WString text;
    lumora::ColorShift tint;
    lumora::i32 started = 0;
};
