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

// Items and other parts are drawn in light neutral colours, so that their tints show.
constexpr uint32_t kCloth = Rgb(0xA0, 0xA0, 0xA0);
constexpr uint32_t kClothDark = Rgb(0x70, 0x70, 0x70);
constexpr uint32_t kHair = Rgb(0xC0, 0xC0, 0xC0);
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

// Where a pose puts the hands: left hand, right hand.
struct Hands {
    int lx, ly, rx, ry;
};

Hands HandsOf(Pose pose) {
    switch (pose) {
        case kStepA:
            return {3, 15, 12, 17};
        case kStepB:
            return {3, 17, 12, 15};
        case kStrike:
            return {3, 16, 13, 8};
        default:
            return {3, 17, 12, 17};
    }
}

void DrawArms(Canvas& c, Pose pose, uint32_t color) {
    const Hands h = HandsOf(pose);
    c.DrawLine(4, 10, h.lx, h.ly, color);
    c.DrawLine(11, 10, h.rx, h.ry, color);
}

// The townsfolk's clothes: a shirt under a leather apron (shopkeeper, smith), a long robe (the elders,
// villagers) and a guard's mail under a red tabard.
Canvas TownsfolkBody(int id, Pose pose) {
    Canvas c(kSpriteWidth, kSpriteHeight);
    switch (id) {
        case kDollApron:
            c.FillRect(4, 9, 8, 10, kLinen);
            c.FillRect(10, 9, 2, 10, kLinenShade);
            c.FillRect(5, 12, 6, 9, kLeather);
            c.FillRect(5, 12, 6, 1, kLeatherShade);
            c.Set(4, 11, kLeatherShade);
            c.Set(11, 11, kLeatherShade);
            DrawArms(c, pose, kLinen);
            break;
        case kDollRobe:
            // Down to the knees: the legs' layer lies over the body's.
            c.FillRect(4, 9, 8, 12, kRobe);
            c.FillRect(3, 17, 10, 5, kRobe);
            c.FillRect(10, 9, 2, 13, kRobeShade);
            c.FillRect(7, 9, 1, 13, kRobeShade);
            c.FillRect(4, 15, 8, 1, kLeather);
            DrawArms(c, pose, kRobe);
            break;
        default:  // the tabard
            c.FillRect(4, 9, 8, 10, kSteel);
            c.FillRect(10, 9, 2, 10, kClothDark);
            c.FillRect(6, 9, 4, 12, kTabard);
            c.FillRect(6, 13, 4, 1, kGoldTrim);
            DrawArms(c, pose, kSteel);
            break;
    }
    c.FillRect(7, 8, 2, 1, kSkinShade);
    return c;
}

Canvas Body(int id, Pose pose) {
    if (id >= kDollApron)
        return TownsfolkBody(id, pose);
    Canvas c(kSpriteWidth, kSpriteHeight);
    const bool armour = id >= 8;
    const int narrow = !armour && id % 2 == 1 ? 1 : 0;
    c.FillRect(4 + narrow, 9, 8 - 2 * narrow, 10, armour ? kCloth : kSkinLight);
    c.FillRect(10 - narrow, 9, 2, 10, armour ? kClothDark : kSkinShade);
    c.FillRect(7, 8, 2, 1, kSkinShade);
    DrawArms(c, pose, armour ? kCloth : kSkinLight);
    return c;
}

Canvas Legs(int /*id*/, Pose pose) {
    Canvas c(kSpriteWidth, kSpriteHeight);
    const int left = pose == kStepA ? -1 : (pose == kStrike ? -2 : 0);
    const int right = pose == kStepB ? 1 : (pose == kStrike ? 2 : 0);
    c.DrawLine(6, 19, 6 + left, 27, kSkinLight);
    c.DrawLine(7, 19, 7 + left, 27, kSkinShade);
    c.DrawLine(8, 19, 8 + right, 27, kSkinLight);
    c.DrawLine(9, 19, 9 + right, 27, kSkinShade);
    return c;
}

Canvas HandsPicture(int /*id*/, Pose pose) {
    Canvas c(kSpriteWidth, kSpriteHeight);
    const Hands h = HandsOf(pose);
    c.FillRect(h.lx - 1, h.ly, 2, 2, kSkinShade);
    c.FillRect(h.rx, h.ry, 2, 2, kSkinShade);
    return c;
}

Canvas Head(int id, Pose /*pose*/) {
    Canvas c(kSpriteWidth, kSpriteHeight);
    c.FillCircle(8, 4, 4, kSkinLight);
    c.Set(6, 4, kEyes);
    c.Set(9, 4, kEyes);
    if (id % 2 == 1)
        c.Set(8, 7, kSkinShade);
    return c;
}

Canvas Ears(int id, Pose /*pose*/) {
    Canvas c(kSpriteWidth, kSpriteHeight);
    const int length = id == 1 ? 3 : 1;  // elves' ears are long
    c.DrawLine(3, 4, 3 - (length - 1), 4 - (length - 1), kSkinShade);
    c.DrawLine(12, 4, 12 + (length - 1), 4 - (length - 1), kSkinShade);
    return c;
}

Canvas HairPicture(int id, Pose /*pose*/) {
    Canvas c(kSpriteWidth, kSpriteHeight);
    const int style = id / 2;
    const bool long_hair = id % 2 == 1;
    c.FillRect(4, 0, 8, 2 + style % 2, kHair);
    if (style >= 2)
        c.FillRect(4, 2, 1, 3, kHair);
    if (style == 3)
        c.FillRect(11, 2, 1, 3, kHair);
    if (long_hair) {
        c.DrawLine(4, 2, 4, 10, kHair);
        c.DrawLine(11, 2, 11, 10, kHair);
    }
    return c;
}

Canvas Helmet(int id, Pose /*pose*/) {
    Canvas c(kSpriteWidth, kSpriteHeight);
    if (id == kDollHood) {
        // A hunter's hood: over the head and down the sides of the face.
        c.FillRect(4, 0, 8, 2, kHood);
        c.FillRect(3, 1, 2, 8, kHood);
        c.FillRect(11, 1, 2, 8, kHood);
        c.FillRect(4, 0, 8, 1, kHoodShade);
        c.Set(12, 8, kHoodShade);
        return c;
    }
    if (id == kDollHat) {
        // A brimmed felt hat.
        c.FillRect(5, 0, 6, 2, kLeather);
        c.FillRect(5, 1, 6, 1, kGoldTrim);
        c.FillRect(2, 2, 12, 1, kLeatherShade);
        return c;
    }
    c.FillRect(3, 0, 10, 2, kSteel);
    c.FillRect(3, 2, 10, 1, kClothDark);
    return c;
}

Canvas Cloak(int id, Pose pose) {
    Canvas c(kSpriteWidth, kSpriteHeight);
    const int sway = pose == kStepA ? -1 : (pose == kStepB ? 1 : 0);
    if (id == kDollHunterCloak) {
        // A long green cloak that reaches the heels.
        for (int x = 0; x < 2; ++x) {
            c.DrawLine(4 - x, 9, 3 - x + sway, 25, kHood);
            c.DrawLine(11 + x, 9, 12 + x + sway, 25, kHood);
        }
        c.FillRect(4, 9, 8, 1, kHoodShade);
        c.Set(8, 9, kGoldTrim);
        return c;
    }
    c.DrawLine(4, 9, 3 + sway, 22, kCloth);
    c.DrawLine(11, 9, 12 + sway, 22, kCloth);
    c.FillRect(4, 9, 8, 1, kClothDark);
    return c;
}

Canvas Shield(int /*id*/, Pose pose) {
    Canvas c(kSpriteWidth, kSpriteHeight);
    const Hands h = HandsOf(pose);
    c.FillCircle(h.lx, h.ly, 3, kCloth);
    c.Set(h.lx, h.ly, kSteel);
    return c;
}

// A one-handed or two-handed blade, a bow, a smith's hammer or a guard's spear held in the right hand.
Canvas Weapon(int id, Pose pose, int reach) {
    Canvas c(kSpriteWidth, kSpriteHeight);
    const Hands h = HandsOf(pose);
    if (id == kDollHammer) {
        const int tip = pose == kStrike ? h.ry - 6 : h.ry - 5;
        c.DrawLine(h.rx + 1, h.ry, h.rx + 1, tip, kWood);
        c.FillRect(h.rx - 1, tip - 2, 5, 3, kSteel);
        return c;
    }
    if (id == kDollSpear) {
        c.DrawLine(h.rx + 1, h.ry + 5, h.rx + 1, h.ry - 14, kWood);
        c.DrawLine(h.rx + 1, h.ry - 15, h.rx + 1, h.ry - 17, kSteel);
        c.Set(h.rx, h.ry - 15, kSteel);
        c.Set(h.rx + 2, h.ry - 15, kSteel);
        return c;
    }
    if (id == 2) {
        c.DrawLine(h.rx + 1, h.ry - 6, h.rx + 3, h.ry, kWood);
        c.DrawLine(h.rx + 3, h.ry, h.rx + 1, h.ry + 6, kWood);
        c.DrawLine(h.rx + 1, h.ry - 6, h.rx + 1, h.ry + 6, kHair);
    } else if (pose == kStrike) {
        c.DrawLine(h.rx, h.ry, h.rx + 2, h.ry - reach, kSteel);
    } else {
        c.DrawLine(h.rx + 1, h.ry, h.rx + 3, h.ry - reach, kSteel);
    }
    return c;
}

Canvas Crossbow(int /*id*/, Pose pose) {
    Canvas c(kSpriteWidth, kSpriteHeight);
    const Hands h = HandsOf(pose);
    c.DrawLine(h.rx - 2, h.ry - 1, h.rx + 3, h.ry - 1, kWood);
    c.DrawLine(h.rx + 1, h.ry - 4, h.rx + 1, h.ry + 2, kSteel);
    return c;
}

Canvas BowEffect(int /*id*/, Pose pose) {
    Canvas c(kSpriteWidth, kSpriteHeight);
    if (pose == kStrike)
        c.FillCircle(HandsOf(pose).rx + 2, HandsOf(pose).ry, 1, kSpark);
    return c;
}

Canvas ShadowPicture(int /*id*/, Pose /*pose*/) {
    Canvas c(kSpriteWidth, kSpriteHeight);
    c.FillRect(3, 25, 10, 3, kShadow);
    return c;
}

Canvas BloodPicture(int /*id*/, Pose pose) {
    Canvas c(kSpriteWidth, kSpriteHeight);
    c.Set(7, 12, kBlood);
    c.Set(9, 15, kBlood);
    if (pose == kStrike)
        c.FillRect(6, 24, 3, 1, kBlood);
    return c;
}

using Painter = std::function<Canvas(int, Pose)>;

struct TreeArt {
    HeroTreeDesign design;
    int depth;  // the pieces' depth offset: the doll's layers cover each other in this order
    Painter paint;
};

std::vector<int> Range(int count) {
    std::vector<int> ids(count);
    for (int i = 0; i < count; ++i)
        ids[i] = i;
    return ids;
}

const std::vector<TreeArt>& Trees() {
    static const std::vector<TreeArt> trees = [] {
        const Painter one_handed = [](int id, Pose pose) { return Weapon(id, pose, 8); };
        const Painter two_handed = [](int id, Pose pose) { return Weapon(id, pose, 12); };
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
            {{"man/blood", "man/bloodspr", 17, {0}}, 99, BloodPicture},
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

Bytes AnimationTree(int depth) {
    DtWriter tree;
    // The pieces need an image-list entry to show; the client reads these trees without their images.
    const uint32_t image = tree.AddImage({0, 0, 0, kSpriteWidth, kSpriteHeight});
    DtBlock block;
    block.x = kSpriteX;
    block.y = kSpriteY;
    block.depth = depth;
    for (const char* state : kHeroStateCodes) {
        for (const char* direction : {"l", "r", "u", "d"}) {
            const std::string name = std::string(state) + "_*_" + direction;
            DtWriter::NodeId animation = tree.AddAnimation(DtWriter::kRoot, name);
            for (const auto& [pose, ticks] : FramesOf(state)) {
                DtWriter::NodeId frame = tree.AddFrameSet(animation, ticks);
                tree.AddImageRef(tree.AddBlock(frame, kHeroPoses[pose], block), static_cast<int32_t>(image));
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
        files.push_back({art.design.tree + ".dt", AnimationTree(art.depth)});
        if (sprite_painters.emplace(art.design.sprite_tree, &art.paint).second)
            sprite_ids[art.design.sprite_tree] = art.design.item_graphic_ids;
    }
    for (const auto& [sprite_tree, ids] : sprite_ids) {
        PictureSet set(sprite_tree);
        for (int id : ids) {
            const std::string item = std::to_string(id);
            set.AddBlockGroup(item);
            for (Pose pose : {kStand, kStepA, kStepB, kStrike})
                set.AddPicture(item, kHeroPoses[pose], (*sprite_painters[sprite_tree])(id, pose));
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
