// The world of the combat staging: heroes with strike descriptions for every doll key, monsters with
// attack descriptions and a missile, recorded visual effects, and the session's step order for effects,
// visual effects and missiles.
#pragma once

#include <vector>

#include "sources/Actions_Effects/ActionsManager.h"
#include "sources/Animation/HeroAnimationDB.h"
#include "sources/Animation/MonsterAnimation.h"
#include "sources/FX/DartBase.h"
#include "sources/FX/FxAnimation.h"
#include "sources/Tables/ItemData.h"
#include "tests/sources/FX/fx_world_fixture.h"

namespace game_test {

// Strike times: a whole number of update steps each.
constexpr lumora::Fixed kStep = 2184;
constexpr lumora::Fixed kHeroStrike = 4 * kStep;
constexpr lumora::Fixed kMeleeStrike = 3 * kStep;
constexpr lumora::Fixed kRangedStrike = 5 * kStep;
constexpr lumora::Fixed kExtraStrike = 6 * kStep;
// Launch offsets by direction left, right, up, down: heroes' and the monster's ranged attack.
constexpr lumora::Point kHeroHands[4] = {{-10, -14}, {10, -14}, {0, -22}, {0, -6}};
constexpr lumora::Point kMonsterMouth[4] = {{-6, -10}, {6, -10}, {0, -14}, {0, -8}};
// What an action or a skill left instead of queued effects' delay: a missile carrying them, or nothing
// because an assertion stopped it.
constexpr lumora::Fixed kMissile = -1;
constexpr lumora::Fixed kNothing = -2;
// The staged caller and victim, and an id no actor has.
constexpr lumora::i32 kCallerId = 10;
constexpr lumora::i32 kVictimId = 20;
constexpr lumora::i32 kAbsentId = 99;

// A weapon record: class 1 is ranged; damage by type 0..4.
inline ItemData MakeWeapon(lumora::u8 item_class, lumora::u8 kind, std::vector<lumora::u8> damage = {}) {
    ItemData item;
    item.item_class = item_class;
    item.kind = kind;
    item.record[2] = item_class;
    item.record[3] = kind;
    for (size_t type = 0; type < damage.size() && type < 5; ++type)
        item.record[48 + type] = damage[type];
    item.record_size = ItemData::kMaxRecordSize;
    return item;
}

inline const ItemData kSword = MakeWeapon(0, 3, {5});
inline const ItemData kBow = MakeWeapon(1, 5, {5});

// A visual effect as the staging asked for it.
struct FxRecord {
    lumora::i32 type;
    BaseObject* owner;
    lumora::Fixed delay;
};

class CombatWorldTest : public FxWorldTest {
protected:
    void SetUp() override {
        FxWorldTest::SetUp();
        seed_ = 4321;
        data_.random_seed = &seed_;
        data_.hero_animation_db = &db_;
        play_.skills_manager.g_data = &data_;
        for (lumora::u8 state = 0; state <= 10; ++state) {
            for (lumora::u8 context = 0; context < kHeroContextCount; ++context) {
                db_.description_table.push_back(HeroDescription{});
                HeroDescription& entry = db_.description_table.back();
                entry.state = state;
                entry.context = context;
                entry.strike_time = kHeroStrike;
                for (int d = 0; d < 4; ++d)
                    entry.launch_offsets[d] = kHeroHands[d];
            }
        }
        monster_animation_.attack_substitute[0] = State_Attack_Primary;
        monster_animation_.attack_substitute[1] = State_Attack_Secondary;
        monster_animation_.attack_substitute[2] = State_Attack_Extra;
        monster_animation_.height = 22;
        for (int d = 0; d < 4; ++d) {
            monster_animation_.descriptions[0][d] = {kMeleeStrike, 0, 0};
            monster_animation_.descriptions[1][d] = {kRangedStrike, kMonsterMouth[d].x, kMonsterMouth[d].y};
            monster_animation_.descriptions[2][d] = {kExtraStrike, 0, 0};
        }
        SetEffectAnimation(0, 2, 2);  // the monster's missile and its impact
        SetEffectAnimation(1, 3, 2);
        monster_animation_.shot = EffectRun(0);
        monster_animation_.shot_end = EffectRun(1);
        recorded_ = &fx_records_;
        for (auto& creator : fx().creators)
            creator = &RecordFx;
    }
    void TearDown() override {
        play_.ClearDarts();
        recorded_ = nullptr;
        data_.random_seed = nullptr;
        FxWorldTest::TearDown();
    }

    ActionsManager& actions() { return play_.actions_manager; }

    // A remote-style hero holding the weapon in the main hand, dressed for its hand contexts.
    Player* AddHero(lumora::i32 id, lumora::Point cell, const ItemData* weapon = nullptr) {
        Player* hero = Place(new Player, id, cell);
        hero->gender = 0;
        hero->faction = 1;
        hero->equipment[HeroDollSlots::MainHand] = weapon;
        hero->RefreshDoll();
        return hero;
    }
    // A monster with attack descriptions and its own missile.
    SolidMonster* AddArmedMonster(lumora::i32 id, lumora::Point cell) {
        TestMonster* monster = AddMonster(id, cell);
        monster->animation = &monster_animation_;
        return monster;
    }

    static lumora::Vector<EffectData> Effects(std::vector<lumora::u16> actor_ids, lumora::u8 effect_id = 2) {
        lumora::Vector<EffectData> effects;
        for (lumora::u16 id : actor_ids) {
            EffectData effect;
            effect.actor_id = id;
            effect.effect_id = effect_id;
            effect.data[1] = 5;  // a heal of 5
            effects.push_back(effect);
        }
        return effects;
    }

    // One in-game step's part after the actors: effects, visual effects, missiles.
    void StepCombat(int updates = 1) {
        for (int i = 0; i < updates; ++i) {
            play_.effects_manager.Update();
            fx().Update();
            play_.UpdateDarts();
        }
    }
    // The steps until the actor's health changes (at most limit); 0 when it never does.
    int StepsUntilHealthChanges(BaseActor* actor, int limit = 200) {
        const lumora::i32 before = actor->health;
        for (int i = 1; i <= limit; ++i) {
            StepCombat();
            if (actor->health != before)
                return i;
        }
        return 0;
    }
    std::vector<lumora::i32> FxTypes() const {
        std::vector<lumora::i32> types;
        for (const FxRecord& record : fx_records_)
            types.push_back(record.type);
        return types;
    }

    static FxBase* RecordFx(FxManager& manager, const FxData& fx_data) {
        recorded_->push_back({fx_data.type, fx_data.owner, fx_data.delay});
        auto* fx = new FxAnimation;
        fx->Init(manager.g_data, fx_data.owner, fx_data.target, fx_data.delay);
        fx->SetLooped(1);
        return manager.Append(fx);
    }

    static inline std::vector<FxRecord>* recorded_ = nullptr;
    lumora::u32 seed_ = 0;
    HeroAnimationDB db_;
    MonsterAnimation monster_animation_{nullptr};
    std::vector<FxRecord> fx_records_;
};

}  // namespace game_test
