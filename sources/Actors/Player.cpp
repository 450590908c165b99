// Player: dressing the hero doll, choosing its hand contexts and strikes, and following the actor state.
#include "sources/Actors/Player.h"

#include <cstdint>

#include "engine/system/assert.h"
#include "engine/system/random.h"
#include "host/win_user.h"
#include "sources/Animation/DrawAnimationFrame.h"
#include "sources/Animation/DrawDollLayers.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuChar.h"
#include "sources/GameGui/PlayerInfo.h"
#include "sources/GameProject.h"
#include "sources/GlobalData.h"
#include "sources/Tables/DataTable.h"
#include "sources/Tables/HairColorData.h"
#include "sources/Tables/ItemData.h"

using lumora::i32;
using lumora::u32;
using lumora::Vector;

namespace {

// Doll layers.
enum DollLayer : i32 {
    Layer_Body = 0,
    Layer_Shield = 1,
    Layer_Cloak = 2,
    Layer_Helmet = 3,
    Layer_Head = 4,
    Layer_Hair = 5,
    Layer_Ears = 6,
    Layer_Hands = 7,
    Layer_Legs = 8,
    // ApplyWeaponToDoll uses the weapon layers also as its item_type_id, so these numbers must
    // stay distinct from ITID_Bad.
    Layer_RightWeapon = 10,
    Layer_LeftWeapon = 11,
    Layer_TwoHanded = 12,
    Layer_Bow = 13,
    Layer_BowEffect = 14,
    Layer_Crossbow = 15,
    Layer_Shadow = 16,
    Layer_Blood = 17,
};

// Animation state codes of the doll.
enum DollState : i32 {
    // The codes are passed to c_actor.SetState and are 0 or more, which leaves -1 free to mean
    // that no code was chosen.
    Doll_Idle = 0,     // "i"
    Doll_Move = 1,     // "m"
    Doll_Hit = 2,      // "ah"
    Doll_Slash = 3,    // "as"
    Doll_Pierce = 4,   // "ap"
    Doll_Block = 5,    // "ab"
    Doll_Shoot = 6,    // "at"
    Doll_Conjure = 8,  // "co"
    Doll_Cast = 9,     // "cd"
    Doll_Die = 10,     // "d"
};

// Weapon kinds the doll tells apart.
constexpr lumora::u8 kBowKind = 10;
constexpr lumora::u8 kCrossbowKind = 11;
constexpr lumora::u8 kHelmetClass = 5;
constexpr lumora::u8 kShieldClass = 3;
constexpr i32 kFactionWithEars = 3;

// Tint added while the hero is frozen.
constexpr i32 kFrozenRed = -200;
// Draw adds the three values to a copy of the tint: less red, more green and blue.
constexpr i32 kFrozenGreen = 150;
constexpr i32 kFrozenBlue = 255;

// The game's random step for a range of 100 and the half of it below which the main hand strikes.
constexpr u32 kHandRange = 100 * 128;
// The range is 12800 and its half 6400, which GetAttackState compares with a value in steps of
// 128.
constexpr u32 kHandHalf = kHandRange / 2;

// Replaces the old list, so strikes of the previous weapon do not remain.
void SetCodes(Vector<i32>& codes, std::initializer_list<i32> values) {
    codes.clear();
    for (i32 value : values)
        codes.push_back(value);
}

// The strikes of a one-handed weapon by its kind.
void OneHandedCodes(const ItemData* item, Vector<i32>& codes) {
    // A missing item becomes kind 0xFF and falls to the default, which leaves the list empty.
    // PickAttackCode then answers -1 and the doll keeps its key.
    switch (item ? item->kind : 0xFF) {
        case 0:
            return SetCodes(codes, {Doll_Pierce, Doll_Slash});
        case 1:
            return SetCodes(codes, {Doll_Hit, Doll_Pierce, Doll_Slash});
        case 3:
        case 5:
            return SetCodes(codes, {Doll_Hit, Doll_Slash});
        default:
            codes.clear();
    }
}

void TwoHandedCodes(const ItemData* item, Vector<i32>& codes) {
    // Handles kinds 2, 4, 6, 7 and 8, which OneHandedCodes does not know. Kind 4, for example,
    // picks between Doll_Hit and Doll_Slash, while kind 8 has the single code Doll_Shoot.
    switch (item ? item->kind : 0xFF) {
        case 2:
            return SetCodes(codes, {Doll_Hit, Doll_Pierce, Doll_Slash});
        case 4:
        case 6:
            return SetCodes(codes, {Doll_Hit, Doll_Slash});
        case 7:
            return SetCodes(codes, {Doll_Pierce});
        case 8:
            return SetCodes(codes, {Doll_Shoot});
        default:
            codes.clear();
    }
}

}  // namespace

// The doll is bound just when both the animation database and the renderer exist. The hair colour
// is set again from the stored id, because its tint is looked up through g_data.
void Player::Init(GlobalData* data) {
    BaseActor::Init(data);
    if (data && data->hero_animation_db && data->render)
        c_actor.Bind(data->hero_animation_db, data->render);
    SetHairColor(hair_color_id);
}

void Player::SetHairStyle(lumora::u8 style) {
    if (style == hair_style)
        return;
    // This records the style; the hair layer itself is chosen in ApplyArmorToDoll and changes when
    // the helmet slot is applied again.
    hair_style = style;
    doll_state_dirty = 1;
}

void Player::SetHairColor(lumora::u16 id) {
    hair_color_id = id;
    const HairColorData* h_color =
        g_data && g_data->hair_colors_table ? g_data->hair_colors_table->Find(id) : nullptr;
    LM_ASSERT(h_color);
    // Each colour byte is shifted so that 128 means no change. The colour 0xFF8040 gives red 127,
    // green 0 and blue -64. The tint is read at drawing time, so no layer has to be applied again.
    hair_tint.Set(static_cast<i32>((h_color->color >> 16) & 0xFF) - 128,
                  static_cast<i32>((h_color->color >> 8) & 0xFF) - 128,
                  static_cast<i32>(h_color->color & 0xFF) - 128);
}

void Player::SetFaction(i32 new_faction) {
    faction = new_faction;
    // The call is made inside the assertion's condition, so it has to be evaluated for the doll to
    // get its faction. Body and ear graphics follow when the layers are applied again.
    LM_ASSERT(c_actor.SetFaction(faction));
}

// The rank is stored before the panel and the menu are refreshed so that they can show the new
// value. The character menu shows the own hero, so other players do not touch it.
void Player::SetRank(i32 new_rank) {
    rank = new_rank;
    if (PlayerInfo* panel = Panel())
        panel->UpdateRankIcon();
    if (IsLocalHero() && g_data && g_data->game_gui && g_data->game_gui->menu_char)
        g_data->game_gui->menu_char->RefreshHero();
}

// The counter stays at its end: a wrapped count would show or hide the weapons wrongly.
void Player::IncDisarmCounter() {
    if (disarm_counter == 255)
        lumora::ReportAssertFailure("disarm_counter++ < 255", __FILE__, __LINE__);
    else
        ++disarm_counter;
}

// The count by itself changes no layer: ApplyWeaponToDoll reads it when the weapon slots are
// applied.
void Player::DecDisarmCounter() {
    if (disarm_counter == 0)
        lumora::ReportAssertFailure("disarm_counter-- > 0", __FILE__, __LINE__);
    else
        --disarm_counter;
}

// --- Dressing ---------------------------------------------------------------------------------------------

i32 Player::BodyIndex() const {
    LM_ASSERT(CharacterFactions::IsValid(Faction()), -1);
    // Factions count from 1 and take two graphics each, one per gender: faction 2 with gender 1
    // gives 1 + 2 * 1 = 3.
    return gender + 2 * (faction - 1);
}

i32 Player::EarsIndex() const {
    LM_ASSERT(CharacterFactions::IsValid(Faction()), -1);
    // Factions 1 and 2 share graphic 0; faction 3 gives 1, and later ones count on from there.
    return faction <= 2 ? 0 : faction - 2;
}

void Player::SetFixedLayer(i32 layer, i32 graphic) {
    // A negative graphic, such as the -1 for an invalid faction, leaves the layer as it is.
    if (graphic >= 0)
        c_actor.SetLayer(static_cast<lumora::i16>(graphic), layer, HeroDoll::kNoTint);
}

// The item must not be null. Its own colour tints the layer, whereas fixed layers carry no tint.
void Player::PutItemOnLayer(i32 layer, const ItemData* item) {
    c_actor.SetLayer(static_cast<lumora::i16>(item->doll_picture_id), layer, item->Color());
}

// Applies the equipment slots to the layers and then derives from them what the hands can do. Call
// it after a change of equipment, faction, hair style or disarming to bring the doll up to date.
void Player::RefreshDoll() {
    ApplyArmorToDoll(Layer_Helmet, HeroDollSlots::Helmet);
    ApplyArmorToDoll(Layer_Body, HeroDollSlots::Body);
    ApplyArmorToDoll(Layer_Hands, HeroDollSlots::Hands);
    ApplyArmorToDoll(Layer_Legs, HeroDollSlots::Legs);
    ApplyArmorToDoll(Layer_Cloak, HeroDollSlots::Cloak);
    ApplyWeaponToDoll(HeroDollSlots::MainHand);
    ApplyWeaponToDoll(HeroDollSlots::OffHand);
    SetFixedLayer(Layer_Shadow, 0);
    SetFixedLayer(Layer_Blood, 0);
    // Must follow both ApplyWeaponToDoll calls, because it reads which weapon layers are in use.
    UpdateHandContexts();
    // The contexts may have changed although the state has not, so ApplyStateToDoll has to choose
    // again.
    doll_state_dirty = 1;
}

void Player::ApplyArmorToDoll(i32 layer, i32 slot) {
    const ItemData* item = equipment[slot];
    if (!item) {
        switch (slot) {
            // Without armour these layers show the bare body of the hero's gender and faction
            // instead of staying empty.
            case HeroDollSlots::Body:
            case HeroDollSlots::Hands:
            case HeroDollSlots::Legs:
                SetFixedLayer(layer, BodyIndex());
                return;
            // The helmet slot governs four layers: without a helmet, head and ears are shown, hair
            // too unless the style is kNoHair, and the helmet layer is cleared.
            case HeroDollSlots::Helmet:
                SetFixedLayer(Layer_Head, BodyIndex());
                SetFixedLayer(Layer_Ears, EarsIndex());
                if (hair_style != kNoHair)
                    SetFixedLayer(Layer_Hair, hair_style);
                c_actor.ClearLayer(layer);
                return;
            default:
                c_actor.ClearLayer(layer);
                return;
        }
    }
    LM_ASSERT(item->IsAnyArmor());
    PutItemOnLayer(layer, item);
    // Other armour is finished here. Just a helmet decides what remains visible of head, ears and
    // hair.
    if (slot != HeroDollSlots::Helmet || item->item_class != kHelmetClass)
        return;
    const bool shows_ears_and_hair = item->LayerFlags(0) != 0;
    const bool shows_head = item->LayerFlags(1) != 0;
    // Faction 3 keeps its ears under every helmet. With flag 0 unset and flag 1 set, it shows ears
    // and head but no hair; faction 1 shows the head alone.
    if (shows_ears_and_hair || faction == kFactionWithEars)
        SetFixedLayer(Layer_Ears, EarsIndex());
    else
        c_actor.ClearLayer(Layer_Ears);
    if (shows_ears_and_hair && hair_style != kNoHair)
        SetFixedLayer(Layer_Hair, hair_style);
    else
        c_actor.ClearLayer(Layer_Hair);
    if (shows_head)
        SetFixedLayer(Layer_Head, BodyIndex());
    else
        c_actor.ClearLayer(Layer_Head);
}

void Player::ApplyWeaponToDoll(i32 slot) {
    // A disarmed hero is treated as if the slot were empty: the layers are cleared and nothing is
    // put on, while the equipment itself stays.
    const ItemData* item = disarm_counter > 0 ? nullptr : equipment[slot];
    i32 item_type_id = ItemTypeID::ITID_Bad;
    if (slot == HeroDollSlots::MainHand) {
        // The new weapon may belong on another layer than the old one, so the whole group is
        // cleared. Otherwise a bow would remain visible beside a newly equipped sword.
        for (i32 layer : {Layer_RightWeapon, Layer_TwoHanded, Layer_Bow, Layer_BowEffect, Layer_Crossbow})
            c_actor.ClearLayer(layer);
        if (item && item->IsOneHanded())
            item_type_id = Layer_RightWeapon;
        else if (item && item->IsTwoHanded())
            item_type_id = Layer_TwoHanded;
        else if (item && item->IsWeaponKind(kBowKind))
            item_type_id = Layer_Bow;
        else if (item && item->IsWeaponKind(kCrossbowKind))
            item_type_id = Layer_Crossbow;
    } else if (slot == HeroDollSlots::OffHand) {
        c_actor.ClearLayer(Layer_LeftWeapon);
        c_actor.ClearLayer(Layer_Shield);
        // Item class 0 goes to the left weapon layer. For a shield ITID_Shield is passed on as the
        // layer number, so it must stay equal to Layer_Shield.
        if (item && item->item_class == 0)
            item_type_id = Layer_LeftWeapon;
        else if (item && item->item_class == kShieldClass)
            item_type_id = ItemTypeID::ITID_Shield;
    } else {
        LM_ASSERT(false);
    }
    // An empty or disarmed hand is complete once its layers are cleared.
    if (!item)
        return;
    // An item that matched none of the kinds above still has ITID_Bad here, which is no layer.
    LM_ASSERT((item_type_id != ItemTypeID::ITID_Bad) && item);
    if (item->IsAnyWeapon() || item_type_id == ItemTypeID::ITID_Shield) {
        PutItemOnLayer(item_type_id, item);
        // Bow and crossbow share the effect layer, which was cleared with the other main hand
        // layers.
        if (item_type_id == Layer_Bow || item_type_id == Layer_Crossbow)
            SetFixedLayer(Layer_BowEffect, 0);
        return;
    }
    // Reached only when the test above has failed, so this condition is false and the assertion
    // reports an item that is neither weapon nor shield.
    LM_ASSERT(item->IsAnyWeapon() || item_type_id == ItemTypeID::ITID_Shield);
}

// Goes by the layers in use, not by the equipment, so a disarmed hand counts as empty. The
// contexts and strike lists set here are what ApplyStateToDoll chooses from.
void Player::UpdateHandContexts() {
    if (c_actor.InUse(Layer_LeftWeapon)) {
        context_left = AniContext::Left;
        OneHandedCodes(equipment[HeroDollSlots::OffHand], left_attack_codes);
    } else if (c_actor.InUse(Layer_Shield)) {
        context_left = AniContext::Shield;
        SetCodes(left_attack_codes, {Doll_Block});
    } else {
        // An empty left hand strikes with Doll_Slash and an empty right one with Doll_Hit, so bare
        // hands have a strike too.
        context_left = AniContext::Empty;
        SetCodes(left_attack_codes, {Doll_Slash});
    }
    // ApplyWeaponToDoll clears the main hand layers before it fills one, so the order of these
    // tests does not matter for a doll it has dressed.
    if (c_actor.InUse(Layer_RightWeapon)) {
        context_right = AniContext::Right;
        OneHandedCodes(equipment[HeroDollSlots::MainHand], right_attack_codes);
    } else if (c_actor.InUse(Layer_TwoHanded)) {
        context_right = AniContext::Both;
        TwoHandedCodes(equipment[HeroDollSlots::MainHand], right_attack_codes);
    } else if (c_actor.InUse(Layer_Bow)) {
        context_right = AniContext::Bow;
        SetCodes(right_attack_codes, {Doll_Shoot});
    } else if (c_actor.InUse(Layer_Crossbow)) {
        context_right = AniContext::Crossbow;
        SetCodes(right_attack_codes, {Doll_Shoot});
    } else {
        context_right = AniContext::Empty;
        SetCodes(right_attack_codes, {Doll_Hit});
    }
}

// --- Following the actor state --------------------------------------------------------------------------

i32 Player::PickAttackCode(const Vector<i32>& codes) const {
    // The caller takes -1 as no strike. The test also keeps the index below from reading an empty
    // list.
    if (codes.empty())
        return -1;
    u32 index = 0;
    // Draws from the game's shared seed and so advances it. Without a seed the first strike is
    // used.
    if (g_data && g_data->random_seed)
        index = GameRandom(codes.size(), *g_data->random_seed);
    return codes[index < codes.size() ? index : 0];
}

// Turns the actor state into the doll's context, state code and loop flag. It works only after a
// change, since choosing again in every step would pick a new random strike in the middle of the
// old one.
void Player::ApplyStateToDoll() {
    if (!doll_state_dirty)
        return;
    LM_ASSERT(context_left != AniContext::Context_Bad && context_right != AniContext::Context_Bad);
    i32 context = AniContext::Empty;
    i32 code = -1;
    i32 loop = 0;
    switch (state) {
        case State_Idle:
        case State_Move:
            // The main hand decides the pose unless it is empty or the left holds a shield. Sword
            // and shield give Shield, two weapons give Right, and a weapon in the left hand alone
            // gives Left.
            context = context_right != AniContext::Empty && context_left != AniContext::Shield ? context_right
                                                                                               : context_left;
            code = state == State_Idle ? Doll_Idle : Doll_Move;
            loop = 1;
            break;
        case State_Attack_Primary:
            context = context_right;
            code = PickAttackCode(right_attack_codes);
            break;
        case State_Attack_Secondary:
            context = context_left;
            code = PickAttackCode(left_attack_codes);
            break;
        // This state and the next two leave the context at Empty, whatever the hands hold.
        case State_AT:
            code = Doll_Conjure;
            break;
        case State_Cast:
            code = Doll_Cast;
            break;
        case State_Die:
            code = Doll_Die;
            break;
        default:
            break;
    }
    // Other states, and a hand without strikes, keep the doll's key.
    if (code >= 0) {
        c_actor.SetContext(context);
        c_actor.SetState(code);
        c_actor.SetLoop(loop);
    }
    doll_state_dirty = 0;
}

// A ranged main hand strikes alone, and so does a single occupied hand. With both hands occupied,
// or both empty, chance decides. A shield counts as an occupied off hand, so with an empty main
// hand it gives the secondary attack.
i32 Player::GetAttackState() const {
    const ItemData* main_hand = equipment[HeroDollSlots::MainHand];
    const ItemData* off_hand = equipment[HeroDollSlots::OffHand];
    i32 mode;
    if (main_hand && main_hand->IsRangedWeapon())
        mode = AttackModes::AM_PRIMARY;
    else if (main_hand)
        mode = off_hand ? AttackModes::AM_BOTH : AttackModes::AM_PRIMARY;
    else
        mode = off_hand ? AttackModes::AM_SECONDARY : AttackModes::AM_BOTH;
    if (mode == AttackModes::AM_PRIMARY)
        return State_Attack_Primary;
    if (mode == AttackModes::AM_SECONDARY)
        return State_Attack_Secondary;
    // A separate generator, seeded from the clock and the object's address, leaves the game's
    // shared seed untouched and lets two heroes differ in the same tick.
    lumora::Random random;
    random.state = win::GetTickCount() * static_cast<u32>(reinterpret_cast<uintptr_t>(this));
    // Clearing the low seven bits leaves multiples of 128 from 0 to 12672. The 50 values up to
    // 6272 choose the main hand and the 50 from 6400 the off hand.
    const u32 r = random.Next() % kHandRange & ~127u;
    return r < kHandHalf ? State_Attack_Primary : State_Attack_Secondary;
}

void Player::SetState(i32 new_state, bool force) {
    // The old state is kept because the comparison needs the state as the base call left it. A
    // call that changes nothing does not restart the animation.
    const i32 old_state = state;
    BaseActor::SetState(new_state, force);
    if (state != old_state)
        doll_state_dirty = 1;
}

// The order matters: the base step may change state and direction, the doll then takes over both
// and is rebuilt, and last the animation advances.
i32 Player::Update() {
    BaseActor::Update();
    // The range test needs the attack states to stay adjacent in their enum, from Primary to
    // Extra.
    const bool plays_once = (state >= State_Attack_Primary && state <= State_Attack_Extra) ||
                            state == State_AT || state == State_Cast;
    // A finished action falls back to idle before ApplyStateToDoll runs, so the idle pose shows in
    // this same step.
    if (plays_once && FirstLayerPlayedThrough())
        SetState(State_Idle, false);
    if (direction != c_actor.direction)
        c_actor.SetDirection(direction);
    ApplyStateToDoll();
    c_actor.Rebuild();
    if (state == State_Move) {
        // Walking frames follow the speed. At a half_speed of 0.75 the first step gives 0.75 and
        // no frame, the second 1.5: one frame, with 0.5 kept.
        animation_time += half_speed;
        if (frozen_counter == 0)
            c_actor.Advance(static_cast<lumora::i16>(animation_time >> 16));
        // Keeps the fraction for the next step. While the hero is frozen the whole frames are
        // dropped here, so the animation does not jump when it thaws.
        animation_time &= lumora::kFixedOne - 1;
    } else if (state == State_Die) {
        // Dying goes on even while frozen. When its animation has ended, alive becomes 0, and the
        // return value tells the caller.
        if (FirstLayerPlayedThrough())
            alive = 0;
        else
            c_actor.Advance(1);
    } else if (frozen_counter == 0) {
        c_actor.Advance(1);
    }
    // Saved at the end, so that the next step can compare with what this one has shown.
    prev_state = state;
    prev_direction = direction;
    doll_state_dirty = 0;
    return alive;
}

// --- Drawing ----------------------------------------------------------------------------------------------

void Player::DrawWithTint(i32 depth_key, const lumora::ColorShift& doll_tint) {
    // Pixel positions carry 16 fraction bits, which the shift drops for drawing.
    DrawDollLayers(g_data, c_actor, static_cast<lumora::i16>(pixel.x >> 16),
                   static_cast<lumora::i16>(pixel.y >> 16), 0, -1, scale_x, scale_y, 0, depth_key, doll_tint,
                   hair_tint, alpha, color_mask);
}

void Player::Draw() {
    depth = TakeObjectDepth(g_data, pixel);
    // The frozen colour is added to a copy. Adding it to the field would make the tint grow with
    // every drawn frame.
    lumora::ColorShift doll_tint = tint;
    if (frozen_counter > 0) {
        lumora::ColorShift frozen;
        frozen.Set(kFrozenRed, kFrozenGreen, kFrozenBlue);
        doll_tint += frozen;
    }
    DrawWithTint(depth, doll_tint);
}

// Draws at depth 0 with the plain tint: it takes no depth from the world and shows no frozen
// colour.
void Player::DrawDoll() {
    DrawWithTint(0, tint);
}

// Clears the buffs while the Player part still exists, in case their end calls back into it.
Player::~Player() {
    ClearBuffs();
}

// The class test makes the cast valid. Null and monsters both give null, so callers need a single
// check.
Player* AsPlayer(BaseActor* actor) {
    return actor && ObjectClassID::IsCollected(actor->GetClassID()) ? static_cast<Player*>(actor) : nullptr;
}
