// A hostile master server: the test server sends each out-of-range value of the master packets the client
// handles (sizes one byte short and long, types without a handler and past the table, unknown and repeated
// server ids, a length byte below the header, a packet cut by the close, names and texts without a terminator
// or with control characters, a message code past the table), then closes. Each ends in its failure and
// nothing worse.
#include <gtest/gtest.h>

#include <string>

#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuError.h"
#include "sources/GameGui/MenuServerChoose.h"
#include "sources/GameGui/ServerChooseBlock.h"
#include "sources/Network/ConnectManager.h"
#include "tests/sources/GameGui/master_menu_fixture.h"
#include "tests/sources/Network/master_packet_bytes.h"

namespace game_test {
namespace {

using master_test::Raw;
using master_test::Record;

std::string ServerInfo(uint32_t srv_id, const std::u16string& name = u"Northwind") {
    return Record(112, 4).U8(2, 1).U8(3, 1).U32(4, srv_id).Wide(8, name).Bytes(108, "nw");
}
const std::string kServersEnd = Record(2, 7);

struct HostileMasterCase {
    const char* name;
    std::string stream;     // sent after the connection is up; then the server closes
    const char* assertion;  // the assertion that ends the program; nullptr: none
    int box_string;         // the message box shown; -1: none expected
    bool list_shown;        // the server list was shown (and keeps no row once the session is gone)
};

const std::u16string kFullName(50, u'W');
const std::u16string kControlName = u"a\x01\x07\n\r\tb\x7f";

const HostileMasterCase kMasterCases[] = {
    {"server_info_short", Record(5, 0), "packet[0] == kMasterServerPacketSizes[SVP_MASTER_SERVER_INFO]", -1,
     false},
    {"server_info_long", Record(7, 0), "packet[0] == kMasterServerPacketSizes[SVP_MASTER_SERVER_INFO]", -1,
     false},
    {"game_server_info_short", Record(111, 4),
     "packet[0] == kMasterServerPacketSizes[SVP_MASTER_GAME_SERVER_INFO]", -1, false},
    {"game_server_info_long", Record(113, 4),
     "packet[0] == kMasterServerPacketSizes[SVP_MASTER_GAME_SERVER_INFO]", -1, false},
    {"servers_end_long", Record(3, 7), "packet[0] == kMasterServerPacketSizes[SVP_MASTER_GAME_SERVERS_END]",
     -1, false},
    {"type_without_a_master_handler", Record(2, 17), "false", -1, false},
    {"type_255", Record(2, 255), "packet.type < PT_SERVER_COUNT", -1, false},
    {"status_of_an_unknown_server", ServerInfo(1) + Record(8, 5).U8(2, 1).U32(4, 9), "server_data", -1,
     false},
    {"heroes_of_an_unknown_server", ServerInfo(1) + Record(8, 6).U8(2, 1).U32(4, 9), "server_data", -1,
     false},
    {"a_server_twice", ServerInfo(1) + ServerInfo(1), "!FindServer(srv_id)", -1, false},
    {"length_byte_below_the_header", Raw({1, 7}), nullptr, 42, false},
    {"packet_cut_by_the_close", std::string(ServerInfo(1)).substr(0, 60), nullptr, 42, false},
    {"name_and_flag_without_a_terminator",
     std::string(Record(112, 4).U8(2, 1).U32(4, 3).Wide(8, kFullName).Bytes(108, "abcd")) + kServersEnd,
     nullptr, 42, true},
    {"name_with_control_characters", ServerInfo(4, kControlName) + kServersEnd, nullptr, 42, true},
    {"sms_texts_without_a_terminator",
     std::string(Record(148, 13)
                     .Bytes(2, std::string(15, '9'))
                     .Wide(18, std::u16string(15, u'M'))
                     .Wide(48, std::u16string(30, u'D'))
                     .Wide(108, std::u16string(20, u'P'))) +
         Record(2, 14),
     nullptr, -1, false},
    {"error_code_past_the_table", Record(4, 11).U16(2, 0xFFFF), nullptr, 52, false},
};

class HostileMaster : public MasterMenuTest, public testing::WithParamInterface<HostileMasterCase> {};

TEST_P(HostileMaster, EndsInItsFailureAndNothingWorse) {
    const HostileMasterCase& c = GetParam();
    StartListing("option strict off\nsend-raw master " + master_test::Hex(c.stream) + "\nclose master\n");
    ASSERT_TRUE(RunUntil([&] { return !data_.connect_manager || system_.IsQuitRequested(); }))
        << server_.Transcript();

    EXPECT_EQ(system_.IsQuitRequested(), c.assertion != nullptr);
    if (c.assertion) {
        EXPECT_TRUE(Asserted(c.assertion)) << c.assertion;
    }
    if (c.box_string >= 0) {
        EXPECT_TRUE(gui_->menu_error->Visible());
        EXPECT_EQ(gui_->menu_error->string_id, c.box_string);
    }
    if (c.list_shown) {
        EXPECT_TRUE(gui_->menu_server_choose->Visible());
        EXPECT_TRUE(gui_->menu_server_choose->blocks.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileMaster, testing::ValuesIn(kMasterCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game_test
