// The window gallery: every window of the game opened as a player opens it, filled with the demo's state,
// drawn in both languages on the desktop's and the handheld's screen, recorded and checked.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tools/gallery/caption_words.h"
#include "tools/gallery/gallery_game.h"
#include "tools/gallery/picture_words.h"
#include "tools/gallery/window_checks.h"

class Widget;

namespace gallery {

// One row of the gallery's table: how to reach and fill a window, and which windows of the screen it
// shows are checked.
struct GalleryWindow {
    const char* name;  // how findings and files name it
    // Opens the window (and what it stands on) from the state the rows before left; false with the
    // reason in error.
    std::function<bool(GalleryGame&, std::string& error)> open;
    // The windows checked on its pictures: menus, or the on-screen keyboard.
    std::function<std::vector<const Widget*>(GalleryGame&)> checked;
};

// The rows in the order they are opened: the account road, the master server's lists, the hero choice,
// then the world.
const std::vector<GalleryWindow>& GalleryWindows();
// The demo servers the gallery plays against: the demo account and world with a party, quests, chat and
// loot waiting.
std::string GalleryScenario();
// What the players themselves wrote that the windows show as it is: the heroes' and accounts' names, the
// servers' names, the chat lines and the offers' descriptions of the gallery's servers.
const std::vector<std::u16string>& PlayersTexts();

// Where a language is changed: the game screen with every window over it closed, or the main menu on the
// road before a game session; a game session's hero choice and the master's lists stay as they are.
void CloseToBase(GalleryGame& game);
// In the world, chat lines that would begin to fade before a row is drawn in both languages are waited out
// first: a row pictures the same chat lines in both.
void SettleChatLines(GalleryGame& game);

// The languages by id, and their file names.
inline constexpr const char* kLanguageNames[] = {"eng", "rus"};

// One window in one language on one screen.
struct Shot {
    std::string window;
    std::string view;  // where its scrolled view stands ("half-page"); empty where the window opens it
    int row = 0;
    Screen screen{};
    int language = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB at the screen's size
    std::vector<Finding> findings;

    // "07-bag-desktop-eng", "07-bag-half-page-desktop-eng".
    std::string FileStem() const;
    // "bag, eng, desktop", "bag scrolled half-page, eng, desktop".
    std::string Label() const;
};

class Gallery {
public:
    Gallery();
    ~Gallery();

    // Starts the game against the gallery's servers; false with the reason.
    bool Start(std::string& error);
    // Opens the row's window and draws it in both languages on both screens, and each of its scrolled views
    // at every stop, each drawing recorded and checked; false with the reason when the window cannot be
    // opened.
    bool Capture(int row, const std::function<void(const Shot&)>& each, std::string& error);
    GalleryGame& Game() { return game_; }

private:
    // The screen set and settled, then drawn.
    Shot Draw(int row, const Screen& screen, int language);
    // The frame drawn as the game stands now.
    Shot DrawNow(int row, const Screen& screen, int language, const std::string& view);
    // Names a picture by its slot in the shared GUI pictures, else by its image.
    std::string PictureName(const lumora::ImageFrame* frame);

    GalleryGame game_;
    CaptionWords captions_[2];
    PictureWordCache words_;
};

}  // namespace gallery
