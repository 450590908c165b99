// ParticleFxCreators: the particle effects by kind, and the registration of their creators.
#pragma once

#include "sources/FX/AmbientPolicies.h"
#include "sources/FX/BloodPolicies.h"
#include "sources/FX/BurnPolicies.h"
#include "sources/FX/ClusterBuffPolicies.h"
#include "sources/FX/FxAnimatedParticle.h"
#include "sources/FX/FxParticle.h"
#include "sources/FX/ParticleDrawers.h"

class FxManager;

using FxBlood = FxParticle<BloodSystem, Drawer_Blood>;
using FxBurn = FxAnimatedParticle<BurnSystem, Drawer_Burn>;
using FxSwamp = FxAnimatedParticle<SwampSystem, Drawer_Burn>;
using FxBees = FxParticle<ClusterBuffSystem, Drawer_ClusterBuff>;
using FxButterfly = FxAnimatedParticle<ButterflySystem, Drawer_Butterfly>;
using FxDragonfly = FxAnimatedParticle<DragonflySystem, Drawer_Dragonfly>;
using FxFireflies = FxAnimatedParticle<FireflySystem, Drawer_Firefly>;
using FxFlies = FxAnimatedParticle<FireflySystem, Drawer_Fly>;

// Registers the creators of the ambient creatures (types 0..4), blood, sprint, lightning, burn, swamp
// and the bee swarms.
void RegisterParticleFx(FxManager& manager);
