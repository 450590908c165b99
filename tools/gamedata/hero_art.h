// The hero doll of the demo data, drawn in code: the 17 animation trees under "man/" with their sprite
// trees, the strike descriptions "man/description.dat" and the skin colours "man/skin_plt.dat".
#pragma once

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "tools/gamedata/bytes.h"
#include "tools/gamedata/colors.h"
#include "tools/gamedata/named_file.h"

namespace gamedata {

// The colours the bare body parts (body, head, ears, hands, legs) are drawn with; every skin set of
// "man/skin_plt.dat" replaces both.
inline constexpr uint32_t kSkinLight = Rgb(0xE8, 0xB8, 0x90);
inline constexpr uint32_t kSkinShade = Rgb(0xB0, 0x80, 0x60);

// Doll picture ids of the townsfolk's looks, for the items that non-player characters wear: the body
// tree's leather apron over a shirt (shopkeeper, smith), long robe (elder, villager) and red tabard over
// mail (guard); the helmet tree's green hood (hunter) and brimmed hat (villager, shopkeeper); the cloak
// tree's long green cloak (hunter); a one-handed smith's hammer and a two-handed guard's spear.
inline constexpr int kDollApron = 30;
inline constexpr int kDollRobe = 31;
inline constexpr int kDollTabard = 32;
inline constexpr int kDollHood = 33;
inline constexpr int kDollHat = 34;
inline constexpr int kDollHunterCloak = 35;
inline constexpr int kDollHammer = 36;
inline constexpr int kDollSpear = 37;

// Skin set names by faction 1..4.
inline constexpr const char* kSkinSetNames[4] = {"skin-human", "skin-mountain", "skin-elf", "skin-undead"};

// The state codes of the doll's animations, by doll state 0..10. A tree animates a state in all four
// directions for every hand context ("<state>_*_<direction>"), each frame the picture of its pose in that
// direction.
inline constexpr const char* kHeroStateCodes[11] = {"i",  "m",  "ah", "as", "ap", "ab",
                                                    "at", "ac", "co", "cd", "d"};

// One animation tree of the doll: its sprite tree, its doll layer, the item graphic ids the sprite tree
// holds pictures for and the states the tree has animations for (a layer without an animation for the
// doll's state stays empty).
struct HeroTreeDesign {
    std::string tree;         // such as "man/body"
    std::string sprite_tree;  // such as "man/bodyspr"
    int layer = 0;
    std::vector<int> item_graphic_ids;
    std::vector<std::string> states{std::begin(kHeroStateCodes), std::end(kHeroStateCodes)};
};

// The 17 trees in the client's load order. Bare parts are numbered as the doll numbers them (body, head,
// hands, legs 0..7 by gender and faction, ears 0..2, hair 0..7 by style and gender, shadow, blood and bow
// effect 0); item graphics by the demo items' doll picture ids.
const std::vector<HeroTreeDesign>& HeroTrees();

// The four poses every sprite holds, each in the four facings: the picture "<pose>_<facing>" (such as
// "step_a_u"); the animations show them by name.
inline constexpr const char* kHeroPoses[4] = {"stand", "step_a", "step_b", "strike"};
// The facings by direction 0..3 (left, right, up: the back seen, down: the front seen), spelled as the
// animation names spell the direction.
inline constexpr const char* kHeroFacings[4] = {"l", "r", "u", "d"};

// Each animation tree (without images: the client takes every picture from the sprite trees) and each
// sprite tree with its image pages.
std::vector<NamedFile> HeroAnimationFiles();
// The strike descriptions of the attack and cast states.
Bytes HeroDescriptionFile();
// The four skin sets.
Bytes HeroSkinFile();

}  // namespace gamedata
