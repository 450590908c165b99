// Cache: SuperFastHash against known answers, the file's bytes, refused files, records checked against the
// tables, trimming, the waiting list and the requests on the wire.
#include "sources/Cache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "host/testing.h"
#include "sources/Actors/Player.h"
#include "sources/Network/ClientPacketTypes.h"
#include "sources/Tables/ClassData.h"
#include "sources/Tables/DataTable.h"
#include "sources/Tables/ItemsTable.h"
#include "tests/sources/Network/loopback_client_fixture.h"
#include "tests/sources/game_data_fixture.h"
#include "tests/sources/superfasthash_vectors.h"
#include "tools/gamedata/bytes.h"
#include "tools/gamedata/config_files.h"
#include "tools/gamedata/fixtures.h"

namespace game_test {
namespace {

using lumora::u16;
using lumora::u32;
using lumora::u8;
using lumora::WString;

// --- SuperFastHash ---------------------------------------------------------------------------------------

class SuperFastHashVectors : public testing::TestWithParam<superfasthash_vectors::Vector> {};

TEST_P(SuperFastHashVectors, MatchesTheIndependentImplementation) {
    const auto& v = GetParam();
    EXPECT_EQ(SuperFastHash(v.data.data(), static_cast<u32>(v.data.size()), v.initial), v.hash);
}

INSTANTIATE_TEST_SUITE_P(KnownAnswers, SuperFastHashVectors,
                         testing::ValuesIn(superfasthash_vectors::Vectors()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SuperFastHash, NullDataGivesZero) {
    EXPECT_EQ(SuperFastHash(nullptr, 8, 8), 0u);
}

// --- Records and the file ---------------------------------------------------------------------------------

// Hair 0x1234, class 3, faction 2, level 42, style 5, no items, named "Osric".
CacheRecord Osric() {
    CacheRecord record;
    record.hair_color_id = 0x1234;
    record.class_id = 3;
    record.faction = 2;
    record.level = 42;
    record.hair_style = 5;
    memcpy(record.name, "Osric", 5);
    return record;
}

std::vector<u8> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<u8>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::vector<u8>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A file entry for hero_id: Osric's looks but the class, faction, first item, hashes and stamp given.
gamedata::CacheEntry Entry(u32 hero_id, u8 class_id, u8 faction, u16 item, u32 doll_hash, u32 appearance_hash,
                           u32 stamp = 7) {
    gamedata::CacheEntry entry;
    entry.hero_id = hero_id;
    entry.hair_color_id = 0x1234;
    entry.class_id = class_id;
    entry.faction = faction;
    entry.level = 42;
    entry.hair_style = 5;
    entry.doll_hash = doll_hash;
    entry.appearance_hash = appearance_hash;
    entry.stamp = stamp;
    entry.item_ids[0] = item;
    entry.name = {'O', 's', 'r', 'i', 'c'};
    return entry;
}

std::vector<u8> File(const std::vector<gamedata::CacheEntry>& entries) {
    return gamedata::WriteCacheFile(entries);
}

constexpr u32 kZeroDollHash = 0x7A97CB86;     // 14 zero bytes
constexpr u32 kOsricAppearance = 0x03A1554A;  // 34 12 03 02 2A 05 00 00

// The demo tables: classes 0..3, items 20, 21, 40, 60, 70, 80 among others.
class CacheFileTest : public GameDataTest {
protected:
    void SetUp() override {
        GameDataTest::SetUp();
        gamedata::PackBuilder pack;
        gamedata::fixtures::AddTables(pack);
        pack.WritePack(Path("tables.pak"), gamedata::PackWriter::Compression::kStored);
        ASSERT_TRUE(pack_.OpenPack(WString(u"tables.pak")));
        ASSERT_TRUE(classes_.Init(&system_, "classes.dat"));
        ASSERT_TRUE(items_.Init(&system_));
        data_.system = &system_;
        data_.classes_table = &classes_;
        data_.items_table = &items_;
    }
    std::string CachePath() const { return Path("dm_Northwind.cch"); }

    DataTable<ClassData> classes_;
    ItemsTable items_;
    GlobalData data_;
};

TEST_F(CacheFileTest, SavesTheRecordsInIdOrderAsTheFileLaysThemOut) {
    {
        Cache cache(WString(u"Northwind"), &data_);
        CacheRecord osric = Osric();
        osric.item_ids[0] = 20;
        cache.Store(900, osric, false, true);
        CacheRecord* stored = cache.Store(5, Osric(), true, true);
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->doll_hash, kZeroDollHash);
        EXPECT_EQ(stored->appearance_hash, kOsricAppearance);
        EXPECT_EQ(stored->stamp, 1u);
        EXPECT_EQ(cache.Find(900)->doll_hash, 0u);  // not asked to recompute
    }
    EXPECT_EQ(FileBytes(CachePath()), File({Entry(5, 3, 2, 0, kZeroDollHash, kOsricAppearance, 1),
                                            Entry(900, 3, 2, 20, 0, kOsricAppearance, 0)}));
}

TEST_F(CacheFileTest, LoadsCheckedRecordsWithStampsOfItsOwn) {
    WriteBytes(CachePath(), File({Entry(3, 3, 2, 20, 11, 12), Entry(4, 9, 2, 20, 0, 0),
                                  Entry(6, 1, 5, 0, 0, 0), Entry(8, 0, 1, 999, 21, 22)}));
    Cache cache(WString(u"Northwind"), &data_);
    EXPECT_EQ(cache.records.size(), 2u);
    ASSERT_NE(cache.Find(3), nullptr);
    EXPECT_EQ(cache.Find(3)->item_ids[0], 20);
    EXPECT_EQ(cache.Find(3)->doll_hash, 11u);  // hashes are taken as stored
    EXPECT_EQ(cache.Find(3)->stamp, 0u);       // the file's stamp 7 is not taken over
    EXPECT_EQ(std::string(cache.Find(3)->name, 5), "Osric");
    EXPECT_EQ(cache.Find(4), nullptr);  // class 9 is unknown
    EXPECT_EQ(cache.Find(6), nullptr);  // faction 5 is unknown
    ASSERT_NE(cache.Find(8), nullptr);
    EXPECT_EQ(cache.Find(8)->item_ids[0], 0);  // item 999 is unknown: an empty slot
    EXPECT_EQ(cache.Find(8)->stamp, 1u);
    EXPECT_EQ(cache.stamp_counter, 2u);
}

struct RefusedFile {
    const char* name;
    std::vector<u8> bytes;
};

class CacheRefusedFile : public CacheFileTest, public testing::WithParamInterface<RefusedFile> {};

TEST_P(CacheRefusedFile, LeavesTheCacheEmpty) {
    WriteBytes(CachePath(), GetParam().bytes);
    Cache cache(WString(u"Northwind"), &data_);
    EXPECT_TRUE(cache.records.empty());
    EXPECT_FALSE(cache.Load());
    EXPECT_FALSE(LoggedError());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CacheRefusedFile,
    testing::Values(RefusedFile{"empty", {}}, RefusedFile{"eight_bytes", std::vector<u8>(8, 0)},
                    RefusedFile{"first_word_not_zero",
                                [] {
                                    auto b = File({Entry(1, 1, 1, 0, 0, 0)});
                                    b[0] = 1;
                                    return b;
                                }()},
                    RefusedFile{"version_5", gamedata::WriteCacheFile({Entry(1, 1, 1, 0, 0, 0)}, 5)},
                    RefusedFile{"count_2_in_120_bytes",
                                [] {
                                    auto b = File({Entry(1, 1, 1, 0, 0, 0), Entry(2, 1, 1, 0, 0, 0)});
                                    b.resize(120);
                                    return b;
                                }()},
                    RefusedFile{"count_short", gamedata::WriteCacheFile({Entry(1, 1, 1, 0, 0, 0)}, 6, 2)},
                    // 12 + 48 * 0x10000001 wraps to 60 in 32 bits: the size of one entry.
                    RefusedFile{"count_wrapping_to_the_size",
                                gamedata::WriteCacheFile({Entry(1, 1, 1, 0, 0, 0)}, 6, 0x10000001)}),
    [](const auto& info) { return info.param.name; });

TEST_F(CacheFileTest, FailedSaveKeepsTheOldFileWhole) {
    const std::vector<u8> old = File({Entry(3, 3, 2, 20, 11, 12)});
    WriteBytes(CachePath(), old);
    {
        Cache cache(WString(u"Northwind"), &data_);
        cache.Store(4, Osric(), true, true);
        host::test::FailRenames(true);
    }
    host::test::FailRenames(false);
    EXPECT_EQ(FileBytes(CachePath()), old);
}

TEST_F(CacheFileTest, NothingIsSavedWithoutTheSessionOrAServerName) {
    {
        Cache cache(WString(u"Northwind"), nullptr);
        cache.Store(4, Osric(), true, true);
    }
    {
        Cache cache(WString(u""), &data_);
        cache.Store(4, Osric(), true, true);
    }
    EXPECT_TRUE(FileBytes(CachePath()).empty());
    EXPECT_TRUE(FileBytes(Path("dm_.cch")).empty());
}

TEST_F(CacheFileTest, HashUpdatesAssertOnANullRecord) {
    Cache cache(WString(u"Northwind"), &data_);
    cache.UpdateDollHash(nullptr);
    EXPECT_TRUE(Asserted("record"));
}

TEST_F(CacheFileTest, StoresWhatALiveHeroShowsUnderItsId) {
    ItemData sword;
    sword.id = 0x0506;
    ItemData helmet;
    helmet.id = 0x0708;
    Player hero;
    hero.actor_id = 0x1234;
    hero.hair_color_id = 0x0302;
    hero.class_id = 7;
    hero.faction = 3;
    hero.rank = 5;
    hero.hair_style = 4;
    hero.equipment[HeroDollSlots::Helmet] = &helmet;
    hero.equipment[HeroDollSlots::MainHand] = &sword;
    hero.equipment[HeroDollSlots::TotalVisibleSlots] = &sword;      // not shown: not stored
    hero.name = WString(u"A\u0451\u043b\u043e\u0447\u043a\u0430");  // 13 bytes of UTF-8
    Cache cache(WString(u"Northwind"), nullptr);
    const CacheRecord* stored = cache.StoreFromPlayer(&hero);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored, cache.Find(0x1234));

    CacheRecord expected;
    expected.hair_color_id = 0x0302;
    expected.class_id = 7;
    expected.faction = 3;
    expected.level = 5;
    expected.hair_style = 4;
    expected.item_ids[1] = 0x0708;
    expected.item_ids[2] = 0x0506;
    // Whole characters only: "A" and four two-byte letters, the tenth byte left zero.
    const char name[] = "A\xd1\x91\xd0\xbb\xd0\xbe\xd1\x87";
    memcpy(expected.name, name, 9);
    Cache reference(WString(u""), nullptr);
    const CacheRecord* wanted = reference.Store(1, expected, true, true);
    EXPECT_EQ(memcmp(stored->name, wanted->name, CacheRecord::kNameSize), 0);
    EXPECT_EQ(std::vector<u16>(std::begin(stored->item_ids), std::end(stored->item_ids)),
              std::vector<u16>(std::begin(wanted->item_ids), std::end(wanted->item_ids)));
    EXPECT_EQ(stored->level, 5);
    EXPECT_EQ(stored->doll_hash, wanted->doll_hash);
    EXPECT_EQ(stored->appearance_hash, wanted->appearance_hash);

    EXPECT_EQ(cache.StoreFromPlayer(nullptr), nullptr);
    EXPECT_TRUE(Asserted("player"));
}

// --- Trimming
// ------------------------------------------------------------------------------------------------

// Stores heroes first .. first + count - 1 in that order.
void StoreHeroes(Cache& cache, u32 first, u32 count) {
    for (u32 id = first; id < first + count; ++id)
        cache.Store(id, Osric(), false, false);
}

TEST(CacheTrim, KeepsTheNewest900AndEveryOlderOneWaitedFor) {
    Cache cache(WString(u""), nullptr);
    StoreHeroes(cache, 0, 1000);
    EXPECT_EQ(cache.records.size(), 1000u);
    StoreHeroes(cache, 1000, 1);
    EXPECT_EQ(cache.records.size(), 900u);
    EXPECT_EQ(cache.stamp_counter, 900u);
    EXPECT_EQ(cache.Find(100), nullptr);
    EXPECT_EQ(cache.Find(101)->stamp, 0u);
    EXPECT_EQ(cache.Find(1000)->stamp, 899u);

    const u16 waited[] = {101, 150};
    cache.AddPending(waited, 2);
    StoreHeroes(cache, 1001, 101);
    EXPECT_EQ(cache.records.size(), 902u);
    EXPECT_NE(cache.Find(101), nullptr);
    EXPECT_NE(cache.Find(150), nullptr);
    EXPECT_EQ(cache.Find(102), nullptr);
    EXPECT_EQ(cache.Find(101)->stamp, 0u);
    EXPECT_EQ(cache.Find(150)->stamp, 1u);
    EXPECT_EQ(cache.Find(1101)->stamp, 901u);
}

TEST(CacheTrim, ARefreshedRecordCountsAsNew) {
    Cache cache(WString(u""), nullptr);
    StoreHeroes(cache, 0, 1000);
    cache.Store(0, Osric(), true, true);
    StoreHeroes(cache, 1000, 1);
    ASSERT_NE(cache.Find(0), nullptr);
    EXPECT_EQ(cache.Find(1), nullptr);
    EXPECT_NE(cache.Find(101), nullptr);
}

// --- The waiting list and the requests
// -----------------------------------------------------------------------

TEST(CachePending, KeepsEachIdOnceAndAtMostTheBound) {
    Cache cache(WString(u""), nullptr);
    const u16 ids[] = {7, 8, 7, 9, 8};
    cache.AddPending(ids, 5);
    EXPECT_EQ(std::vector<u16>(cache.waiting.begin(), cache.waiting.end()), (std::vector<u16>{7, 8, 9}));
    std::vector<u16> many(Cache::kMaxWaiting + 50);
    for (size_t i = 0; i < many.size(); ++i)
        many[i] = static_cast<u16>(100 + i);
    cache.AddPending(many.data(), static_cast<u16>(many.size()));
    EXPECT_EQ(cache.waiting.size(), Cache::kMaxWaiting);
    cache.AddPending(nullptr, 3);
}

class CacheRequest : public LoopbackClientTest {};

TEST_F(CacheRequest, AsksAboutTwentyIdsAtATimeWithOneRequestOutstanding) {
    Cache cache(WString(u""), nullptr);
    cache.Store(3, Osric(), true, true);
    std::vector<u16> ids;
    for (u16 id = 1; id <= 25; ++id)
        ids.push_back(id);
    cache.AddPending(ids.data(), static_cast<u16>(ids.size()));

    cache.RequestMissing(client());
    EXPECT_EQ(cache.requested, 20);
    const std::string request = Received(4 + 20 * kCacheRequestElementSize);
    ASSERT_EQ(request.size(), 4u + 20 * 12);
    EXPECT_EQ(request.substr(0, 4), std::string("\xF4\x06\x14\x00", 4));
    EXPECT_EQ(request.substr(4, 12), std::string("\x01\x00\x00\x00"
                                                 "\x00\x00\x00\x00"
                                                 "\x00\x00\x00\x00",
                                                 12));
    // Hero 3 is known: its doll and appearance hashes.
    EXPECT_EQ(request.substr(4 + 2 * 12, 12), std::string("\x03\x00\x00\x00"
                                                          "\x86\xCB\x97\x7A"
                                                          "\x4A\x55\xA1\x03",
                                                          12));

    // Nothing more while any of the twenty is unanswered.
    for (u16 id = 1; id <= 19; ++id)
        cache.RemovePending(id);
    cache.RemovePending(25);  // outside the request
    cache.RemovePending(99);  // never waited for
    EXPECT_EQ(cache.requested, 1);
    const u32 written = client().bytes_written;
    cache.RequestMissing(client());
    EXPECT_EQ(client().bytes_written, written);

    cache.RemovePending(20);
    EXPECT_EQ(cache.requested, 0);
    cache.RequestMissing(client());
    EXPECT_EQ(cache.requested, 4);
    const std::string next = Received(4 + 4 * 12);
    EXPECT_EQ(next.substr(0, 4), std::string("\x34\x06\x04\x00", 4));
    EXPECT_EQ(static_cast<u8>(next[4]), 21);

    cache.ResetPending();
    EXPECT_EQ(cache.requested, 0);
    EXPECT_TRUE(cache.waiting.empty());
}

}  // namespace
}  // namespace game_test
