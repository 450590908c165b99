// The checks of a drawn frame: every window on the screen, every text and picture inside its window and
// inside the widget that draws it, no text cut by its widget, covered by what its window draws after it
// (but for the rows of a scrolled text under the frame over its view's edge) or standing on nothing of its
// window, every text button's caption in the button's middle, and no word that the string tables do not
// hold, neither in a text nor drawn into a picture.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/geometry.h"
#include "tools/gallery/draw_record.h"

namespace lumora {
struct ImageFrame;
}

namespace gallery {

class CaptionWords;
class CoverPainter;
class PictureWordCache;

struct CheckedWindow {
    std::string name;
    lumora::Rect rect;  // where the window lies on the screen
};

// Where an element belongs.
struct ElementPlace {
    int window = -1;     // index into the checked windows; -1: an element of no checked window
    lumora::Rect limit;  // the area it must keep to: its window, or the screen for what a window puts
                         // beside itself (the soft keys at the screen's corners)
};

// A text button and how far the middle of its caption's ink may stand from the button's middle.
struct TextButtonUnderCheck {
    const Widget* button = nullptr;
    const Widget* caption = nullptr;  // the widget drawing its caption
    int slack_halves = 3;             // in half pixels
    // Buttons of one line (not negative) of the same height show captions on one baseline, such as a
    // keyboard's one-character keys: the ink of all their captions is measured together.
    int line = -1;
};

struct Finding {
    std::string window;
    std::string what;
};

// The rectangle of those screen coordinates, each held to the range of the rectangle's fields, so that a
// place far off the screen stays off it (ScreenPixels::Cut then leaves nothing of it).
lumora::Rect HeldRect(int x0, int y0, int x1, int y1);

// A drawn screen as GalleryGame::Screenshot gives it: 0x00RRGGBB pixels, row-major, `width` to a row; the
// rows are as many as the pixels fill whole.
struct ScreenPixels {
    const std::vector<uint32_t>* pixels = nullptr;
    int width = 0;

    int Height() const {
        return pixels && width > 0 ? static_cast<int>(pixels->size() / static_cast<size_t>(width)) : 0;
    }
    // The part of the rectangle that lies on the screen (empty where none does).
    lumora::Rect Cut(lumora::Rect rect) const;
    // The pixel at (x, y) of the screen; only for a place inside Cut.
    uint32_t At(int x, int y) const {
        return (*pixels)[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
};

struct FrameUnderCheck {
    const DrawRecord* record = nullptr;
    std::vector<CheckedWindow> windows;
    std::vector<ElementPlace> places;  // one per element of the record
    lumora::Rect screen;
    const CaptionWords* captions = nullptr;  // the shown language's
    // Every language's, for the words drawn into pictures: a word every language spells alike (a name)
    // may stay in a picture.
    std::vector<const CaptionWords*> all_captions;
    // Whether an owner shows chat lines, which are the players' own texts and never captions (a line of the
    // server's arrives in the language of its time and stays so). Null: none does.
    std::function<bool(const Widget* owner)> shows_chat;
    // The text buttons whose captions stand in their middle.
    std::vector<TextButtonUnderCheck> text_buttons;
    // How a finding names a picture.
    std::function<std::string(const lumora::ImageFrame*)> picture_name;
};

// Paints with the painter's renderer, whose back buffer holds nothing useful afterwards.
std::vector<Finding> CheckFrame(const FrameUnderCheck& frame, CoverPainter& painter, PictureWordCache& words);

// "(x,y wxh)".
std::string RectText(const lumora::Rect& rect);
// Half pixels as pixels: "2", "2.5".
std::string HalfPixels(int halves);

}  // namespace gallery
