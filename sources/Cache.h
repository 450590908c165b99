// Cache: the last known appearance of other players' heroes on one game server, kept between sessions in
// "dm_<server>.cch", and the requests that ask the server what changed.
#pragma once

#include "engine/core/byte_reader.h"
#include "engine/core/byte_stream.h"
#include "engine/core/map.h"
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/core/vector.h"

struct GlobalData;
class NetClient;
class Player;

// One hero's appearance, 44 bytes in the file in this field order, little-endian.
struct CacheRecord {
    static constexpr lumora::u32 kSize = 44;
    static constexpr lumora::u32 kItemSlots = 7;
    static constexpr lumora::u32 kNameSize = 10;
    // Bytes each hash covers: the appearance (offsets 0..7) and the doll (offsets 20..33).
    static constexpr lumora::u32 kAppearanceBytes = 8;
    static constexpr lumora::u32 kDollBytes = 14;

    // False, consuming nothing, when fewer than 44 bytes remain.
    bool Read(lumora::ByteReader& in);
    void Write(lumora::ByteStream& out) const;
    // The bytes the appearance hash and the doll hash cover, as stored.
    void AppearanceBytes(lumora::u8 out[kAppearanceBytes]) const;
    void DollBytes(lumora::u8 out[kDollBytes]) const;

    lumora::u16 hair_color_id = 0;
    lumora::u8 class_id = 0;
    lumora::u8 faction = 0;  // 1..4
    lumora::u8 level = 0;
    lumora::u8 hair_style = 0;  // haircut * 2 + gender
    lumora::u16 zero = 0;
    lumora::u32 doll_hash = 0;
    lumora::u32 appearance_hash = 0;
    lumora::u32 stamp = 0;                  // order of storing; renumbered by trimming
    lumora::u16 item_ids[kItemSlots] = {};  // visible equipment in doll slot order; 0 for none
    char name[kNameSize] = {};              // narrow text, not terminated when it fills all 10 bytes
};

// SuperFastHash (Paul Hsieh) of length bytes from the initial value hash, 16-bit reads little-endian; 0 for
// null data.
lumora::u32 SuperFastHash(const lumora::u8* data, lumora::u32 length, lumora::u32 hash);

// Owned by the game session (created in its Init, deleted after its actors). Holds at most 1000 records
// for long: every store trims back to the newest 900 plus the ones still waited for. Ids to ask about wait
// in arrival order, each once; one request of at most 20 ids is outstanding at a time.
class Cache {
public:
    static constexpr lumora::u32 kFileVersion = 6;
    static constexpr lumora::u32 kHeaderSize = 12;
    static constexpr lumora::u32 kEntrySize = 4 + CacheRecord::kSize;
    // A trim runs from this many records and keeps this many of the newest.
    static constexpr lumora::u32 kTrimFrom = 1001;
    static constexpr lumora::u32 kTrimKeep = 900;
    // Ids in one request.
    static constexpr lumora::u32 kRequestIds = 20;
    // The waiting list holds each id once and at most this many; further ids are not taken until it
    // shrinks (they are asked about again when they next come into view).
    static constexpr lumora::u32 kMaxWaiting = 1000;

    // Builds the file name "dm_<server>.cch" (made safe from the name) and loads the file unless the name
    // is empty. data gives the class and item tables that loaded records are checked against, and lets the
    // destructor save; it may be null.
    Cache(const lumora::WString& server_name, GlobalData* data);
    // Saves the file when g_data is set and the server name is not empty.
    ~Cache();
    Cache(const Cache&) = delete;
    Cache& operator=(const Cache&) = delete;

    // The record of a hero, or null.
    CacheRecord* Find(lumora::u32 hero_id);
    // Stores the record under the id (replacing a stored one), gives it the newest stamp, recomputes the
    // hashes asked for, trims and returns the stored record.
    CacheRecord* Store(lumora::u32 hero_id, const CacheRecord& record, bool doll_changed,
                       bool appearance_changed);
    // Stores what a live hero shows: hair, class, faction, rank as level, the items of the seven visible
    // slots and the name as UTF-8 cut to whole characters in 10 bytes. Null hero: an assertion and null.
    CacheRecord* StoreFromPlayer(const Player* player);
    // Recompute one hash in place; a null record fails an assertion.
    void UpdateDollHash(CacheRecord* record);
    void UpdateAppearanceHash(CacheRecord* record);

    // Appends the ids not waiting yet, while the list holds fewer than kMaxWaiting.
    void AddPending(const lumora::u16* ids, lumora::u16 count);
    // Takes the id out of the waiting list; inside the outstanding request it counts as answered.
    void RemovePending(lumora::u16 hero_id);
    // Without an outstanding request, asks about the first ids waiting (at most 20) with the hashes of
    // what is known of them, on the session's client.
    void RequestMissing(NetClient& client);
    // Empties the waiting list; no request is outstanding afterwards (on every location change).
    void ResetPending();
    // Frees every record; the stamp counter restarts at 0.
    void Clear();

    // Replaces the records with those of the file; false (the cache empty) for a missing, short, wrongly
    // versioned or wrongly sized file.
    bool Load();
    // Writes every record in ascending id order through a temporary file, so that a failed save leaves the
    // old file whole.
    bool Save();
    // From kTrimFrom records on: drops every record older than the newest kTrimKeep that is not waited for
    // and renumbers the stamps of the rest from 0 in their old order.
    void Trim();

    GlobalData* g_data = nullptr;
    lumora::Map<lumora::u32, CacheRecord> records;
    lumora::u32 stamp_counter = 0;        // the stamp of the next record stored
    lumora::Vector<lumora::u16> waiting;  // ids to ask about, in arrival order
    lumora::u16 requested = 0;            // ids at the front of waiting in the outstanding request; 0: none
    lumora::WString file_name;
    lumora::WString server_name;

private:
    // A record from the file whose class or faction is unknown is dropped; unknown items become empty
    // slots. Without tables, records are taken as they are.
    bool CheckLoadedRecord(CacheRecord& record) const;
    bool IsWaiting(lumora::u16 hero_id) const;
};
