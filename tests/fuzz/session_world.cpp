// The started game of the session fuzz targets.
#include "tests/fuzz/session_world.h"

#include <cstdlib>

#include "engine/net/socket_manager.h"
#include "engine/render/render2d.h"
#include "engine/system/input_event.h"
#include "host/testing_net.h"
#include "host/win_user.h"
#include "sources/GameGui/Form.h"
#include "sources/GameGui/MenuError.h"
#include "sources/GameGui/MenuHeroChoose.h"
#include "sources/GameGui/MenuServerChoose.h"
#include "sources/GameGui/ServerChooseBlock.h"
#include "sources/GamePlay.h"
#include "sources/Network/ConnectManager.h"
#include "sources/Network/MasterEndpoint.h"
#include "tests/fuzz/fuzz_support.h"
#include "tools/gamedata/fixtures.h"

namespace fuzz {
namespace {

constexpr lumora::i32 kPoolSize = 0x159000;
// Game time that passes in one step. A stream cut at the limit of 64 steps has run for 64 * 33 =
// 2112 ms.
constexpr lumora::u32 kStepMs = 33;
constexpr int kMaxStreamSteps = 64;  // a stream the session stops reading is cut here
constexpr int kStepsAfterClose = 4;

}  // namespace

SessionWorld& SessionWorld::Get() {
    static SessionWorld* world = new SessionWorld;  // lives to the end of the process
    return *world;
}

// The manual clock and the refusing connect rule are set before the game object exists, so nothing
// the game does while starting runs on real time or gets a connection. The pack has to be written
// to the folder before OpenPack looks for it. A failed start aborts, since no input could be run.
SessionWorld::SessionWorld() {
    AssertTally::Install();
    setenv("SDL_AUDIODRIVER", "dummy", 1);  // no sound device: opening one can take seconds
    host::test::UseManualClock(true);
    host::test::SetTickBase(1000);
    host::test::ConnectRule refuse_all;
    refuse_all.refuse = true;
    host::test::AddConnectRule(refuse_all);
    SetMasterEndpointForTests("127.0.0.1", 1);

    gamedata::fixtures::DemoPack().WriteTo(folder_.path(), gamedata::PackWriter::Compression::kStored);
    system_.Init("Duskmere", kPoolSize);
    system_.SetPackDir(&pack_);
    if (!pack_.OpenPack(lumora::WString(u"duskmere.pak")))
        abort();
    game_.reset(static_cast<GameProject*>(CreateGame(&system_)));
    if (!game_->render->Init(320, 240, 5, 6, 5) || !game_->Init())
        abort();
}

// All inputs share one game object, so whatever the last one left is torn down here again, even
// after EndInput. The quit flag must be cleared here: EndInput leaves it set, and Step, Draw,
// PressKey and Tap do nothing while it is.
void SessionWorld::BeginInput() {
    AssertTally::BeginInput();
    DestroyGamePlay(&data());
    DestroyConnectManager(&data());
    system_.quit = 0;
    game_->game_gui.CloseAll();
}

// The sessions are deleted before the tally closes, so an assertion raised while they are torn
// down still belongs to this input.
void SessionWorld::EndInput() {
    DestroyGamePlay(&data());
    DestroyConnectManager(&data());
    AssertTally::EndInput();
}

// The caller passes the returned socket on to RunStream, which asks it whether the stream is
// drained and closes its peer.
lumora::RefPtr<FakeSocket> SessionWorld::Attach(NetClient& client, const Bytes& stream) {
    lumora::RefPtr<FakeSocket> socket(new FakeSocket(stream));
    client.tcp_socket = socket.Get();
    return socket;
}

bool SessionWorld::Step() {
    if (system_.IsQuitRequested())
        return false;
    // The clock moves before the tick is stored, so the update already sees the 33 ms of this
    // step.
    host::test::Advance(kStepMs);
    system_.update_tick = win::GetTickCount();
    system_.socket_manager->Update();
    game_->Update();
    system_.socket_manager->Update();
    return !system_.IsQuitRequested();
}

void SessionWorld::Draw() {
    if (system_.IsQuitRequested())
        return;
    game_->render->Clear();
    game_->game_gui.DrawAll(game_->render);
}

// The reading loop ends at the first of three things: 64 steps, a dead session or a drained
// stream. A stream drained after 3 steps gets 3 + 4 = 7 steps in all; one already drained at the
// start is still drawn, closed and given its 4 steps.
void SessionWorld::RunStream(FakeSocket& socket, const std::function<bool()>& session_alive) {
    for (int step = 0; step < kMaxStreamSteps && session_alive() && !socket.Drained(); ++step) {
        if (!Step())
            return;
    }
    Draw();
    socket.ClosePeer();
    for (int step = 0; step < kStepsAfterClose; ++step) {
        if (!Step())
            return;
    }
    Draw();
}

void SessionWorld::PressKey(lumora::i32 key) {
    if (system_.IsQuitRequested())
        return;
    lumora::InputEvent press;
    press.type = lumora::KeyDown;
    press.x = static_cast<lumora::i16>(key);
    game_->OnInput(&press);
    // The bound is inclusive, so a press gets one step more than kPressDelayTicks: a delay of 3
    // would mean 4 steps.
    for (lumora::u32 i = 0; i <= Form::kPressDelayTicks; ++i) {
        if (!Step())
            return;
    }
}

void SessionWorld::Tap(lumora::i16 x, lumora::i16 y) {
    // Step's result can be ignored, because the quit flag is read again before the pen is lifted.
    for (const lumora::u32 type : {lumora::PenDown, lumora::PenUp}) {
        if (system_.IsQuitRequested())
            return;
        lumora::InputEvent pen;
        pen.type = type;
        pen.x = x;
        pen.y = y;
        game_->OnInput(&pen);
        Step();
    }
}

void SessionWorld::PokeWindows() {
    GameGui& gui = game_->game_gui;
    // A box closed without its answer (a window order away from the player's road) leaves the windows
    // under it reachable; then what outside the windows' own keys reaches: a refresh, a choice, a focus
    // change and the remove key where it shows.
    if (gui.menu_error->Visible())
        gui.menu_error->Close();
    MenuServerChoose* servers = gui.menu_server_choose;
    if (servers->Visible() && !system_.IsQuitRequested()) {
        servers->EnableAndFocus();
        servers->RefreshBlocks();
        // A choice needs a first block that holds a server; an empty list, or a block without
        // server data, is left alone.
        if (!servers->blocks.empty() && servers->blocks[0]->server_data)
            servers->ChooseServer(0);
    }
    MenuHeroChoose* heroes = gui.menu_hero_choose;
    if (heroes->Visible() && !system_.IsQuitRequested()) {
        heroes->EnableAndFocus();
        heroes->hero_blocks[0].SetFocus();
        heroes->OnCommand(MenuHeroChoose::kFirstBlockId, GuiCommands::FocusGained);
        if (heroes->right_soft_key.Visible())
            heroes->OnRightSoftKey();
    }
    // No quit check is needed between the keys, since PressKey returns at once when the flag is
    // set.
    for (lumora::i32 key : {lumora::Down, lumora::Up, lumora::RightSoft, lumora::Fire, lumora::Down,
                            lumora::Fire, lumora::LeftSoft})
        PressKey(key);
    Draw();
}

}  // namespace fuzz
