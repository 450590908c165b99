// Cache: the appearance records, their file, the trimming by stamps and the requests for what changed.
#include "sources/Cache.h"

#include <algorithm>

#include "engine/core/byte_reader.h"
#include "engine/core/little_endian.h"
#include "engine/core/text.h"
#include "engine/system/assert.h"
#include "engine/system/file.h"
#include "sources/Actors/Player.h"
#include "sources/GlobalData.h"
#include "sources/Network/ClientPacketTypes.h"
#include "sources/Network/ClientPackets.h"
#include "sources/ServerFileName.h"
#include "sources/Tables/ClassData.h"
#include "sources/Tables/DataTable.h"
#include "sources/Tables/ItemsTable.h"

using lumora::ByteReader;
using lumora::ByteStream;
using lumora::File;
using lumora::u16;
using lumora::u32;
using lumora::u64;
using lumora::u8;

namespace {

// Keeps hero appearances in a map by id, loads them at construction and saves them at destruction.
// Ids to ask about enter through AddPending, RequestMissing sends the front of that list with the
// hashes already known, and RemovePending shortens both the list and the outstanding count. Store
// and Load stamp records from one counter, which Trim uses to judge age, sparing records whose ids
// still wait.
constexpr u8 kFactionFirst = 1;
constexpr u8 kFactionLast = 4;

}  // namespace

// Mixes four bytes per round, then a tail of up to three. The 14 doll bytes take three rounds and
// a two-byte tail, the 8 appearance bytes two rounds and no tail. Results are saved and sent in
// requests, so altering a step changes the hash of an unchanged hero.
u32 SuperFastHash(const u8* data, u32 length, u32 hash) {
    if (!data)
        return 0;
    const u32 rem = length & 3;
    for (u32 groups = length >> 2; groups > 0; --groups, data += 4) {
        hash += lumora::GetU16(data);
        const u32 tmp = (lumora::GetU16(data + 2) << 11) ^ hash;
        hash = (hash << 16) ^ tmp;
        hash += hash >> 11;
    }
    switch (rem) {
        case 3:
            hash += lumora::GetU16(data);
            hash ^= hash << 16;
            // The byte is sign-extended before the shift: 0xFF becomes 0xFFFFFFFF and then
            // 0xFFFC0000. Treating it as unsigned would give other hashes.
            hash ^= static_cast<u32>(static_cast<lumora::i32>(static_cast<signed char>(data[2]))) << 18;
            hash += hash >> 11;
            break;
        case 2:
            hash += lumora::GetU16(data);
            hash ^= hash << 11;
            hash += hash >> 17;
            break;
        case 1:
            hash += static_cast<u32>(static_cast<lumora::i32>(static_cast<signed char>(data[0])));
            hash ^= hash << 10;
            hash += hash >> 1;
            break;
        default:
            break;
    }
    hash ^= hash << 3;
    hash += hash >> 5;
    hash ^= hash << 4;
    hash += hash >> 17;
    hash ^= hash << 25;
    hash += hash >> 6;
    return hash;
}

bool CacheRecord::Read(ByteReader& in) {
    // One check for the whole record lets the reads below go without their own.
    if (in.Remaining() < kSize)
        return false;
    in.ReadU16(hair_color_id);
    in.ReadU8(class_id);
    in.ReadU8(faction);
    in.ReadU8(level);
    in.ReadU8(hair_style);
    in.ReadU16(zero);
    in.ReadU32(doll_hash);
    in.ReadU32(appearance_hash);
    in.ReadU32(stamp);
    for (u16& id : item_ids)
        in.ReadU16(id);
    in.ReadBytes(name, kNameSize);
    return true;
}

// Must keep the field order of Read: 20 bytes up to the stamp, 14 of item ids and 10 of name make
// 44.
void CacheRecord::Write(ByteStream& out) const {
    out.WriteU16(hair_color_id);
    out.WriteU8(class_id);
    out.WriteU8(faction);
    out.WriteU8(level);
    out.WriteU8(hair_style);
    out.WriteU16(zero);
    out.WriteU32(doll_hash);
    out.WriteU32(appearance_hash);
    out.WriteU32(stamp);
    for (u16 id : item_ids)
        out.WriteU16(id);
    out.WriteBytes(name, kNameSize);
}

// Mirrors the first eight bytes that Write puts out, including the zero field, so the hash matches
// the stored layout.
void CacheRecord::AppearanceBytes(u8 out[kAppearanceBytes]) const {
    lumora::PutU16(out, hair_color_id);
    out[2] = class_id;
    out[3] = faction;
    out[4] = level;
    out[5] = hair_style;
    lumora::PutU16(out + 6, zero);
}

void CacheRecord::DollBytes(u8 out[kDollBytes]) const {
    for (u32 i = 0; i < kItemSlots; ++i)
        lumora::PutU16(out + 2 * i, item_ids[i]);
}

Cache::Cache(const lumora::WString& name, GlobalData* data)
    : g_data(data), file_name(ServerFileName(name, u".cch")), server_name(name) {
    // A server without a name has no file of its own.
    if (!server_name.empty())
        Load();
}

// Saving has to precede Clear, because Save writes from the records.
Cache::~Cache() {
    if (g_data && !server_name.empty())
        Save();
    Clear();
}

// The pointer stays good until that record is erased, which a Trim after storing another hero may
// do.
CacheRecord* Cache::Find(u32 hero_id) {
    auto found = records.find(hero_id);
    return found == records.end() ? nullptr : &found->value;
}

CacheRecord* Cache::Store(u32 hero_id, const CacheRecord& record, bool doll_changed,
                          bool appearance_changed) {
    CacheRecord& stored = records[hero_id];
    stored = record;
    // Newest first to survive a trim: a refreshed hero is as fresh as a new one.
    stored.stamp = stamp_counter++;
    // Without its flag, a hash stays as it came in with the record.
    if (doll_changed)
        UpdateDollHash(&stored);
    if (appearance_changed)
        UpdateAppearanceHash(&stored);
    Trim();
    // The trim keeps the newest record, and map nodes stay where they are.
    return Find(hero_id);
}

CacheRecord* Cache::StoreFromPlayer(const Player* player) {
    LM_ASSERT(player, nullptr);
    CacheRecord record;
    record.hair_color_id = player->hair_color_id;
    record.class_id = static_cast<u8>(player->class_id);
    record.faction = static_cast<u8>(player->faction);
    record.level = static_cast<u8>(player->rank);
    record.hair_style = player->hair_style;
    for (u32 slot = 0; slot < CacheRecord::kItemSlots; ++slot) {
        const ItemData* item = player->equipment[slot];
        record.item_ids[slot] = item ? item->id : 0;
    }
    const lumora::String name = lumora::WStrToUtf8(player->name);
    // Six two-byte letters take 12 bytes, so five are kept and fill the field with no terminator;
    // a shorter name is followed by the zeros of the fresh record.
    const u32 length = lumora::Utf8FitLength(name, CacheRecord::kNameSize);
    std::copy(name.c_str(), name.c_str() + length, record.name);
    return Store(static_cast<u32>(player->actor_id), record, true, true);
}

void Cache::UpdateDollHash(CacheRecord* record) {
    LM_ASSERT(record);
    u8 bytes[CacheRecord::kDollBytes];
    record->DollBytes(bytes);
    // The length doubles as the initial hash value, here 14 and for the appearance 8.
    record->doll_hash = SuperFastHash(bytes, CacheRecord::kDollBytes, CacheRecord::kDollBytes);
}

void Cache::UpdateAppearanceHash(CacheRecord* record) {
    LM_ASSERT(record);
    u8 bytes[CacheRecord::kAppearanceBytes];
    record->AppearanceBytes(bytes);
    record->appearance_hash =
        SuperFastHash(bytes, CacheRecord::kAppearanceBytes, CacheRecord::kAppearanceBytes);
}

bool Cache::IsWaiting(u16 hero_id) const {
    return std::find(waiting.begin(), waiting.end(), hero_id) != waiting.end();
}

void Cache::AddPending(const u16* ids, u16 count) {
    if (!ids)
        return;
    // The list is searched again after each append, so a repeat within ids is skipped too.
    for (u16 i = 0; i < count && waiting.size() < kMaxWaiting; ++i) {
        if (!IsWaiting(ids[i]))
            waiting.push_back(ids[i]);
    }
}

void Cache::RemovePending(u16 hero_id) {
    auto found = std::find(waiting.begin(), waiting.end(), hero_id);
    if (found == waiting.end())
        return;
    const u32 position = static_cast<u32>(found - waiting.begin());
    waiting.erase(found, found + 1);
    // The requested ids are the front of the list. With 20 outstanding, removing position 5 leaves
    // 19, while removing position 25 leaves 20. At 0 RequestMissing may send again.
    if (requested > 0 && position < requested)
        --requested;
}

void Cache::RequestMissing(NetClient& client) {
    if (requested != 0 || waiting.empty())
        return;
    const u32 n = std::min<u32>(waiting.size(), kRequestIds);
    // Zeroed so that a hero without a record goes out with both hashes 0.
    u8 entries[kRequestIds * kCacheRequestElementSize] = {};
    for (u32 i = 0; i < n; ++i) {
        u8* entry = entries + i * kCacheRequestElementSize;
        lumora::PutU16(entry, waiting[i]);
        if (const CacheRecord* record = Find(waiting[i])) {
            lumora::PutU32(entry + 4, record->doll_hash);
            lumora::PutU32(entry + 8, record->appearance_hash);
        }
    }
    requested = static_cast<u16>(n);
    SendCacheRequest(client, static_cast<u16>(n), entries);
}

void Cache::ResetPending() {
    waiting.clear();
    // Must fall with the list, since it counts entries at its front.
    requested = 0;
}

void Cache::Clear() {
    records.clear();
    stamp_counter = 0;
}

bool Cache::CheckLoadedRecord(CacheRecord& record) const {
    if (!g_data)
        return true;
    // Checked even when no class or item table is set.
    if (record.faction < kFactionFirst || record.faction > kFactionLast)
        return false;
    if (g_data->classes_table && !g_data->classes_table->Find(record.class_id))
        return false;
    if (g_data->items_table) {
        for (u16& id : record.item_ids) {
            if (id != 0 && !g_data->items_table->GetItem(id))
                id = 0;
        }
    }
    return true;
}

bool Cache::Load() {
    File file;
    if (!file.Open(file_name, lumora::FileOpenExisting))
        return false;
    const u32 size = file.GetSize();
    if (size <= 8)
        return false;
    // The returns above leave records already held untouched; a failure from here on leaves the
    // cache empty.
    Clear();
    u8 header[kHeaderSize] = {};
    if (file.Read(header, kHeaderSize) != kHeaderSize)
        return false;
    ByteReader head(header, kHeaderSize);
    u32 zero = 1, version = 0, count = 0;
    head.ReadU32(zero);
    head.ReadU32(version);
    head.ReadU32(count);
    // The size is computed in 64 bits: a count of 0x10000000 times 48 would wrap to 0 in 32 bits
    // and let a bare 12-byte header pass.
    if (zero != 0 || version != kFileVersion || u64{size} != kHeaderSize + u64{kEntrySize} * count)
        return false;
    for (u32 i = 0; i < count; ++i) {
        u8 bytes[kEntrySize];
        // A short read ends the loop but keeps the records read so far, and Load still returns
        // true.
        if (file.Read(bytes, kEntrySize) != kEntrySize)
            break;
        ByteReader in(bytes, kEntrySize);
        u32 hero_id = 0;
        CacheRecord record;
        in.ReadU32(hero_id);
        record.Read(in);
        if (!CheckLoadedRecord(record))
            continue;
        CacheRecord& stored = records[hero_id];
        stored = record;
        // The saved stamp gives way to the loading order, so stamps agree with the restarted
        // counter.
        stored.stamp = stamp_counter++;
        Trim();
    }
    return true;
}

bool Cache::Save() {
    ByteStream out;
    // Load rejects a file whose first field is not zero. Two records make 12 + 2 * 48 = 108 bytes,
    // the size it expects.
    out.WriteU32(0);
    out.WriteU32(kFileVersion);
    out.WriteU32(records.size());
    for (const auto& entry : records) {
        out.WriteU32(entry.key);
        entry.value.Write(out);
    }
    return lumora::WriteFileReplacing(file_name, out.Data(), out.Size(), 0);
}

void Cache::Trim() {
    const u32 count = records.size();
    if (count < kTrimFrom)
        return;
    // For 1001 records with stamps 0 to 1000, the threshold is 101: stamps 0 to 100 go and 900
    // records remain, apart from those still waited for.
    const u32 threshold = count - kTrimKeep;
    struct Kept {
        u32 stamp;
        u32 hero_id;
    };
    lumora::Vector<u32> dropped;
    lumora::Vector<Kept> kept;
    for (const auto& entry : records) {
        // Waiting ids have 16 bits. Without the range test, key 65541 would be cut to 5 and be
        // spared because hero 5 is waiting.
        if (entry.value.stamp < threshold && (entry.key > 0xFFFF || !IsWaiting(static_cast<u16>(entry.key))))
            dropped.push_back(entry.key);
        else
            kept.push_back(Kept{entry.value.stamp, entry.key});
    }
    if (dropped.empty())
        return;
    // Erasing waits until the walk over the map has finished, so it cannot upset the iteration.
    for (u32 hero_id : dropped)
        records.erase(records.find(hero_id));
    std::sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) {
        return a.stamp != b.stamp ? a.stamp < b.stamp : a.hero_id < b.hero_id;
    });
    // In the example above, stamps 101 to 1000 become 0 to 899, and the next record stored gets
    // 900.
    for (u32 i = 0; i < kept.size(); ++i)
        records.find(kept[i].hero_id)->value.stamp = i;
    stamp_counter = kept.size();
}
