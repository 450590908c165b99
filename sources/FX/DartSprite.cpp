// DartSprite: drawing the missile's picture.
#include "sources/FX/DartSprite.h"

#include "sources/Animation/DrawAnimationFrame.h"

void DartSprite::Draw() {
    // A dart still waiting out its delay has flying at 1 but no computed angle yet, so flying
    // alone would draw it too early.
    if (!flight_computed || !flying)
        return;
    const lumora::i32 key = TakeDepth();
    DrawAnimationFrame(g_data, picture, static_cast<lumora::i16>(pixel.x >> 16),
                       static_cast<lumora::i16>(pixel.y >> 16), lumora::kFixedOne, lumora::kFixedOne, 0, 0, angle,
                       key, tint, alpha, 0xFFFF, nullptr);
}
