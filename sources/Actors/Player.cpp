// Player: the hero counters the buffs change.
#include "sources/Actors/Player.h"

#include "sources/Actors/EffectCounter.h"

Player::~Player() {
    ClearBuffs();
}

void Player::IncDisarmCounter() {
    CountUp(disarm_counter, "disarm_counter++ < 255", __FILE__, __LINE__);
}

void Player::DecDisarmCounter() {
    CountDown(disarm_counter, "disarm_counter-- > 0", __FILE__, __LINE__);
}

Player* AsPlayer(BaseActor* actor) {
    return actor && ObjectClassID::IsCollected(actor->GetClassID()) ? static_cast<Player*>(actor) : nullptr;
}
