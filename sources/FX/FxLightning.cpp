// FxLightning: following both ends of the bolt and drawing it.
#include "sources/FX/FxLightning.h"

#include "engine/system/assert.h"

namespace {

lumora::i16 WholePixel(lumora::Fixed value) {
    return static_cast<lumora::i16>(value >> 16);
}

}  // namespace

void FxLightning::Update() {
    // This has to run first: it brings pixel up to date with the owner, and the start of the bolt
    // is read from pixel.
    FxParticle::Update();
    start_point = lumora::Point{WholePixel(pixel.x), WholePixel(pixel.y)};
    // Without a target, end_point keeps the point it was given.
    if (target)
        end_point = lumora::Point{WholePixel(target->pixel.x),
                                  static_cast<lumora::i16>(WholePixel(target->pixel.y) + end_offset_y)};
}

void FxLightning::Draw() {
    LM_ASSERT(owner);
    Drawer_Lightning::Draw(View(), start_point, end_point, owner->direction);
}
