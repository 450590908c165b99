// Hero names as the game server sends them, in every packet that carries one: each lands where the game
// keeps or shows it decoded the one way, without a zero or a control unit, whatever the name's bytes.
#include <gtest/gtest.h>

#include <string>

#include "sources/Actors/LocalPlayer.h"
#include "sources/GameGui/ChatConsole.h"
#include "sources/GameGui/ChatTextBox.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuConfirm.h"
#include "sources/GameGui/MenuGame.h"
#include "sources/GameGui/MenuHeroChoose.h"
#include "sources/GameGui/MenuTrade.h"
#include "sources/Group/GroupMember.h"
#include "tests/sources/social_fixture.h"

namespace game_test {
namespace {

using master_test::Record;

// The packets that carry a hero's name, each with the place the name lands.
enum class NamePacket {
    AccountHero,      // the hero choice's first slot
    InitHero,         // the local hero
    PersistentData,   // another hero brought into view from the cache
    GroupAddHero,     // a party member out of view
    OpenTrade,        // the trade window's partner
    IgnoreAdd,        // the ignore list's entry
    FormattedChat,    // a formatted chat line's sender
    DialogFormatted,  // the server's question
};

const char* PacketName(NamePacket packet) {
    switch (packet) {
        case NamePacket::AccountHero:
            return "account_hero";
        case NamePacket::InitHero:
            return "init_hero";
        case NamePacket::PersistentData:
            return "persistent_data";
        case NamePacket::GroupAddHero:
            return "group_add_hero";
        case NamePacket::OpenTrade:
            return "open_trade";
        case NamePacket::IgnoreAdd:
            return "ignore_add";
        case NamePacket::FormattedChat:
            return "formatted_chat";
        case NamePacket::DialogFormatted:
            return "dialog_formatted";
    }
    return "unknown";
}

struct NameCase {
    const char* name;
    std::string field;    // the name's bytes, at most 10; the packet pads them with zeros
    std::u16string text;  // the name as the game keeps it
};

const NameCase kNames[] = {
    {"plain", "Ann", u"Ann"},
    {"all_ten_bytes", "TenLetters", u"TenLetters"},
    {"cyrillic", "\xD0\x96\xD1\x83\xD0\xBA", u"\u0416\u0443\u043A"},
    {"two_byte_overlong_zero", "A\xC0\x80nn", u"Ann"},
    {"three_byte_overlong_zero",
     "\xE0\x80\x80"
     "Bo",
     u"Bo"},
    {"stray_continuations", "Ann\x80\x80", u"Ann"},
    {"sequence_cut_by_a_plain_byte", "Bo\xC0@", u"Bo"},
    {"control_units", "A\x01n\x1En\x1F\t", u"Ann"},
    {"last_character_cut_by_the_field", "Bertrams\xE2\x82", u"Bertrams"},
};

class ReceivedNames : public SocialTest,
                      public testing::WithParamInterface<std::tuple<NamePacket, NameCase>> {
protected:
    static constexpr uint16_t kNamedId = 40;

    // The packet delivered with that name field; the name where the game put it, as it is shown there.
    std::u16string Delivered(NamePacket packet, const std::string& field) {
        switch (packet) {
            case NamePacket::AccountHero:
                Connect();
                EXPECT_EQ(Deliver(Record(34, 6).U16(2, 9).Bytes(6, field).U8(16, 1).U8(17, 2) +
                                  Record(4, 5).U16(2, 0)),
                          1);
                return U16(gui_->menu_hero_choose->hero_blocks[0].lb_name.text);
            case NamePacket::InitHero:
                Connect();
                play().main_player_id = kHeroId;
                EXPECT_EQ(Deliver(InitHero(kHeroId, field)), 1);
                return U16(play().local_player->name);
            case NamePacket::PersistentData:
                Enter();
                BringIntoView(kNamedId, field, 8);
                return U16(play().FindActor(kNamedId)->name);
            case NamePacket::GroupAddHero:
                Enter();
                EXPECT_EQ(Deliver(Record(16, 49).U16(2, kNamedId).Bytes(4, field).U8(14, 3)), 1);
                return U16(play().group.FindMember(kNamedId)->Name());
            case NamePacket::OpenTrade:
                Enter();
                EXPECT_EQ(Deliver(Record(12, 66).Bytes(2, field)), 1);
                return U16(gui_->menu_trade->partner_name);
            case NamePacket::IgnoreAdd:
                Enter();
                EXPECT_EQ(Deliver(Record(14, 70).U16(2, kNamedId).Bytes(4, field)), 1);
                return U16(play().ignore_manager.records[0].name);
            case NamePacket::FormattedChat:
                Enter();
                EXPECT_EQ(Deliver(ParameterRecord(58, 2, field)), 1);
                return U16(gui_->menu_game->chat_console.lines[0]->text);
            case NamePacket::DialogFormatted:
                Enter();
                EXPECT_EQ(Deliver(ParameterRecord(52, 0, field)), 1);
                return U16(gui_->menu_confirm->text_box.text);
        }
        return u"";
    }
    // The name as it reads where the packet puts it: a chat line and a question hold it in their text.
    static std::u16string Shown(NamePacket packet, const std::u16string& name) {
        if (packet == NamePacket::FormattedChat)
            return u"\x1E[" + name + u"]\x1F has come into the world.";
        if (packet == NamePacket::DialogFormatted)
            return name + u" invites you to the party. Join?";
        return name;
    }
    // A record of one string id and one parameter, the name.
    static std::string ParameterRecord(uint8_t type, uint16_t id, const std::string& name) {
        return Record(static_cast<uint8_t>(5 + name.size()), type).U16(2, id).Bytes(4, name);
    }
};

TEST_P(ReceivedNames, LandDecodedWithoutZerosOrControlUnits) {
    const auto& [packet, name] = GetParam();
    const std::u16string shown = Delivered(packet, name.field);
    EXPECT_EQ(shown, Shown(packet, name.text));
    EXPECT_FALSE(system_.IsQuitRequested());
}

INSTANTIATE_TEST_SUITE_P(Packets, ReceivedNames,
                         testing::Combine(testing::Values(NamePacket::AccountHero, NamePacket::InitHero,
                                                          NamePacket::PersistentData,
                                                          NamePacket::GroupAddHero, NamePacket::OpenTrade,
                                                          NamePacket::IgnoreAdd, NamePacket::FormattedChat,
                                                          NamePacket::DialogFormatted),
                                          testing::ValuesIn(kNames)),
                         [](const auto& info) {
                             return std::string(PacketName(std::get<0>(info.param))) + "_" +
                                    std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace game_test
