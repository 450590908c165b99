// The hero doll of the demo data: animation trees, sprite trees, descriptions and skin colours.
#include "tools/gamedata/hero_art.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <utility>

#include "tools/gamedata/canvas.h"
#include "tools/gamedata/color_remap_writer.h"
#include "tools/gamedata/dt_writer.h"
#include "tools/gamedata/hero_descr_writer.h"
#include "tools/gamedata/picture_set.h"

namespace gamedata {
namespace {

// Every sprite is one picture of this size; the animations place it with its feet on the actor's position.
constexpr int kSpriteWidth = 16;
constexpr int kSpriteHeight = 28;
constexpr int16_t kSpriteX = -kSpriteWidth / 2;
constexpr int16_t kSpriteY = -24;

enum Pose { kStand, kStepA, kStepB, kStrike };
// The doll's directions 0..3. Seen from the front the hero's right hand is on the picture's left; the left
// facing is the right one mirrored (so the weapon stays in the near hand).
enum Facing { kLeft, kRight, kUp, kDown };

// Items and other parts are drawn in light neutral colours, so that their tints show.
constexpr uint32_t kCloth = Rgb(0xA0, 0xA0, 0xA0);
constexpr uint32_t kClothDark = Rgb(0x70, 0x70, 0x70);
constexpr uint32_t kHair = Rgb(0xC0, 0xC0, 0xC0);
constexpr uint32_t kHairShade = Rgb(0x98, 0x98, 0x98);
constexpr uint32_t kSteel = Rgb(0xC8, 0xD0, 0xD8);
constexpr uint32_t kWood = Rgb(0x90, 0x68, 0x40);
constexpr uint32_t kEyes = Rgb(0x20, 0x20, 0x30);
constexpr uint32_t kShadow = Argb(96, 0, 0, 0);
constexpr uint32_t kBlood = Rgb(0xC0, 0x10, 0x10);
constexpr uint32_t kSpark = Rgb(0xFF, 0xF0, 0x80);
// The townsfolk's own colours (their items leave the tint neutral).
constexpr uint32_t kLinen = Rgb(0xE0, 0xD8, 0xC0);
constexpr uint32_t kLinenShade = Rgb(0xB0, 0xA8, 0x90);
constexpr uint32_t kLeather = Rgb(0x8A, 0x5A, 0x30);
constexpr uint32_t kLeatherShade = Rgb(0x60, 0x3C, 0x20);
constexpr uint32_t kRobe = Rgb(0x5A, 0x4C, 0x90);
constexpr uint32_t kRobeShade = Rgb(0x40, 0x34, 0x68);
constexpr uint32_t kTabard = Rgb(0xB0, 0x28, 0x28);
constexpr uint32_t kGoldTrim = Rgb(0xE8, 0xC0, 0x40);
constexpr uint32_t kHood = Rgb(0x3C, 0x70, 0x38);
constexpr uint32_t kHoodShade = Rgb(0x28, 0x4C, 0x24);

// Where a pose puts the hands: the hero's left hand (shield, off hand) and right hand (weapon).
struct Hands {
    int lx, ly, rx, ry;
};

bool SideView(Facing facing) {
    return facing == kRight || facing == kLeft;
}

Hands HandsOf(Pose pose, Facing facing) {
    if (SideView(facing)) {
        // The right arm is the near one: it swings against the near leg and thrusts forward.
        switch (pose) {
            case kStepA:
                return {10, 16, 6, 16};
            case kStepB:
                return {6, 16, 10, 16};
            case kStrike:
                return {11, 14, 13, 10};
            default:
                return {7, 17, 8, 17};
        }
    }
    Hands back;
    switch (pose) {
        case kStepA:
            back = {3, 15, 12, 17};
            break;
        case kStepB:
            back = {3, 17, 12, 15};
            break;
        case kStrike:
            back = {3, 16, 13, 8};
            break;
        default:
            back = {3, 17, 12, 17};
    }
    if (facing == kUp)
        return back;
    const int last = kSpriteWidth - 1;
    return {last - back.lx, back.ly, last - back.rx, back.ry};
}

// The way a held weapon leans from the hand: away from the body seen from the front or behind, forward
// from the side.
int Outward(Facing facing) {
    return facing == kDown ? -1 : 1;
}

// The torso from the neck to the hips: 8 pixels wide seen from the front or behind with its right side
// shaded (`narrow` takes a pixel off each side), 6 wide from the side with its back shaded.
void DrawTorso(Canvas& c, Facing facing, uint32_t fill, uint32_t shade, int narrow = 0) {
    if (SideView(facing)) {
        c.FillRect(5, 9, 6, 10, fill);
        c.FillRect(5, 9, 1, 10, shade);
    } else {
        c.FillRect(4 + narrow, 9, 8 - 2 * narrow, 10, fill);
        c.FillRect(10 - narrow, 9, 2, 10, shade);
    }
    c.FillRect(7, 8, 2, 1, kSkinShade);
}

// From the side the far arm hangs behind the torso: drawn before it.
void DrawFarArm(Canvas& c, const Hands& h, Facing facing, uint32_t color) {
    if (SideView(facing))
        c.DrawLine(7, 10, h.lx, h.ly, color);
}

// The arms seen from the front or behind, beside the torso; from the side the near arm, over the torso
// (in a colour that shows on it).
void DrawArms(Canvas& c, const Hands& h, Facing facing, uint32_t color) {
    if (SideView(facing)) {
        c.DrawLine(8, 10, h.rx, h.ry, color);
        return;
    }
    for (const auto& [x, y] : {std::pair{h.lx, h.ly}, std::pair{h.rx, h.ry}})
        c.DrawLine(x < kSpriteWidth / 2 ? 4 : 11, 10, x, y, color);
}

// The townsfolk's clothes: a shirt under a leather apron (shopkeeper, smith), a long robe (the elders,
// villagers) and a guard's mail under a red tabard.
Canvas TownsfolkBody(int id, Pose pose, Facing facing) {
    Canvas c(kSpriteWidth, kSpriteHeight);
    const Hands h = HandsOf(pose, facing);
    const bool side = SideView(facing);
    switch (id) {
        case kDollApron:
            DrawFarArm(c, h, facing, kLinenShade);
            DrawTorso(c, facing, kLinen, kLinenShade);
            if (facing == kDown) {
                c.FillRect(5, 12, 6, 9, kLeather);
                c.FillRect(5, 12, 6, 1, kLeatherShade);
                c.Set(4, 11, kLeatherShade);
                c.Set(11, 11, kLeatherShade);
            } else if (facing == kUp) {
                // The straps crossed on the back, the ties at the waist, the apron's edges at the hips.
                c.DrawLine(5, 9, 10, 14, kLeatherShade);
                c.DrawLine(10, 9, 5, 14, kLeatherShade);
                c.FillRect(4, 15, 8, 1, kLeather);
                c.FillRect(7, 16, 2, 1, kLeather);
                c.FillRect(4, 16, 1, 5, kLeather);
                c.FillRect(11, 16, 1, 5, kLeather);
            } else {
                c.FillRect(9, 12, 3, 9, kLeather);
                c.FillRect(9, 12, 3, 1, kLeatherShade);
                c.DrawLine(8, 9, 9, 11, kLeatherShade);
                c.FillRect(5, 15, 4, 1, kLeatherShade);
            }
            DrawArms(c, h, facing, side ? kLinenShade : kLinen);
            break;
        case kDollRobe:
            // Down to the knees: the legs' layer lies over the body's.
            DrawFarArm(c, h, facing, kRobeShade);
            if (side) {
                c.FillRect(5, 9, 6, 12, kRobe);
                c.FillRect(4, 17, 8, 5, kRobe);
                c.FillRect(5, 9, 1, 13, kRobeShade);
                c.FillRect(5, 15, 6, 1, kLeather);
            } else {
                c.FillRect(4, 9, 8, 12, kRobe);
                c.FillRect(3, 17, 10, 5, kRobe);
                c.FillRect(10, 9, 2, 13, kRobeShade);
                c.FillRect(4, 15, 8, 1, kLeather);
                if (facing == kDown)
                    c.FillRect(7, 9, 1, 13, kRobeShade);  // the robe's front opening
                else
                    c.FillRect(5, 9, 6, 2, kRobeShade);  // the cowl lying on the shoulders
            }
            DrawArms(c, h, facing, side ? kRobeShade : kRobe);
            break;
        default:  // the tabard
            DrawFarArm(c, h, facing, kClothDark);
            DrawTorso(c, facing, kSteel, kClothDark);
            if (side) {
                c.FillRect(9, 9, 2, 12, kTabard);
                c.FillRect(5, 9, 1, 12, kTabard);
                c.FillRect(9, 13, 2, 1, kGoldTrim);
            } else {
                c.FillRect(6, 9, 4, 12, kTabard);
                if (facing == kDown)
                    c.FillRect(6, 13, 4, 1, kGoldTrim);
                else
                    c.FillRect(7, 9, 2, 12, kClothDark);  // the tabard's back seam
            }
            DrawArms(c, h, facing, side ? kClothDark : kSteel);
            break;
    }
    c.FillRect(7, 8, 2, 1, kSkinShade);
    return c;
}

// The bare bodies by gender and faction (women's slimmer) and the jacket.
Canvas Body(int id, Pose pose, Facing facing) {
    if (id >= kDollApron)
        return TownsfolkBody(id, pose, facing);
    Canvas c(kSpriteWidth, kSpriteHeight);
    const Hands h = HandsOf(pose, facing);
    const bool armour = id >= 8;
    const uint32_t fill = armour ? kCloth : kSkinLight;
    const uint32_t shade = armour ? kClothDark : kSkinShade;
    DrawFarArm(c, h, facing, shade);
    DrawTorso(c, facing, fill, shade, !armour && id % 2 == 0 ? 1 : 0);
    if (SideView(facing)) {
        if (armour) {
            c.Set(10, 11, kClothDark);
            c.Set(10, 14, kClothDark);
        }
    } else if (facing == kDown) {
        if (armour) {
            // Buttons down the front and the collar's opening.
            for (int y : {11, 14, 17})
                c.Set(7, y, kClothDark);
            c.Set(6, 9, kSkinShade);
            c.Set(9, 9, kSkinShade);
        } else {
            c.Set(7, 15, kSkinShade);
        }
    } else {
        // The spine, or the jacket's back seam.
        c.DrawLine(7, 11, 7, armour ? 18 : 16, shade);
    }
    DrawArms(c, h, facing, SideView(facing) ? shade : fill);
    return c;
}

// Seen from the front the feet point at the onlooker, from behind the heels show, from the side both legs
// step along the facing.
Canvas Legs(int /*id*/, Pose pose, Facing facing) {
    Canvas c(kSpriteWidth, kSpriteHeight);
    if (SideView(facing)) {
        const int near = pose == kStepA ? 2 : (pose == kStepB ? -2 : (pose == kStrike ? 3 : 0));
        const int far = pose == kStand ? -1 : -near;
        for (const auto& [step, color] : {std::pair{far, kSkinShade}, std::pair{near, kSkinLight}}) {
            c.DrawLine(7, 19, 7 + step, 26, color);
            c.DrawLine(8, 19, 8 + step, 26, color);
            c.FillRect(7 + step, 27, 3, 1, color);
        }
        return c;
    }
    const int left = pose == kStepA ? -1 : (pose == kStrike ? -2 : 0);
    const int right = pose == kStepB ? 1 : (pose == kStrike ? 2 : 0);
    c.DrawLine(6, 19, 6 + left, 27, kSkinLight);
    c.DrawLine(7, 19, 7 + left, 27, kSkinShade);
    c.DrawLine(8, 19, 8 + right, 27, kSkinLight);
    c.DrawLine(9, 19, 9 + right, 27, kSkinShade);
    if (facing == kDown) {
        c.Set(5 + left, 27, kSkinLight);
        c.Set(10 + right, 27, kSkinLight);
    } else {
        c.FillRect(6 + left, 27, 2, 1, kSkinShade);
        c.FillRect(8 + right, 27, 2, 1, kSkinShade);
    }
    return c;
}

// Palms seen from the front, the backs of the hands from behind; from the side the near hand, and the far
// one where it comes out from behind the torso.
Canvas HandsPicture(int /*id*/, Pose pose, Facing facing) {
    Canvas c(kSpriteWidth, kSpriteHeight);
    const Hands h = HandsOf(pose, facing);
    if (SideView(facing)) {
        if (h.lx <= 4 || h.lx >= 11)
            c.FillRect(h.lx, h.ly, 2, 2, kSkinShade);
        c.FillRect(h.rx, h.ry, 2, 2, kSkinLight);
        c.FillRect(h.rx, h.ry + 1, 2, 1, kSkinShade);
        return c;
    }
    for (const auto& [x, y] : {std::pair{h.lx, h.ly}, std::pair{h.rx, h.ry}}) {
        const int left = x < kSpriteWidth / 2 ? x - 1 : x;
        c.FillRect(left, y, 2, 2, kSkinShade);
        if (facing == kDown)
            c.FillRect(left, y, 2, 1, kSkinLight);
    }
    return c;
}

Canvas Head(int id, Pose /*pose*/, Facing facing) {
    Canvas c(kSpriteWidth, kSpriteHeight);
    c.FillCircle(8, 4, 4, kSkinLight);
    const bool man = id % 2 == 1;
    if (facing == kDown) {
        c.Set(6, 4, kEyes);
        c.Set(9, 4, kEyes);
        if (man)
            c.Set(8, 7, kSkinShade);
    } else if (facing == kUp) {
        c.FillRect(6, 7, 5, 2, kSkinShade);
    } else {
        c.Set(10, 4, kEyes);
        c.Set(13, 5, kSkinLight);
        c.Set(12, 6, kSkinShade);
        if (man)
            c.Set(11, 7, kSkinShade);
    }
    return c;
}

Canvas Ears(int id, Pose /*pose*/, Facing facing) {
    Canvas c(kSpriteWidth, kSpriteHeight);
    const int reach = id == 1 ? 2 : 0;  // elves' ears are long
    if (SideView(facing)) {
        c.DrawLine(7, 4, 7 - reach, 4 - reach, kSkinShade);
        c.Set(7, 5, kSkinShade);
        return c;
    }
    // From behind the ears stand out light against the hair.
    const uint32_t color = facing == kDown ? kSkinShade : kSkinLight;
    c.DrawLine(3, 4, 3 - reach, 4 - reach, color);
    c.DrawLine(12, 4, 12 + reach, 4 - reach, color);
    if (facing == kUp) {
        c.Set(3, 5, kSkinShade);
        c.Set(12, 5, kSkinShade);
    }
    return c;
}

// Four haircuts (id / 2), each long for women (gender, id % 2, 0) and short for men.
Canvas HairPicture(int id, Pose /*pose*/, Facing facing) {
    Canvas c(kSpriteWidth, kSpriteHeight);
    const int style = id / 2;
    const bool long_hair = id % 2 == 0;
    if (facing == kDown) {
        c.FillRect(4, 0, 8, 2 + style % 2, kHair);
        if (style >= 2)
            c.FillRect(4, 2, 1, 3, kHair);
        if (style == 3)
            c.FillRect(11, 2, 1, 3, kHair);
        if (long_hair) {
            c.DrawLine(4, 2, 4, 10, kHair);
            c.DrawLine(11, 2, 11, 10, kHair);
        }
    } else if (facing == kUp) {
        // The back of the head, its lower edge by the haircut, a parting down the middle.
        const int nape = 6 + style % 2;
        c.FillCircle(8, 4, 4, kHair);
        c.FillRect(0, nape, kSpriteWidth, kSpriteHeight - nape, kTransparent);
        c.DrawLine(8, 0, 8, 2, kHairShade);
        if (style >= 2)
            c.FillRect(7, nape, 3, 2, kHair);  // a knot at the nape
        if (long_hair)
            c.FillRect(5, nape, 7, 11 - nape, kHair);
    } else {
        c.FillRect(5, 0, 7, 2 + style % 2, kHair);
        c.FillRect(4, 1, 3, 5, kHair);
        c.DrawLine(7, 1, 10, 1, kHairShade);
        if (style >= 2)
            c.Set(11, 2, kHair);
        if (style == 3)
            c.DrawLine(3, 4, 2, 7, kHair);  // a tail
        if (long_hair)
            c.FillRect(4, 2, 3, 9, kHair);
    }
    return c;
}

Canvas Helmet(int id, Pose /*pose*/, Facing facing) {
    Canvas c(kSpriteWidth, kSpriteHeight);
    const bool side = SideView(facing);
    if (id == kDollHood) {
        // A hunter's hood: over the head and down the sides of the face; from behind it hides the head.
        if (facing == kDown) {
            c.FillRect(4, 0, 8, 2, kHood);
            c.FillRect(3, 1, 2, 8, kHood);
            c.FillRect(11, 1, 2, 8, kHood);
            c.FillRect(4, 0, 8, 1, kHoodShade);
            c.Set(12, 8, kHoodShade);
        } else if (facing == kUp) {
            c.FillRect(4, 0, 8, 2, kHood);
            c.FillRect(3, 1, 10, 9, kHood);
            c.DrawLine(8, 1, 8, 8, kHoodShade);
            c.FillRect(4, 0, 8, 1, kHoodShade);
        } else {
            c.FillRect(4, 0, 7, 2, kHood);
            c.FillRect(3, 1, 6, 9, kHood);
            c.DrawLine(9, 1, 9, 7, kHoodShade);
            c.FillRect(4, 0, 7, 1, kHoodShade);
        }
        return c;
    }
    if (id == kDollHat) {
        // A brimmed felt hat, its gold band in front; from the side the brim shades the face.
        c.FillRect(side ? 6 : 5, 0, side ? 5 : 6, 2, kLeather);
        c.FillRect(side ? 6 : 5, 1, side ? 5 : 6, 1, facing == kUp ? kLeatherShade : kGoldTrim);
        c.FillRect(side ? 3 : 2, 2, 12, 1, kLeatherShade);
        return c;
    }
    // A steel cap with a nose guard in front and a neck guard behind.
    c.FillRect(side ? 4 : 3, 0, side ? 9 : 10, 2, kSteel);
    c.FillRect(side ? 4 : 3, 2, side ? 9 : 10, 1, kClothDark);
    if (facing == kDown) {
        c.DrawLine(7, 3, 7, 4, kSteel);
    } else if (facing == kUp) {
        c.FillRect(4, 3, 8, 4, kSteel);
        c.FillRect(4, 6, 8, 1, kClothDark);
    } else {
        c.FillRect(4, 3, 2, 4, kSteel);
        c.DrawLine(12, 3, 12, 4, kSteel);
    }
    return c;
}

// Seen from the front the cloak hangs behind the hero and shows its lining beside the arms; from behind
// it covers the back; from the side it hangs down the back.
Canvas Cloak(int id, Pose pose, Facing facing) {
    Canvas c(kSpriteWidth, kSpriteHeight);
    const bool hunter = id == kDollHunterCloak;
    const uint32_t cloth = hunter ? kHood : kCloth;
    const uint32_t shade = hunter ? kHoodShade : kClothDark;
    const int hem = hunter ? 25 : 22;
    const int sway = pose == kStepA ? -1 : (pose == kStepB ? 1 : 0);
    if (facing == kDown) {
        for (int x = 0; x < 2; ++x) {
            c.DrawLine(3 - x, 10, 3 - x + sway, hem, x == 0 ? shade : cloth);
            c.DrawLine(12 + x, 10, 12 + x + sway, hem, x == 0 ? shade : cloth);
        }
        c.FillRect(3, 9, 10, 1, cloth);
    } else if (facing == kUp) {
        for (int y = 9; y <= hem; ++y) {
            const int widen = (y - 9) / 6;
            const int shift = y >= hem - 4 ? sway : 0;
            c.FillRect(4 - widen + shift, y, 8 + 2 * widen, 1, cloth);
        }
        c.DrawLine(6, 12, 6 + sway, hem, shade);
        c.DrawLine(9, 12, 9 + sway, hem, shade);
        c.FillRect(4, 9, 8, 1, shade);
    } else {
        const int flow = pose == kStand ? 0 : -1;  // walking, the cloak flows back
        for (int x = 0; x < 3; ++x)
            c.DrawLine(5 - x, 9, 5 - x + (x == 2 ? flow - 1 : flow), hem, x == 0 ? shade : cloth);
    }
    if (hunter && facing != kUp)
        c.Set(8, 9, kGoldTrim);  // the clasp
    return c;
}

// A round shield on the left arm: its face in front, its back and strap from behind, from the side held
// upright before the chest.
Canvas Shield(int /*id*/, Pose pose, Facing facing) {
    Canvas c(kSpriteWidth, kSpriteHeight);
    const Hands h = HandsOf(pose, facing);
    if (SideView(facing)) {
        const int x = std::max(10, h.lx);
        c.FillRect(x, h.ly - 5, 2, 8, kCloth);
        c.FillRect(x, h.ly - 5, 1, 8, kClothDark);
        c.Set(x + 2, h.ly - 1, kSteel);
        return c;
    }
    c.FillCircle(h.lx, h.ly, 3, facing == kDown ? kCloth : kClothDark);
    if (facing == kDown)
        c.Set(h.lx, h.ly, kSteel);
    else
        c.FillRect(h.lx - 1, h.ly, 3, 1, kWood);
    return c;
}

// Where a held weapon points, as a step from the grip to the tip over `reach` pixels: raised and leaning
// out, overhead in the strike; from the side forward, thrust straight ahead in the strike.
std::pair<int, int> WeaponAxis(Pose pose, Facing facing, int reach) {
    if (SideView(facing))
        return pose == kStrike ? std::pair{reach, -2} : std::pair{3, -reach};
    return {Outward(facing) * (pose == kStrike ? 2 : 3), -reach};
}

// A one-handed or two-handed blade, a bow, a smith's hammer or a guard's spear held in the right hand.
Canvas Weapon(int id, Pose pose, Facing facing, int reach) {
    Canvas c(kSpriteWidth, kSpriteHeight);
    const Hands h = HandsOf(pose, facing);
    const int out = Outward(facing);
    const int gx = h.rx + (out > 0 ? 1 : 0);
    const int gy = h.ry;
    if (id == kDollHammer) {
        const auto [dx, dy] = WeaponAxis(pose, facing, 5);
        const int tx = gx + dx * 2 / 3, ty = gy + dy;
        c.DrawLine(gx, gy, tx, ty, kWood);
        if (SideView(facing) && pose == kStrike)
            c.FillRect(gx + 5, gy - 4, 3, 5, kSteel);
        else
            c.FillRect(tx - 2, ty - 2, 5, 3, kSteel);
        return c;
    }
    if (id == kDollSpear) {
        if (SideView(facing) && pose == kStrike) {
            c.DrawLine(gx - 6, gy + 1, gx + 12, gy - 1, kWood);
            c.DrawLine(gx + 13, gy - 1, gx + 14, gy - 1, kSteel);
            return c;
        }
        const int lean = SideView(facing) ? 1 : 0;
        c.DrawLine(gx, gy + 5, gx + lean, gy - 14, kWood);
        c.DrawLine(gx + lean, gy - 15, gx + lean, gy - 17, kSteel);
        c.Set(gx + lean - 1, gy - 15, kSteel);
        c.Set(gx + lean + 1, gy - 15, kSteel);
        return c;
    }
    if (id == 2) {
        // A bow held upright, bowing outward (forward from the side), its string on the inside.
        const int bow_x = gx + (SideView(facing) ? 1 : 0);
        c.DrawLine(bow_x, gy - 6, bow_x + 2 * out, gy, kWood);
        c.DrawLine(bow_x + 2 * out, gy, bow_x, gy + 6, kWood);
        c.DrawLine(bow_x, gy - 6, bow_x, gy + 6, kHair);
        return c;
    }
    const auto [dx, dy] = WeaponAxis(pose, facing, reach);
    c.DrawLine(gx, gy, gx + dx, gy + dy, kSteel);
    c.Set(gx, gy, kWood);
    return c;
}

// A crossbow: seen from the front or behind its prod across the hand, from the side its stock forward.
Canvas Crossbow(int /*id*/, Pose pose, Facing facing) {
    Canvas c(kSpriteWidth, kSpriteHeight);
    const Hands h = HandsOf(pose, facing);
    if (SideView(facing)) {
        c.DrawLine(h.rx, h.ry - 1, h.rx + 5, h.ry - 1, kWood);
        c.DrawLine(h.rx + 5, h.ry - 4, h.rx + 5, h.ry + 2, kSteel);
        return c;
    }
    c.DrawLine(h.rx - 3, h.ry - 2, h.rx + 3, h.ry - 2, kSteel);
    if (facing == kDown)
        c.FillRect(h.rx, h.ry - 2, 1, 2, kWood);
    else
        c.DrawLine(h.rx, h.ry - 5, h.rx, h.ry, kWood);
    return c;
}

// The spark where the arrow leaves the string.
Canvas BowEffect(int /*id*/, Pose pose, Facing facing) {
    Canvas c(kSpriteWidth, kSpriteHeight);
    if (pose != kStrike)
        return c;
    const Hands h = HandsOf(pose, facing);
    if (SideView(facing))
        c.FillCircle(h.rx + 4, h.ry, 1, kSpark);
    else
        c.FillCircle(h.rx + 2 * Outward(facing), h.ry - 2, 1, kSpark);
    return c;
}

// The ground under the feet looks alike from every side.
Canvas ShadowPicture(int /*id*/, Pose /*pose*/, Facing /*facing*/) {
    Canvas c(kSpriteWidth, kSpriteHeight);
    c.FillRect(3, 25, 10, 3, kShadow);
    return c;
}

// Wounds on the torso: the blood tree animates the death alone, which the fresh corpse keeps.
Canvas BloodPicture(int /*id*/, Pose /*pose*/, Facing facing) {
    Canvas c(kSpriteWidth, kSpriteHeight);
    if (SideView(facing)) {
        c.Set(9, 12, kBlood);
        c.Set(8, 16, kBlood);
    } else {
        c.Set(facing == kDown ? 7 : 6, 12, kBlood);
        c.Set(9, facing == kDown ? 15 : 13, kBlood);
    }
    return c;
}

// Paints the right, up and down facings; the left one is the right one mirrored.
using Painter = std::function<Canvas(int, Pose, Facing)>;

Canvas Paint(const Painter& paint, int id, Pose pose, Facing facing) {
    return facing == kLeft ? paint(id, pose, kRight).Mirrored() : paint(id, pose, facing);
}

struct TreeArt {
    HeroTreeDesign design;
    int depth;  // the pieces' depth offset: the doll's layers cover each other in this order
    Painter paint;
};

// A cloak hangs behind the hero but over its back when the back is seen, under the hands.
int DepthOf(const TreeArt& art, Facing facing) {
    if (art.design.layer == 2)
        return facing == kUp ? 25 : 5;
    return art.depth;
}

std::vector<int> Range(int count) {
    std::vector<int> ids(count);
    for (int i = 0; i < count; ++i)
        ids[i] = i;
    return ids;
}

const std::vector<TreeArt>& Trees() {
    static const std::vector<TreeArt> trees = [] {
        const Painter one_handed = [](int id, Pose pose, Facing facing) {
            return Weapon(id, pose, facing, 8);
        };
        const Painter two_handed = [](int id, Pose pose, Facing facing) {
            return Weapon(id, pose, facing, 12);
        };
        std::vector<int> bodies = Range(8);
        bodies.insert(bodies.end(), {20, kDollApron, kDollRobe, kDollTabard});  // the demo jacket, townsfolk
        return std::vector<TreeArt>{
            {{"man/right_handed", "man/1_handedspr", 10, {1, 2, kDollHammer}}, 90, one_handed},
            {{"man/left_handed", "man/1_handedspr", 11, {1, 2, kDollHammer}}, 90, one_handed},
            {{"man/2_handed", "man/2_handedspr", 12, {1, kDollSpear}}, 90, two_handed},
            {{"man/bow", "man/bowspr", 13, {2}}, 90, one_handed},
            {{"man/bow_fx", "man/bow_fxspr", 14, {0}}, 91, BowEffect},
            {{"man/crossbow", "man/crossbowspr", 15, {2}}, 90, Crossbow},
            {{"man/body", "man/bodyspr", 0, bodies}, 10, Body},
            {{"man/helmet", "man/helmetspr", 3, {22, kDollHood, kDollHat}}, 80, Helmet},
            {{"man/hands", "man/handsspr", 7, Range(8)}, 30, HandsPicture},
            {{"man/legs", "man/legsspr", 8, Range(8)}, 20, Legs},
            {{"man/head", "man/headspr", 4, Range(8)}, 50, Head},
            {{"man/shield", "man/shieldspr", 1, {21}}, 90, Shield},
            {{"man/cloak", "man/cloakspr", 2, {23, kDollHunterCloak}}, 40, Cloak},
            {{"man/hair", "man/hairspr", 5, Range(8)}, 70, HairPicture},
            {{"man/ears", "man/earsspr", 6, Range(3)}, 60, Ears},
            {{"man/shadow", "man/shadowspr", 16, {0}}, 1, ShadowPicture},
            {{"man/blood", "man/bloodspr", 17, {0}, {"d"}}, 99, BloodPicture},
        };
    }();
    return trees;
}

// The poses a state plays, with their display times in animation ticks.
std::vector<std::pair<Pose, uint32_t>> FramesOf(const std::string& state) {
    if (state == "i" || state == "d")
        return {{kStand, 10}};
    if (state == "co")
        return {{kStand, 8}};
    if (state == "m")
        return {{kStepA, 4}, {kStepB, 4}};
    return {{kStand, 4}, {kStrike, 6}};
}

std::string PictureName(Pose pose, Facing facing) {
    return std::string(kHeroPoses[pose]) + "_" + kHeroFacings[facing];
}

constexpr Facing kFacings[4] = {kLeft, kRight, kUp, kDown};

Bytes AnimationTree(const TreeArt& art) {
    DtWriter tree;
    // The pieces need an image-list entry to show; the client reads these trees without their images.
    const uint32_t image = tree.AddImage({0, 0, 0, kSpriteWidth, kSpriteHeight});
    DtBlock block;
    block.x = kSpriteX;
    block.y = kSpriteY;
    for (const std::string& state : art.design.states) {
        for (Facing facing : kFacings) {
            block.depth = DepthOf(art, facing);
            const std::string name = state + "_*_" + kHeroFacings[facing];
            DtWriter::NodeId animation = tree.AddAnimation(DtWriter::kRoot, name);
            for (const auto& [pose, ticks] : FramesOf(state)) {
                DtWriter::NodeId frame = tree.AddFrameSet(animation, ticks);
                tree.AddImageRef(tree.AddBlock(frame, PictureName(pose, facing), block),
                                 static_cast<int32_t>(image));
            }
        }
    }
    return tree.Write();
}

}  // namespace

const std::vector<HeroTreeDesign>& HeroTrees() {
    static const std::vector<HeroTreeDesign> designs = [] {
        std::vector<HeroTreeDesign> list;
        for (const TreeArt& art : Trees())
            list.push_back(art.design);
        return list;
    }();
    return designs;
}

std::vector<NamedFile> HeroAnimationFiles() {
    std::vector<NamedFile> files;
    std::map<std::string, std::vector<int>> sprite_ids;
    std::map<std::string, const Painter*> sprite_painters;
    for (const TreeArt& art : Trees()) {
        files.push_back({art.design.tree + ".dt", AnimationTree(art)});
        if (sprite_painters.emplace(art.design.sprite_tree, &art.paint).second)
            sprite_ids[art.design.sprite_tree] = art.design.item_graphic_ids;
    }
    for (const auto& [sprite_tree, ids] : sprite_ids) {
        PictureSet set(sprite_tree);
        for (int id : ids) {
            const std::string item = std::to_string(id);
            set.AddBlockGroup(item);
            for (Facing facing : kFacings)
                for (Pose pose : {kStand, kStepA, kStepB, kStrike})
                    set.AddPicture(item, PictureName(pose, facing),
                                   Paint(*sprite_painters[sprite_tree], id, pose, facing));
        }
        for (NamedFile& file : set.Build())
            files.push_back(std::move(file));
    }
    return files;
}

Bytes HeroDescriptionFile() {
    const std::array<std::pair<int32_t, int32_t>, 4> hand_points = {std::pair{-10, -14}, std::pair{10, -14},
                                                                    std::pair{0, -22}, std::pair{0, -6}};
    std::vector<HeroDescrBlock> blocks;
    // Every state a strike or cast plays: the attacks, conjuring and casting.
    for (const char* state : {"ah", "as", "ap", "ab", "at", "ac", "co", "cd"}) {
        HeroDescrEntry entry{"*", 4, {}};
        if (std::string(state) == "at" || std::string(state) == "cd")
            entry.launch_offsets = hand_points;
        blocks.push_back({state, {entry}, {}, {}});
    }
    return WriteHeroDescription(blocks);
}

Bytes HeroSkinFile() {
    // Light and shade per faction: human, mountain, elf, undead.
    const uint32_t tones[4][2] = {{Rgb(0xE8, 0xB8, 0x90), Rgb(0xB0, 0x80, 0x60)},
                                  {Rgb(0xC8, 0x90, 0x68), Rgb(0x98, 0x60, 0x48)},
                                  {Rgb(0xF0, 0xD8, 0xB8), Rgb(0xC0, 0xA8, 0x88)},
                                  {Rgb(0xA8, 0xB8, 0xA0), Rgb(0x78, 0x88, 0x70)}};
    std::vector<ColorRemapEntry> remaps;
    for (int faction = 0; faction < 4; ++faction) {
        std::vector<std::pair<uint32_t, uint32_t>> pairs = {
            {ToPaletteColor(kSkinLight), ToPaletteColor(tones[faction][0])},
            {ToPaletteColor(kSkinShade), ToPaletteColor(tones[faction][1])}};
        std::sort(pairs.begin(), pairs.end());
        ColorRemapEntry remap{kSkinSetNames[faction], {}, {}};
        for (const auto& [from, to] : pairs) {
            remap.from.push_back(from);
            remap.to.push_back(to);
        }
        remaps.push_back(std::move(remap));
    }
    return WriteColorRemapSet(remaps);
}

}  // namespace gamedata
