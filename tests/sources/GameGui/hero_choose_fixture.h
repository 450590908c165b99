// The hero choice over the main-menu pack: a game session whose client can be connected to a loopback
// peer, test heroes put into the session's list, and the hero choice shown by the GUI's show operation.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/socket_manager.h"
#include "sources/Animation/HeroAnimationDB.h"
#include "sources/GameGui/MenuHeroChoose.h"
#include "sources/GamePlay.h"
#include "sources/Tables/ClassData.h"
#include "sources/Tables/DataTable.h"
#include "sources/Tables/HairColorData.h"
#include "sources/Tables/ItemsTable.h"
#include "tests/platform/host/net/loopback_peer.h"
#include "tests/sources/GameGui/gui_probe.h"
#include "tests/sources/GameGui/menu_fixture.h"
#include "tools/gamedata/fixtures.h"

namespace game_test {

using lumora::i16;
using lumora::u16;
using lumora::u32;
using lumora::u8;

struct ListedHero {
    u16 id;
    std::string name;  // UTF-8, at most 10 bytes
    u8 class_id;
    u8 faction;
};

// Three heroes of the demo classes, one name of all ten bytes and one of two-byte characters.
inline const std::vector<ListedHero> kThreeHeroes = {
    {11, "Aldo", 1, 1}, {12, "TenLetters", 2, 3}, {13, "\xD0\x9C\xD0\xB8\xD1\x80\xD0\xB0", 0, 4}};
inline const std::vector<ListedHero> kSixHeroes = {{21, "Ann", 0, 1}, {22, "Bo", 1, 2}, {23, "Cy", 2, 3},
                                                   {24, "Di", 3, 4},  {25, "Ed", 0, 2}, {26, "Fay", 1, 1}};

// The landscape screen (or the one a test chooses) with the main-menu pack's tables and texts, a game
// session whose client is connected to a loopback peer, and the hero choice shown by the GUI's show
// operation.
class HeroChooseTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        SetUpScreen(Screen());
        ASSERT_TRUE(gamedata::WriteFileBytes(Path("main_menu.pak"), PackBytes()));
        ASSERT_TRUE(pack_.OpenPack(u"main_menu.pak"));
        ASSERT_TRUE(language_.Init(&system_));
        language_.SetLanguage(0);
        ASSERT_TRUE(classes_.Init(&system_, "classes.dat"));
        data_.classes_table = &classes_;
        ASSERT_TRUE(hair_colors_.Init(&system_, "hair_colors.dat"));
        data_.hair_colors_table = &hair_colors_;
        ASSERT_TRUE(items_.Init(&system_));
        data_.items_table = &items_;
        config_.SetAgreementAccepted();
        BeforeGui();
        InitGui();
        system_.render = &render_;
        data_.hero_animation_db = hero_animation_db_.get();
        ASSERT_TRUE(graphics_->LoadAnimationDB());  // as the game session's start does
        data_.game_play = new GamePlay;
        data_.game_play->g_data = &data_;
    }
    void TearDown() override {
        gui_->CloseAll();  // the dolls go while their animations exist
        hero_animation_db_.reset();
        data_.hero_animation_db = nullptr;
        system_.render = nullptr;
        DestroyGamePlay(&data_);
        MenuTest::TearDown();
    }
    virtual ScreenSize Screen() const { return kLandscape; }
    // Runs just before the menus are built on the pictures.
    virtual void BeforeGui() {}
    // The main-menu pack with the hero animations the dolls are dressed from.
    static gamedata::PackBuilder HeroesPack() {
        gamedata::PackBuilder pack = gamedata::fixtures::MainMenuPack();
        gamedata::fixtures::AddHeroAnimations(pack);
        return pack;
    }
    // The pack the test opens: HeroesPack unless a test changes it.
    virtual gamedata::Bytes PackBytes() const {
        static const gamedata::Bytes bytes =
            HeroesPack().PackBytes(gamedata::PackWriter::Compression::kStored);
        return bytes;
    }

    void SetHeroes(const std::vector<ListedHero>& heroes) {
        lumora::Vector<AccountHero>& list = data_.game_play->account_heroes;
        list.clear();
        for (const ListedHero& h : heroes) {
            AccountHero hero;
            hero.hero_id = h.id;
            memcpy(hero.name, h.name.data(), h.name.size());
            hero.class_id = h.class_id;
            hero.faction = h.faction;
            list.push_back(hero);
        }
    }

    MenuHeroChoose* ShowChoice(const std::vector<ListedHero>& heroes) {
        SetHeroes(heroes);
        gui_->ShowHeroChoose();
        return gui_->menu_hero_choose;
    }

    // The session's client connected to a loopback peer.
    void Connect() {
        NetClient& client = data_.game_play->net_client;
        const u8 loopback[4] = {127, 0, 0, 1};
        ASSERT_TRUE(client.Init(loopback, &data_, listener_.port()));
        client.ConnectOnce();
        ASSERT_TRUE(nettest::WaitUntil([&] {
            system_.socket_manager->Update();
            client.Update();
            return client.state != NetClientState::Connecting;
        }));
        ASSERT_TRUE(client.IsConnected());
        peer_ = listener_.Accept();
        ASSERT_TRUE(peer_.valid());
    }
    // What the peer received after the sockets were polled; count bytes at most.
    std::string Received(size_t count) {
        system_.socket_manager->Update();
        return peer_.Receive(count);
    }
    std::string Waiting() {
        system_.socket_manager->Update();
        return peer_.TakeWaiting();
    }

    void Tap(const Widget& widget) {
        lumora::InputEvent event = Event(lumora::PenDown, static_cast<i16>(widget.screen_x + 2),
                                         static_cast<i16>(widget.screen_y + 2));
        gui_->HandleEvent(event);
        lumora::InputEvent up = Event(lumora::PenUp, event.x, event.y);
        gui_->HandleEvent(up);
    }

    std::u16string IngameText(lumora::i32 id) const { return U16(language_.GetIngameString(id)); }

    nettest::NetReset net_reset_;
    nettest::Listener listener_;
    nettest::Peer peer_;
    DataTable<ClassData> classes_;
    DataTable<HairColorData> hair_colors_;
    ItemsTable items_;
    std::unique_ptr<HeroAnimationDB> hero_animation_db_ = std::make_unique<HeroAnimationDB>();
};

}  // namespace game_test
