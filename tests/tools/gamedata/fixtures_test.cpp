// Compositions of the demo data: the pack rules every entry obeys, determinism, and the game's own
// readers loading the generated files.
#include "tools/gamedata/fixtures.h"

#include <bzlib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/render/image.h"
#include "engine/render/render2d.h"
#include "sources/GameConfig.h"
#include "sources/Language.h"
#include "sources/Tables/BonusData.h"
#include "sources/Tables/ClassData.h"
#include "sources/Tables/DataTable.h"
#include "sources/Tables/HairColorData.h"
#include "sources/Tables/IAObjectData.h"
#include "sources/Tables/ItemsTable.h"
#include "sources/Tables/MonsterData.h"
#include "sources/Tables/NpcDollData.h"
#include "sources/Tables/SkillData.h"
#include "sources/Tables/StringTable.h"
#include "sources/TextReader.h"
#include "tests/sources/game_data_fixture.h"
#include "tests/tools/gamedata/test_bytes.h"
#include "tools/gamedata/alphabet.h"
#include "tools/gamedata/demo_sounds.h"
#include "tools/gamedata/font_builder.h"
#include "tools/gamedata/game_tables.h"
#include "tools/gamedata/help_topics.h"
#include "tools/gamedata/hero_art.h"
#include "tools/gamedata/pack_format.h"
#include "tools/gamedata/text_catalogue.h"

namespace gamedata {
namespace {

using test::U16At;
using test::U32At;

// One directory entry of a written pack, read by hand from the file's bytes.
struct WrittenEntry {
    std::string name;
    // Both sizes as the directory declares them: packed counts the bytes the entry takes up in the
    // file, unpacked the bytes it holds once decompressed. Nothing is verified while reading; the
    // tests compare them later.
    uint32_t packed = 0, unpacked = 0;
    uint8_t method = 0;
    uint8_t byte63 = 0;
    // Still in packed form; Unpack turns it into the entry's content.
    Bytes data;
};

// The directory stores no offsets: the data blocks follow it back to back in directory order, so
// each block's position is the sum of the packed sizes before it. With two entries of 10 and 20
// packed bytes, the blocks start 0 and 10 bytes after the directory and the file must end at 30.
// EXPECT is used because googletest's ASSERT macros can't return from a function that has a
// result.
std::vector<WrittenEntry> ReadDirectory(const Bytes& pack) {
    std::vector<WrittenEntry> entries;
    EXPECT_EQ(Bytes(pack.begin(), pack.begin() + 4), test::Text("LMPK"));
    const size_t count = U16At(pack, 6);
    size_t data = kPackHeaderSize + count * kPackEntrySize;
    for (size_t i = 0; i < count; ++i) {
        const size_t at = kPackHeaderSize + i * kPackEntrySize;
        WrittenEntry e;
        e.packed = U32At(pack, at);
        e.unpacked = U32At(pack, at + 4);
        e.method = pack.at(at + 8);
        // Reads up to the first zero byte, so a name without a terminator would run on into the
        // bytes that follow. Byte 63 is kept apart so that a test can require it to be zero.
        e.name = reinterpret_cast<const char*>(&pack.at(at + 9));
        e.byte63 = pack.at(at + 63);
        // Must run before data moves on, since data still points at the start of this entry's
        // block here.
        e.data.assign(pack.begin() + data, pack.begin() + data + e.packed);
        data += e.packed;
        entries.push_back(std::move(e));
    }
    // After the last entry the running offset has to land exactly on the end of the file, which
    // catches trailing bytes as well as packed sizes that add up to too little.
    EXPECT_EQ(data, pack.size());
    return entries;
}

// Gives back an entry's content: stored data as it is, anything else through bzip2. The caller
// compares the result with what the builder holds, so a wrong declared size shows up as a
// difference in content length.
Bytes Unpack(const WrittenEntry& e) {
    if (e.method == kPackStored)
        return e.data;
    // One byte more than declared, so that data unpacking to one byte too many still decompresses
    // and is reported with its true length. Longer data fails with an error code from bzip2
    // instead.
    Bytes out(e.unpacked + 1);
    // Goes in as the buffer's capacity and comes back as the number of bytes written, which the
    // resize below relies on.
    unsigned int size = static_cast<unsigned int>(out.size());
    // small = 1: the decompressor's low-memory mode, closest to the game's pool budget.
    int result = BZ2_bzBuffToBuffDecompress(reinterpret_cast<char*>(out.data()), &size,
                                            reinterpret_cast<char*>(const_cast<uint8_t*>(e.data.data())),
                                            static_cast<unsigned int>(e.data.size()), 1, 0);
    EXPECT_EQ(result, BZ_OK) << e.name;
    out.resize(size);
    return out;
}

// The length test has to come first: for "a.dt" and ".imgp" the subtraction 4 - 5 would wrap
// around to a huge position and compare would throw.
bool EndsWith(const std::string& text, std::string_view end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

struct Composition {
    const char* name;
    // A function rather than a finished pack, so each test builds its own and the determinism test
    // can build twice.
    std::function<PackBuilder()> build;
    // Names that must be present. This is a minimum: the pack may hold further entries without
    // failing.
    std::vector<std::string> required;
};

// Collects the names from the same design tables the generator headers declare, so a font or table
// added there is required here without an edit. The order of the list doesn't matter, because it
// is only used for lookups by name.
std::vector<std::string> StartupEntries() {
    std::vector<std::string> names = {"sounds/env_locations.dat", "sounds/env_buildings.dat",
                                      "local/languages.dat",      "local/kbd_eng.dat",
                                      "local/kbd_rus.dat",        kMonsterTreesFile};
    for (const FontDesign& font : GameFontDesigns()) {
        // A font is a pair of entries: its ".fnt" file and at least glyph page 0, named by adding
        // the digit straight to the font's name.
        names.push_back(font.name + ".fnt");
        names.push_back(font.name + "0.imgp");
    }
    for (const char* language : {"eng", "rus"}) {
        for (TextTable table : kTextTables)
            names.push_back(TextCatalogue::FileName(table, language));
    }
    for (const TableFile& file : kItemFiles)
        names.push_back(file.name);
    for (const TableFile& file : kDataTableFiles)
        names.push_back(file.name);
    for (const char* tree : {"ingame/gui", "ingame/flags", "icons/item_icons"})
        names.insert(names.end(), {std::string(tree) + ".dt", std::string(tree) + "0.imgp"});
    return names;
}

// Starts from the startup list, so whatever the startup pack must hold is required of the main
// menu pack too.
std::vector<std::string> MainMenuEntries() {
    std::vector<std::string> names = StartupEntries();
    names.push_back("license/license_eng.lic");
    names.push_back("license/license_rus.lic");
    names.insert(names.end(), {"ingame/main_wnd.dt", "ingame/main_wnd0.imgp"});
    return names;
}

// Extends the main menu list in the same way, which makes the three lists nested: startup, main
// menu, demo.
std::vector<std::string> DemoEntries() {
    std::vector<std::string> names = MainMenuEntries();
    for (const char* tree : {"ingame/ingame", "fxs/effects", "icons/bufficons"})
        names.insert(names.end(), {std::string(tree) + ".dt", std::string(tree) + "0.imgp"});
    for (const char* stem : kHelpTopicStems)
        names.push_back(std::string("help/") + stem + ".top");
    // Each hero tree brings two ".dt" files, but an image page is required only for the sprite
    // tree.
    for (const HeroTreeDesign& tree : HeroTrees())
        names.insert(names.end(), {tree.tree + ".dt", tree.sprite_tree + ".dt", tree.sprite_tree + "0.imgp"});
    names.insert(names.end(), {"man/description.dat", "man/skin_plt.dat"});
    // "sets/set10.imgp" is page 0 of graphics set 1, not a set numbered ten; the tile sets set1-1
    // and set1-2 share it.
    for (const char* world : {"world/world_0.dat", "world/world_1.dat", "world/10x10x0.map",
                              "world/10x10x1.map", "sets/set1-1.dt", "sets/set1-2.dt", "sets/set10.imgp"})
        names.push_back(world);
    for (const DemoSound& sound : DemoSounds())
        names.push_back("sounds/" + sound.name + ".wav");
    return names;
}

// The name lists are computed during static initialisation, before a test runs, so the functions
// above can't depend on anything a test sets up.
const Composition kCompositions[] = {
    {"Startup", fixtures::StartupPack, StartupEntries()},
    {"MainMenu", fixtures::MainMenuPack, MainMenuEntries()},
    {"Demo", fixtures::DemoPack, DemoEntries()},
};

// Googletest finds this function through the namespace of Composition, so it has to stay beside
// the struct. Without it a failing test would print the parameter as raw bytes.
void PrintTo(const Composition& composition, std::ostream* out) {
    *out << composition.name;
}

class Compositions : public testing::TestWithParam<Composition> {};

// Writes the pack to bytes, reads the directory back by hand and holds each entry against the
// rules and against the builder's own copy. Reading by hand keeps the check independent of the
// builder's view of what it wrote.
TEST_P(Compositions, EveryEntryObeysThePackRules) {
    const PackBuilder pack = GetParam().build();
    const Bytes bytes = pack.PackBytes();
    const std::vector<WrittenEntry> entries = ReadDirectory(bytes);
    ASSERT_EQ(entries.size(), pack.EntryCount());
    ASSERT_LT(entries.size(), kPackMaxEntries);
    EXPECT_LT(bytes.size(), 1000000u);  // a few hundred KB at most

    std::set<std::string> names;
    for (size_t i = 0; i < entries.size(); ++i) {
        const WrittenEntry& e = entries[i];
        SCOPED_TRACE(e.name);
        // insert reports false for a name already seen, so a duplicate fails even when the two
        // entries aren't neighbours.
        EXPECT_TRUE(names.insert(e.name).second);
        // Names must rise strictly in byte order from one entry to the next; the first has no
        // predecessor to compare with.
        EXPECT_TRUE(i == 0 || entries[i - 1].name < e.name);
        // A name must already be in the form EntryName produces, so passing it through again
        // changes nothing.
        EXPECT_EQ(e.name, PackBuilder::EntryName(e.name));
        EXPECT_LE(e.name.size(), kPackMaxNameLength);
        EXPECT_EQ(e.byte63, 0);
        EXPECT_LE(e.unpacked, kPackMaxUnpackedSize);
        if (e.method == kPackStored) {
            EXPECT_EQ(e.packed, e.unpacked);
        } else {
            ASSERT_EQ(e.method, kPackBzip2);
            // Compression has to pay: an entry that doesn't get smaller must be stored instead, so
            // equal sizes fail here.
            EXPECT_LT(e.packed, e.unpacked);
            // Block size 1: the game's pool has room for nothing larger.
            EXPECT_EQ(Bytes(e.data.begin(), e.data.begin() + 4), (Bytes{'B', 'Z', 'h', '1'}));
        }
        // The round trip: what comes out of the file must equal the content the builder holds
        // under the same name.
        EXPECT_EQ(Unpack(e), *pack.Get(e.name));
        // Images are ".imgp" pages numbered 0..9 after the tree or font they belong to, or after the
        // graphics set "sets/set<g>" that its tile sets "sets/set<g>-<s>.dt" share.
        EXPECT_FALSE(EndsWith(e.name, ".lmi") || EndsWith(e.name, ".pcx"));
        if (EndsWith(e.name, ".imgp")) {
            // Five is the length of ".imgp". For "sets/set10.imgp" the base is "sets/set10", its
            // last character 0 is the page number, and the owner is "sets/set1", which
            // "sets/set1-1.dt" matches.
            const std::string base = e.name.substr(0, e.name.size() - 5);
            // Calling back() on an empty string is undefined, so a bare ".imgp" has to stop the
            // test here.
            ASSERT_FALSE(base.empty());
            EXPECT_TRUE(base.back() >= '0' && base.back() <= '9');
            const std::string owner = base.substr(0, base.size() - 1);
            // Hides the outer set of the same name: this one holds the builder's full list, while
            // the outer one has only the entries visited so far.
            const auto names = pack.Names();
            const bool tile_set = std::any_of(names.begin(), names.end(), [&](const std::string& name) {
                // rfind with position 0 tests for a prefix. The added "-" keeps "sets/set12-1.dt"
                // from counting as an owner of set 1's pages.
                return name.rfind(owner + "-", 0) == 0 && EndsWith(name, ".dt");
            });
            EXPECT_TRUE(pack.Contains(owner + ".fnt") || pack.Contains(owner + ".dt") || tile_set);
        }
    }
    for (const std::string& name : GetParam().required)
        EXPECT_TRUE(pack.Contains(name)) << name;
}

TEST_P(Compositions, TablesHoldWholeRecords) {
    const PackBuilder pack = GetParam().build();
    // The two arrays may differ in length, so they are copied into vectors to give the outer loop
    // one element type.
    for (const auto& files :
         {std::vector<TableFile>(std::begin(kItemFiles), std::end(kItemFiles)),
          std::vector<TableFile>(std::begin(kDataTableFiles), std::end(kDataTableFiles))}) {
        for (const TableFile& file : files) {
            ASSERT_NE(pack.Get(file.name), nullptr) << file.name;
            // The remainder alone would accept an empty table, since 0 divides evenly by any
            // record size; the next check rules that out.
            EXPECT_EQ(pack.Get(file.name)->size() % file.record_size, 0u) << file.name;
            EXPECT_FALSE(pack.Get(file.name)->empty()) << file.name;
        }
    }
}

// Builds from scratch on both sides, so bytes that vary in the composing step show up as well as
// those that vary in the packing step.
TEST_P(Compositions, AreTheSameBytesEveryTime) {
    EXPECT_EQ(GetParam().build().PackBytes(), GetParam().build().PackBytes());
}

// The generator turns the composition's name into the end of the test's name, so those names must
// be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Packs, Compositions, testing::ValuesIn(kCompositions),
                         [](const testing::TestParamInfo<Composition>& info) { return info.param.name; });

TEST(DemoPack, ProgramWritesTheSameBytesAsTheLibrary) {
    host::test::TempProgramFolder folder;
    const std::string out = std::string(folder.path()) + "out";
    // Runs the real program through the shell. The quotes keep paths with spaces in one argument,
    // and the program's output is discarded, so a failure shows only as a non-zero status.
    const int status =
        std::system((std::string("'") + DM_PACKGEN_PATH + "' demo '" + out + "' >/dev/null 2>&1").c_str());
    ASSERT_EQ(status, 0);
    std::ifstream in(out + "/duskmere.pak", std::ios::binary);
    // The extra parentheses round the first argument stop the line from being parsed as a function
    // declaration. If the file can't be opened the result is empty and the comparison fails.
    const Bytes written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, fixtures::DemoPack().PackBytes());
}

// Every text the demo data shows can be drawn: the fonts skip codes they have no glyph for.
TEST(DemoTexts, UseOnlyCodesTheFontsDraw) {
    // Pairs of a label for the failure message and the text to check. Texts from the catalogue,
    // the licences, the help pages and the keyboards are gathered first, so that one loop tests
    // them alike.
    std::vector<std::pair<std::string, std::u16string>> texts;
    for (size_t language = 0; language < kDemoLanguages.size(); ++language) {
        for (TextTable table : kTextTables) {
            for (const auto& [id, text] : DemoTexts().Texts(table, language))
                texts.emplace_back("text " + std::to_string(id), text);
        }
        const Bytes license = fixtures::LicenseFile(language);
        std::u16string units;
        // Joins two bytes into each code unit. The condition i + 1 < size keeps the read inside
        // the file and ignores an odd last byte; no unit is skipped, so a byte order mark would be
        // checked like any other code.
        for (size_t i = 0; i + 1 < license.size(); i += 2)
            units += static_cast<char16_t>(U16At(license, i));
        texts.emplace_back("license", units);
    }
    for (const NamedFile& page : HelpTopicFiles()) {
        std::u16string units;
        for (size_t i = 0; i + 1 < page.bytes.size(); i += 2)
            units += static_cast<char16_t>(U16At(page.bytes, i));
        texts.emplace_back(page.name, units);
    }
    for (const KbdCodes& codes : {fixtures::EnglishKeyboard(), fixtures::RussianKeyboard()})
        texts.emplace_back("keyboard", std::u16string(codes.begin(), codes.end()));
    for (const auto& [what, text] : texts) {
        for (char16_t code : text) {
            // Line breaks move the pen instead of being drawn, so they need no glyph. In the
            // message below, int{code} makes the code print as a hexadecimal number.
            if (code != u'\r' && code != u'\n') {
                EXPECT_NE(FindAlphabetGlyph(code), nullptr) << what << ": U+" << std::hex << int{code};
            }
        }
    }
}

TEST(DemoTables, EveryTextIdHasATextInBothLanguages) {
    const GameTables& t = DemoGameTables();
    // Gathers the ids from the record tables first; duplicates are harmless, as each is merely
    // looked up again.
    std::vector<uint32_t> ids;
    for (const auto& items : t.items) {
        for (const ItemRecord& item : items)
            ids.push_back(item.name_id);
    }
    for (const auto& r : t.classes)
        ids.push_back(r.name_id);
    for (const auto& r : t.monsters)
        ids.push_back(r.name_id);
    for (const auto& r : t.ia_objects)
        ids.push_back(r.name_id);
    for (const auto& r : t.skills)
        ids.insert(ids.end(), {r.name_id, r.description_id});
    for (const auto& r : t.bonuses)
        ids.insert(ids.end(), {r.name_id, r.description_id});
    for (uint32_t id : ids) {
        for (size_t language = 0; language < kDemoLanguages.size(); ++language) {
            // A missing text and an empty one both count as failures, because either would leave a
            // blank in the game.
            const std::u16string* text = DemoTexts().Find(TextTable::kIngame, id, language);
            EXPECT_TRUE(text && !text->empty()) << id;
        }
    }
    for (const auto& r : t.monsters)
        if (r.doll_id == 0)  // drawn by its own animation, not as a hero
            EXPECT_TRUE(t.monster_trees.count(r.kind)) << r.id;
}

// The demo helmet is open: its armour record's bytes 53 and 54 keep the hair, the ears and the face shown.
TEST(DemoTables, TheHelmetKeepsTheHeadShown) {
    const Bytes armour = DemoGameTables().Write("armors.dat");
    const size_t helmet = 2 * kArmorRecordSize;  // after the jacket and the shield
    // Guards the indexing below: with three whole records present, the offsets into the third stay
    // inside the buffer.
    ASSERT_GE(armour.size(), 3 * kArmorRecordSize);
    // This byte and the class byte confirm that the offset landed on the helmet, so a changed
    // record order shows up here and not just as a puzzling failure of the two flags.
    EXPECT_EQ(armour[helmet], 22);
    EXPECT_EQ(armour[helmet + 2], 5);  // the helmet's class
    EXPECT_EQ(armour[helmet + 53], 1);
    EXPECT_EQ(armour[helmet + 54], 1);
}

// The item windows' cases: a bow of 1.25 seconds, a ring piece of both rows, a usable item with bonuses,
// a special tint and every quality.
TEST(DemoTables, HoldAnItemOfEveryKindTheItemWindowsShow) {
    const ItemRecord* longbow = FindDemoItem(3);
    ASSERT_TRUE(longbow);
    // The attack time is in milliseconds: 1250 is the bow's 1.25 seconds.
    EXPECT_EQ(std::tie(longbow->item_class, longbow->attack_time),
              std::make_tuple(uint8_t{1}, uint16_t{1250}));
    const ItemRecord* jade_ring = FindDemoItem(41);
    ASSERT_TRUE(jade_ring);
    EXPECT_EQ(jade_ring->item_class, 10);
    // The damage values are signed bytes, which is what lets one ring carry both a gain of 3 and a
    // loss of 2.
    EXPECT_EQ(jade_ring->damage, (std::array<int8_t, 5>{3, -2, 0, 0, 5}));
    const ItemRecord* elixir = FindDemoItem(81);
    ASSERT_TRUE(elixir);
    EXPECT_EQ(elixir->item_class, 11);
    EXPECT_EQ(elixir->bonus_ids[0], 1);
    EXPECT_EQ(elixir->bonus_values[0], 3);
    std::set<int> qualities;
    bool special_tint = false;
    for (const auto& file : DemoGameTables().items) {
        for (const ItemRecord& item : file) {
            qualities.insert(item.quality);
            special_tint |= item.special_tint != 0;
            // Bonus id 0 marks an empty slot; any other id must belong to a record in the bonus
            // table.
            for (uint16_t bonus : item.bonus_ids)
                EXPECT_TRUE(bonus == 0 ||
                            std::ranges::any_of(DemoGameTables().bonuses,
                                                [&](const auto& record) { return record.id == bonus; }))
                    << item.id;
        }
    }
    // Comparing whole sets checks two things at once: each quality from 0 to 4 is used by some
    // item, and no item has one outside that range.
    EXPECT_EQ(qualities, (std::set<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(special_tint);
}

// The words that rise over an actor, and the message boxes of both servers' message codes.
TEST(DemoTexts, HitWordsAndServerMessagesInEveryLanguage) {
    // Only the presence of the texts is checked, so they can be reworded freely, but removing one
    // of these ids from either language fails.
    for (uint32_t id : {33u, 34u, 35u, 36u, 37u, 82u, 8u, 9u, 10u, 52u, 89u}) {
        for (size_t language = 0; language < kDemoLanguages.size(); ++language) {
            const std::u16string* text = DemoTexts().Find(TextTable::kMenu, id, language);
            EXPECT_TRUE(text && !text->empty()) << id << " " << language;
        }
    }
}

}  // namespace
}  // namespace gamedata

namespace game_test {
namespace {

// The start-up composition written as the game's pack (compressed as in the demo run) and opened by the
// game's pack directory.
class StartupData : public GameDataTest {
protected:
    // The base set-up comes first because Mount needs the folder and the pack directory. If Mount
    // fails fatally, googletest skips the test body.
    void SetUp() override {
        GameDataTest::SetUp();
        Mount(gamedata::fixtures::StartupPack());
    }

    // Goes through a file on disk, so the tests exercise the game's own reading of the pack and
    // not the builder's memory.
    void Mount(const gamedata::PackBuilder& pack) {
        pack.WriteTo(folder_.path());
        ASSERT_TRUE(pack_.OpenPack(lumora::WString(u"duskmere.pak")));
    }

    // Picks out logged lines with "ERROR" anywhere in them. The tests stream front() only into a
    // failure message, which googletest evaluates just when the list isn't empty.
    std::vector<std::string> Errors() const {
        std::vector<std::string> errors;
        for (const std::string& line : Logged()) {
            if (line.find("ERROR") != std::string::npos)
                errors.push_back(line);
        }
        return errors;
    }
};

TEST_F(StartupData, LanguagesLoadWithTheirKeyboardsAndTables) {
    Language language;
    ASSERT_TRUE(language.Init(&system_));
    ASSERT_EQ(language.languages.size(), 2u);
    EXPECT_EQ(U16(language.GetShortName(0)), u"eng");
    EXPECT_EQ(U16(language.GetLanguageInfo(0).name), u"English");
    EXPECT_EQ(U16(language.GetShortName(1)), u"rus");
    EXPECT_EQ(U16(language.GetLanguageInfo(1).name), u"Русский");
    const gamedata::KbdCodes english = gamedata::fixtures::EnglishKeyboard();
    const gamedata::KbdCodes russian = gamedata::fixtures::RussianKeyboard();
    // The layout comes as a bare pointer, so the length of 96 codes is given explicitly. A
    // generated layout of another length would make the strings differ.
    EXPECT_EQ(std::u16string(language.GetKbdLayout(0), 96), std::u16string(english.begin(), english.end()));
    EXPECT_EQ(std::u16string(language.GetKbdLayout(1), 96), std::u16string(russian.begin(), russian.end()));

    // A first start: the default configuration asks for language 1.
    GameConfig config;
    config.SetDefaults();
    language.SetLanguage(config.language_id);
    EXPECT_EQ(U16(language.GetGuiString(110)), u"Играть");
    EXPECT_EQ(U16(language.GetIngameString(gamedata::text_id::kMonsterNames + 1)), u"Волк");
    EXPECT_EQ(U16(language.GetFormattedString(3)),
              *gamedata::DemoTexts().Find(gamedata::TextTable::kFormatted, 3, 1));
    // Switching back after Russian was active also shows that the first language's texts replace
    // the second's and don't mix with them.
    language.SetLanguage(0);
    for (const auto& [id, text] : gamedata::DemoTexts().Texts(gamedata::TextTable::kMenu, 0))
        EXPECT_EQ(U16(language.GetGuiString(static_cast<lumora::i32>(id))), text) << id;
    EXPECT_EQ(U16(language.GetChatString(2)), *gamedata::DemoTexts().Find(gamedata::TextTable::kChat, 2, 0));
    // Asks for an id the chat table is expected not to have: the reader must answer with its
    // placeholder, and the check for logged errors below means it must do so without logging one.
    EXPECT_EQ(U16(language.GetChatString(99)), U16(StringTable::kNoString));
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// The fonts' glyph pages load as the game's direct-colour images, compressed entries included.
TEST_F(StartupData, FontPagesLoadAsImages) {
    lumora::Render2D render;
    ASSERT_TRUE(render.Init(5, 6, 5));
    // Set before the first page is loaded, so that the pages are read in the direct-colour mode
    // under test.
    render.EnableDirectColor();
    for (const gamedata::FontDesign& font : gamedata::GameFontDesigns()) {
        // Only the font name and page digit are passed; the ".imgp" ending is left to the loader.
        lumora::RefPtr<lumora::Image> page = render.LoadImage(lumora::String((font.name + "0").c_str()));
        ASSERT_TRUE(page) << font.name;
        EXPECT_NE(page->indices, nullptr) << font.name;
    }
    render.ReleaseImages();
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(StartupData, RecordTablesLoadInTheGameOrder) {
    ItemsTable items;
    ASSERT_TRUE(items.Init(&system_));
    for (const auto& file : gamedata::DemoGameTables().items) {
        // Looks items up by id alone, whichever file they came from, so records from the different
        // item files must not collide: a clash of ids would give back the wrong name.
        for (const gamedata::ItemRecord& record : file) {
            const ItemData* item = items.GetItem(record.id);
            ASSERT_NE(item, nullptr) << record.id;
            EXPECT_EQ(item->name_id, record.name_id);
        }
    }

    DataTable<MonsterData> monsters;
    DataTable<IAObjectData> objects;
    DataTable<ClassData> classes;
    DataTable<HairColorData> hair_colors;
    DataTable<SkillData> skills;
    DataTable<BonusData> bonuses;
    DataTable<NpcDollData> npc_dolls;
    EXPECT_TRUE(monsters.Init(&system_, "monsters.dat"));
    EXPECT_TRUE(objects.Init(&system_, "iaobjects.dat"));
    EXPECT_TRUE(classes.Init(&system_, "classes.dat"));
    EXPECT_TRUE(hair_colors.Init(&system_, "hair_colors.dat"));
    EXPECT_TRUE(skills.Init(&system_, "skills.dat"));
    EXPECT_TRUE(bonuses.Init(&system_, "bonuses.dat"));
    EXPECT_TRUE(npc_dolls.Init(&system_, "npc_dolls.dat"));
    EXPECT_EQ(monsters.Records().size(), 4u);  // the wolf, the slime, the old hunter and the smith
    EXPECT_NE(hair_colors.Find(0), nullptr);

    StringTable monster_trees;
    // The table needs its system before LoadTable can reach the pack.
    monster_trees.Bind(&system_, nullptr);
    ASSERT_TRUE(monster_trees.LoadTable("monsters_dt.dat"));
    // A monster's kind serves as the string id of its animation tree, so a missing line in the
    // tree list would give the placeholder.
    for (const auto& node : monsters.Records())
        if (node.value->doll_id == 0)  // drawn by its own animation, not as a hero
            EXPECT_NE(U16(monster_trees.GetString(static_cast<lumora::i32>(node.value->kind))),
                      U16(StringTable::kNoString));
    EXPECT_EQ(U16(monster_trees.GetString(1)), u"wolf");
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(StartupData, EverySkillRecordIsFoundByItsIdWithBytesTwoAndThreeZero) {
    // A hotkey binds a skill by the 32-bit word that begins its record; the table finds it by the id.
    DataTable<SkillData> skills;
    ASSERT_TRUE(skills.Init(&system_, "skills.dat"));
    EXPECT_EQ(skills.Records().size(), size_t{gamedata::kDemoSkillCount});
    // Each pass of the loop sets one of these two: the conditional expression picks the variable
    // itself, which is then assigned. Both must end up true, so the demo has to offer a skill of
    // either sort.
    bool passive = false;
    bool active = false;
    for (const uint16_t id : gamedata::kDemoSkillIds) {
        const SkillData* skill = skills.Find(id);
        ASSERT_NE(skill, nullptr) << id;
        EXPECT_EQ(skill->id, id);
        // The 32-bit word equals the id only while the two upper bytes are zero. With id 5 and a 1
        // in byte 2, a little-endian read would give 65541, and the lookup by hotkey would miss.
        EXPECT_EQ(skill->unused_2[0], 0) << id;
        EXPECT_EQ(skill->unused_2[1], 0) << id;
        (skill->usage_type == SkillUsageTypes::Passive ? passive : active) = true;
    }
    EXPECT_TRUE(passive);
    EXPECT_TRUE(active);
    // Checks the same bytes on the writing side, so a failure tells the generator's output apart
    // from the game's reading of it.
    for (const gamedata::SkillRecord& record : gamedata::DemoGameTables().skills) {
        const gamedata::Bytes bytes = record.Write();
        EXPECT_EQ(bytes[2], 0) << record.id;
        EXPECT_EQ(bytes[3], 0) << record.id;
    }
}

TEST_F(StartupData, ARemovedTableIsMissingFromTheWrittenPack) {
    gamedata::PackBuilder pack = gamedata::fixtures::StartupPack();
    pack.Remove("monsters.dat");
    // The pack opened by the set-up has the same file name as the one about to be written, so it
    // is closed first.
    pack_.CloseFiles();
    // A new directory object starts without the entries of the first pack; with the old one, the
    // removed table might still be found.
    lumora::PackDir fresh(&system_);
    system_.SetPackDir(&fresh);
    pack.WriteTo(folder_.path());
    ASSERT_TRUE(fresh.OpenPack(lumora::WString(u"duskmere.pak")));
    DataTable<MonsterData> monsters;
    DataTable<IAObjectData> objects;
    EXPECT_FALSE(monsters.Init(&system_, "monsters.dat"));
    // The neighbouring table must still load, which shows that removing one entry leaves the
    // offsets of the others right.
    EXPECT_TRUE(objects.Init(&system_, "iaobjects.dat"));
    fresh.CloseFiles();
    // fresh is a local object, so the system gets its lasting pack directory back before fresh is
    // destroyed.
    system_.SetPackDir(&pack_);
}

class MainMenuData : public StartupData {
protected:
    // Calls GameDataTest::SetUp directly and passes over the parent's version, which would write
    // and open the startup pack first.
    void SetUp() override {
        GameDataTest::SetUp();
        Mount(gamedata::fixtures::MainMenuPack());
    }
};

// The title is compared exactly, the body only by its shape: at least 16 line breaks and more than
// 1000 code units, so the wording can change as long as it stays long.
TEST_F(MainMenuData, TermsOfUseReadInEveryLanguage) {
    for (const auto& [short_name, title] :
         {std::pair{"eng", u"Terms of use"}, std::pair{"rus", u"Пользовательское соглашение"}}) {
        TextReader reader;
        reader.SetSystem(&system_);
        ASSERT_TRUE(
            reader.Load(lumora::String((std::string("license/license_") + short_name + ".lic").c_str())));
        EXPECT_EQ(U16(reader.GetValue(lumora::WString(u"general"), lumora::WString(u"title"))), title);
        const std::u16string text =
            U16(reader.GetValue(lumora::WString(u"general"), lumora::WString(u"text")));
        // Paragraphs broken by "%n"; wrapped at about 50 characters a line, far more lines than the
        // window shows, so the accept key waits for the end.
        EXPECT_GE(std::count(text.begin(), text.end(), u'\n'), 16) << short_name;
        EXPECT_GT(text.size(), 1000u) << short_name;
        EXPECT_EQ(text.find(u"ERROR"), std::u16string::npos);
    }
}

TEST_F(MainMenuData, ChannelFileNamesTheDemoChannel) {
    TextReader reader;
    reader.SetSystem(&system_);
    ASSERT_TRUE(reader.Load("channel.ini"));
    // The reader hands values back as text, so the numbers are compared as strings: "03" would not
    // match.
    EXPECT_EQ(U16(reader.GetValue(lumora::WString(u"channel"), lumora::WString(u"channel_id"))), u"3");
    EXPECT_EQ(U16(reader.GetValue(lumora::WString(u"channel"), lumora::WString(u"event_id"))), u"12");
}

}  // namespace
}  // namespace game_test
