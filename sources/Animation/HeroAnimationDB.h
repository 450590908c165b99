// HeroAnimationDB: the animations, item pictures, strike descriptions and skin colours that every hero
// doll shares, loaded once from the "man/" data.
#pragma once

#include "engine/core/block_array.h"
#include "engine/core/geometry.h"
#include "engine/core/types.h"
#include "engine/core/vector.h"
#include "engine/data/palette.h"
#include "engine/math/fixed.h"
#include "engine/render/color_remap.h"
#include "engine/render/picture.h"
#include "sources/Animation/FrameCache.h"

namespace lumora {
class ByteStream;
class System;
}  // namespace lumora

// Doll layers: 0 body, 1 shield, 2 cloak, 3 helmet, 4 head, 5 hair, 6 ears, 7 hands, 8 legs, 9 the sprite
// layer of both one-handed weapon layers (no animation of its own), 10 right-hand weapon, 11 left-hand
// weapon, 12 two-handed weapon, 13 bow, 14 bow effect, 15 crossbow, 16 shadow, 17 blood.
constexpr lumora::u8 kHeroLayerCount = 18;
constexpr lumora::u8 kHeroOneHandedSpriteLayer = 9;
// Hand contexts of an animation name, by value: "e" 0, "r" 1, "l" 2, "s" 3, "b" 4, "bw" 5, "cbw" 6, "w" 7;
// "*" stands for all of them.
constexpr lumora::u8 kHeroContextCount = 8;
// Key part of a name whose state or direction code is unknown: such entries are never found.
constexpr lumora::u8 kHeroUnknownCode = 255;

// One row of the start-up load: an animation tree, the sprite tree of its item pictures, the doll layer.
struct HeroLoadStep {
    const char* tree;
    const char* sprite_tree;
    lumora::u8 layer;
};
constexpr lumora::i32 kHeroLoadStepCount = 17;
extern const HeroLoadStep kHeroLoadSteps[kHeroLoadStepCount];

// An animation of one doll layer for one key.
struct HeroAnimationEntry {
    lumora::u8 layer = 0;
    lumora::u8 direction = 0;  // 0 left, 1 right, 2 up, 3 down
    lumora::u8 state = 0;      // BaseActorState value
    lumora::u8 context = 0;    // hand context
    // The run to play: its named entry, the frames, a null slot. The frames' pieces carry the picture
    // index of their name in the entry's tree (Picture::tag, -1 for a name no sprite has) and neither
    // image frame nor name: the doll takes each piece's image from the frame table.
    lumora::Picture** frames = nullptr;
};

// The strike description of one (state, context): when a blow lands and where a missile starts.
struct HeroDescription {
    lumora::u8 state = 0;
    lumora::u8 context = 0;
    lumora::Fixed strike_time = 0;    // seconds from the animation's start
    lumora::Point launch_offsets[4];  // by direction 0..3; zero except for the states "at" and "cd"
};

// Owned by the game object, loaded at the first game session through GameGraphics::LoadAnimationDB, then
// used unchanged. The tables are searched only after SortTables.
class HeroAnimationDB {
public:
    HeroAnimationDB() = default;
    ~HeroAnimationDB() = default;
    HeroAnimationDB(const HeroAnimationDB&) = delete;
    HeroAnimationDB& operator=(const HeroAnimationDB&) = delete;

    // Stores the system (log, pack and renderer); bound is set when it is non-null.
    void SetSystem(lumora::System* system_object);

    // Adds the animations of the tree for the layer (0..17) with the pictures of its sprite tree: frame-
    // table entries for every sprite picture, animation-table entries for every named animation. False,
    // mostly with an "ERROR: Animation ..." line, when unbound, a name is missing or a tree is bad.
    bool LoadAnimations(const char* tree, const char* sprite_tree, lumora::u8 layer);
    // Reads the strike descriptions of "man/description.dat"; false on a missing or malformed file.
    bool LoadDescription();
    // Reads "man/skin_plt.dat": exactly four sets, one per faction's name; false (without a message)
    // otherwise.
    bool LoadSkinPalettes();
    // Runs the load step load_step (nothing after the last) and moves on; a failure sets load_failed.
    bool LoadStep();
    // Adds the animation-table entries of every named run of palette for the layer; false with an
    // "ERROR: Animation Parsing: ..." line at the first name that is not <state>_<contexts>_<direction>.
    bool ParseAnimations(lumora::u8 layer, const lumora::Palette& palette);
    // Sorts the frame, animation and description tables for the lookups.
    void SortTables();

    // Bit c set for every hand context c of the comma-separated list of length characters ("*" sets all);
    // 0 for an empty list, an empty item or an unknown code.
    static lumora::u32 ParseContexts(const char* text, lumora::u32 length);
    // The BaseActorState of a state code ("i" 0 ... "d" 10), or -1.
    static lumora::i32 ParseState(const char* text, lumora::u32 length);
    // The direction of a direction code ("l" 0, "r" 1, "u" 2, "d" 3), or -1.
    static lumora::i32 ParseDirection(const char* text, lumora::u32 length);
    // The sprite layer whose pictures a layer draws: 9 for layers 10 and 11, else the layer.
    static lumora::u8 SpriteLayer(lumora::u8 layer) {
        return layer == 10 || layer == 11 ? kHeroOneHandedSpriteLayer : layer;
    }

    // The image frame of a sprite picture, or null (the frame-table lookup of the doll drawing).
    const lumora::ImageFrame* FindAnimation(lumora::u8 sprite_layer, lumora::i16 item_graphic_id,
                                            lumora::u8 picture_index) const {
        return frame_table.Find(sprite_layer, item_graphic_id, picture_index);
    }
    // The run of the animation with that key (its named entry's slot), or null.
    lumora::Picture** FindFrames(lumora::u8 layer, lumora::u8 direction, lumora::u8 state,
                                 lumora::u8 context) const;
    // The strike description of (state, context), or null.
    const HeroDescription* FindDescription(lumora::u8 state, lumora::u8 context) const;
    // The skin colours of a faction (1..4) while exactly four sets are loaded, else null.
    const lumora::ColorRemap* SkinSet(lumora::i32 faction) const;

    lumora::System* system = nullptr;
    lumora::i32 bound = 0;
    lumora::BlockArray<lumora::Picture> pictures;     // every named entry and piece of the animation trees
    lumora::i32 load_step = 0;                        // the next row of kHeroLoadSteps, 0..17
    lumora::i32 load_failed = 0;                      // a step or the description or skin load failed
    lumora::BlockArray<lumora::Palette> frame_lists;  // one run per named animation
    lumora::Vector<HeroAnimationEntry> animation_table;
    FrameCache frame_table;
    lumora::Vector<HeroDescription> description_table;
    lumora::ColorRemapSet skin_sets;
    lumora::u8 faction_skin_sets[4] = {};  // index into skin_sets for factions 1..4

private:
    // The rest of LoadAnimations once the animation tree is exported into palette.
    bool LoadSprites(const char* tree, const char* sprite_tree, lumora::u8 layer, lumora::Palette& palette);
    // Reads the entries of one description block up to block_end; false after the logged failure.
    bool ReadDescriptionBlock(lumora::ByteStream& in, lumora::u32 block_end, lumora::u8 state);
    // Logs text immediately followed by tail.
    void LogLine(const char* text, const char* tail);
};
