// FxData: a request for a visual effect, and the numbers of the visual effects.
#pragma once

#include "engine/core/types.h"
#include "engine/math/fixed.h"
#include "sources/Actors/BaseObject.h"

struct FxType {
    enum Value : lumora::i32 {
        FxBad = -1,
        Butterfly = 0,     // ambient creatures of the location's tiles, 0..4
        FewFireflies = 1,
        Fireflies = 2,
        Flies = 3,
        Dragonfly = 4,
        Blood = 5,      // a physical hit
        Sprint = 6,     // afterimages of a hero
        Blink = 7,      // the owner fades in, flickering
        Beam = 8,       // lightning from the owner to a target or a point
        ByFacing = 9,   // an animation chosen by the owner's facing
        Burning = 13,   // buff type 12
        Swamp = 14,     // buff type 3
        DartBees = 16,  // a bee swarm carried by a dart
        BuffBees = 17,  // buff type 5
        Chained = 19,   // two animations in one chain
        BuffGlow = 20,  // buff type 9
        Charge = 27,    // the trail of a jump
        Stun = 28,      // buff type 19
        Sleep = 41,     // buff type 18
        Count = 43,
    };
    static bool IsValid(lumora::i32 type) { return type > FxBad && type < Count; }
};

// Handle of a visual effect kept by its manager: 0 is none; a handle is never given out twice, so one whose
// effect has ended names nothing.
using FxHandle = lumora::u32;

struct FxData {
    lumora::i32 type = FxType::FxBad;
    BaseObject* owner = nullptr;   // followed; required by every type but the ambient ones 0..4
    BaseObject* target = nullptr;  // second object (types 8 and 9)
    FixedPoint position;           // pixels for types 0..4 and the end of type 8; the end cell of type 27
    lumora::Fixed delay = 0;       // seconds before the effect starts
};
