// The game session's location entry and hero packets against a loopback game server: the local hero's
// initialisation and entry, another hero's persistent data, appearance, doll and status, rank, speed and
// arena, the refusals and assertions of bad values, and the world's reset on every entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <string>
#include <vector>

#include "sources/Actors/PlayerCorpseStale.h"
#include "sources/Actors/RemotePlayer.h"
#include "sources/Cache.h"
#include "sources/FX/DartSprite.h"
#include "sources/FX/FxAnimation.h"
#include "sources/GameGui/MenuGame.h"
#include "sources/GameGui/MenuTargets.h"
#include "sources/GameGui/PlayerInfo.h"
#include "sources/GameGui/TargetBlock.h"
#include "sources/Group/GroupMember.h"
#include "sources/Language.h"
#include "sources/LocationLoader.h"
#include "sources/Markers/MarkersManager.h"
#include "sources/PathFinder.h"
#include "tests/sources/game_play_fixture.h"
#include "tests/sources/hero_packets.h"
#include "tools/gamedata/fixtures.h"

namespace game_test {
namespace {

using lumora::i32;
using lumora::u32;
using master_test::Record;

// The hero the session plays. Its handlers compare ids with this one to tell the local hero from
// the others, so the two constants must differ; the cases below use 21 for a hero nobody has
// described yet.
constexpr uint16_t kHeroId = 7;
constexpr uint16_t kOtherId = 20;

// The rank is a single byte on the wire. Values up to 11 are taken, as the tests below show; 12
// and 255 are refused.
Record Rank(uint16_t id, uint8_t rank) {
    return Record(6, 61).U16(2, id).U8(4, rank);
}

// The wire carries half of the fixed-point speed: 32768 becomes kFixedOne, which is 65536.
Record Speed(uint16_t id, uint32_t speed) {
    return Record(8, 62).U16(2, id).U32(4, speed);
}

// The session of a player who chose hero 7, over the demo world.
class HeroPackets : public GamePlayTest {
protected:
    // The base set-up has to come first, because the pack is written below its path and opened
    // through its objects. The world must be open before a test enters a location.
    void SetUp() override {
        GamePlayTest::SetUp();
        gamedata::PackBuilder pack;
        gamedata::fixtures::AddWorld(pack);
        pack.WritePack(Path("demo_world.pak"), gamedata::PackWriter::Compression::kStored);
        ASSERT_TRUE(pack_.OpenPack(lumora::WString(u"demo_world.pak")));
        loader_.g_data = &data_;
        data_.location_loader = &loader_;
        data_.path_finder = &finder_;
    }
    // The base tear-down runs while the loader and path finder can still be reached. The pointers
    // are cleared after it because both objects belong to this fixture and are destroyed before
    // the base's data_.
    void TearDown() override {
        GamePlayTest::TearDown();
        data_.location_loader = nullptr;
        data_.path_finder = nullptr;
    }

    // Logged in, hero 7 chosen, initialised and standing on (5, 1) of location (10, 10, 0).
    void Enter() {
        Connect();
        // The id must be set before the packets arrive: the initialisation asserts that it
        // describes the chosen hero. The ASSERT lines here leave only this helper on failure, and
        // the calling test goes on.
        play().main_player_id = kHeroId;
        ASSERT_EQ(Deliver(InitHero(kHeroId) + EnterLocation(5, 1, 10, 10, 0)), 1);
        ASSERT_EQ(play().state, GamePlayState::InGame);
    }
    // Hero 20 known to the cache and standing on (8, 1).
    void AddOther() {
        // The order is a precondition. The persistent data makes the cache record, the doll and
        // the status assert that there is one, and the status comes last because it builds the
        // actor from what the cache then holds.
        ASSERT_EQ(Deliver(PersistentData(kOtherId, "Wynne") + Appearance(kOtherId, 4, 2) + Doll(kOtherId, 0) +
                          Status(kOtherId, 8, 1, 8, 1)),
                  1);
        ASSERT_NE(play().FindActor(kOtherId), nullptr);
    }
    // Looks the hero up anew on each call, so it gives null once the hero is gone and the new
    // object if it was made again. The cast is unchecked and relies on id 20 being used for a
    // remote player alone.
    RemotePlayer* Other() { return static_cast<RemotePlayer*>(play().FindActor(kOtherId)); }
    // Gives the start of the log line of a failed handler assertion, up to the colon after the
    // file, for comparison as a prefix.
    std::string HandlerAssertion(const std::string& expression) const {
        return "ERROR: assert failed `" + expression + "`, file: ..\\..\\..\\sources\\ServerPacketsHandlers:";
    }

    // Held by value for the length of one test; data_ has plain pointers to both.
    LocationLoader loader_;
    PathFinder finder_;
};

// ---- the local hero

TEST_F(HeroPackets, InitHeroAndEntryPlaceTheDescribedHeroOnItsCellAndShowTheGame) {
    Enter();
    const LocalPlayer& hero = *play().local_player;
    // The local hero is also an actor in the session's map, so lookups by id must lead to the same
    // object and not to a second one.
    EXPECT_EQ(play().FindActor(kHeroId), play().local_player);
    EXPECT_EQ(hero.actor_id, kHeroId);
    EXPECT_EQ(std::u16string(hero.name.c_str()), u"Aldric");
    EXPECT_EQ(hero.gold, 1234u);
    EXPECT_EQ(hero.second_cash, 56u);
    EXPECT_EQ(hero.health, 30);
    EXPECT_EQ(hero.max_health, 40);
    EXPECT_EQ(hero.energy, 5);
    EXPECT_EQ(hero.max_energy, 9);
    EXPECT_EQ(hero.class_id, 3);
    EXPECT_EQ(hero.Faction(), 2);
    EXPECT_EQ(hero.gender, 1);
    EXPECT_EQ(hero.hair_style, 3);
    EXPECT_EQ(hero.hair_color_id, 2);
    // The bag has 54 places plus the number sent with the appearance, 3 here. A later test sends
    // 10 and expects 64.
    EXPECT_EQ(hero.inventory.size, 54 + 3);
    EXPECT_EQ(hero.reputation, 150);
    EXPECT_EQ(hero.speed, lumora::kFixedOne);  // 32768 on the wire
    EXPECT_EQ(hero.half_speed, lumora::kFixedOne / 2);
    EXPECT_EQ(play().ItemCooldownSeconds(), 4);
    EXPECT_EQ(hero.CellPosition(), (lumora::Point{5, 1}));
    EXPECT_EQ(hero.direction, Facing_Down);
    EXPECT_EQ(hero.state, State_Idle);
    // The entry moves the cursor along with the hero; otherwise it would stay on a cell of the old
    // location.
    EXPECT_EQ(play().cursor.CellPosition(), (lumora::Point{5, 1}));
    EXPECT_EQ(play().location.world_pos.x, 10);
    EXPECT_EQ(play().location.world_pos.y, 10);
    EXPECT_EQ(play().location.world_pos.z, 0);
    EXPECT_TRUE(gui_->menu_game->Visible());
    EXPECT_FALSE(system_.IsQuitRequested());
}

TEST_F(HeroPackets, AnEntryOnTheBorderKeepsTheHerosDirection) {
    Enter();
    // The hero is turned away from Facing_Down first, because an entry inside the location sets
    // that direction and the difference would not show. Column 0 is the border and keeps the turn,
    // column 5 resets it.
    play().local_player->SetDirection(Facing_Right);
    EXPECT_EQ(Deliver(EnterLocation(0, 1, 11, 10, 0)), 1);
    EXPECT_EQ(play().local_player->direction, Facing_Right);
    EXPECT_EQ(play().local_player->CellPosition(), (lumora::Point{0, 1}));
    EXPECT_EQ(Deliver(EnterLocation(5, 1, 11, 10, 0)), 1);
    EXPECT_EQ(play().local_player->direction, Facing_Down);
    EXPECT_FALSE(system_.IsQuitRequested());
}

// A name of all ten bytes has no terminator; nothing after it is read.
TEST_F(HeroPackets, ATenByteNameIsReadWhole) {
    Connect();
    play().main_player_id = kHeroId;
    // The planted X would appear at the end of the name if reading ran on past the tenth byte.
    EXPECT_EQ(Deliver(InitHero(kHeroId, "TenLetters").U8(12, 'X')), 1);
    EXPECT_EQ(std::u16string(play().local_player->name.c_str()), u"TenLetters");
}

TEST_F(HeroPackets, EveryEntryClearsTheOldLocationButTheLocalHero) {
    Enter();
    AddOther();
    const lumora::u8 cell[2] = {3, 3};
    // A corpse, two pending cache requests and a target are set up besides the other hero, so that
    // each kind of leftover from the old location is there to be cleared.
    PlayerCorpseStale* corpse = PlayerCorpseStale::Create(cell, 44, 0, 0, Facing_Down, &data_);
    play().corpses.insert(44, corpse);
    const lumora::u16 waiting[2] = {30, 31};
    play().cache->AddPending(waiting, 2);
    play().local_player->SetTarget(Other());

    // The entry names the location the hero is already in, so the clearing cannot depend on the
    // location being a different one.
    EXPECT_EQ(Deliver(EnterLocation(6, 1, 10, 10, 0)), 1);
    EXPECT_EQ(play().actors.size(), 1u);
    EXPECT_EQ(play().FindActor(kHeroId), play().local_player);
    // The target was deleted with its location, so the local hero must drop the pointer although
    // it survives itself.
    EXPECT_EQ(play().local_player->target, nullptr);
    EXPECT_TRUE(play().corpses.empty());
    EXPECT_TRUE(play().cache->waiting.empty());
    EXPECT_EQ(play().cache->requested, 0);
    EXPECT_EQ(play().local_player->CellPosition(), (lumora::Point{6, 1}));
    EXPECT_FALSE(system_.IsQuitRequested());
}

// ---- a hero leaving the world

// The ways a hero in view leaves: the server removes it, reports it dead (a stale corpse takes its place
// and it is made again), its dying ends, or the location changes.
enum class Leaving { Removed, ReportedDead, DyingOver, LocationChange };

// One way of leaving. PrintTo gives GoogleTest a readable name for the parameter; without it the
// structure would be printed as raw bytes.
struct LeavingCase {
    const char* name;
    Leaving how;
    friend void PrintTo(const LeavingCase& c, std::ostream* os) { *os << c.name; }
};

class HeroLeaving : public HeroPackets, public testing::WithParamInterface<LeavingCase> {};

// Every holder of a pointer to the hero lets go of it before it is deleted: the next steps and draws
// would read it otherwise (the sanitizers stop the test).
TEST_P(HeroLeaving, LeavesNoPointerToItBehind) {
    Enter();
    AddOther();
    RemotePlayer* other = Other();
    // The address is kept as a number because the pointer's own value may not be used once the
    // object is deleted.
    const uintptr_t gone = reinterpret_cast<uintptr_t>(other);
    // The hero made again after its reported death may get the old one's block (the sanitizers' quarantine
    // keeps it apart, a plain allocator need not), so a pointer left behind cannot be told from one to the
    // new hero by its address. The holders that take the hero of that id again (the local hero's target,
    // kept by id, with its selection mark; the party member) may point at the new hero only; every other
    // holder at neither.
    auto held = [&](const void* pointer) {
        return pointer && (reinterpret_cast<uintptr_t>(pointer) == gone || pointer == Other());
    };
    // The milder check, for holders that may take up the hero of that id again. Where no new hero
    // is made, Other() is null and this says the same as held().
    auto left_behind = [&](const void* pointer) { return held(pointer) && pointer != Other(); };
    GamePlay& session = play();
    // The target is stored as an id as well as a pointer. The id is what lets the local hero find
    // its target again after the hero is made anew.
    session.local_player->target_id = kOtherId;
    session.local_player->SetTarget(other);
    session.cursor.target = other;
    session.cursor.targets.push_back(CursorTarget{other, CursorActions::Attack});
    // The exit marker is a second candidate that does not leave, so the targets window has two
    // rows and has to lose the right one.
    session.cursor.targets.push_back(CursorTarget{&session.cursor.exit_marker, CursorActions::ExitRight});
    gui_->menu_game->ShowForm(gui_->menu_targets);
    ASSERT_EQ(gui_->menu_targets->targets_blocks.size(), 2u);
    gui_->menu_game->target_info.SetActor(other);
    auto* member = new GroupMember;
    member->hero_id = kOtherId;
    member->player = other;
    session.group.members.push_back(member);
    // The party bars are rebuilt after the member is added, so that they too show the hero who is
    // about to leave.
    gui_->menu_game->RebuildGroupMemberBars();
    session.markers_manager.AddMarker(other, MarkerTypes::Selection);
    auto* fx = new FxAnimation;
    // The hero is passed for both ends of the effect, and both the owner and the target links are
    // checked below.
    fx->Init(&data_, other, other, 0);
    session.fx_manager.Append(fx);
    auto* dart = new DartSprite;
    dart->SetGlobalData(&data_);
    lumora::Vector<EffectData> effects;
    effects.push_back(EffectData{});
    effects[0].actor_id = kHeroId;
    effects[0].effect_id = 2;  // a heal
    // The dart names its two ends by id and carries an effect for the local hero, so later steps
    // have to move it when id 20 may no longer be found.
    dart->Launch(kOtherId, kHeroId, 0, {}, effects, 8 * lumora::kFixedOne);
    session.darts.push_back(dart);

    switch (GetParam().how) {
        case Leaving::Removed:
            ASSERT_EQ(Deliver(Record(4, 14).U16(2, kOtherId)), 1);
            break;
        case Leaving::ReportedDead:
            // The hero is put into its dying state first. A status for a dying hero then replaces
            // it by a corpse and a new, idle hero instead of moving the old one.
            other->SetState(State_Die, true);
            ASSERT_EQ(Deliver(Status(kOtherId, 8, 1, 8, 1)), 1);
            break;
        case Leaving::DyingOver: {
            // SVP_KILL_ACTOR: corpse 900 on the hero's cell (8, 1).
            const Record kill = Record(10, 27).U16(2, kOtherId).U16(4, 900).U16(6, kHeroId).U8(8, 8).U8(9, 1);
            ASSERT_EQ(Deliver(kill), 1);
            // The dying takes a number of steps. The limit of 300 turns a hero that stays into a
            // failed assertion instead of an endless loop.
            for (int steps = 0; Other() && steps < 300; ++steps)
                Step();
            ASSERT_EQ(Other(), nullptr);
            break;
        }
        case Leaving::LocationChange:
            ASSERT_EQ(Deliver(EnterLocation(6, 1, 10, 10, 0)), 1);
            break;
    }
    if (GetParam().how == Leaving::ReportedDead) {
        ASSERT_NE(Other(), nullptr);
        EXPECT_EQ(Other()->state, State_Idle) << "made again";
    } else {
        EXPECT_EQ(Other(), nullptr);
    }
    // One comparison serves the four ways: the target must be null where the hero is gone, and the
    // new object where it was made again.
    EXPECT_EQ(session.local_player->target, Other());
    EXPECT_FALSE(held(session.cursor.target));
    // The cursor's candidates are built for the hero that was there, so neither the old object nor
    // the new one may be among them.
    for (const CursorTarget& candidate : session.cursor.targets)
        EXPECT_FALSE(held(candidate.object));
    EXPECT_FALSE(held(gui_->menu_game->target_info.actor));
    // The member stays in the party after its hero has left the view; only its pointer changes, to
    // null or to the new hero.
    for (const GroupMember* in_group : session.group.members)
        EXPECT_EQ(in_group->player, Other());
    for (const auto* marker : session.markers_manager.markers)
        EXPECT_FALSE(left_behind(marker->owner));
    // Each entry of the list is the head of a chain, so effects behind the first one must be
    // reached through next.
    for (const FxBase* head : session.fx_manager.fx_list) {
        for (const FxBase* link = head; link; link = link->next) {
            EXPECT_FALSE(held(link->owner));
            EXPECT_FALSE(held(link->target));
        }
    }
    // Any actor still in the world could have had the hero as its target, so the check is not
    // limited to the local hero.
    for (auto it = session.actors.begin(); it != session.actors.end(); ++it)
        EXPECT_FALSE(left_behind(it->value->target));
    for (const TargetBlock* row : gui_->menu_targets->targets_blocks)
        EXPECT_FALSE(held(row->entry.object));
    // A pointer missed by the checks above would be read by one of these calls. Queued widgets are
    // deleted between the update and the drawing, so a row still drawn after its deletion would be
    // caught too.
    for (int i = 0; i < 3; ++i) {
        Step();
        gui_->Update();
        Widget::DeleteQueued();
        gui_->DrawAll(&render_);
        render_.Flush();
    }
    EXPECT_FALSE(system_.IsQuitRequested());
}

INSTANTIATE_TEST_SUITE_P(Ways, HeroLeaving,
                         testing::Values(LeavingCase{"removed", Leaving::Removed},
                                         LeavingCase{"reported_dead", Leaving::ReportedDead},
                                         LeavingCase{"dying_over", Leaving::DyingOver},
                                         LeavingCase{"location_change", Leaving::LocationChange}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- another hero

TEST_F(HeroPackets, AnotherHerosFourPacketsBringItIntoViewAsTheCacheDescribesIt) {
    Enter();
    // The hero is entered as awaited before its packets come; the check further down expects the
    // answer to take it off the waiting list.
    const lumora::u16 waiting[1] = {kOtherId};
    play().cache->AddPending(waiting, 1);
    AddOther();
    const RemotePlayer& other = *Other();
    EXPECT_EQ(std::u16string(other.name.c_str()), u"Wynne");
    EXPECT_EQ(other.class_id, 4);
    EXPECT_EQ(other.Faction(), 2);
    EXPECT_EQ(other.hair_style, 4);
    EXPECT_EQ(other.hair_color_id, 1);
    EXPECT_EQ(other.health, 50);
    EXPECT_EQ(other.max_health, 60);
    EXPECT_EQ(other.energy, 8);
    EXPECT_EQ(other.max_energy, 10);
    EXPECT_EQ(other.attack_range, 1);
    EXPECT_EQ(other.speed, lumora::kFixedOne / 2);
    EXPECT_EQ(other.mode, 2);
    EXPECT_EQ(other.Rank(), 4);
    EXPECT_EQ(other.CellPosition(), (lumora::Point{8, 1}));
    EXPECT_EQ(other.direction, Facing_Down);
    EXPECT_TRUE(play().cache->waiting.empty());
    // The class and hair style must be in the cache record as well as on the actor, since a hero
    // that comes into view later is built from the record.
    const CacheRecord* record = play().cache->Find(kOtherId);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->class_id, 4);
    EXPECT_EQ(record->hair_style, 4);

    // A later status moves the hero in view and sends it on its way.
    EXPECT_EQ(Deliver(Status(kOtherId, 9, 1, 6, 1, 5)), 1);
    // The status carries two cells: the first is where the hero stands at once, the second is
    // where it walks to. Only the first may change its position here.
    EXPECT_EQ(Other()->CellPosition(), (lumora::Point{9, 1}));
    EXPECT_EQ(Other()->destination, (lumora::Point{6, 1}));
    EXPECT_EQ(Other()->Rank(), 5);

    // Rank 11 is the highest one accepted. The speed is doubled from 65536 to 131072, and the half
    // speed must follow it.
    EXPECT_EQ(Deliver(Rank(kOtherId, 11) + Speed(kOtherId, 65536)), 1);
    EXPECT_EQ(Other()->Rank(), 11);
    EXPECT_EQ(Other()->speed, 2 * lumora::kFixedOne);
    EXPECT_EQ(Other()->half_speed, lumora::kFixedOne);
    EXPECT_FALSE(system_.IsQuitRequested());
}

TEST_F(HeroPackets, AStatusPushesTheModeAndRankToThePanelShowingTheHero) {
    Enter();
    AddOther();
    // The target is set directly, and the update of the windows is what makes the panel take it
    // up. The panel must show the hero before the status comes, or there would be nothing to push
    // to.
    play().local_player->target = Other();
    gui_->Update();
    PlayerInfo& panel = gui_->menu_game->target_info;
    ASSERT_EQ(panel.actor, Other());
    // Byte 22 of the status is the hero's mode, changed here from 2 to 1 so that an old value in
    // the panel cannot pass.
    EXPECT_EQ(Deliver(Status(kOtherId, 8, 1, 8, 1, 6).U8(22, 1)), 1);
    EXPECT_EQ(panel.panel_status, 1);
    EXPECT_EQ(panel.shown_rank, 6);
    EXPECT_EQ(Deliver(Rank(kOtherId, 7)), 1);
    EXPECT_EQ(panel.shown_rank, 7);
    play().local_player->target = nullptr;
}

TEST_F(HeroPackets, PersistentDataReplacesACachedHeroWithItsNameOnly) {
    Enter();
    AddOther();
    EXPECT_EQ(Deliver(PersistentData(kOtherId, "Wyn")), 1);
    const CacheRecord* record = play().cache->Find(kOtherId);
    ASSERT_NE(record, nullptr);
    // The comparison takes in the terminator. The old name was Wynne, so a record written over
    // without being cleared or ended would show an n as its fourth byte.
    EXPECT_EQ(std::string(record->name, 4), std::string("Wyn\0", 4));
    // The appearance received earlier, class 4, is gone: new persistent data starts the record
    // afresh, and an appearance has to follow to fill it again.
    EXPECT_EQ(record->class_id, 0);
    EXPECT_EQ(record->stamp, 0u);
}

// A 10-byte name whose last character does not fit is cut before it, not inside it.
TEST_F(HeroPackets, ACachedNameIsCutAtACharacterBoundary) {
    Enter();
    // The byte 0xC3 opens a two-byte UTF-8 character whose second byte is beyond the field. The
    // cut has to fall before it, which leaves nine letters and a terminator.
    EXPECT_EQ(Deliver(PersistentData(kOtherId, std::string("abcdefghi\xC3", 10))), 1);
    const CacheRecord* record = play().cache->Find(kOtherId);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(std::string(record->name, 10), std::string("abcdefghi\0", 10));
}

TEST_F(HeroPackets, SpeedsAreComputedWideAndKeptInRange) {
    Enter();
    AddOther();
    // The wire value is read as signed, doubled in a wider type and then limited to 0 up to
    // INT_MAX. Doubling 0x40000000 gives 0x80000000, one above INT_MAX, so it is held there; in 32
    // bits it would turn negative. 0xFFFFFFFB is -5, doubled -10, and ends as 0.
    const struct {
        uint32_t wire;
        lumora::Fixed speed;
    } cases[] = {{32768, lumora::kFixedOne},
                 {0x7FFFFFFF, INT_MAX},
                 {0x40000000, INT_MAX},
                 {0xFFFFFFFB, 0},
                 {0, 0},
                 {1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wire);
        EXPECT_EQ(Deliver(Speed(kOtherId, c.wire)), 1);
        EXPECT_EQ(Other()->speed, c.speed);
    }
    EXPECT_EQ(Deliver(Speed(99, 32768)), 1);  // not in view: nothing
    EXPECT_FALSE(system_.IsQuitRequested());
}

TEST_F(HeroPackets, ArenaPacketsFillTheLocalHerosStandingAndQueueFlag) {
    Enter();
    Record arena(36, 69);
    // Word i repeats the byte i + 1 four times, so the result does not depend on byte order. The
    // eight words fill bytes 4 to 35, and the first and last bytes of the block, 1 and 8, prove
    // that it was copied over its full length.
    for (uint32_t i = 0; i < 8; ++i)
        arena.U32(4 + 4 * i, 0x01010101u * (i + 1));
    EXPECT_EQ(Deliver(arena), 1);
    EXPECT_EQ(play().local_player->arena_block[0], 1);
    EXPECT_EQ(play().local_player->arena_block[31], 8);
    // Command 8 sets the queue mark and command 9 clears it; both come as window commands although
    // they open no window.
    EXPECT_EQ(Deliver(Record(4, 5).U16(2, 8)), 1);
    EXPECT_EQ(play().local_player->arena_mark, 1);
    EXPECT_EQ(Deliver(Record(4, 5).U16(2, 9)), 1);
    EXPECT_EQ(play().local_player->arena_mark, 0);
}

// ---- refusals: an "ERROR: " line, nothing changed, the step goes on

struct HeroRefusalCase {
    const char* name;
    std::string packet;
};

class HeroPacketRefusal : public HeroPackets, public testing::WithParamInterface<HeroRefusalCase> {};

TEST_P(HeroPacketRefusal, DropsThePacketWithAnErrorLine) {
    Enter();
    AddOther();
    // A plain actor with an id of its own, for the status that names something other than a hero.
    // Such a packet must leave it as it is.
    auto* monster = new BaseActor;
    monster->Init(&data_);
    monster->actor_id = 30;
    monster->SetCellPosition({3, 1});
    ASSERT_TRUE(play().AddActor(monster));

    // A refusal differs from a failed assertion: the step returns 1 and no quit is requested, so
    // bad values cost the packet and not the session.
    EXPECT_EQ(Deliver(GetParam().packet), 1);
    EXPECT_TRUE(LoggedLine("ERROR: Packet ")) << GetParam().name;
    EXPECT_EQ(Other()->CellPosition(), (lumora::Point{8, 1}));
    EXPECT_EQ(Other()->Rank(), 4);
    EXPECT_EQ(play().FindActor(30), monster);
    // The local hero, hero 20 and the monster. A fourth actor would mean that the refused status
    // of hero 21 had still created one.
    EXPECT_EQ(play().actors.size(), 3u);
    EXPECT_EQ(play().state, GamePlayState::InGame);
    EXPECT_TRUE(play().account_heroes.empty());
    EXPECT_FALSE(system_.IsQuitRequested());
}

// The values sit just past their limits: cell 28, rank 12, visibility 3. Hero 21 is not in the
// cache, yet its status is refused and fails no assertion, so the cells are checked before the
// cache is asked. An account hero is refused because the session is already in the world.
INSTANTIATE_TEST_SUITE_P(
    Values, HeroPacketRefusal,
    testing::Values(HeroRefusalCase{"status_cell_x_28", Status(kOtherId, 28, 1, 8, 1)},
                    HeroRefusalCase{"status_cell_y_255", Status(kOtherId, 8, 255, 8, 1)},
                    HeroRefusalCase{"status_destination_40", Status(kOtherId, 8, 1, 40, 1)},
                    HeroRefusalCase{"new_hero_cell_28", Status(21, 28, 27, 1, 1)},
                    HeroRefusalCase{"status_rank_12", Status(kOtherId, 8, 1, 8, 1, 12)},
                    HeroRefusalCase{"status_visibility_3", Status(kOtherId, 8, 1, 8, 1).U8(21, 3)},
                    HeroRefusalCase{"status_of_a_monster", Status(30, 3, 1, 3, 1)},
                    HeroRefusalCase{"rank_12", Rank(kOtherId, 12)},
                    HeroRefusalCase{"rank_255", Rank(kOtherId, 255)},
                    HeroRefusalCase{"account_hero_in_the_world", Record(34, 6).U16(2, 9).Bytes(4, "Osric")}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the assertions the handlers make

struct AssertionCase {
    const char* name;
    std::string packet;
    const char* expression;
};

class HeroPacketAssertion : public HeroPackets, public testing::WithParamInterface<AssertionCase> {};

// The counterpart of the refusals: the step returns 0 and the program is asked to quit, with the
// failed condition in the log.
TEST_P(HeroPacketAssertion, FailsItsAssertionAndStopsTheStep) {
    Enter();
    AddOther();
    EXPECT_EQ(Deliver(GetParam().packet), 0);
    EXPECT_TRUE(LoggedLine(HandlerAssertion(GetParam().expression))) << GetParam().expression;
    EXPECT_TRUE(system_.IsQuitRequested());
}

// Where a case is meant to reach a later check, persistent data for hero 21 goes first; without it
// the status would already stop at cache_record. Class 13 and the factions 0 and 5 lie outside the
// valid ranges, while class 12 and faction 4 are accepted in the next test.
INSTANTIATE_TEST_SUITE_P(
    Values, HeroPacketAssertion,
    testing::Values(
        AssertionCase{"init_of_another_hero", InitHero(8), "main_player_id == packet->actor_id"},
        AssertionCase{"entry_on_a_tree", EnterLocation(0, 0, 10, 10, 0), "location.IsFree(packet->lpos)"},
        AssertionCase{"entry_into_nothing", EnterLocation(5, 1, 200, 10, 0),
                      "location.Load( Vector3s (packet->wpos.x, packet->wpos.y, packet->wpos.z))"},
        AssertionCase{"status_of_the_local_hero", Status(kHeroId, 5, 1, 5, 1),
                      "packet->actor_id != local_player->PlayerID()"},
        AssertionCase{"status_of_an_unknown_hero", Status(21, 9, 2, 9, 2), "cache_record"},
        AssertionCase{"status_on_a_tree", PersistentData(21, "Bo") + Status(21, 0, 0, 0, 0),
                      "location.IsFree(packet->curr_pos)"},
        AssertionCase{"status_with_an_unknown_item",
                      PersistentData(21, "Bo") + Doll(21, 9999) + Status(21, 9, 2, 9, 2), "item"},
        AssertionCase{"doll_of_an_unknown_hero", Doll(21, 0), "cache_record"},
        AssertionCase{"appearance_of_class_13", Appearance(kOtherId, 13, 2),
                      "CharacterClasses::IsValid(packet->appearance.class_id)"},
        AssertionCase{"appearance_of_faction_0", Appearance(kOtherId, 4, 0),
                      "CharacterFactions::IsValid(packet->appearance.faction_id)"},
        AssertionCase{"appearance_of_faction_5", Appearance(kOtherId, 4, 5),
                      "CharacterFactions::IsValid(packet->appearance.faction_id)"},
        AssertionCase{"appearance_of_an_unknown_hero", Appearance(21, 4, 2), "cache_record || player"},
        AssertionCase{"rank_of_the_local_hero", Rank(kHeroId, 3),
                      "actor->GetClassID() == ObjectClassID::OCID_RemotePlayer"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the session

TEST_F(HeroPackets, AnAppearanceOfTheLocalHeroResizesItsBagButLeavesTheCacheAlone) {
    Enter();
    // The local hero has no cache record, but the handler asks for a record or a player, so the
    // packet passes and is applied to the actor directly. The bag becomes 54 + 10 = 64.
    EXPECT_EQ(Deliver(Appearance(kHeroId, 12, 4, 10)), 1);
    EXPECT_EQ(play().local_player->class_id, 12);
    EXPECT_EQ(play().local_player->Faction(), 4);
    EXPECT_EQ(play().local_player->inventory.size, 64);
    EXPECT_EQ(play().cache->Find(kHeroId), nullptr);
    EXPECT_FALSE(system_.IsQuitRequested());
}

TEST_F(HeroPackets, RefreshNamesReadsTheNamesOfTheWorldInTheCurrentLanguage) {
    Enter();
    auto* npc = new BaseActor;
    npc->Init(&data_);
    npc->actor_id = 40;
    npc->is_npc = 1;
    // The name of an NPC is looked up by string id, so it can be read again in another language.
    // The corpse takes a text of the interface instead, and a hero's name comes from the server
    // and has no id to look up.
    npc->name_string_id = 1;
    ASSERT_TRUE(play().AddActor(npc));
    const lumora::u8 cell[2] = {3, 3};
    play().corpses.insert(44, PlayerCorpseStale::Create(cell, 44, 0, 0, Facing_Down, &data_));
    play().RefreshNames();
    EXPECT_EQ(std::u16string(npc->name.c_str()), std::u16string(language_.GetIngameString(1)));
    EXPECT_EQ(std::u16string(play().corpses.find(44)->value->name.c_str()), GuiText(47));
    EXPECT_EQ(std::u16string(play().local_player->name.c_str()), u"Aldric");  // heroes keep theirs
}

// A server without a name has no files of its own: nothing is read or written, and the session runs.
TEST_F(GamePlayTest, ASessionOnAServerWithoutANameKeepsNoServerFiles) {
    // The session is made by hand here, because the test needs to pass the server name to Init
    // itself.
    data_.game_play = new GamePlay;
    const lumora::u8 loopback[4] = {127, 0, 0, 1};
    ASSERT_EQ(play().Init("tester", &data_, code_, loopback, listener_.port(), u""), 1);
    // Deleting the session belongs to the test: the files must be missing after the end of the
    // session as well as after its start.
    DestroyGamePlay(&data_);
    const std::vector<std::string> lines = Logged();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.rfind("ERROR: The game server has no name", 0) == 0;
    }));
    EXPECT_FALSE(system_.IsQuitRequested());
    // These are the names that would come out if the missing server name were simply put into the
    // file name.
    EXPECT_FALSE(std::ifstream(Path("dm_.cfg")).good());
    EXPECT_FALSE(std::ifstream(Path("dm_.cch")).good());
}

}  // namespace
}  // namespace game_test
