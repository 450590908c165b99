// The packet schema against the protocol tables: type catalogue, record layout, bytes written by hand.
#include "tools/testserver/schema.h"

#include <gtest/gtest.h>

#include <map>

#include "tools/testserver/codec.h"

namespace testserver {
namespace {

// Sizes from the type catalogues; 0 marks a type without a record, -1 a variable size.
const int kMasterServerSizes[] = {6, 10, 252, 8, 112, 8, 8, 2, 68, 8, 4, 4, 2, 148, 2, 16, 4};
const int kMasterClientSizes[] = {40, 12, 2, 8, 8, 2, 56, 6};
const int kGameServerSizes[] = {6,  252, 8,  8,  6,  4,  34, 8, 48, -1, 14, 12, 18, 24, 4,  10, 12, 4,
                                8,  6,   8,  10, -1, -1, 28, 8, 8,  10, 12, 4,  6,  -1, 16, 12, 0,  96,
                                30, 6,   10, 4,  6,  0,  4,  6, 6,  8,  6,  -1, 8,  16, 4,  12, -1, 12,
                                28, 16,  8,  -1, -1, 6,  4,  6, 8,  -1, 4,  2,  12, -1, 4,  36, 14, 4};
const int kGameClientSizes[] = {34, 12, 0,  8, 8, 8,  -1, 7, 9, 12, 2, 6, 6, 6, 2,  -1, 7,  8, 6,
                                10, 6,  18, 8, 7, 12, 4,  4, 4, 5,  8, 8, 8, 6, -1, 2,  12, 4};

struct Catalogue {
    const char* name;
    Protocol protocol;
    Direction direction;
    std::vector<int> sizes;
};

void PrintTo(const Catalogue& c, std::ostream* out) {
    *out << c.name;
}

class TypeCatalogue : public testing::TestWithParam<Catalogue> {};

TEST_P(TypeCatalogue, HasARecordOfTheListedSizeForEveryType) {
    const Catalogue& catalogue = GetParam();
    ASSERT_EQ(static_cast<int>(catalogue.sizes.size()), TypeCount(catalogue.protocol, catalogue.direction));
    for (size_t type = 0; type < catalogue.sizes.size(); ++type) {
        const Record* record =
            FindRecord(catalogue.protocol, catalogue.direction, static_cast<uint8_t>(type));
        int size = catalogue.sizes[type];
        if (size == 0) {
            EXPECT_EQ(record, nullptr) << "type " << type;
            continue;
        }
        ASSERT_NE(record, nullptr) << "type " << type;
        EXPECT_EQ(FindRecord(record->name), record);
        if (size > 0) {
            EXPECT_EQ(record->size, size) << record->name;
        } else {
            EXPECT_TRUE(record->IsVariable() || record->HasParams()) << record->name;
        }
    }
    EXPECT_EQ(
        FindRecord(catalogue.protocol, catalogue.direction, static_cast<uint8_t>(catalogue.sizes.size())),
        nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Protocols, TypeCatalogue,
    testing::Values(Catalogue{"master_server",
                              Protocol::kMaster,
                              Direction::kServer,
                              {std::begin(kMasterServerSizes), std::end(kMasterServerSizes)}},
                    Catalogue{"master_client",
                              Protocol::kMaster,
                              Direction::kClient,
                              {std::begin(kMasterClientSizes), std::end(kMasterClientSizes)}},
                    Catalogue{"game_server",
                              Protocol::kGame,
                              Direction::kServer,
                              {std::begin(kGameServerSizes), std::end(kGameServerSizes)}},
                    Catalogue{"game_client",
                              Protocol::kGame,
                              Direction::kClient,
                              {std::begin(kGameClientSizes), std::end(kGameClientSizes)}}),
    [](const auto& info) { return std::string(info.param.name); });

// Fields lie inside their record, never overlap, and keep natural alignment within the packet.
TEST(Records, FieldsFitWithoutOverlapAndAreNaturallyAligned) {
    auto check = [](const std::string& where, const std::vector<Field>& fields, size_t base, size_t size) {
        std::vector<int> owner(size, -1);
        for (size_t i = 0; i < fields.size(); ++i) {
            const Field& field = fields[i];
            size_t item = KindWidth(field.kind, 1);
            bool integer = field.kind == FieldKind::kU16 || field.kind == FieldKind::kI16 ||
                           field.kind == FieldKind::kU32 || field.kind == FieldKind::kI32 ||
                           field.kind == FieldKind::kF32;
            if (integer) {
                EXPECT_EQ((base + field.offset) % item, 0u) << where << "." << field.name << " is misaligned";
            }
            if (field.kind == FieldKind::kParams)
                continue;
            ASSERT_LE(field.offset + field.Width(), size)
                << where << "." << field.name << " runs past the end";
            for (size_t b = field.offset; b < field.offset + field.Width(); ++b) {
                EXPECT_EQ(owner[b], -1) << where << "." << field.name << " overlaps at byte " << b;
                owner[b] = static_cast<int>(i);
            }
        }
    };
    for (const Record& record : AllRecords()) {
        check(record.name, record.fields, 0, std::max<size_t>(record.size, 2));
        for (const Field& field : record.fields)
            EXPECT_GE(field.offset, 2) << record.name << "." << field.name << " overlaps the header";
        for (const RepeatedPart& part : record.repeated) {
            EXPECT_EQ(part.offset, record.IsVariable() ? record.size : part.offset) << record.name;
            check(record.name + "." + part.name, part.element, part.offset, part.element_size);
            EXPECT_LE(part.offset + part.max_count * part.element_size, 255u) << record.name;
        }
    }
}

// The client bytes that no field names, from the tables' "0" entries.
TEST(Records, ClientBytesNoFieldNamesMustBeZero) {
    const std::map<std::string, std::vector<uint8_t>> fixed = {
        {"CLP_MASTER_LOGIN", {34, 35}},
        {"CLP_MASTER_LOGIN_ANSWER", {2, 3}},
        {"CLP_MASTER_CONNECT_TO_GAME", {2, 3}},
        {"CLP_MASTER_PONG", {2, 3}},
        {"CLP_MASTER_REGISTER", {42, 43}},
        {"CLP_LOGIN_ANSWER", {2, 3}},
        {"CLP_PONG", {2, 3}},
        {"CLP_SELECT_HERO", {2, 3}},
        {"CLP_ACTION", {11}},
        {"CLP_MOVE_ITEM", {3}},
        {"CLP_DISCARD_ITEM", {3}},
        {"CLP_SHOP_SELL", {7}},
        {"CLP_LOOT", {9}},
        {"CLP_CREATE_HERO", {17}},
        {"CLP_DIALOG_ANSWER", {2, 3}},
        {"CLP_PRIVATE_LOOT", {2, 3}},
        {"CLP_TRADE_OFFER", {2, 3}},
        {"CLP_MOVE", {}},
    };
    for (const auto& [name, zero] : fixed)
        EXPECT_EQ(FindRecord(name)->zero_bytes, zero) << name;
    EXPECT_EQ(FindRecord("CLP_CACHE_REQUEST")->repeated[0].element_zero_bytes, (std::vector<uint8_t>{2, 3}));
    EXPECT_EQ(FindRecord("CLP_TRADE_OFFER")->repeated[0].element_zero_bytes, (std::vector<uint8_t>{3}));
}

// Bytes at offsets, the rest of a `size`-byte packet zero: how the long records are written out.
Bytes Sparse(size_t size, std::vector<std::pair<size_t, const char*>> runs) {
    Bytes bytes(size, 0);
    for (const auto& [offset, hex] : runs) {
        Bytes run = ParseHex(hex);
        std::copy(run.begin(), run.end(), bytes.begin() + static_cast<long>(offset));
    }
    return bytes;
}

struct PinCase {
    const char* name;
    const char* record;
    FieldValues fields;
    Bytes bytes;
};

void PrintTo(const PinCase& c, std::ostream* out) {
    *out << c.name;
}

class PinnedBytes : public testing::TestWithParam<PinCase> {};

TEST_P(PinnedBytes, EncodeToTheHandWrittenBytesAndDecodeBack) {
    const PinCase& c = GetParam();
    const Record& record = *FindRecord(c.record);
    EXPECT_EQ(HexDump(Encode(record, c.fields)), HexDump(c.bytes));
    Packet packet(record, c.bytes);
    if (record.direction == Direction::kClient) {
        EXPECT_EQ(CheckClientPacket(record, c.bytes), "");
        EXPECT_EQ(CheckClientRanges(packet), "");
    }
    for (const auto& [name, value] : c.fields)
        EXPECT_TRUE(value.Matches(packet.Get(name))) << name << ": " << packet.Get(name).ToString();
}

INSTANTIATE_TEST_SUITE_P(
    Records, PinnedBytes,
    testing::Values(
        PinCase{"master_server_info", "SVP_MASTER_SERVER_INFO", {{"protocol", 3}}, ParseHex("060000000300")},
        PinCase{"master_game_server_info",
                "SVP_MASTER_GAME_SERVER_INFO",
                {{"online", 1}, {"load", 2}, {"srv_id", 7}, {"name", "N\u00e9"}, {"flag", "nw"}},
                Sparse(112, {{0, "70 04 01 02 07 00 00 00 4e 00 e9 00"}, {108, "6e 77"}})},
        PinCase{"master_connect_to_game",
                "SVP_MASTER_CONNECT_TO_GAME",
                {{"address", "127.0.0.1"}, {"port", 15126}, {"name", "Northwind"}},
                Sparse(68, {{0, "44 08 7f 00 00 01 16 3b"}, {48, "4e 6f 72 74 68 77 69 6e 64"}})},
        PinCase{"master_login",
                "CLP_MASTER_LOGIN",
                {{"login_hash", Value::Raw(Bytes(32, 0xab))}, {"client_kind", 2}},
                Sparse(40, {{0, "28 00"},
                            {2, "abababababababababababababababababababababababababababababababab"},
                            {36, "02 00 00 00"}})},
        PinCase{"master_connect_request",
                "CLP_MASTER_CONNECT_TO_GAME",
                {{"srv_id", 1}},
                ParseHex("0803000001000000")},
        PinCase{
            "master_register",
            "CLP_MASTER_REGISTER",
            {{"login", "ann"},
             {"password", "pw"},
             {"channel_id", 5},
             {"event_id", 0x0102},
             {"client_kind", 1}},
            Sparse(56, {{0, "38 06 61 6e 6e"}, {22, "70 77"}, {44, "05 00 00 00 02 01 00 00 01 00 00 00"}})},
        PinCase{"move",
                "SVP_MOVE",
                {{"actor_id", 300}, {"dest_pos", Cell{12, 7}}, {"attack_range", 2}},
                ParseHex("0a0f2c010c0700000200")},
        PinCase{"shop_enter",
                "SVP_SHOP_ENTER",
                {{"buy_factor", 1.5}, {"sell_factor", 0.25}},
                ParseHex("1020000000 00c03f 0000803e 00000000")},
        PinCase{"reputation", "SVP_UPDATE_MY_REPUTATION", {{"reputation", -2}}, ParseHex("082d0000feffffff")},
        PinCase{"shop_items",
                "SVP_SHOP_ITEMS",
                {{"items", Value::List({10, 11, 12})}},
                ParseHex("0a3903000a000b000c00")},
        PinCase{"container_items",
                "SVP_CONTAINER_ITEMS",
                {{"items", ParseValue("10:1:100,11:20:0")}},
                ParseHex("0c2f02000a0001640b001400")},
        PinCase{"trade_offer",
                "SVP_TRADE_OFFER",
                {{"gold", 1000}, {"items", ParseValue("10:5,11:1")}},
                ParseHex("10430000e80300000a0005000b000100")},
        PinCase{"chat", "SVP_CHAT_MSG", {{"text", "hi"}}, ParseHex("081f020068006900")},
        PinCase{"formatted_chat",
                "SVP_FORMATTED_CHAT_MSG",
                {{"string_id", 7}, {"params", ParseValue("\"Ann\",\"hi\"")}},
                ParseHex("0b3a0700416e6e00686900")},
        PinCase{"remove_fog",
                "SVP_REMOVE_FOG",
                {{"layer", 1}, {"cells", ParseValue("3:4,5:6")}},
                ParseHex("083f020103040506")},
        PinCase{"quest_dialog",
                "SVP_QUEST_DIALOG_OPEN",
                {{"name", "q1"}, {"dialog", 2}, {"awards", ParseValue("3:0:500")}},
                Sparse(96, {{0, "60 23 71 31"}, {12, "02 01"}, {16, "03 00 00 00 f4 01 00 00"}})},
        PinCase{"client_move",
                "CLP_MOVE",
                {{"dest", Cell{12, 7}}, {"start", Cell{12, 7}}, {"loc", Location{128, 128, 0}}},
                ParseHex("09080c070c07808000")},
        PinCase{"client_action",
                "CLP_ACTION",
                {{"target", 501}, {"cell", Cell{12, 7}}, {"kind", 1}, {"loc", Location{128, 128, 0}}},
                ParseHex("0c09f5010c070100 80800000")},
        PinCase{"client_chat", "CLP_CHAT_MSG", {{"text", "h\u00e9"}}, ParseHex("080f02006800e900")},
        PinCase{"client_cache_request",
                "CLP_CACHE_REQUEST",
                {{"heroes", ParseValue("11:0x01020304:5")}},
                ParseHex("10060100 0b000000 04030201 05000000")},
        PinCase{"client_trade_offer",
                "CLP_TRADE_OFFER",
                {{"gold", 7}, {"items", ParseValue("20:3")}},
                ParseHex("0c210000070000001400 0300")},
        PinCase{"client_create_hero",
                "CLP_CREATE_HERO",
                {{"hair_color", 2}, {"name", "Ann"}, {"faction", 1}, {"gender", 1}, {"hair_style", 3}},
                ParseHex("12150200416e6e00000000000000 01010300")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Describe, NamesEveryFieldInSchemaOrder) {
    Packet move(*FindRecord("CLP_MOVE"), ParseHex("09080c070c07808000"));
    EXPECT_EQ(move.Describe(), "CLP_MOVE dest=12,7 start=12,7 loc=128,128,0");
    Packet chat(*FindRecord("SVP_CHAT_MSG"), ParseHex("081f020068006900"));
    EXPECT_EQ(chat.Describe(), "SVP_CHAT_MSG length=2 text=\"hi\"");
    Packet data(*FindRecord("SVP_MASTER_LOGIN_DATA"), Encode("SVP_MASTER_LOGIN_DATA", {}));
    EXPECT_EQ(data.Describe(),
              "SVP_MASTER_LOGIN_DATA synchro=hex:0000000000000000 challenge=hex:0000000000000000..(240)");
}

struct EncodeErrorCase {
    const char* name;
    const char* record;
    FieldValues fields;
    const char* message;
};

void PrintTo(const EncodeErrorCase& c, std::ostream* out) {
    *out << c.name;
}

class EncodeErrors : public testing::TestWithParam<EncodeErrorCase> {};

TEST_P(EncodeErrors, ThrowWithTheReason) {
    const EncodeErrorCase& c = GetParam();
    try {
        Encode(c.record, c.fields);
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EncodeErrors,
    testing::Values(
        EncodeErrorCase{"unknown_packet", "SVP_NONE", {}, "no packet named SVP_NONE"},
        EncodeErrorCase{"unknown_field", "SVP_MOVE", {{"speed", 1}}, "SVP_MOVE has no field speed"},
        EncodeErrorCase{"u8_range", "SVP_MOVE", {{"attack_range", 256}}, "out of range"},
        EncodeErrorCase{"i32_range", "SVP_UPDATE_SPEED", {{"speed", 0x80000000LL}}, "out of range"},
        EncodeErrorCase{
            "text_too_long", "SVP_OPEN_TRADE", {{"partner_name", "Elevenchars"}}, "longer than 10 bytes"},
        EncodeErrorCase{"bytes_length", "SVP_LOGIN_DATA", {{"synchro", Value::Raw(Bytes(7))}}, "not 8 bytes"},
        EncodeErrorCase{"cell_shape", "SVP_MOVE", {{"dest_pos", 12}}, "not a cell"},
        EncodeErrorCase{"too_few_elements", "SVP_SHOP_ITEMS", {}, "0 elements in items"},
        EncodeErrorCase{"too_many_elements",
                        "SVP_TRADE_OFFER",
                        {{"items", ParseValue("1:1,2:1,3:1,4:1,5:1,6:1")}},
                        "6 elements in items"},
        EncodeErrorCase{
            "count_disagrees", "SVP_SHOP_ITEMS", {{"count", 2}, {"items", 5}}, "count=2 but 1 elements"},
        EncodeErrorCase{
            "element_shape", "SVP_CONTAINER_ITEMS", {{"items", ParseValue("10:1")}}, "needs 3 values"},
        EncodeErrorCase{"wildcard", "SVP_STOP", {{"actor_id", Value::Any()}}, "a wildcard cannot be sent"},
        EncodeErrorCase{
            "address", "SVP_MASTER_CONNECT_TO_GAME", {{"address", "127.0.0.256"}}, "not an address"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace testserver
