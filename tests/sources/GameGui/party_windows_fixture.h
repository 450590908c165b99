// The party windows in a game session with the GUI's own windows: the hero 7 leads Wynne (20, out of view),
// Osric (21, in view, class 4) and Bram (22, in view); the party's packets and the client's bytes.
#pragma once

#include <string>

#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuWindow.h"
#include "tests/sources/GameGui/gui_probe.h"
#include "tests/sources/social_fixture.h"

namespace game_test {

inline Record PartyAddHero(uint16_t id, const std::string& name) {
    return Record(16, 49).U16(2, id).Bytes(4, name).U8(14, 12);
}
inline Record PartyRemoveHero(uint16_t id) {
    return Record(4, 50).U16(2, id);
}
inline Record PartyUpdate(uint16_t leader, uint8_t option1 = 0, uint8_t option2 = 1, uint8_t option3 = 5) {
    return Record(8, 48).U16(2, leader).U8(4, option1).U8(5, option2).U8(6, option3);
}
// The bytes as characters, for comparing with what the server's side received.
inline std::string PacketBytes(std::initializer_list<int> values) {
    std::string bytes;
    for (int value : values)
        bytes += static_cast<char>(value);
    return bytes;
}

class PartyWindowsTest : public SocialTest {
public:
    using SocialTest::Asserted;
    using SocialTest::Deliver;
    using SocialTest::gui_;
    using SocialTest::kHeroId;
    using SocialTest::play;
    using SocialTest::Received;
    using SocialTest::system_;

    void TearDown() override {
        gui_->CloseAll();
        Widget::DeleteQueued();
        SocialTest::TearDown();
    }

    void EnterParty() {
        Enter();
        play().social_views = &play().gui_social_views;
        gui_->ShowGameScreen();
        BringIntoView(21, "Osric", 8);
        BringIntoView(22, "Bram", 9);
        ASSERT_EQ(Deliver(PartyAddHero(20, "Wynne") + PartyAddHero(21, "Osric") + PartyAddHero(22, "Bram") +
                          PartyUpdate(kHeroId)),
                  1);
        ASSERT_EQ(play().group.members.size(), 3u);
        ASSERT_NE(play().group.members[1]->player, nullptr);
    }
    // A key or a tap through the GUI, then the rows handed to DeleteLater go.
    void Input(lumora::InputEvent event) {
        gui_->HandleEvent(event);
        Widget::DeleteQueued();
    }
    // A key pressed and held until a pressed arrow acts.
    void Press(lumora::i32 key) {
        PressKey(key);
        Widget::DeleteQueued();
    }
    std::u16string GuiText(int id) { return GuiString(&data_, id).c_str(); }
};

// The local hero, for the cases written outside the fixture.
constexpr uint16_t kHeroId = PartyWindowsTest::kHeroId;

}  // namespace game_test
