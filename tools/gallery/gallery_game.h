// GalleryGame: the game as the desktop shell starts it, on the demo pack in a temporary program folder, on
// the manual clock and at a fixed time of day, beside the demo's test servers in the same process, stepped
// by hand.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/types.h"
#include "engine/system/input_event.h"

namespace host::test {
class TempProgramFolder;
}
namespace lumora {
class PackDir;
class System;
}  // namespace lumora
namespace testserver {
class Server;
}
class GameGui;
class GameProject;
class GamePlay;
struct GlobalData;

namespace gallery {

// The two screens: the desktop's 320 x 240 and the handheld's portrait 240 x 320.
struct Screen {
    const char* name;
    lumora::i32 width;
    lumora::i32 height;
};
inline constexpr Screen kDesktopScreen{"desktop", 320, 240};
inline constexpr Screen kHandheldScreen{"handheld", 240, 320};

class GalleryGame {
public:
    static constexpr lumora::u32 kStepMs = 33;

    GalleryGame();
    ~GalleryGame();
    GalleryGame(const GalleryGame&) = delete;
    GalleryGame& operator=(const GalleryGame&) = delete;

    // Writes the demo pack and a returning player's configuration (English, help hints off, the terms
    // accepted), loads the scenario into the test server, and starts the game up to its main menu. False
    // with the reason in error.
    bool Start(const std::string& scenario, std::string& error);

    // One fixed step as the shell runs it, without the draw: the servers, the sockets around the update.
    void Step();
    void Steps(int count);
    // Steps until done holds; false when max_steps passed first.
    bool RunUntil(const std::function<bool()>& done, int max_steps = 600);
    // A key pressed and released as the shell delivers it, then the steps of a form's press delay.
    void Press(lumora::i32 key);

    // As the screen's rotation does it: the renderer's screen and every shown menu laid out again.
    void SetScreen(const Screen& screen);
    // As the settings window's OK does it: the language, the names and quest texts of a game session, and
    // every shown menu filled again.
    void SetLanguage(lumora::i32 language);
    // The game's draw of one frame (clear, the GUI, present).
    void Draw();
    // The back buffer as 0x00RRGGBB, row-major, at the screen's size.
    std::vector<uint32_t> Screenshot() const;
    // A back buffer's RGB565 pixel as Screenshot gives it: 0x00RRGGBB, each channel widened to 8 bits.
    static uint32_t ScreenPixel(uint32_t rgb565);

    GameProject& Game() { return *game_; }
    GameGui& Gui();
    GlobalData& Data();
    // The game session, or null.
    GamePlay* Play();
    testserver::Server& Server() { return *server_; }
    // The log's "ERROR: " lines, and whether an assertion asked the program to quit.
    std::string Errors() const;
    bool QuitRequested() const;
    // The test server's findings and transcript, for failures.
    std::string ServerFindings() const;
    std::string Transcript() const;

private:
    std::string ReadFile(const std::string& name) const;

    std::unique_ptr<host::test::TempProgramFolder> folder_;
    std::unique_ptr<testserver::Server> server_;
    int64_t now_ms_ = 0;
    lumora::System* system_ = nullptr;
    lumora::PackDir* pack_dir_ = nullptr;
    GameProject* game_ = nullptr;
};

}  // namespace gallery
