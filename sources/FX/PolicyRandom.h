// PolicyRandom: the random state a particle policy owns, seeded from the clock and its own address.
#pragma once

#include <cstdint>

#include "engine/core/types.h"
#include "host/win_user.h"
#include "sources/GameProject.h"

// Lives inside its policy and is never copied: the seed is the low 32 bits of tick count x the state's
// own address, so policies of one system draw differently and a set clock repeats a run.
struct PolicyRandom {
    PolicyRandom()
        : state(static_cast<lumora::u32>(static_cast<uint64_t>(win::GetTickCount()) *
                                         static_cast<uint64_t>(reinterpret_cast<uintptr_t>(this)))) {}
    PolicyRandom(const PolicyRandom&) = delete;
    PolicyRandom& operator=(const PolicyRandom&) = delete;

    // The game's form: (new state mod (n x 128)) >> 7, in 0..n-1.
    lumora::u32 Below(lumora::u32 n) { return GameRandom(n, state); }
    // The plain remainder of the new state.
    lumora::u32 Mod(lumora::u32 n) {
        state = (state * 48271u) % 0x7FFFFFFFu;
        return state % n;
    }

    lumora::u32 state;
};
