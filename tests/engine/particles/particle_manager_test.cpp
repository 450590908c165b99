// ParticleManager: emission timing from the Fixed period, removal by moving the last particle, the
// emptied system turning inactive, and the policies' slot order.
#include "engine/particles/particle_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/particles/particle_policy.h"

namespace {

using lumora::Fixed;
using lumora::i32;
using lumora::Particle;
using lumora::ParticleContext;

constexpr Fixed kStep = 2184;

// Lives of n updates: a particle emitted with life n * kStep dies after its n-th update.
struct CountedLife {
    void operator()(Particle& particle, const ParticleContext&) { particle.life = lives * kStep; }
    i32 lives = 1000;
};
struct LifeDown {
    void operator()(Particle& particle, const ParticleContext& context) { particle.life -= context.dt; }
};

using Counted = lumora::ParticleManager<
    lumora::CompletePolicy<CountedLife, lumora::NullPolicy, lumora::NullPolicy, lumora::NullPolicy,
                           lumora::NullPolicy>,
    lumora::CompletePolicy<LifeDown, lumora::NullPolicy, lumora::NullPolicy, lumora::NullPolicy,
                           lumora::NullPolicy>>;

struct EmissionCase {
    const char* name;
    Fixed period;
    bool prefilled;
    std::vector<i32> emitting_updates;  // the first emissions, counted from 1
};

class ParticleEmission : public testing::TestWithParam<EmissionCase> {};

TEST_P(ParticleEmission, FiresWhenTheTimerExceedsThePeriod) {
    const EmissionCase& c = GetParam();
    Counted system;
    system.Allocate(100);
    system.emit_count = 1;
    system.emit_period = c.period;
    system.emit_timer = c.prefilled ? c.period : 0;
    system.active = 1;
    std::vector<i32> emitting;
    for (i32 update = 1; emitting.size() < c.emitting_updates.size() && update <= 1000; ++update) {
        const i32 before = system.count;
        system.Update(kStep);
        if (system.count > before)
            emitting.push_back(update);
    }
    EXPECT_EQ(emitting, c.emitting_updates);
}

INSTANTIATE_TEST_SUITE_P(
    Periods, ParticleEmission,
    testing::Values(EmissionCase{"tenth", 6553, false, {4, 8}}, EmissionCase{"three_tenths", 19660, false, {10, 20}},
                    EmissionCase{"ten_seconds", 655360, true, {1, 302}},
                    EmissionCase{"one_second", 65536, true, {1, 32}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ParticleManager, DeadParticlesAreReplacedByTheLastAndAnEmptiedSystemTurnsInactive) {
    Counted system;
    system.Allocate(3);
    system.active = 1;
    system.emit_count = 3;
    system.emit_period = 1000 * lumora::kFixedOne;
    system.init.life.lives = 2;
    system.Emit();
    system.particles[1].life = 5 * kStep;  // outlives the others
    system.Update(kStep);
    EXPECT_EQ(system.count, 3);
    system.Update(kStep);  // lives 0, 3, 0: removed at the next update
    EXPECT_EQ(system.count, 3);
    system.Update(kStep);
    ASSERT_EQ(system.count, 1);
    EXPECT_EQ(system.particles[0].life, 2 * kStep);
    EXPECT_EQ(system.active, 1);
    system.Update(kStep);
    system.Update(kStep);
    system.Update(kStep);
    EXPECT_EQ(system.count, 0);
    EXPECT_EQ(system.active, 0);
    // An inactive system stays empty, even when asked to emit through its timer.
    system.emit_timer = system.emit_period = 0;
    system.Update(kStep);
    EXPECT_EQ(system.count, 0);
}

TEST(ParticleManager, NoEmissionBeyondCapacityAndNoneWithoutSlots) {
    Counted system;
    system.Allocate(2);
    system.emit_count = 5;
    system.Emit();
    EXPECT_EQ(system.count, 2);
    Counted none;
    none.Allocate(0);
    none.emit_count = 1;
    none.Emit();
    EXPECT_EQ(none.count, 0);
}

// Each policy appends its slot number to the particle's life digits.
template <i32 Slot>
struct Digit {
    void operator()(Particle& particle, const ParticleContext&) { particle.life = particle.life * 10 + Slot; }
};

TEST(CompletePolicy, RunsItsSlotsInOrder) {
    lumora::CompletePolicy<Digit<1>, Digit<2>, Digit<3>, Digit<4>, Digit<5>, Digit<6>> bundle;
    Particle particle;
    bundle.Apply(particle, ParticleContext{});
    EXPECT_EQ(particle.life, 123456);
}

}  // namespace
