// HeroAnimationDB: the animations, item pictures, strike descriptions and skin colours that every hero
// doll shares, loaded once from the "man/" data.
#include "sources/Animation/HeroAnimationDB.h"

#include <cstring>

#include "engine/core/byte_stream.h"
#include "engine/core/map.h"
#include "engine/core/quick_sort.h"
#include "engine/core/string.h"
#include "engine/core/text.h"
#include "engine/data/dt_resource.h"
#include "engine/pack/pack_dir.h"
#include "engine/system/system.h"

using lumora::BlockArray;
using lumora::ByteStream;
using lumora::DtNode;
using lumora::DtProperty;
using lumora::DtResource;
using lumora::i16;
using lumora::i32;
using lumora::Palette;
using lumora::Picture;
using lumora::String;
using lumora::u16;
using lumora::u32;
using lumora::u64;
using lumora::u8;

// One row per load step: the animation tree, the sprite tree with the item pictures, and the doll
// layer both belong to. Left and right hand share one sprite tree. Layer 9 has no row.
const HeroLoadStep kHeroLoadSteps[kHeroLoadStepCount] = {
    {"man/right_handed", "man/1_handedspr", 10},
    {"man/left_handed", "man/1_handedspr", 11},
    {"man/2_handed", "man/2_handedspr", 12},
    {"man/bow", "man/bowspr", 13},
    {"man/bow_fx", "man/bow_fxspr", 14},
    {"man/crossbow", "man/crossbowspr", 15},
    {"man/body", "man/bodyspr", 0},
    {"man/helmet", "man/helmetspr", 3},
    {"man/hands", "man/handsspr", 7},
    {"man/legs", "man/legsspr", 8},
    {"man/head", "man/headspr", 4},
    {"man/shield", "man/shieldspr", 1},
    {"man/cloak", "man/cloakspr", 2},
    {"man/hair", "man/hairspr", 5},
    {"man/ears", "man/earsspr", 6},
    {"man/shadow", "man/shadowspr", 16},
    {"man/blood", "man/bloodspr", 17},
};

namespace {

constexpr const char* kDescriptionFile = "man/description.dat";
constexpr const char* kSkinFile = "man/skin_plt.dat";
// Opens every block of the description file; LoadDescription gives up at the first block that
// starts with something else.
constexpr u32 kDescriptionMarker = 0xAAAAAAAA;
// One animation tick in Fixed seconds.
constexpr u32 kTickFixed = 2184;
// The states whose description entries carry launch offsets: "at" and "cd".
constexpr u8 kStateAT = 6;
// This and kStateAT are positions in kStateCodes and have to change with it if codes are inserted
// or reordered.
constexpr u8 kStateCD = 9;
// Picture indexes are bytes in the frame table.
constexpr i32 kMaxPictureNames = 256;

// The position of a code is the byte stored in the table keys, so the order here fixes what
// FindFrames and FindDescription expect for state and direction.
const char* const kStateCodes[] = {"i", "m", "ah", "as", "ap", "ab", "at", "ac", "co", "cd", "d"};
const char* const kDirectionCodes[] = {"l", "r", "u", "d"};
// The position is also the bit number in the masks made by ParseContexts.
const char* const kContextCodes[kHeroContextCount] = {"e", "r", "l", "s", "b", "bw", "cbw", "w"};
// Skin set names by faction 1..4.
const char* const kSkinNames[4] = {"skin-human", "skin-mountain", "skin-elf", "skin-undead"};

// The position of the code equal to the length characters of text in codes, or -1.
template <u32 kCount>
i32 FindCode(const char* const (&codes)[kCount], const char* text, u32 length) {
    // Lengths are compared first, so "b" does not match "bw", and the text may be a slice of a
    // longer name with no terminator of its own.
    for (u32 i = 0; i < kCount; ++i) {
        if (strlen(codes[i]) == length && strncmp(codes[i], text, length) == 0)
            return static_cast<i32>(i);
    }
    return -1;
}

// An unknown state or direction is not an error: the entry is kept under kHeroUnknownCode.
u8 KeyByte(i32 code) {
    return code < 0 ? kHeroUnknownCode : static_cast<u8>(code);
}

// Every animation child of the tree's root as named entry, frames and null slot, the pieces taken from
// store; false when the root has no children. Every exported slot gets picture index -1.
bool ExportRootAnimations(DtResource& tree, Palette& palette, BlockArray<Picture>& store,
                          BlockArray<DtProperty>& properties) {
    if (!tree.EnterRoot() || tree.GetNode()->first_child == lumora::kDtNone)
        return false;
    // The store already holds the pieces of earlier trees, whose tags must survive the reset at
    // the end.
    u32 first_piece = store.size();
    // Walks by node index and not by the cursor, because the cursor is moved to each animation for
    // its export.
    for (u16 at = tree.GetNode()->first_child; at != lumora::kDtNone; at = tree.nodes[at].next_sibling) {
        const DtNode& node = tree.nodes[at];
        if (node.kind != lumora::kDtNodeAnimation)
            continue;
        u32 index = store.size();
        store.resize(index + 1);
        // The palette keeps this address while the store goes on growing, so the store must not
        // move its elements.
        Picture* head = &store[index];
        *head = Picture{};
        // Marks where an animation begins; ParseAnimations looks for this flag, and LoadSprites
        // skips such entries when it numbers the pieces.
        head->flags = lumora::kPictureAnimationHead;
        head->tree_ref = node.name;
        palette.push_back(head);
        tree.cursor = at;
        tree.ExportPictures(&palette, &store, &properties, nullptr);
        // The null slot ends the animation, both for ParseAnimations and for players that walk the
        // frames.
        palette.push_back(nullptr);
    }
    // A tag of -1 means no picture index yet. LoadSprites replaces it where the piece's name is
    // known, and ResolveDollPieces stops at a piece that still has it.
    for (u32 i = first_piece; i < store.size(); ++i)
        store[i].tag = -1;
    return true;
}

// The table must already be sorted by the order compare uses. Returns null for an empty table or a
// missing key; otherwise the pointer leads into the table and lasts only until the table changes.
template <typename Entry, typename Compare>
const Entry* BinarySearch(const lumora::Vector<Entry>& table, Compare compare) {
    i32 low = 0;
    i32 high = static_cast<i32>(table.size()) - 1;
    while (low <= high) {
        i32 middle = low + (high - low) / 2;
        i32 order = compare(table[middle]);
        if (order == 0)
            return &table[middle];
        if (order < 0)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return nullptr;
}

// Orders two key byte sequences as unsigned bytes.
i32 CompareBytes(const u8* a, const u8* b, u32 count) {
    for (u32 i = 0; i < count; ++i) {
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    }
    return 0;
}

// Layer weighs most, then direction, state and context. Sorting and FindFrames both go through
// this function, so the order of the bytes must be the same in every key built for it.
i32 CompareAnimationKey(const HeroAnimationEntry& entry, const u8 (&key)[4]) {
    const u8 have[4] = {entry.layer, entry.direction, entry.state, entry.context};
    return CompareBytes(have, key, 4);
}

i32 CompareDescriptionKey(const HeroDescription& entry, const u8 (&key)[2]) {
    const u8 have[2] = {entry.state, entry.context};
    return CompareBytes(have, key, 2);
}

}  // namespace

void HeroAnimationDB::SetSystem(lumora::System* system_object) {
    system = system_object;
    bound = system ? 1 : 0;
}

void HeroAnimationDB::LogLine(const char* text, const char* tail) {
    if (!system)
        return;
    // The message is put together in the system object's own line buffer, replacing what was
    // there; a null tail counts as empty text.
    system->line = text;
    system->line += tail ? tail : "";
    system->Log(system->line);
}

// Turns a comma-separated list into a bit mask: "e,bw" sets bits 0 and 5 and gives 33. Zero means
// failure, so callers need no separate error flag.
u32 HeroAnimationDB::ParseContexts(const char* text, u32 length) {
    u32 contexts = 0;
    u32 start = 0;
    // Runs one step past the last character so that the end of the text closes the final item as a
    // comma would.
    for (u32 i = 0; i <= length; ++i) {
        if (i < length && text[i] != ',')
            continue;
        u32 item = i - start;
        if (item == 1 && text[start] == '*') {
            // A lone star stands for every context: with eight contexts the mask is 255.
            contexts |= (1u << kHeroContextCount) - 1;
        } else {
            i32 context = FindCode(kContextCodes, text + start, item);
            // One unknown item rejects the whole list. An empty item, as in "e,,r" or in an empty
            // text, matches no code and fails the same way.
            if (context < 0)
                return 0;
            contexts |= 1u << context;
        }
        start = i + 1;
    }
    return contexts;
}

i32 HeroAnimationDB::ParseState(const char* text, u32 length) {
    return FindCode(kStateCodes, text, length);
}

i32 HeroAnimationDB::ParseDirection(const char* text, u32 length) {
    return FindCode(kDirectionCodes, text, length);
}

// Names have the form state_contexts_direction. "m_e,bw_l" gives state 1, direction 0 and contexts
// 0 and 5, so two table entries are added that share one frame list.
bool HeroAnimationDB::ParseAnimations(u8 layer, const Palette& palette) {
    for (u32 i = 0; i < palette.size(); ++i) {
        const Picture* head = palette[i];
        if (!head || !(head->flags & lumora::kPictureAnimationHead))
            continue;
        const char* name = head->tree_ref ? head->tree_ref : "";
        const char* first = strchr(name, '_');
        if (!first) {
            LogLine("ERROR: Animation Parsing: can't find first '_' delimiter in the animation - ", name);
            return false;
        }
        i32 state = ParseState(name, static_cast<u32>(first - name));
        const char* last = strrchr(name, '_');
        // Refuses a name with a single underscore, where both searches find the same one, and a
        // name that ends in an underscore and so has no direction.
        if (last[1] == '\0' || last == first) {
            LogLine("ERROR: Animation Parsing: can't find last '_' delimiter in the animation - ", name);
            return false;
        }
        i32 direction = ParseDirection(last + 1, static_cast<u32>(strlen(last + 1)));
        u32 contexts_length = static_cast<u32>(last - first - 1);
        u32 contexts = ParseContexts(first + 1, contexts_length);
        if (!contexts) {
            String text;
            text.insert(0, first + 1, contexts_length);
            LogLine("ERROR: Animation Parsing: unexpected animation's context - ", text.c_str());
            return false;
        }

        u32 list_index = frame_lists.size();
        frame_lists.resize(list_index + 1);
        Palette& list = frame_lists[list_index];
        // Advances the outer index as well: it stops on the null slot, which the outer loop then
        // steps over. The copy starts with the head, so slot 0 is the named entry that
        // AnimationPlayer::Set expects.
        for (; i < palette.size() && palette[i]; ++i)
            list.push_back(palette[i]);
        list.push_back(nullptr);

        for (u8 context = 0; context < kHeroContextCount; ++context) {
            if (contexts & (1u << context)) {
                HeroAnimationEntry entry;
                entry.layer = layer;
                entry.direction = KeyByte(direction);
                entry.state = KeyByte(state);
                entry.context = context;
                // Taken only after the closing null has been appended, since growing the list may
                // move its array. The list must not be changed afterwards.
                entry.frames = list.data();
                animation_table.push_back(entry);
            }
        }
    }
    return true;
}

bool HeroAnimationDB::LoadAnimations(const char* tree, const char* sprite_tree, u8 layer) {
    // Fails without a log line when no system is bound or a name is null.
    if (!bound || !system || !tree || !sprite_tree)
        return false;
    DtResource animations;
    if (!animations.Init(system->render, tree, 0)) {
        LogLine("ERROR: Animation Loading: can't init animation's game data - ", tree);
        return false;
    }
    // Remembers where this tree's pieces begin, so that the cleanup below leaves those of earlier
    // steps alone.
    u32 first_piece = pictures.size();
    Palette palette;
    BlockArray<DtProperty> properties;
    bool loaded = false;
    // The pieces go into the pictures member because the animation table keeps pointing at them;
    // the palette and the property records are needed only during this call.
    if (!ExportRootAnimations(animations, palette, pictures, properties))
        LogLine("ERROR: Animation Loading: can't export animation from animation' game data - ", tree);
    else
        loaded = LoadSprites(tree, sprite_tree, layer, palette);
    // The pieces outlive the tree, its names and frames, and the property records.
    for (u32 i = first_piece; i < pictures.size(); ++i) {
        // Cleared after a failed load too, and only now, because LoadSprites and ParseAnimations
        // still read the names. The pictures are filled in again by ResolveDollPieces at draw
        // time.
        pictures[i].frame = nullptr;
        pictures[i].tree_ref = nullptr;
        pictures[i].tree_link = nullptr;
    }
    return loaded;
}

// Numbers the picture names of the sprite tree, files each item's pictures in frame_table under
// those numbers, writes the same numbers into the tags of the animation pieces, and finally has
// the animation names parsed. The shared numbers let one animation be drawn with any item of the
// layer.
bool HeroAnimationDB::LoadSprites(const char* tree, const char* sprite_tree, u8 layer, Palette& palette) {
    DtResource sprites;
    if (!sprites.Init(system->render, sprite_tree, 1)) {
        // Unlike the other failures, this one is logged only at a log level above 2; the step
        // fails either way.
        if (system->log_level > 2)
            LogLine("ERROR: Animation Loading: can't init items's game data - ", sprite_tree);
        return false;
    }
    if (!sprites.EnterRoot()) {
        LogLine("ERROR: Animation Loading: can't enter into root node of items's game data - ", sprite_tree);
        return false;
    }
    if (layer >= kHeroLayerCount) {
        LogLine("ERROR: Animation Loading: no such doll layer for the animation's game data - ", tree);
        return false;
    }
    u8 sprite_layer = SpriteLayer(layer);
    // Shared by all items of this tree. If the first item has pictures "a" and "b", they become 0
    // and 1, and "b" of the next item is 1 again.
    lumora::Map<String, i32> indexes;

    for (u16 at = sprites.GetNode()->first_child; at != lumora::kDtNone;
         at = sprites.nodes[at].next_sibling) {
        if (sprites.nodes[at].kind != lumora::kDtNodeBlock)
            continue;
        // Selects the block whose pictures the next call exports.
        sprites.cursor = at;
        Palette item_pictures;
        if (!sprites.ExportPictures(&item_pictures, &sprites.pieces, &sprites.exported_properties, nullptr))
            return false;
        const char* item_name = sprites.nodes[at].name ? sprites.nodes[at].name : "";
        i32 id = 0;
        // The block's name must be a number that fits the 16-bit key; without the range check
        // 40000 would be stored as -25536.
        if (!lumora::StrToInt(String(item_name), id) || id < -32768 || id > 32767) {
            String line = "ERROR: Animation Loading: can't convert Item Graphic ID to Int - ";
            line += item_name;
            line += " from game data - ";
            LogLine(line.c_str(), sprite_tree);
            return false;
        }
        for (const Picture* picture : item_pictures) {
            if (!picture || !picture->tree_ref)
                continue;
            String picture_name(picture->tree_ref);
            auto found = indexes.find(picture_name);
            i32 index;
            if (found != indexes.end()) {
                index = found->value;
            } else {
                index = static_cast<i32>(indexes.size());
                // Indexes 0 to 255 fit the byte key, so the 257th different name ends the load
                // instead of wrapping round to 0.
                if (index >= kMaxPictureNames) {
                    LogLine("ERROR: Animation Loading: more than 256 picture names in game data - ",
                            sprite_tree);
                    return false;
                }
                indexes.insert(picture_name, index);
            }
            // A picture without a frame still takes a number, but adds nothing to the table.
            if (picture->frame)
                frame_table.Add(sprite_layer, static_cast<i16>(id), static_cast<u8>(index), *picture->frame);
        }
    }

    for (Picture* frame : palette) {
        if (!frame || (frame->flags & lumora::kPictureAnimationHead))
            continue;
        for (Picture* piece = frame; piece; piece = piece->next) {
            if (!piece->tree_ref)
                continue;
            auto found = indexes.find(String(piece->tree_ref));
            // A piece whose name occurs in no item keeps -1.
            if (found != indexes.end())
                piece->tag = found->value;
        }
    }

    if (!ParseAnimations(layer, palette)) {
        LogLine(
            "ERROR: Animation Parsing: error has occurred by parsing the animation from animation's game "
            "data - ",
            tree);
        return false;
    }
    return true;
}

// Loads one row per call so the caller can spread the work. False means either that no rows are
// left or that this row failed; load_failed tells the two apart.
bool HeroAnimationDB::LoadStep() {
    if (load_step >= kHeroLoadStepCount)
        return false;
    // The step counter moves on before loading, so a failed row is not tried again and the next
    // call takes the following one.
    const HeroLoadStep& step = kHeroLoadSteps[load_step++];
    if (LoadAnimations(step.tree, step.sprite_tree, step.layer))
        return true;
    load_failed = 1;
    return false;
}

bool HeroAnimationDB::LoadDescription() {
    lumora::PackDir* pack = system ? system->GetPackDir() : nullptr;
    // A missing system or pack ends in -1 as well, so the single check below covers these cases
    // and a file that is not found.
    int item = pack ? pack->Find(kDescriptionFile) : -1;
    ByteStream in;
    if (item < 0 || !pack->LoadFile(item, in))
        return false;
    // Each block holds the marker, the position where it ends, a state code and then entries up to
    // that position. The end is measured from the start of the stream and is not a length.
    while (in.Position() < in.Size()) {
        u32 marker = 0;
        u32 block_end = 0;
        String state_code;
        // A block that claims to end past the file is as malformed as a wrong marker: the entries could
        // only be read up to the end of the file.
        if (!in.ReadU32(marker) || marker != kDescriptionMarker || !in.ReadU32(block_end) ||
            block_end > in.Size() || !in.ReadString(state_code)) {
            LogLine("ERROR: Load ani-description: file format", kDescriptionFile);
            return false;
        }
        u8 state = KeyByte(ParseState(state_code.c_str(), state_code.length()));
        if (!ReadDescriptionBlock(in, block_end, state))
            return false;
    }
    return true;
}

// Reads entries of a context list and a tick count, followed by the launch offsets for states "at"
// and "cd" alone. Reading offsets for another state, or skipping them for these two, would put
// every later field out of step.
bool HeroAnimationDB::ReadDescriptionBlock(ByteStream& in, u32 block_end, u8 state) {
    while (in.Position() < block_end) {
        String context_text;
        u32 ticks = 0;
        if (!in.ReadString(context_text)) {
            LogLine("ERROR: Load ani-description: file format", kDescriptionFile);
            return false;
        }
        u32 contexts = ParseContexts(context_text.c_str(), context_text.length());
        if (!contexts) {
            LogLine("ERROR: Load ani-description: unexpected animation's context - ", context_text.c_str());
            return false;
        }
        HeroDescription entry;
        entry.state = state;
        bool read = in.ReadU32(ticks);
        // The product is formed in 64 bits and then cut to its low 32: 10 ticks give 21840.
        entry.strike_time = static_cast<lumora::Fixed>(static_cast<u32>(u64{ticks} * kTickFixed));
        if (read && (state == kStateAT || state == kStateCD)) {
            for (lumora::Point& offset : entry.launch_offsets) {
                i32 x = 0;
                i32 y = 0;
                // Once a read fails, the remaining points read nothing and become 0; the entry is
                // dropped by the check after the loop.
                read = read && in.ReadI32(x) && in.ReadI32(y);
                offset.x = static_cast<i16>(x);
                offset.y = static_cast<i16>(y);
            }
        }
        if (!read) {
            LogLine("ERROR: Load ani-description: file format", kDescriptionFile);
            return false;
        }
        for (u8 context = 0; context < kHeroContextCount; ++context) {
            // Each context in the mask gets its own copy, so a lookup needs only state and a
            // single context.
            if (contexts & (1u << context)) {
                entry.context = context;
                description_table.push_back(entry);
            }
        }
    }
    return true;
}

bool HeroAnimationDB::LoadSkinPalettes() {
    lumora::PackDir* pack = system ? system->GetPackDir() : nullptr;
    int item = pack ? pack->Find(kSkinFile) : -1;
    ByteStream in;
    if (item < 0 || !pack->LoadFile(item, in) || !skin_sets.Load(in))
        return false;
    // Exactly four sets are required, one for each name in kSkinNames. Their order in the file
    // does not matter, since they are matched by name.
    bool complete = skin_sets.count == 4;
    // The flag is cleared for each faction and set again when its name is found, so the first
    // missing name ends the loop with false.
    for (u32 faction = 0; faction < 4 && complete; ++faction) {
        complete = false;
        for (i32 i = 0; i < skin_sets.count && !complete; ++i) {
            if (strcmp(skin_sets.NameOf(i), kSkinNames[faction]) == 0) {
                faction_skin_sets[faction] = static_cast<u8>(i);
                complete = true;
            }
        }
    }
    if (!complete)
        skin_sets.Free();
    return complete;
}

// Has to run after the last entry is added and before the first lookup, because the tables are
// filled in load order and the searches assume sorted keys. Each sort uses the comparison of the
// matching search.
void HeroAnimationDB::SortTables() {
    frame_table.Sort();
    lumora::QuickSort(animation_table.data(), static_cast<i32>(animation_table.size()),
                      [](const HeroAnimationEntry& a, const HeroAnimationEntry& b) {
                          const u8 key[4] = {b.layer, b.direction, b.state, b.context};
                          return CompareAnimationKey(a, key) < 0;
                      });
    lumora::QuickSort(description_table.data(), static_cast<i32>(description_table.size()),
                      [](const HeroDescription& a, const HeroDescription& b) {
                          const u8 key[2] = {b.state, b.context};
                          return CompareDescriptionKey(a, key) < 0;
                      });
}

// The result starts with the named entry and can be passed straight to AnimationPlayer::Set, which
// also accepts the null given for a missing key.
Picture** HeroAnimationDB::FindFrames(u8 layer, u8 direction, u8 state, u8 context) const {
    const u8 key[4] = {layer, direction, state, context};
    const HeroAnimationEntry* entry = BinarySearch(
        animation_table, [&key](const HeroAnimationEntry& e) { return CompareAnimationKey(e, key); });
    return entry ? entry->frames : nullptr;
}

// Unlisted pairs give null, so callers must check before reading the strike time.
const HeroDescription* HeroAnimationDB::FindDescription(u8 state, u8 context) const {
    const u8 key[2] = {state, context};
    return BinarySearch(description_table,
                        [&key](const HeroDescription& e) { return CompareDescriptionKey(e, key); });
}

const lumora::ColorRemap* HeroAnimationDB::SkinSet(i32 faction) const {
    // Factions count from 1 while the array counts from 0, so faction 3 reads element 2. Any other
    // faction, or an incomplete set of skins, gives null.
    if (faction < 1 || faction > 4 || skin_sets.count != 4)
        return nullptr;
    u8 index = faction_skin_sets[faction - 1];
    return index < skin_sets.count ? &skin_sets.remaps[index] : nullptr;
}
