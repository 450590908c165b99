// The shared hero animation data: animation names to table entries, the sprite pictures of a layer, the
// description reader on hand-written bytes, the skin sets, and the whole load over the demo's hero data.
#include "sources/Animation/HeroAnimationDB.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/render/picture.h"
#include "sources/GameGraphics.h"
#include "tests/sources/render_data_fixture.h"
#include "tests/tools/gamedata/test_bytes.h"
#include "tools/gamedata/color_remap_writer.h"
#include "tools/gamedata/dt_writer.h"
#include "tools/gamedata/fixtures.h"
#include "tools/gamedata/hero_art.h"
#include "tools/gamedata/hero_descr_writer.h"
#include "tools/gamedata/picture_set.h"

namespace game_test {
namespace {

using gamedata::Canvas;
using gamedata::PackBuilder;
using gamedata::test::Join;
using Key = std::tuple<int, int, int, int>;  // layer, direction, state, context

// Common ground for the hero data tests. GoogleTest builds a new fixture object per test, so each
// one starts with its own empty database. The fixture owns the database through db_, while data_
// only borrows the raw pointer; code that reaches the database through data_ and the test itself
// therefore work on the same object.
class HeroAnimationDBTest : public RenderDataTest {
protected:
    void SetUp() override {
        RenderDataTest::SetUp();
        // The base SetUp has to run first; after it the system is pointed at the fixture's
        // renderer and the shared data at this test's database.
        system_.render = &render_;
        data_.hero_animation_db = db_.get();
    }
    // Undoes SetUp in reverse. The database is destroyed first, so its destructor runs while the
    // renderer is still attached to the system and before the base fixture takes anything down.
    void TearDown() override {
        db_.reset();
        system_.render = nullptr;
        RenderDataTest::TearDown();
    }

    // The animation-table keys in table order.
    std::vector<Key> Keys() const {
        // The tuple order of layer, direction, state, context is also the argument order of
        // FindFrames, so an expected key reads like a lookup. Table order is kept, which makes the
        // comparisons sensitive to the order in which entries are appended.
        std::vector<Key> keys;
        for (const HeroAnimationEntry& e : db_->animation_table)
            keys.emplace_back(e.layer, e.direction, e.state, e.context);
        return keys;
    }

    // The hero data's own lines logged after those there were when mark was taken.
    std::vector<std::string> LoggedSince(size_t mark) const {
        // Callers take the mark as Logged().size() just before the call under test. Lines with any
        // other beginning are dropped, so unrelated output does not upset the exact comparisons;
        // it also means an expected line must start with one of the two prefixes below to be seen
        // at all.
        std::vector<std::string> lines = Logged();
        std::vector<std::string> own;
        // The min keeps the start inside the list: if the log is shorter than the mark, the loop
        // does not run and the result is empty.
        for (size_t i = std::min(mark, lines.size()); i < lines.size(); ++i) {
            // rfind with position 0 can match only at the very start, so this is a prefix test
            // that does not scan the rest of the line.
            if (lines[i].rfind("ERROR: Animation ", 0) == 0 || lines[i].rfind("ERROR: Load ani-", 0) == 0)
                own.push_back(lines[i]);
        }
        return own;
    }

    std::unique_ptr<HeroAnimationDB> db_ = std::make_unique<HeroAnimationDB>();
};

// A palette of named runs as an animation export gives it: head, one frame, null slot per name.
struct NamedRuns {
    // The heads point into the member's strings and the palette points into the two vectors. Both
    // vectors therefore get their final size before an address is taken, and must not grow later.
    // A copied NamedRuns would still point into the one it was copied from.
    explicit NamedRuns(const std::vector<std::string>& names) : names(names) {
        heads.resize(names.size());
        frames.resize(names.size());
        for (size_t i = 0; i < names.size(); ++i) {
            heads[i].flags = lumora::kPictureAnimationHead;
            // The parameter hides the member of the same name, hence this->. Taking the text from
            // the parameter would leave tree_ref dangling, since callers pass a temporary list
            // that is gone after the constructor's statement.
            heads[i].tree_ref = this->names[i].c_str();
            palette.push_back(&heads[i]);
            palette.push_back(&frames[i]);
            palette.push_back(nullptr);
        }
    }
    std::vector<std::string> names;
    std::vector<lumora::Picture> heads, frames;
    lumora::Palette palette;
};

// An animation name and the table keys it must produce. The name reads state, context list,
// direction, with '_' between the parts and ',' between contexts: "ah_r,l_u" is state 2, contexts
// 1 and 2, direction 2, which gives one entry per context.
struct NameCase {
    const char* test_name;
    const char* animation;
    std::vector<Key> keys;
};

class AnimationNames : public HeroAnimationDBTest, public testing::WithParamInterface<NameCase> {};

TEST_P(AnimationNames, GiveTheirEntries) {
    // A palette with a single run, so every entry in the table comes from the one name of the
    // case.
    NamedRuns runs({GetParam().animation});
    ASSERT_TRUE(db_->ParseAnimations(0, runs.palette));
    EXPECT_EQ(Keys(), GetParam().keys);
    ASSERT_FALSE(db_->animation_table.empty());
    // The entry's run must lead to the very pictures that were passed in, not to copies: head
    // first, then the frame, then the null that ends the run.
    lumora::Picture** run = db_->animation_table[0].frames;
    EXPECT_EQ(run[0], &runs.heads[0]);
    EXPECT_EQ(run[1], &runs.frames[0]);
    EXPECT_EQ(run[2], nullptr);
}

// "*" stands for all eight contexts, 0 to 7. An unknown direction or state is not an error; it is
// stored as 255 and parsing succeeds. An unknown context does fail, as the BadAnimationNames cases
// show.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimationNames,
    testing::Values(NameCase{"two_contexts", "ah_r,l_u", {{0, 2, 2, 1}, {0, 2, 2, 2}}},
                    NameCase{"every_context",
                             "m_*_d",
                             {{0, 3, 1, 0},
                              {0, 3, 1, 1},
                              {0, 3, 1, 2},
                              {0, 3, 1, 3},
                              {0, 3, 1, 4},
                              {0, 3, 1, 5},
                              {0, 3, 1, 6},
                              {0, 3, 1, 7}}},
                    NameCase{"long_codes", "cd_bw,cbw,w_l", {{0, 0, 9, 5}, {0, 0, 9, 6}, {0, 0, 9, 7}}},
                    NameCase{"unknown_direction", "i_e_x", {{0, 255, 0, 0}}},
                    NameCase{"unknown_state", "zz_s_r", {{0, 1, 255, 3}}}),
    [](const auto& info) { return info.param.test_name; });

// A name that must be refused, with the one line it must log.
struct BadNameCase {
    const char* test_name;
    const char* animation;
    const char* line;
};

class BadAnimationNames : public HeroAnimationDBTest, public testing::WithParamInterface<BadNameCase> {};

TEST_P(BadAnimationNames, FailWithTheirLine) {
    // The first name is well formed, so the failure can only come from the second. One bad name is
    // enough to make the whole call return false.
    NamedRuns runs({"i_e_l", GetParam().animation});
    // The log is compared here, so the database is given its system before parsing, which
    // AnimationNames does without.
    db_->SetSystem(&system_);
    size_t mark = Logged().size();
    EXPECT_FALSE(db_->ParseAnimations(0, runs.palette));
    EXPECT_EQ(LoggedSince(mark), std::vector<std::string>{GetParam().line});
}

// A bad item is reported with the whole context list, as "r,,l" shows. The delimiter messages
// quote the whole name instead: "md" has no '_' at all, "m_d" has a first one but no second, and
// "m_r_" has both but nothing after the second, which is reported as if the last one were absent.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadAnimationNames,
    testing::Values(
        BadNameCase{"unknown_context", "i_q_d",
                    "ERROR: Animation Parsing: unexpected animation's context - q"},
        BadNameCase{"empty_context_item", "m_r,,l_d",
                    "ERROR: Animation Parsing: unexpected animation's context - r,,l"},
        BadNameCase{"one_delimiter", "m_d",
                    "ERROR: Animation Parsing: can't find last '_' delimiter in the animation - m_d"},
        BadNameCase{"nothing_after_last", "m_r_",
                    "ERROR: Animation Parsing: can't find last '_' delimiter in the animation - m_r_"},
        BadNameCase{"no_delimiter", "md",
                    "ERROR: Animation Parsing: can't find first '_' delimiter in the animation - md"}),
    [](const auto& info) { return info.param.test_name; });

// An animation tree with one animation "i_*_d" of one frame whose pieces name the given pictures, and a
// sprite tree with the given items, each holding pictures of the given names.
void AddSmallTrees(PackBuilder& pack, const std::vector<std::string>& piece_names,
                   const std::vector<std::pair<std::string, std::vector<std::string>>>& items) {
    // Every piece is a block of its own under the single frame, and all of them refer to the same
    // image; only the block names matter to the tests, because they are matched against the
    // picture names in the sprite tree.
    gamedata::DtWriter tree;
    uint32_t image = tree.AddImage({0, 0, 0, 2, 2});
    auto animation = tree.AddAnimation(gamedata::DtWriter::kRoot, "i_*_d");
    auto frame = tree.AddFrameSet(animation, 3);
    for (const std::string& name : piece_names)
        tree.AddImageRef(tree.AddBlock(frame, name), static_cast<int32_t>(image));
    pack.Add("t/anim.dt", tree.Write());
    gamedata::PictureSet sprites("t/spr");
    // Raised by 0x10 before each use, so the first picture gets 0xFF102040 and the next
    // 0xFF102050. No two pictures in the tree share a value.
    uint32_t shade = 0xFF102030;
    for (const auto& [item, pictures] : items) {
        sprites.AddBlockGroup(item);
        for (const std::string& picture : pictures)
            sprites.AddPicture(item, picture, Canvas(2, 2, shade += 0x10));
    }
    pack.Add(sprites.Build());
}

TEST_F(HeroAnimationDBTest, SpritePicturesAreNumberedByFirstNameAndFiledUnderTheSpriteLayer) {
    PackBuilder pack;
    // "cape" has no picture in the sprite tree, and "head" appears under both items, so the
    // numbering must reuse its first index for the second item instead of handing out a new one.
    AddSmallTrees(pack, {"head", "hand", "cape"}, {{"7", {"hand", "head"}}, {"-3", {"head", "foot"}}});
    Mount(pack);
    db_->SetSystem(&system_);
    struct LayerCase {
        lumora::u8 layer, sprite_layer;
    };
    // Layers 10 and 11 both file their sprites under layer 9, while layer 4 keeps its own number.
    for (LayerCase c : {LayerCase{10, 9}, LayerCase{11, 9}, LayerCase{4, 4}}) {
        SCOPED_TRACE(int{c.layer});
        // A new database for each layer, so that a lookup cannot succeed on entries left by the
        // previous round.
        HeroAnimationDB db;
        db.SetSystem(&system_);
        ASSERT_TRUE(db.LoadAnimations("t/anim", "t/spr", c.layer));
        // Loading only appends; the tables are sorted before the lookups below.
        db.SortTables();
        // "hand" 0, "head" 1, "foot" 2, in the order the names first appear.
        for (auto [id, index] : {std::pair{7, 0}, std::pair{7, 1}, std::pair{-3, 1}, std::pair{-3, 2}})
            EXPECT_NE(db.FindAnimation(c.sprite_layer, static_cast<lumora::i16>(id),
                                       static_cast<lumora::u8>(index)),
                      nullptr);
        // Index 2 is "foot", which only item -3 has. Indexes are shared across the tree, so an
        // item can have gaps.
        EXPECT_EQ(db.FindAnimation(c.sprite_layer, 7, 2), nullptr);
        // The sprites must not turn up under another layer as well: 10 is tried for the shared
        // layers and 9 for layer 4.
        EXPECT_EQ(db.FindAnimation(c.layer == 4 ? 9 : 10, 7, 0), nullptr);
        // The frames stay under the layer that was loaded, not the sprite layer. The name "i_*_d"
        // gives direction 3 and state 0, and context 5 is found because "*" covers it.
        lumora::Picture** run = db.FindFrames(c.layer, 3, 0, 5);
        ASSERT_NE(run, nullptr);
        ASSERT_NE(run[1], nullptr);
        std::vector<lumora::i32> indexes;
        // The pieces of a frame are linked through next in the order their blocks were added. Each
        // tag is the picture's index, so head, hand, cape become 1, 0, -1, where -1 marks a name
        // without a sprite picture. The pieces themselves carry no image.
        for (const lumora::Picture* piece = run[1]; piece; piece = piece->next) {
            indexes.push_back(piece->tag);
            EXPECT_EQ(piece->frame, nullptr);
        }
        EXPECT_EQ(indexes, (std::vector<lumora::i32>{1, 0, -1}));
        EXPECT_EQ(run[2], nullptr);
    }
}

TEST_F(HeroAnimationDBTest, ASpriteNodeThatIsNoNumberFailsTheTree) {
    PackBuilder pack;
    // The first item is valid, yet the load as a whole must fail because of the second. The log
    // line names both the offending node and the tree it is in.
    AddSmallTrees(pack, {"head"}, {{"7", {"head"}}, {"x7", {"head"}}});
    Mount(pack);
    db_->SetSystem(&system_);
    size_t mark = Logged().size();
    EXPECT_FALSE(db_->LoadAnimations("t/anim", "t/spr", 4));
    EXPECT_EQ(LoggedSince(mark),
              std::vector<std::string>{"ERROR: Animation Loading: can't convert Item Graphic ID to "
                                       "Int - x7 from game data - t/spr"});
}

TEST(FrameCache, FindsEveryKeyAfterSortingAndNothingElse) {
    // Deliberately out of order, with negative ids, the largest index 255, and pairs such as {9,
    // 5, 1} and {9, 5, 0} that differ in one part only.
    const std::vector<std::tuple<lumora::u8, lumora::i16, lumora::u8>> keys = {
        {9, 5, 1}, {0, -2, 0}, {9, -7, 3}, {16, 0, 0}, {0, 300, 255}, {9, 5, 0}, {0, -2, 1}};
    // Any real image will do, but there has to be one: Find reports an entry without an image as
    // absent.
    lumora::RefPtr<lumora::Image> image = lumora::Image::Create();
    FrameCache cache;
    for (const auto& [layer, id, index] : keys) {
        lumora::ImageFrame frame;
        frame.image = image;
        // The position is used to carry the key, so a found frame shows which entry it came from.
        // Key {9, 5, 1} is stored as x 5 and y 9 * 256 + 1 = 2305; the largest y here is 4096,
        // well within 16 bits.
        frame.x = static_cast<lumora::i16>(id);
        frame.y = static_cast<lumora::i16>(layer * 256 + index);
        cache.Add(layer, id, index, frame);
    }
    cache.Add(1, 1, 1, lumora::ImageFrame{});  // present without an image
    // Find is called only after this, once everything has been added.
    cache.Sort();
    for (const auto& [layer, id, index] : keys) {
        const lumora::ImageFrame* found = cache.Find(layer, id, index);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->x, id);
        EXPECT_EQ(found->y, layer * 256 + index);
    }
    EXPECT_EQ(cache.Find(1, 1, 1), nullptr);
    // These two miss a stored key by one part: index 2 where only 0 and 1 exist, and id -5 where 5
    // is stored.
    EXPECT_EQ(cache.Find(9, 5, 2), nullptr);
    EXPECT_EQ(cache.Find(9, -5, 1), nullptr);
}

// Description files written out byte by byte.
using gamedata::test::U32;
using gamedata::test::Z;

// The bytes of one description file, whether it loads, and the exact lines it logs.
struct DescriptionCase {
    const char* test_name;
    gamedata::Bytes file;
    bool loads;
    std::vector<std::string> lines;
};

class DescriptionFile : public HeroAnimationDBTest, public testing::WithParamInterface<DescriptionCase> {};

TEST_P(DescriptionFile, LoadsOrFailsWithItsLine) {
    // The bytes go in under the path that LoadDescription reads by itself; it takes no file name.
    OpenPack({{"man/description.dat", GetParam().file}});
    db_->SetSystem(&system_);
    size_t mark = Logged().size();
    EXPECT_EQ(db_->LoadDescription(), GetParam().loads);
    EXPECT_EQ(LoggedSince(mark), GetParam().lines);
}

// Four x, y pairs of 32-bit values, 32 bytes in all. Negative numbers are written in two's
// complement through the casts, and 0x12345678 is there because it does not fit in 16 bits.
const gamedata::Bytes kOffsets =
    Join({U32(static_cast<uint32_t>(-10)), U32(static_cast<uint32_t>(-14)), U32(10), U32(0x12345678), U32(0),
          U32(static_cast<uint32_t>(-22)), U32(0), U32(6)});

// A block is marker, end, state, contexts, time and, for "at", the offsets. The end counts from
// the start of the file: 4 + 4 + 3 + 2 + 4 = 17 for the first block with its zero-terminated
// texts, then 17 + 49 once the 32 offset bytes are added. An empty file is valid. In
// "offsets_cut_short" the end of 29 agrees with the file, but only 12 of the 32 offset bytes are
// there.
INSTANTIATE_TEST_SUITE_P(
    Cases, DescriptionFile,
    testing::Values(DescriptionCase{"empty", {}, true, {}},
                    DescriptionCase{"two_blocks",
                                    Join({U32(0xAAAAAAAA), U32(17), Z("ah"), Z("s"), U32(9), U32(0xAAAAAAAA),
                                          U32(17 + 49), Z("at"), Z("s"), U32(9), kOffsets}),
                                    true,
                                    {}},
                    DescriptionCase{"bad_marker",
                                    Join({U32(0xAAAAAAAB), U32(17), Z("ah"), Z("s"), U32(9)}),
                                    false,
                                    {"ERROR: Load ani-description: file formatman/description.dat"}},
                    DescriptionCase{"empty_context",
                                    Join({U32(0xAAAAAAAA), U32(16), Z("ah"), Z(""), U32(9)}),
                                    false,
                                    {"ERROR: Load ani-description: unexpected animation's context - "}},
                    DescriptionCase{"unknown_context",
                                    Join({U32(0xAAAAAAAA), U32(19), Z("ah"), Z("r,q"), U32(9)}),
                                    false,
                                    {"ERROR: Load ani-description: unexpected animation's context - r,q"}},
                    DescriptionCase{"block_end_past_the_file",
                                    Join({U32(0xAAAAAAAA), U32(400), Z("ah"), Z("s"), U32(9)}),
                                    false,
                                    {"ERROR: Load ani-description: file formatman/description.dat"}},
                    DescriptionCase{
                        "offsets_cut_short",
                        Join({U32(0xAAAAAAAA), U32(29), Z("at"), Z("s"), U32(9), U32(1), U32(2), U32(3)}),
                        false,
                        {"ERROR: Load ani-description: file formatman/description.dat"}},
                    DescriptionCase{"marker_cut_short",
                                    Join({U32(0xAAAAAAAA), U32(17), Z("ah"), Z("s"), U32(9), {0xAA, 0xAA}}),
                                    false,
                                    {"ERROR: Load ani-description: file formatman/description.dat"}}),
    [](const auto& info) { return info.param.test_name; });

TEST_F(HeroAnimationDBTest, DescriptionEntriesScaleTheStrikeTimeAndKeepOffsetsOnlyForATAndCD) {
    // Contexts "r,l" make two entries, 1 and 2, out of one block. The longer text also moves its
    // end to 19, on which the end of the next block builds.
    const gamedata::Bytes file = Join({U32(0xAAAAAAAA), U32(19), Z("ah"), Z("r,l"), U32(9), U32(0xAAAAAAAA),
                                       U32(19 + 49), Z("at"), Z("s"), U32(9), kOffsets});
    OpenPack({{"man/description.dat", file}});
    db_->SetSystem(&system_);
    ASSERT_TRUE(db_->LoadDescription());
    db_->SortTables();
    for (lumora::u8 context : {1, 2}) {
        const HeroDescription* ah = db_->FindDescription(2, context);
        ASSERT_NE(ah, nullptr);
        // The 9 in the file comes back as 9 * 2184 = 19656, for both states.
        EXPECT_EQ(ah->strike_time, 19656);
        // The "ah" block has no offsets, so all of them must keep their default value.
        for (const lumora::Point& offset : ah->launch_offsets)
            EXPECT_EQ(offset, lumora::Point{});
    }
    const HeroDescription* at = db_->FindDescription(6, 3);
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(at->strike_time, 19656);
    EXPECT_EQ(at->launch_offsets[0], (lumora::Point{-10, -14}));
    EXPECT_EQ(at->launch_offsets[1], (lumora::Point{10, 0x5678}));  // truncated to 16 bits
    EXPECT_EQ(at->launch_offsets[2], (lumora::Point{0, -22}));
    EXPECT_EQ(at->launch_offsets[3], (lumora::Point{0, 6}));
    // Each state is paired only with its own block's contexts: 3 belongs to "at" and 1 to "ah".
    EXPECT_EQ(db_->FindDescription(2, 3), nullptr);
    EXPECT_EQ(db_->FindDescription(6, 1), nullptr);
}

// The set names in file order and whether such a file is accepted.
struct SkinCase {
    const char* test_name;
    std::vector<std::string> names;
    bool loads;
};

class SkinSets : public HeroAnimationDBTest, public testing::WithParamInterface<SkinCase> {};

TEST_P(SkinSets, NeedExactlyTheFourFactions) {
    // Each set's source colour is its position in the file plus one, which later tells which set a
    // faction was given.
    std::vector<gamedata::ColorRemapEntry> remaps;
    for (size_t i = 0; i < GetParam().names.size(); ++i)
        remaps.push_back({GetParam().names[i], {static_cast<uint32_t>(i + 1)}, {0x100}});
    OpenPack({{"man/skin_plt.dat", gamedata::WriteColorRemapSet(remaps)}});
    db_->SetSystem(&system_);
    size_t mark = Logged().size();
    ASSERT_EQ(db_->LoadSkinPalettes(), GetParam().loads);
    // Holds for the failing cases too: a refused skin file adds no line of the hero data's own.
    EXPECT_EQ(LoggedSince(mark), std::vector<std::string>{});
    // Runs one past each end of the valid range 1 to 4. After a failed load every faction must
    // give null, so no partly filled result is visible.
    for (lumora::i32 faction = 0; faction <= 5; ++faction) {
        const lumora::ColorRemap* set = db_->SkinSet(faction);
        if (!GetParam().loads || faction < 1 || faction > 4) {
            EXPECT_EQ(set, nullptr) << faction;
            continue;
        }
        ASSERT_NE(set, nullptr) << faction;
        const std::string& name = gamedata::kSkinSetNames[faction - 1];
        // Sets are matched by name, not by position. In "in_any_order" the name "skin-human"
        // stands at index 2, so its faction must get the set whose source colour is 3.
        size_t at =
            std::find(GetParam().names.begin(), GetParam().names.end(), name) - GetParam().names.begin();
        EXPECT_EQ(set->from[0], at + 1) << name;
    }
}

// The count alone does not decide: "elf_missing" has four sets, but one name occurs twice and
// another is absent. A fifth set is refused even though all four wanted ones are there.
INSTANTIATE_TEST_SUITE_P(
    Cases, SkinSets,
    testing::Values(
        SkinCase{"in_any_order", {"skin-elf", "skin-undead", "skin-human", "skin-mountain"}, true},
        SkinCase{"five_sets", {"skin-human", "skin-mountain", "skin-elf", "skin-undead", "skin-orc"}, false},
        SkinCase{"elf_missing", {"skin-human", "skin-mountain", "skin-human", "skin-undead"}, false},
        SkinCase{"three_sets", {"skin-human", "skin-mountain", "skin-elf"}, false}),
    [](const auto& info) { return info.param.test_name; });

// The whole load through the shared graphics, over the demo's hero data.
class HeroDataLoad : public HeroAnimationDBTest {
protected:
    // Completes the chain that LoadAnimationDB follows: the graphics object leads to the shared
    // data, and that to the system and the database.
    void SetUp() override {
        HeroAnimationDBTest::SetUp();
        graphics_.g_data = &data_;
        data_.system = &system_;
    }
    static PackBuilder HeroPack() {
        // Built once, on first use, and returned by value, so a test can remove entries from its
        // copy without affecting the others.
        static const PackBuilder pack = [] {
            PackBuilder p;
            gamedata::fixtures::AddHeroAnimations(p);
            return p;
        }();
        return pack;
    }
    GameGraphics graphics_;
};

TEST_F(HeroDataLoad, DemoDataLoadsOnceWithEveryLayerDrawable) {
    Mount(HeroPack());
    ASSERT_TRUE(graphics_.LoadAnimationDB());
    // On success the step counter ends at the full count; a failed load leaves it at the step that
    // failed.
    EXPECT_EQ(db_->load_step, kHeroLoadStepCount);
    EXPECT_EQ(db_->load_failed, 0);
    for (const gamedata::HeroTreeDesign& tree : gamedata::HeroTrees()) {
        SCOPED_TRACE(tree.tree);
        const lumora::u8 layer = static_cast<lumora::u8>(tree.layer);
        for (const std::string& state : tree.states) {
            SCOPED_TRACE(state);
            // The design lists states as text, so each is turned into the code used as table key.
            // A negative code means the text is not a known state.
            const lumora::i32 code =
                HeroAnimationDB::ParseState(state.c_str(), static_cast<lumora::u32>(state.size()));
            ASSERT_GE(code, 0);
            lumora::Picture** run =
                db_->FindFrames(layer, 3, static_cast<lumora::u8>(code), 0);  // facing down
            ASSERT_NE(run, nullptr);
            // Starts behind the head and walks to the null at the end of the run.
            for (lumora::Picture** frame = run + 1; *frame; ++frame) {
                // Looks at the first piece of each frame. Its tag must be a real picture index,
                // and every item designed for this tree must have a picture of that index under
                // the tree's sprite layer, or the item could not be drawn in that frame.
                const lumora::Picture* piece = *frame;
                ASSERT_GE(piece->tag, 0);
                for (int id : tree.item_graphic_ids)
                    EXPECT_NE(
                        db_->FindAnimation(HeroAnimationDB::SpriteLayer(layer), static_cast<lumora::i16>(id),
                                           static_cast<lumora::u8>(piece->tag)),
                        nullptr)
                        << id;
            }
        }
    }
    ASSERT_NE(db_->FindDescription(6, 0), nullptr);
    EXPECT_EQ(db_->FindDescription(6, 0)->launch_offsets[2], (lumora::Point{0, -22}));
    for (lumora::i32 faction = 1; faction <= 4; ++faction)
        EXPECT_NE(db_->SkinSet(faction), nullptr);

    // Sizes after the first load; a second load that appended again would make them larger.
    const lumora::u32 frames = db_->frame_table.entries.size();
    const lumora::u32 animations = db_->animation_table.size();
    const size_t mark = Logged().size();
    // With the files closed, a second call that went back to them would have nothing to read. It
    // must still return true, add no entries and log nothing of its own.
    pack_.CloseFiles();
    EXPECT_TRUE(graphics_.LoadAnimationDB());
    EXPECT_EQ(db_->frame_table.entries.size(), frames);
    EXPECT_EQ(db_->animation_table.size(), animations);
    EXPECT_EQ(LoggedSince(mark), std::vector<std::string>{});
}

// The pack entry to leave out, the step counter after the failure, and the lines logged.
struct MissingCase {
    const char* test_name;
    const char* entry;
    lumora::i32 steps_run;
    std::vector<std::string> lines;
};

class HeroDataMissing : public HeroDataLoad, public testing::WithParamInterface<MissingCase> {};

TEST_P(HeroDataMissing, EndsTheLoadAtTheFirstFailure) {
    PackBuilder pack = HeroPack();
    pack.Remove(GetParam().entry);
    Mount(pack);
    const size_t mark = Logged().size();
    EXPECT_FALSE(graphics_.LoadAnimationDB());
    // The failing step is itself counted, so a load that stops at the very first tree leaves 1,
    // not 0.
    EXPECT_EQ(db_->load_step, GetParam().steps_run);
    EXPECT_EQ(LoggedSince(mark), GetParam().lines);
    // A failed load is not taken for a finished one later.
    EXPECT_FALSE(graphics_.LoadAnimationDB());
    EXPECT_EQ(db_->load_step, GetParam().steps_run);
}

// A tree and its sprites belong to the same step: leaving out either file of the first one gives
// 1, and only the message differs. The last sprites, the description and the skin colours all stop
// at 17, so the counter does not tell these apart, and the latter two log no line here.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeroDataMissing,
    testing::Values(
        MissingCase{"first_tree",
                    "man/right_handed.dt",
                    1,
                    {"ERROR: Animation Loading: can't init animation's game data - man/right_handed"}},
        MissingCase{"hands_tree",
                    "man/hands.dt",
                    9,
                    {"ERROR: Animation Loading: can't init animation's game data - man/hands"}},
        MissingCase{"shared_sprites",
                    "man/1_handedspr.dt",
                    1,
                    {"ERROR: Animation Loading: can't init items's game data - man/1_handedspr"}},
        MissingCase{"last_sprites",
                    "man/bloodspr.dt",
                    17,
                    {"ERROR: Animation Loading: can't init items's game data - man/bloodspr"}},
        MissingCase{"description", "man/description.dat", 17, {}},
        MissingCase{"skin_colours", "man/skin_plt.dat", 17, {}}),
    [](const auto& info) { return info.param.test_name; });

TEST_F(HeroDataLoad, QuietAboutAMissingSpriteTreeAtLowLogLevels) {
    PackBuilder pack = HeroPack();
    pack.Remove("man/1_handedspr.dt");
    Mount(pack);
    // The same file is left out in the "shared_sprites" case, where a line is logged. At level 2
    // that line is gone, but the load must fail all the same.
    system_.log_level = 2;
    const size_t mark = Logged().size();
    EXPECT_FALSE(graphics_.LoadAnimationDB());
    EXPECT_EQ(LoggedSince(mark), std::vector<std::string>{});
}

TEST_F(HeroDataLoad, NeedsASystemToBindTo) {
    data_.system = nullptr;
    EXPECT_FALSE(graphics_.LoadAnimationDB());
    // Being refused for want of a system leaves the database unbound and does not count as a
    // failed load, so the same object loads normally once a system is there.
    EXPECT_EQ(db_->bound, 0);
    data_.system = &system_;
    Mount(HeroPack());
    EXPECT_TRUE(graphics_.LoadAnimationDB());
}

}  // namespace
}  // namespace game_test
