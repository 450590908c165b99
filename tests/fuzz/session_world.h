// The whole game, started from the demo pack without a window, for the session fuzz targets: one game
// object per process, brought back to the main menu before every input and stepped as the run loop steps
// it. Every connection the game opens itself is refused at once (loopback-only, refused by rule); the
// session under test reads a FakeSocket instead.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/ref_ptr.h"
#include "engine/pack/pack_dir.h"
#include "engine/system/system.h"
#include "host/testing.h"
#include "sources/GameProject.h"
#include "sources/Network/NetClient.h"
#include "tests/fuzz/fake_socket.h"
#include "tests/fuzz/fuzz_support.h"

namespace fuzz {

class SessionWorld {
public:
    // Built on first use.
    static SessionWorld& Get();

    // Starts an input: no sessions, no window on screen, the quit flag clear.
    void BeginInput();
    // Ends it: the sessions deleted, the tally closed.
    void EndInput();

    // Hands the session's client the peer's stream in place of its socket.
    lumora::RefPtr<FakeSocket> Attach(NetClient& client, const Bytes& stream);

    // One update step as the run loop makes it (poll, update, poll). False once the quit flag is set: an
    // assertion ended the program.
    bool Step();
    // A frame of every window on screen, unless the quit flag is set.
    void Draw();
    // Steps while the peer's stream lasts and the session reads it, then the peer closes and the session
    // has a few steps to notice. Stops at the quit flag.
    void RunStream(FakeSocket& socket, const std::function<bool()>& session_alive);
    // What a player could still reach on the windows left on screen: focus moves, the soft keys, a choice,
    // each followed by the steps of a key press.
    void PokeWindows();
    // A key pressed, then the steps of a press.
    void PressKey(lumora::i32 key);
    // The pen put down on the screen pixel and lifted, a step after each.
    void Tap(lumora::i16 x, lumora::i16 y);

    GameProject& game() { return *game_; }
    GlobalData& data() { return game_->global_data; }
    lumora::System& system() { return system_; }
    // The program folder the demo pack was written to, ending in a separator.
    const char* folder() const { return folder_.path(); }

private:
    SessionWorld();

    host::test::TempProgramFolder folder_;
    lumora::System system_;
    lumora::PackDir pack_{&system_};
    std::unique_ptr<GameProject> game_;
};

}  // namespace fuzz
