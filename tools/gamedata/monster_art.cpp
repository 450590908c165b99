// The demo's monsters and interactive object: animation trees, descriptions and colour sets.
#include "tools/gamedata/monster_art.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "tools/gamedata/canvas.h"
#include "tools/gamedata/color_remap_writer.h"
#include "tools/gamedata/colors.h"
#include "tools/gamedata/picture_set.h"

namespace gamedata {
namespace {

enum Pose { kStand, kStepA, kStepB, kStrike, kFlinch, kDead };
enum Direction { kLeft, kRight, kBack, kFace };

// The two body colours every monster is drawn with; its colour sets replace both.
constexpr uint32_t kFurLight = Rgb(0x90, 0x90, 0x98);
constexpr uint32_t kFurDark = Rgb(0x58, 0x58, 0x60);
constexpr uint32_t kEye = Rgb(0xF0, 0xE0, 0x40);
constexpr uint32_t kSpit = Rgb(0x60, 0xE0, 0x60);
constexpr uint32_t kWood = Rgb(0x90, 0x68, 0x40);
constexpr uint32_t kWoodDark = Rgb(0x60, 0x40, 0x20);
constexpr uint32_t kGold = Rgb(0xF0, 0xC8, 0x30);
constexpr uint32_t kLock = Rgb(0x50, 0x50, 0x58);

constexpr int kSide = 24;  // every monster frame is one square picture, feet at the actor's position

Canvas Wolf(Direction direction, Pose pose) {
    Canvas c(kSide, kSide);
    if (pose == kDead) {
        c.FillRect(3, 17, 18, 5, kFurDark);
        c.FillRect(2, 15, 5, 4, kFurLight);
        return c;
    }
    const int lift = pose == kFlinch ? -1 : 0;
    const bool side = direction == kLeft || direction == kRight;
    if (side) {
        c.FillRect(5, 10 + lift, 14, 6, kFurLight);
        c.FillRect(5, 15 + lift, 14, 1, kFurDark);
        const int head_x = direction == kLeft ? 1 : 17;
        const int reach = pose == kStrike ? (direction == kLeft ? -1 : 1) : 0;
        c.FillRect(head_x + reach, 7 + lift, 6, 5, kFurLight);
        c.Set(head_x + reach + (direction == kLeft ? 1 : 4), 8 + lift, kEye);
        const int swing = pose == kStepA ? 1 : (pose == kStepB ? -1 : 0);
        for (int leg : {6, 9, 14, 17})
            c.DrawLine(leg, 16 + lift, leg + swing, 21, kFurDark);
    } else {
        c.FillRect(8, 8 + lift, 8, 13, kFurLight);
        c.FillRect(9, 4 + lift + (pose == kStrike ? 1 : 0), 6, 5, direction == kBack ? kFurDark : kFurLight);
        if (direction == kFace) {
            c.Set(10, 6 + lift, kEye);
            c.Set(13, 6 + lift, kEye);
        }
        const int swing = pose == kStepA ? 1 : (pose == kStepB ? -1 : 0);
        c.DrawLine(9, 19, 9, 21 + swing, kFurDark);
        c.DrawLine(14, 19, 14, 21 - swing, kFurDark);
    }
    return c;
}

Canvas Slime(Direction direction, Pose pose) {
    Canvas c(kSide, kSide);
    if (pose == kDead) {
        c.FillRect(3, 19, 18, 3, kFurLight);
        c.FillRect(5, 18, 14, 1, kFurDark);
        return c;
    }
    const int squash = pose == kStepA || pose == kStrike ? 2 : (pose == kFlinch ? -1 : 0);
    const int radius = 7;
    c.FillCircle(12, 14 + squash, radius, kFurLight);
    c.FillRect(6, 20, 12, 2, kFurDark);
    if (direction != kBack) {
        const int eye_x = direction == kLeft ? 8 : (direction == kRight ? 14 : 10);
        c.Set(eye_x, 12 + squash, kEye);
        c.Set(eye_x + 3, 12 + squash, kEye);
    }
    return c;
}

using Painter = std::function<Canvas(Direction, Pose)>;

DtBlock FeetBlock() {
    DtBlock block;
    block.x = -kSide / 2;
    block.y = -kSide + 2;
    return block;
}

AnimationFrame Frame(const Canvas& image, uint32_t ticks) {
    return AnimationFrame{ticks, {PicturePiece{image, FeetBlock()}}};
}

// The poses of one animation with their display times.
std::vector<std::pair<Pose, uint32_t>> PosesOf(const std::string& prefix) {
    if (prefix == "stand-")
        return {{kStand, 10}, {kStepA, 10}};
    if (prefix == "walk-")
        return {{kStepA, 4}, {kStepB, 4}};
    if (prefix == "damage-")
        return {{kFlinch, 6}};
    return {{kStand, 4}, {kStrike, 8}};  // the attacks
}

void AddMonsterTree(std::vector<NamedFile>& files, const MonsterDesign& design, const Painter& paint) {
    PictureSet set("monsters/" + design.tree);
    std::vector<std::string> prefixes = {"stand-", "walk-", "damage-"};
    bool named[3] = {};
    for (const std::string& word : design.description.attack_kinds) {
        for (int kind = 0; kind < 3; ++kind)
            named[kind] = named[kind] || word == kMonsterKindWords[kind];
    }
    for (int kind = 0; kind < 3; ++kind) {
        if (named[kind])
            prefixes.push_back(std::string("a-") + kMonsterKindWords[kind] + "-");
    }
    for (const std::string& prefix : prefixes) {
        for (int direction = kLeft; direction <= kFace; ++direction) {
            std::vector<AnimationFrame> frames;
            for (const auto& [pose, ticks] : PosesOf(prefix))
                frames.push_back(Frame(paint(static_cast<Direction>(direction), pose), ticks));
            set.AddAnimation("animation", prefix + kMonsterDirections[direction], std::move(frames));
        }
    }
    set.AddAnimation("animation", "die", {Frame(paint(kFace, kDead), 10)});
    if (named[1]) {
        Canvas shot(4, 4);
        shot.FillCircle(2, 2, 2, kSpit);
        Canvas splash(8, 8);
        for (int i = 0; i < 4; ++i)
            splash.Set(1 + 2 * i, i % 2 == 0 ? 1 : 6, kSpit);
        set.AddAnimation("animation", "shot", {AnimationFrame{2, {PicturePiece{shot, {}}}}});
        set.AddAnimation("animation", "shot_end", {AnimationFrame{6, {PicturePiece{splash, {}}}}});
    }
    for (NamedFile& file : set.Build())
        files.push_back(std::move(file));
}

// Each set recolours the two body colours.
Bytes Palettes(const std::vector<std::string>& names, const std::vector<std::pair<uint32_t, uint32_t>>& tones) {
    std::vector<ColorRemapEntry> remaps;
    for (size_t i = 0; i < names.size(); ++i) {
        std::vector<std::pair<uint32_t, uint32_t>> pairs = {{ToPaletteColor(kFurLight), ToPaletteColor(tones[i].first)},
                                                            {ToPaletteColor(kFurDark), ToPaletteColor(tones[i].second)}};
        std::sort(pairs.begin(), pairs.end());
        ColorRemapEntry remap{names[i], {}, {}};
        for (const auto& [from, to] : pairs) {
            remap.from.push_back(from);
            remap.to.push_back(to);
        }
        remaps.push_back(std::move(remap));
    }
    return WriteColorRemapSet(remaps);
}

Canvas Chest(int lid, uint32_t glow, bool locked) {
    Canvas c(kSide, kSide);
    c.FillRect(3, 12, 18, 10, kWood);
    c.DrawRect(3, 12, 18, 10, kWoodDark);
    c.FillRect(3, 12 - lid, 18, 3, kWoodDark);
    if (glow)
        c.FillRect(6, 13, 12, 2, glow);
    c.FillRect(11, 15, 2, 3, locked ? kLock : kGold);
    return c;
}

}  // namespace

const std::vector<MonsterDesign>& DemoMonsters() {
    static const std::vector<MonsterDesign> monsters = [] {
        MonsterDesign wolf;
        wolf.tree = "wolf";
        wolf.description.group = "s/wolf";
        wolf.description.height = 22;
        wolf.description.attack_kinds = {"ml", "ml", "no"};
        for (int direction = 0; direction < 4; ++direction)
            wolf.description.strikes[0][direction] = {8, 0, 0};
        wolf.palettes = {"wolf-grey", "wolf-brown"};

        MonsterDesign slime;
        slime.tree = "slime";
        slime.description.group = "s/slime";
        slime.description.height = 18;
        slime.description.attack_kinds = {"ml", "rg", "no"};
        const std::pair<int32_t, int32_t> mouth[4] = {{-6, -10}, {6, -10}, {0, -14}, {0, -8}};
        for (int direction = 0; direction < 4; ++direction) {
            slime.description.strikes[0][direction] = {6, 0, 0};
            slime.description.strikes[1][direction] = {10, mouth[direction].first, mouth[direction].second};
        }
        slime.palettes = {"slime-green", "slime-blue"};
        return std::vector<MonsterDesign>{wolf, slime};
    }();
    return monsters;
}

std::vector<NamedFile> MonsterFiles() {
    std::vector<NamedFile> files;
    const std::vector<std::pair<uint32_t, uint32_t>> tones[2] = {
        {{Rgb(0x98, 0x98, 0xA0), Rgb(0x60, 0x60, 0x68)}, {Rgb(0xA0, 0x78, 0x50), Rgb(0x68, 0x48, 0x30)}},
        {{Rgb(0x60, 0xC0, 0x60), Rgb(0x30, 0x80, 0x30)}, {Rgb(0x60, 0x80, 0xE0), Rgb(0x30, 0x48, 0xA0)}}};
    const Painter painters[2] = {Wolf, Slime};
    for (size_t i = 0; i < DemoMonsters().size(); ++i) {
        const MonsterDesign& design = DemoMonsters()[i];
        AddMonsterTree(files, design, painters[i]);
        files.push_back({MonsterDescriptionName(design.tree), WriteMonsterDescription(design.description)});
        files.push_back({"monsters/" + design.tree + "_plt.dat", Palettes(design.palettes, tones[i])});
    }
    return files;
}

std::vector<NamedFile> IaObjectFiles() {
    PictureSet set("ia_objects/object1");
    set.AddAnimation("animation", kIaObjectStates[0],
                     {Frame(Chest(0, 0, true), 15), Frame(Chest(0, kGold, true), 5)});
    set.AddAnimation("animation", kIaObjectStates[1],
                     {Frame(Chest(1, 0, false), 4), Frame(Chest(3, 0, false), 4), Frame(Chest(5, kGold, false), 4)});
    set.AddAnimation("animation", kIaObjectStates[2], {Frame(Chest(5, kGold, false), 20)});
    set.AddAnimation("animation", kIaObjectStates[3], {Frame(Chest(0, 0, true), 20)});
    return set.Build();
}

}  // namespace gamedata
