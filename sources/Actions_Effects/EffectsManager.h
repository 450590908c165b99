// EffectsManager: the queue of delayed server effects and the handlers that apply them to actors.
#pragma once

#include "engine/core/types.h"
#include "engine/core/vector.h"
#include "engine/math/fixed.h"
#include "sources/Actions_Effects/EffectData.h"

struct GlobalData;

struct EffectTypes {
    enum Value : lumora::u8 {
        Damage = 1,
        Heal = 2,
        CreateBuff = 8,
        RemoveBuff = 9,
        SetResists = 11,
        SetPowers = 12,
        Unused13 = 13,  // ignored
        AddHealthAndEnergy = 16,
        SetHealth = 19,
        SetEnergy = 20,
        Teleport = 22,
        SetStatBytes = 23,
        AddEnergyAndMaximum = 24,
        Unused26 = 26,  // ignored
        AddHealthAndMaximum = 28,
        BeamFx = 30,
        Count = 31,  // handler slots; 0 is never dispatched
    };
    static bool IsValid(lumora::u32 id) { return id - 1 <= 29; }
};

// One queued effect; due once delay is 0 or less.
struct DelayedEffect {
    EffectData effect_data;
    lumora::Fixed delay = 0;  // seconds still to wait
};

// The game session's effects_manager. Effects leave the queue only when they are applied or the manager is
// destroyed. Every handler but those of the local hero's values (11, 12, 23) drops an effect whose actor
// is not in view.
class EffectsManager {
public:
    using Handler = void (*)(EffectsManager& manager, const DelayedEffect& effect);

    // Empty queue; every slot gets OnUnknownEffect, then the registered handlers; 13 and 26 are ignored.
    EffectsManager();
    EffectsManager(const EffectsManager&) = delete;
    EffectsManager& operator=(const EffectsManager&) = delete;

    void QueueEffect(const EffectData& effect, lumora::Fixed delay);
    // Every element in list order, with the same delay.
    void QueueEffects(const lumora::Vector<EffectData>& effects, lumora::Fixed delay);
    // One update step: the due elements are applied in queue order, the others wait one step less. An
    // element is applied in the step after the one in which its delay reaches 0.
    void Update();
    // Applies and removes the queued effects of the actor at once, newest first.
    void ApplyFor(lumora::u32 actor_id);
    // Applies every queued effect in queue order, whatever its delay, and empties the queue.
    void ApplyAll();
    // An effect id outside 1..30 asserts; else its handler runs.
    void Dispatch(const DelayedEffect& effect);

    static void OnUnknownEffect(EffectsManager& manager, const DelayedEffect& effect);
    static void OnIgnoredEffect(EffectsManager& manager, const DelayedEffect& effect);
    static void OnDamage(EffectsManager& manager, const DelayedEffect& effect);
    static void OnHeal(EffectsManager& manager, const DelayedEffect& effect);
    static void OnHitText(EffectsManager& manager, const DelayedEffect& effect);
    static void OnCreateBuff(EffectsManager& manager, const DelayedEffect& effect);
    static void OnRemoveBuff(EffectsManager& manager, const DelayedEffect& effect);
    static void OnSetResists(EffectsManager& manager, const DelayedEffect& effect);
    static void OnSetPowers(EffectsManager& manager, const DelayedEffect& effect);
    static void OnActorFx(EffectsManager& manager, const DelayedEffect& effect);
    static void OnAddHealthAndEnergy(EffectsManager& manager, const DelayedEffect& effect);
    static void OnSetHealth(EffectsManager& manager, const DelayedEffect& effect);
    static void OnSetEnergy(EffectsManager& manager, const DelayedEffect& effect);
    static void OnTeleport(EffectsManager& manager, const DelayedEffect& effect);
    static void OnSetStatBytes(EffectsManager& manager, const DelayedEffect& effect);
    static void OnAddEnergyAndMaximum(EffectsManager& manager, const DelayedEffect& effect);
    static void OnAddHealthAndMaximum(EffectsManager& manager, const DelayedEffect& effect);
    static void OnBeamFx(EffectsManager& manager, const DelayedEffect& effect);

    GlobalData* g_data = nullptr;
    Handler handlers[EffectTypes::Count];
    lumora::Vector<DelayedEffect> delayed_effects;  // in the order they were queued

private:
    lumora::Vector<lumora::u32> due_;  // the update step's applied indices
};
