// FxCharge: a fading trail of sparks along the path of a jump.
#pragma once

#include "engine/core/geometry.h"
#include "engine/core/types.h"
#include "engine/core/vector.h"
#include "engine/math/fixed.h"
#include "sources/FX/FxBase.h"

// One spark, at the centre of a cell the path leaves.
struct ChargePoint {
    lumora::Fixed x = 0;  // pixels
    lumora::Fixed y = 0;
    lumora::Fixed angle = 0;  // degrees: 0 right, 90 down, 180 left, 270 up
    lumora::i16 timer = 0;    // life left in alpha units; the alpha up to 128
    lumora::i32 depth = 0;    // the world depth key of the position
};

// Stays where it was built: it has neither owner nor target. Ends when its last spark is gone.
class FxCharge : public FxBase {
public:
    // One spark per step of the path from start to end over the current location (zones respected),
    // timers 173, 203, 233, ...; none when there is no path.
    void Build(lumora::Point start, lumora::Point end);

    // Every spark loses 15; those at 0 or below go.
    void Update() override;
    // The sparks from the last to the first, each at its own depth.
    void Draw() override;
    bool IsPlaying() const override { return points.size() > 0; }
    void Restart(lumora::i32) override {}

    lumora::Vector<ChargePoint> points;
};
