// The packet table of the master protocol and the game protocol, both directions.
#include "tools/testserver/schema.h"

#include <algorithm>
#include <map>

namespace testserver {

// Builds the packet layouts of both protocols and answers lookups by type or by name. The three
// functions that add records fill a Table with one Record per packet. Table::Finish then works out
// the bytes no field covers, gives client cells their range and sorts the records, and GetIndex
// keeps the result beside two maps that point into it. This happens once, on the first lookup, and
// the records are not changed afterwards, so the pointers FindRecord hands out stay usable while
// the program runs. KindWidth gives a field's size in bytes from its kind and count.
size_t KindWidth(FieldKind kind, size_t count) {
    switch (kind) {
        case FieldKind::kU8:
            return count;
        case FieldKind::kU16:
        case FieldKind::kI16:
            return 2 * count;
        case FieldKind::kU32:
        case FieldKind::kI32:
        case FieldKind::kF32:
            return 4 * count;
        // Cells, locations and IPv4 addresses have one width whatever the count, so a count above
        // 1 would not reserve room for an array of them.
        case FieldKind::kCell:
            return 2;
        case FieldKind::kLocation:
            return 3;
        case FieldKind::kUtf8:
        case FieldKind::kText:
        case FieldKind::kBytes:
            return count;
        // The count is in 16-bit units, not bytes: the name in SVP_MASTER_GAME_SERVER_INFO has 50
        // units, so it takes 100 bytes, 8 to 107, and the next field starts at 108.
        case FieldKind::kUtf16:
            return 2 * count;
        case FieldKind::kIpv4:
            return 4;
        // Parameters have no width known in advance and count as 0, so a record that ends in them
        // has a size covering only the part before them.
        case FieldKind::kParams:
            return 0;
    }
    return 0;
}

// Searches only the record's own fields, by exact name. The fields inside a repeated element are
// not found: for SVP_EFFECTS, "count" gives a field but "effect_id" gives nullptr. The result
// points into this record and lives no longer than it does.
const Field* Record::FindField(std::string_view field) const {
    for (const Field& f : fields)
        if (f.name == field)
            return &f;
    return nullptr;
}

// Writes the allowed packet length as text for people to read. A record with parameters gives "4
// or more", a fixed one just its size, and one with a repeated part a formula in n, the number of
// elements.
std::string Record::SizeRule() const {
    if (HasParams())
        return std::to_string(size) + " or more";
    if (!IsVariable())
        return std::to_string(size);
    // Only the first repeated part is described, which is enough because no record in the table
    // has more than one. SVP_CONTAINER_ITEMS gives "4 + 4n (1 <= n <= 62)".
    const RepeatedPart& part = repeated[0];
    std::string rule = std::to_string(size) + " + " + std::to_string(part.element_size) + "n (";
    // A minimum of 0 is left out as it says nothing, so SVP_EFFECTS reads "4 + 8n (n <= 31)".
    if (part.min_count > 0)
        rule += std::to_string(part.min_count) + " <= ";
    return rule + "n <= " + std::to_string(part.max_count) + ")";
}

namespace {

using K = FieldKind;

// Base of the field helpers below. The offset counts from the start of the packet, or from the
// start of the element for a field in a repeated part. Offset and count are narrowed to 8 bits
// without a check, so a value above 255 would wrap: 256 would become 0.
Field F(const char* name, int offset, FieldKind kind, int count = 1) {
    Field field;
    field.name = name;
    field.offset = static_cast<uint8_t>(offset);
    field.kind = kind;
    field.count = static_cast<uint8_t>(count);
    return field;
}

// With a count above 1 the U8, U16 and I32 helpers declare an array under one name: U16("items",
// 20, 7) covers the 14 bytes from 20 to 33.
Field U8(const char* name, int offset, int count = 1) {
    return F(name, offset, K::kU8, count);
}
Field U16(const char* name, int offset, int count = 1) {
    return F(name, offset, K::kU16, count);
}
Field U32(const char* name, int offset) {
    return F(name, offset, K::kU32);
}
Field I32(const char* name, int offset, int count = 1) {
    return F(name, offset, K::kI32, count);
}
Field CellAt(const char* name, int offset) {
    return F(name, offset, K::kCell);
}
Field LocationAt(const char* name, int offset) {
    return F(name, offset, K::kLocation);
}
// The values a client may send in the field.
Field Ranged(Field field, int64_t min, int64_t max) {
    // Both ends are permitted values, which is why the 28 positions along a side of the cell grid
    // are written as 0 to 27.
    field.min = min;
    field.max = max;
    return field;
}

// Describes a list of equal elements that starts at `offset`. `count_field` names the header field
// that holds the number of elements, not of bytes. In a packet of variable length the offset
// equals the record's size, so n elements make it size + n * element_size bytes long. Offset and
// element size must fit in 8 bits.
RepeatedPart Repeat(const char* name, const char* count_field, int offset, int element_size, int min_count,
                    int max_count, std::vector<Field> element) {
    RepeatedPart part;
    part.name = name;
    part.count_field = count_field;
    part.offset = static_cast<uint8_t>(offset);
    part.element_size = static_cast<uint8_t>(element_size);
    part.min_count = static_cast<uint16_t>(min_count);
    part.max_count = static_cast<uint16_t>(max_count);
    part.element = std::move(element);
    return part;
}

// Collects records in the order they are written and hands them over, completed and sorted,
// through Finish.
class Table {
public:
    // The reference returned lets the caller attach a repeated part, but it points into a growing
    // vector: the next Add may move the records and leave it dangling, so it must be used before
    // another record is added. Type and size are narrowed to 8 bits, so a size above 255 cannot be
    // stored.
    Record& Add(Protocol protocol, Direction direction, int type, const char* name, int size,
                std::vector<Field> fields = {}) {
        Record record;
        record.protocol = protocol;
        record.direction = direction;
        record.type = static_cast<uint8_t>(type);
        record.name = name;
        record.size = static_cast<uint8_t>(size);
        record.fields = std::move(fields);
        records_.push_back(std::move(record));
        return records_.back();
    }
    Record& Master(Direction direction, int type, const char* name, int size,
                   std::vector<Field> fields = {}) {
        return Add(Protocol::kMaster, direction, type, name, size, std::move(fields));
    }
    Record& Game(Direction direction, int type, const char* name, int size, std::vector<Field> fields = {}) {
        return Add(Protocol::kGame, direction, type, name, size, std::move(fields));
    }

    // Marks the bytes no field names as always zero; a client's cells lie in the 28x28 grid.
    std::vector<Record> Finish() {
        for (Record& record : records_) {
            // One flag per byte of the fixed part; those still false at the end become the
            // record's zero bytes.
            std::vector<bool> named(record.size, false);
            // No field in the tables covers bytes 0 and 1, so they are marked here to keep them
            // out of the zero bytes. This needs a size of at least 2, which is the smallest size
            // used.
            named[0] = named[1] = true;
            for (Field& field : record.fields) {
                // A range given in the table wins over this default. Only the record's own fields
                // are visited, so a cell inside a repeated element of a client packet would need
                // its range written out.
                if (record.direction == Direction::kClient && field.kind == K::kCell && !field.HasRange())
                    field = Ranged(field, 0, 27);
                // The bound on record.size keeps a field that reaches past the fixed part from
                // writing outside the flags.
                for (size_t i = 0; i < field.Width() && field.offset + i < record.size; ++i)
                    named[field.offset + i] = true;
            }
            for (RepeatedPart& part : record.repeated) {
                // Elements get their own list, with offsets counted from the start of the element.
                // In CLP_CACHE_REQUEST hero_id covers 0 and 1 and the hashes cover 4 to 11, so
                // bytes 2 and 3 are the zero bytes of each hero. The fields must lie within
                // element_size, as this loop has no bound on it.
                std::vector<bool> element_named(part.element_size, false);
                for (const Field& field : part.element)
                    for (size_t i = 0; i < field.Width(); ++i)
                        element_named[field.offset + i] = true;
                for (size_t i = 0; i < part.element_size; ++i)
                    if (!element_named[i])
                        part.element_zero_bytes.push_back(static_cast<uint8_t>(i));
                // For a variable part the offset equals the size and the loop does nothing. In
                // SVP_QUEST_DIALOG_OPEN it marks bytes 16 to 95, which would otherwise be listed
                // as zero although they hold awards.
                for (size_t i = part.offset; i < record.size; ++i)
                    named[i] = true;  // the slots of a fixed-size repeated part
            }
            // SVP_UPDATE_ACTOR_MODE has 6 bytes, with actor_id at 2 and 3 and mode at 4, so its
            // one zero byte is 5.
            for (size_t i = 0; i < record.size; ++i)
                if (!named[i])
                    record.zero_bytes.push_back(static_cast<uint8_t>(i));
        }
        // Gives AllRecords an order by protocol, direction and type that does not depend on how
        // the tables are written. Sorting moves records about, so pointers to them may be taken
        // only after this.
        std::sort(records_.begin(), records_.end(), [](const Record& a, const Record& b) {
            return std::tie(a.protocol, a.direction, a.type) < std::tie(b.protocol, b.direction, b.type);
        });
        // Moves the records out of the table, so Finish is meant to be called once, after the last
        // Add.
        return std::move(records_);
    }

private:
    std::vector<Record> records_;
};

// A byte that no field covers is a statement too: Finish lists it as zero. When a field is added,
// moved or resized, the zero bytes follow by themselves, but the record's size must be changed by
// hand.
void AddMasterRecords(Table& t) {
    const Direction S = Direction::kServer, C = Direction::kClient;
    // Bytes 2 and 3 are not read by the client.
    t.Master(S, 0, "SVP_MASTER_SERVER_INFO", 6, {U16("protocol", 4)});
    // Bytes 6 to 9 are not read.
    t.Master(S, 1, "SVP_MASTER_GAME_VERSION", 10, {U8("major", 2), U8("minor", 3), U16("build", 4)});
    // The challenge runs from 12 to 251, and the 252 bytes it ends at come close to the 255 that
    // the 8-bit size can hold.
    t.Master(S, 2, "SVP_MASTER_LOGIN_DATA", 252,
             {F("synchro", 4, K::kBytes, 8), F("challenge", 12, K::kBytes, 240)});
    // The three numbers are the parameters 1 to 3 of the ban text.
    t.Master(S, 3, "SVP_MASTER_TMP_BAN", 8, {U16("param1", 2), U16("param2", 4), U16("param3", 6)});
    t.Master(S, 4, "SVP_MASTER_GAME_SERVER_INFO", 112,
             {U8("online", 2), U8("load", 3), U32("srv_id", 4), F("name", 8, K::kUtf16, 50),
              F("flag", 108, K::kText, 4)});
    t.Master(S, 5, "SVP_MASTER_GAME_SERVER_STATUS", 8, {U8("online", 2), U8("load", 3), U32("srv_id", 4)});
    t.Master(S, 6, "SVP_MASTER_GAME_SERVER_HEROES", 8,
             {U8("heroes_first", 2), U8("heroes_second", 3), U32("srv_id", 4)});
    t.Master(S, 7, "SVP_MASTER_GAME_SERVERS_END", 2);
    // The session code is enciphered under the account's password key with the synchro at 40.
    t.Master(S, 8, "SVP_MASTER_CONNECT_TO_GAME", 68,
             {F("address", 2, K::kIpv4), U16("port", 6), F("code", 8, K::kBytes, 32),
              F("synchro", 40, K::kBytes, 8), F("name", 48, K::kUtf8, 20)});
    t.Master(S, 9, "SVP_MASTER_PING", 8, {U32("value", 4)});
    t.Master(S, 10, "SVP_MASTER_WARNING_MESSAGE", 4, {U16("code", 2)});
    t.Master(S, 11, "SVP_MASTER_ERROR_MESSAGE", 4, {U16("code", 2)});
    t.Master(S, 12, "SVP_MASTER_END_SESSION", 2);
    // Byte 17 is not read.
    t.Master(S, 13, "SVP_MASTER_ADD_SMS", 148,
             {F("phone", 2, K::kText, 15), F("message", 18, K::kUtf16, 15),
              F("description", 48, K::kUtf16, 30), F("price", 108, K::kUtf16, 20)});
    t.Master(S, 14, "SVP_MASTER_SMS_END", 2);
    // The picture code is enciphered under the key of the password being registered.
    t.Master(S, 15, "SVP_MASTER_CODE", 16, {F("code", 2, K::kBytes, 4), F("synchro", 8, K::kBytes, 8)});
    t.Master(S, 16, "SVP_MASTER_INFO_MESSAGE", 4, {U16("code", 2)});

    // The hash ends at byte 33 and the kind starts at 36, so 34 and 35 are zero bytes. Only the
    // kinds 1 and 2 are in range.
    t.Master(C, 0, "CLP_MASTER_LOGIN", 40,
             {F("login_hash", 2, K::kBytes, 32), Ranged(U32("client_kind", 36), 1, 2)});
    t.Master(C, 1, "CLP_MASTER_LOGIN_ANSWER", 12, {F("answer", 4, K::kBytes, 8)});
    t.Master(C, 2, "CLP_MASTER_GET_SERVERS", 2);
    t.Master(C, 3, "CLP_MASTER_CONNECT_TO_GAME", 8, {U32("srv_id", 4)});
    t.Master(C, 4, "CLP_MASTER_PONG", 8, {U32("value", 4)});
    t.Master(C, 5, "CLP_MASTER_GET_SMS_LIST", 2);
    // Login and password are adjacent 20-byte slots, 2 to 21 and 22 to 41. Bytes 42 and 43 are
    // left as zero bytes before the first 32-bit number at 44.
    t.Master(C, 6, "CLP_MASTER_REGISTER", 56,
             {F("login", 2, K::kUtf8, 20), F("password", 22, K::kUtf8, 20), U32("channel_id", 44),
              U32("event_id", 48), Ranged(U32("client_kind", 52), 1, 2)});
    t.Master(C, 7, "CLP_MASTER_CODE_ANSWER", 6, {F("code", 2, K::kUtf8, 4)});
}

// Adds the packets a game server sends. Types 34 and 41 have no record here, so a lookup of either
// finds nothing.
void AddGameServerRecords(Table& t) {
    const Direction S = Direction::kServer;
    t.Game(S, 0, "SVP_SERVER_INFO", 6, {U8("major", 2), U8("minor", 3), U16("build", 4)});
    t.Game(S, 1, "SVP_LOGIN_DATA", 252, {F("synchro", 4, K::kBytes, 8), F("challenge", 12, K::kBytes, 240)});
    t.Game(S, 2, "SVP_PING", 8, {U32("value", 4)});
    t.Game(S, 3, "SVP_PONG", 8, {U32("tick", 4)});
    t.Game(S, 4, "SVP_MESSAGE", 6, {U16("severity", 2), U16("code", 4)});
    t.Game(S, 5, "SVP_COMMAND", 4, {U16("command", 2)});
    t.Game(S, 6, "SVP_ACCOUNT_HERO", 34,
           {U16("id", 2), U16("hair_color", 4), F("name", 6, K::kUtf8, 10), U8("class_id", 16),
            U8("faction", 17), U8("gender", 18), U8("hair_style", 19), U16("items", 20, 7)});
    // Byte 7 is not read.
    t.Game(S, 7, "SVP_ENTER_LOCATION", 8, {CellAt("lpos", 2), LocationAt("wpos", 4)});
    t.Game(S, 8, "SVP_INIT_HERO", 48,
           {F("name", 2, K::kUtf8, 10), I32("speed", 12), U32("reputation", 16), U32("gold", 20),
            U32("second_amount", 24), U16("actor_id", 28), U16("health", 30), U16("max_health", 32),
            U16("energy", 34), U16("max_energy", 36), U16("hair_color", 38), U8("class_id", 40),
            U8("faction", 41), U8("gender", 42), U8("hair_style", 43), U8("extra_slots", 44),
            U8("item_cooldown", 45)});
    // 125 ids of 2 bytes after the 4 fixed ones make 254 bytes, and one more would reach 256. The
    // maximum counts of the other lists here, apart from the quest awards and the trade offer,
    // likewise stop at the last element that keeps the packet below 256 bytes.
    t.Game(S, 9, "SVP_ADD_ENEMY_HEROES", 4, {U16("count", 2)})
        .repeated.push_back(Repeat("ids", "count", 4, 2, 0, 125, {U16("id", 0)}));
    t.Game(S, 10, "SVP_HERO_PERSISTENT_DATA", 14, {U16("hero_id", 2), F("name", 4, K::kUtf8, 10)});
    t.Game(S, 11, "SVP_HERO_APPEARANCE", 12,
           {U16("actor_id", 2), U16("hair_color", 4), U8("class_id", 6), U8("faction_id", 7), U8("gender", 8),
            U8("hair_style", 9), U8("extra_slots", 10)});
    t.Game(S, 12, "SVP_HERO_DOLL", 18, {U16("hero_id", 2), U16("items", 4, 7)});
    t.Game(S, 13, "SVP_HERO_STATUS", 24,
           {U16("actor_id", 2), U16("health", 4), U16("max_health", 6), U16("energy", 8),
            U16("max_energy", 10), CellAt("curr_pos", 12), CellAt("dest_pos", 14), I32("speed", 16),
            U8("attack_range", 20), U8("visibility", 21), U8("mode", 22), U8("rank", 23)});
    t.Game(S, 14, "SVP_REMOVE_ACTOR", 4, {U16("actor_id", 2)});
    // The second cell at 6 is sent but not used by the client.
    t.Game(S, 15, "SVP_MOVE", 10,
           {U16("actor_id", 2), CellAt("dest_pos", 4), CellAt("second_pos", 6), U8("attack_range", 8)});
    t.Game(S, 16, "SVP_CHASE", 12,
           {U16("actor_id", 2), U16("target_id", 4), CellAt("dest_pos", 6), U8("attack_range", 10)});
    t.Game(S, 17, "SVP_STOP", 4, {U16("actor_id", 2)});
    t.Game(S, 18, "SVP_MOVE_TO_CORPSE", 8, {U16("actor_id", 2), U16("corpse_id", 4), CellAt("dest_pos", 6)});
    t.Game(S, 19, "SVP_SET_CHASE_RANGE", 6, {U16("actor_id", 2), U8("attack_range", 4)});
    t.Game(S, 20, "SVP_USE_ACTION_MULTIEFFECTS", 8,
           {U16("caller_actor_id", 2), U16("effects_count", 4), U8("action_id", 6), U8("skill_id", 7)});
    // One effect: the actor it applies to, the effect id and five bytes the effect reads itself.
    t.Game(S, 21, "SVP_EFFECT", 10, {U16("actor_id", 2), U8("effect_id", 4), F("data", 5, K::kBytes, 5)});
    t.Game(S, 22, "SVP_EFFECTS", 4, {U16("count", 2)})
        .repeated.push_back(Repeat("effects", "count", 4, 8, 0, 31,
                                   {U16("actor_id", 0), U8("effect_id", 2), F("data", 3, K::kBytes, 5)}));
    // Byte 2 of an element is not used.
    t.Game(S, 23, "SVP_UPDATE_SKILLS_PROGRESS", 4, {U16("count", 2)})
        .repeated.push_back(Repeat("skills", "count", 4, 6, 0, 41,
                                   {U8("skill_id", 0), U8("level", 1), U8("value", 3), U16("cooldown", 4)}));
    t.Game(S, 24, "SVP_ADD_MONSTER", 28,
           {U16("actor_id", 2), I32("speed", 4), U16("monster_type_id", 8), CellAt("curr_pos", 10),
            CellAt("dest_pos", 12), U16("health", 14), U16("max_health", 16), U16("energy", 18),
            U16("max_energy", 20), U8("attack_range", 22), U8("visibility", 23), U8("mode", 24),
            U8("weapon_set", 25)});
    t.Game(S, 25, "SVP_MY_BAG_UPDATE", 8,
           {U16("item_id", 2), U16("count", 4), U8("slot_id", 6), U8("durability", 7)});
    t.Game(S, 26, "SVP_DOLL_UPDATE", 8, {U16("actor_id", 2), U16("item_id", 4), U8("slot_id", 6)});
    t.Game(S, 27, "SVP_KILL_ACTOR", 10,
           {U16("actor_id", 2), U16("corpse_id", 4), U16("owner_id", 6), CellAt("cell", 8)});
    t.Game(S, 28, "SVP_ADD_CORPSE", 12,
           {U16("corpse_id", 2), CellAt("cell", 4), U16("monster_type_id", 6), U16("is_monster", 8),
            U16("owner_id", 10)});
    t.Game(S, 29, "SVP_REMOVE_CORPSE", 4, {U16("corpse_id", 2)});
    t.Game(S, 30, "SVP_UPDATE_CORPSE", 6, {U16("corpse_id", 2), U16("owner_id", 4)});
    // `length` counts 16-bit units: a text of 5 units makes a packet of 4 + 5 * 2 = 14 bytes.
    t.Game(S, 31, "SVP_CHAT_MSG", 4, {U16("length", 2)})
        .repeated.push_back(Repeat("text", "length", 4, 2, 0, 125, {F("unit", 0, K::kUtf16)}));
    // Bytes 12 to 15 are not read.
    t.Game(S, 32, "SVP_SHOP_ENTER", 16, {F("buy_factor", 4, K::kF32), F("sell_factor", 8, K::kF32)});
    t.Game(S, 33, "SVP_CASH_UPDATE", 12, {U32("gold", 4), U32("second_amount", 8)});
    // Always 96 bytes although the type catalogue lists it as variable: the client keeps 96 bytes of it.
    // Byte 15 and the award's bytes 2 and 3 are read by the quest dialog window as a can-accept flag and
    // an item or skill id.
    Record& quest_dialog = t.Game(S, 35, "SVP_QUEST_DIALOG_OPEN", 96,
                                  {F("name", 2, K::kText, 10), U8("dialog", 12), U8("awards_count", 13),
                                   U8("awards_blocked", 14), U8("can_accept", 15)});
    // Unlike the other repeated parts, this one lies inside the fixed size: ten awards of 8 bytes
    // from byte 16 end exactly at 96. Changing the number of awards or their size means changing
    // the record's size as well.
    quest_dialog.repeated.push_back(Repeat("awards", "awards_count", 16, 8, 0, 10,
                                           {U16("kind", 0), F("id", 2, K::kI16), U32("value", 4)}));
    // Set on the part just added, and equal to its maximum count, so the ten places exist in the
    // packet however many awards are filled in.
    quest_dialog.repeated.back().slots = 10;
    t.Game(S, 36, "SVP_UPDATE_QUESTS_PROGRESS", 30,
           {F("name", 2, K::kText, 10), U16("counter_values", 12, 4), U16("counter_totals", 20, 4),
            U8("stage", 28)});
    t.Game(S, 37, "SVP_UPDATE_NPC_ROLE", 6, {U16("actor_id", 2), U16("role", 4)});
    t.Game(S, 38, "SVP_ADD_OBJECT", 10,
           {U16("object_id", 2), U16("object_type_id", 4), U16("state", 6), CellAt("cell", 8)});
    t.Game(S, 39, "SVP_REMOVE_OBJECT", 4, {U16("object_id", 2)});
    t.Game(S, 40, "SVP_OBJECT_STATE", 6, {U16("object_id", 2), U16("state", 4)});
    t.Game(S, 42, "SVP_UPDATE_ITEM_DURABILITY", 4, {U8("slot_id", 2), U8("durability", 3)});
    t.Game(S, 43, "SVP_UPDATE_ACTOR_VISIBILITY", 6, {U16("actor_id", 2), U8("visibility", 4)});
    t.Game(S, 44, "SVP_UPDATE_ACTOR_MODE", 6, {U16("actor_id", 2), U8("mode", 4)});
    t.Game(S, 45, "SVP_UPDATE_MY_REPUTATION", 8, {I32("reputation", 4)});
    t.Game(S, 46, "SVP_UPDATE_ACTOR_ATTITUDE", 6, {U16("actor_id", 2), U8("attitude", 4)});
    t.Game(S, 47, "SVP_CONTAINER_ITEMS", 4, {U16("count", 2)})
        .repeated.push_back(
            Repeat("items", "count", 4, 4, 1, 62, {U16("item_id", 0), U8("count", 2), U8("durability", 3)}));
    t.Game(S, 48, "SVP_GROUP_UPDATE", 8,
           {U16("leader_id", 2), U8("option_1", 4), U8("option_2", 5), U8("option_3", 6)});
    t.Game(S, 49, "SVP_GROUP_ADD_HERO", 16, {U16("hero_id", 2), F("name", 4, K::kUtf8, 10), U8("level", 14)});
    t.Game(S, 50, "SVP_GROUP_REMOVE_HERO", 4, {U16("hero_id", 2)});
    t.Game(S, 51, "SVP_GROUP_MEMBER_UPDATE", 12,
           {U16("hero_id", 2), U8("health_percent", 4), U8("energy_percent", 5), LocationAt("loc", 6),
            CellAt("cell", 9), U8("inactive", 11)});
    // The parameters start where the 4 fixed bytes end and have no width of their own, so the size
    // is a minimum and not an exact length.
    t.Game(S, 52, "SVP_DLG_FORMATTED", 4, {U16("dialog_id", 2), F("params", 4, K::kParams)});
    t.Game(S, 53, "SVP_PENDING_LOOT_PRIVATE", 12,
           {U16("item_id", 2), U16("timeout", 4), U8("durability", 6), U32("loot_id", 8)});
    // The eight candidates take the 16 bytes from 12 to 27, and the packet has this length however
    // many of them are in use. Byte 7, between durability and loot_id, is a zero byte.
    t.Game(S, 54, "SVP_PENDING_LOOT_LEADER", 28,
           {U16("item_id", 2), U16("timeout", 4), U8("durability", 6), U32("loot_id", 8),
            U16("candidates", 12, 8)});
    t.Game(S, 55, "SVP_PENDING_LOOT_VOTE", 16,
           {U16("item_id", 2), U16("timeout", 4), U8("durability", 6), U32("loot_id", 8), U16("vote", 12)});
    t.Game(S, 56, "SVP_PENDING_LOOT_REMOVE", 8, {U16("list", 2), U32("loot_id", 4)});
    t.Game(S, 57, "SVP_SHOP_ITEMS", 4, {U16("count", 2)})
        .repeated.push_back(Repeat("items", "count", 4, 2, 1, 125, {U16("item_id", 0)}));
    t.Game(S, 58, "SVP_FORMATTED_CHAT_MSG", 4, {U16("string_id", 2), F("params", 4, K::kParams)});
    t.Game(S, 59, "SVP_NPC_WEAPON_SET", 6, {U16("actor_id", 2), U8("weapon_set", 4)});
    t.Game(S, 60, "SVP_ROT_CORPSE", 4, {U16("corpse_id", 2)});
    t.Game(S, 61, "SVP_UPDATE_RANK", 6, {U16("actor_id", 2), U8("rank", 4)});
    t.Game(S, 62, "SVP_UPDATE_SPEED", 8, {U16("actor_id", 2), I32("speed", 4)});
    // Cells of the world map: x and y of locations on world layer `layer`.
    t.Game(S, 63, "SVP_REMOVE_FOG", 4, {U8("count", 2), U8("layer", 3)})
        .repeated.push_back(Repeat("cells", "count", 4, 2, 0, 125, {U8("x", 0), U8("y", 1)}));
    t.Game(S, 64, "SVP_ITEM_USED", 4, {U16("cooldown", 2)});
    t.Game(S, 65, "SVP_OPEN_REPAIR", 2);
    t.Game(S, 66, "SVP_OPEN_TRADE", 12, {F("partner_name", 2, K::kUtf8, 10)});
    // The partner's side has five slots; a longer offer can only be sent raw.
    t.Game(S, 67, "SVP_TRADE_OFFER", 8, {U32("gold", 4)})
        .repeated.push_back(Repeat("items", "", 8, 4, 0, 5, {U16("item_id", 0), U8("value", 2)}));
    t.Game(S, 68, "SVP_TRADE_COMMAND", 4, {U8("command", 2)});
    t.Game(S, 69, "SVP_ARENA_STATUS", 36, {I32("values", 4, 8)});
    t.Game(S, 70, "SVP_IGNORE_ADD", 14, {U16("hero_id", 2), F("name", 4, K::kUtf8, 10)});
    t.Game(S, 71, "SVP_IGNORE_REMOVE", 4, {U16("hero_id", 2)});
}

// Adds the packets a client sends to a game server. Cells need no range here, because Finish gives
// them 0 to 27; other fields are limited only where Ranged is written. Type 2 has no record.
void AddGameClientRecords(Table& t) {
    const Direction C = Direction::kClient;
    t.Game(C, 0, "CLP_LOGIN", 34, {F("login_hash", 2, K::kBytes, 32)});
    t.Game(C, 1, "CLP_LOGIN_ANSWER", 12, {F("answer", 4, K::kBytes, 8)});
    t.Game(C, 3, "CLP_PONG", 8, {U32("value", 4)});
    t.Game(C, 4, "CLP_SELECT_HERO", 8, {U32("id", 4)});
    t.Game(C, 5, "CLP_REMOVE_HERO", 8, {U32("id", 4)});
    // At least one hero is required, so the shortest request is 4 + 12 = 16 bytes; twenty heroes
    // make 244.
    t.Game(C, 6, "CLP_CACHE_REQUEST", 4, {U16("count", 2)})
        .repeated.push_back(Repeat("heroes", "count", 4, 12, 1, 20,
                                   {U16("hero_id", 0), U32("doll_hash", 4), U32("appearance_hash", 8)}));
    // A cell takes 2 bytes and a location 3, so the fields run from 2 to 6 and the packet has an
    // odd length of 7 with no zero bytes.
    t.Game(C, 7, "CLP_CHANGE_LOCATION", 7, {CellAt("cell", 2), LocationAt("loc", 4)});
    t.Game(C, 8, "CLP_MOVE", 9, {CellAt("dest", 2), CellAt("start", 4), LocationAt("loc", 6)});
    t.Game(C, 9, "CLP_ACTION", 12,
           {U16("target", 2), CellAt("cell", 4), Ranged(U8("kind", 6), 0, 4), U8("skill", 7),
            LocationAt("loc", 8)});
    t.Game(C, 10, "CLP_CANCEL_ACTION", 2);
    t.Game(C, 11, "CLP_USE_ITEM", 6, {U8("slot", 2), U8("target_slot", 3), U16("item_id", 4)});
    t.Game(C, 12, "CLP_MOVE_ITEM", 6, {U8("slot", 2), U16("item_id", 4)});
    t.Game(C, 13, "CLP_DISCARD_ITEM", 6, {U8("slot", 2), U16("item_id", 4)});
    t.Game(C, 14, "CLP_RADIAL_COMMAND", 2);
    t.Game(C, 15, "CLP_CHAT_MSG", 4, {U16("count", 2)})
        .repeated.push_back(Repeat("text", "count", 4, 2, 0, 60, {F("unit", 0, K::kUtf16)}));
    t.Game(C, 16, "CLP_CHASE", 7, {CellAt("cell", 2), LocationAt("loc", 4)});
    // `inv_index` is the inventory index of the bag slot sold from.
    t.Game(C, 17, "CLP_SHOP_SELL", 8, {U16("count", 2), U16("item_id", 4), U8("inv_index", 6)});
    t.Game(C, 18, "CLP_SHOP_BUY", 6, {U16("item_id", 2), U16("count", 4)});
    t.Game(C, 19, "CLP_LOOT", 10, {U16("target", 2), CellAt("cell", 4), LocationAt("loc", 6)});
    t.Game(C, 20, "CLP_LOOT_TAKE", 6, {U16("index", 2), U16("count", 4)});
    // The ranges differ in where they start: faction begins at 1, so 0 is out of range there,
    // while gender and hair_style accept 0. Byte 17 is a zero byte.
    t.Game(C, 21, "CLP_CREATE_HERO", 18,
           {U16("hair_color", 2), F("name", 4, K::kUtf8, 10), Ranged(U8("faction", 14), 1, 4),
            Ranged(U8("gender", 15), 0, 1), Ranged(U8("hair_style", 16), 0, 7)});
    // The answer fills 4 bytes although only 0 and 1 are in range.
    t.Game(C, 22, "CLP_DIALOG_ANSWER", 8, {Ranged(U32("answer", 4), 0, 1)});
    t.Game(C, 23, "CLP_STOP", 7, {CellAt("cell", 2), LocationAt("loc", 4)});
    t.Game(C, 24, "CLP_ABANDON_QUEST", 12, {F("quest", 2, K::kText, 10)});
    t.Game(C, 25, "CLP_GROUP_INVITE", 4, {U16("hero_id", 2)});
    t.Game(C, 26, "CLP_GROUP_REMOVE", 4, {U16("hero_id", 2)});
    t.Game(C, 27, "CLP_GROUP_MAKE_LEADER", 4, {U16("hero_id", 2)});
    t.Game(C, 28, "CLP_GROUP_OPTIONS", 5, {U8("option_1", 2), U8("option_2", 3), U8("option_3", 4)});
    t.Game(C, 29, "CLP_LOOT_VOTE", 8, {Ranged(U16("vote", 2), 1, 2), U32("loot_id", 4)});
    t.Game(C, 30, "CLP_LOOT_ASSIGN", 8, {U16("hero_id", 2), U32("loot_id", 4)});
    t.Game(C, 31, "CLP_PRIVATE_LOOT", 8, {U32("loot_id", 4)});
    t.Game(C, 32, "CLP_REPAIR", 6, {U16("slot", 2), U16("item_id", 4)});
    // The packet has no header field for the number of items, so it shows only in the length: two
    // items make 8 + 2 * 4 = 16 bytes. Bytes 2 and 3 of the packet and byte 3 of each item are
    // zero bytes.
    t.Game(C, 33, "CLP_TRADE_OFFER", 8, {U32("gold", 4)})
        .repeated.push_back(Repeat("items", "", 8, 4, 0, 5, {U16("item_id", 0), U8("count", 2)}));
    t.Game(C, 34, "CLP_IGNORE_LIST_REQUEST", 2);
    t.Game(C, 35, "CLP_IGNORE_ADD", 12, {F("name", 2, K::kUtf8, 10)});
    t.Game(C, 36, "CLP_IGNORE_REMOVE", 4, {U16("hero_id", 2)});
}

// Owns the records; both maps hold plain pointers into the vector. Moving an Index keeps them
// valid, since the vector's elements stay where they are, but a copy would still point into the
// original's records. Nothing may be added to or removed from `records` once the maps are filled.
struct Index {
    std::vector<Record> records;
    std::map<std::tuple<Protocol, Direction, uint8_t>, const Record*> by_type;
    // The transparent comparison lets a string_view be looked up without first building a
    // std::string.
    std::map<std::string, const Record*, std::less<>> by_name;
};

const Index& GetIndex() {
    // A function-local static is initialized on the first call, and the language makes that
    // initialization safe when several threads arrive at once. Later calls only return the
    // reference.
    static const Index index = [] {
        Table table;
        AddMasterRecords(table);
        AddGameServerRecords(table);
        AddGameClientRecords(table);
        Index built;
        built.records = table.Finish();
        for (const Record& record : built.records) {
            // A second record with the same protocol, direction and type would silently replace
            // the first in this map, though both would stay in `records`.
            built.by_type[{record.protocol, record.direction, record.type}] = &record;
            // Names share one map across both protocols and directions, so a name must be unique
            // in the whole table; this is what lets FindRecord work from the name alone.
            built.by_name[record.name] = &record;
        }
        return built;
    }();
    return index;
}

}  // namespace

// Gives nullptr for a type without a record, which can happen below TypeCount too, so callers must
// check the result even for a type in range.
const Record* FindRecord(Protocol protocol, Direction direction, uint8_t type) {
    const Index& index = GetIndex();
    auto it = index.by_type.find({protocol, direction, type});
    return it == index.by_type.end() ? nullptr : it->second;
}

// The match is exact and case-sensitive; an unknown name gives nullptr.
const Record* FindRecord(std::string_view name) {
    const Index& index = GetIndex();
    auto it = index.by_name.find(name);
    return it == index.by_name.end() ? nullptr : it->second;
}

const std::vector<Record>& AllRecords() {
    return GetIndex().records;
}

// One more than the highest type in each table, not the number of records: game servers use types
// up to 71, which gives 72, although 34 and 41 have no record. The numbers are written by hand, so
// a record with a higher type must come with a change here.
int TypeCount(Protocol protocol, Direction direction) {
    if (protocol == Protocol::kMaster)
        return direction == Direction::kServer ? 17 : 8;
    return direction == Direction::kServer ? 72 : 37;
}

}  // namespace testserver
