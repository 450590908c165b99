// The table of the areas that windows leave open on purpose.
#include "tools/gallery/open_areas.h"

#include <functional>

#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/IconSlot.h"
#include "sources/GameGui/Keyboard.h"
#include "sources/GameGui/MenuItemInfo.h"
#include "sources/GameGui/MenuMap.h"
#include "sources/GameGui/MenuRadial_Chat1.h"
#include "sources/GameGui/MenuRadial_Chat2.h"
#include "sources/GameGui/MenuRadial_DollItemOperations.h"
#include "sources/GameGui/MenuRadial_GroupOperations.h"
#include "sources/GameGui/MenuRadial_Hotkeys.h"
#include "sources/GameGui/MenuRadial_IgnoreOperations.h"
#include "sources/GameGui/MenuRadial_ItemOperations1.h"
#include "sources/GameGui/MenuRadial_Main1.h"
#include "sources/GameGui/MenuRadial_Main2.h"
#include "sources/GameGui/MenuRadial_Main3.h"
#include "sources/GameGui/MenuRadial_PlayersOperations1.h"
#include "sources/GameGui/MenuRadial_QuestOperations.h"
#include "sources/GameGui/MenuRadial_Vote.h"
#include "tools/gallery/draw_record.h"
#include "tools/gallery/gallery_game.h"

namespace gallery {
namespace {

using lumora::i16;
using lumora::Rect;
using Rects = std::vector<Rect>;

// One row describes one kind of open area. Several rows may carry the same window name, and their
// areas add up.
struct OpenAreaRow {
    const char* window;  // the gallery's name of the window
    const char* what;    // what the area is and why it is open
    // Where it lies on the screen now; none when the window has no such area now.
    std::function<Rects(GameGui&)> rects;
};

// A pointer to the member of GameGui that holds the menu, so the table can name a menu without
// having a game at hand; the menu itself is looked up at each query.
template <typename Menu>
using MenuOf = Menu* GameGui::*;

// Turns a position and a size into the edges that Rect stores: At(10, 20, 5, 3) runs from (10, 20)
// to (15, 23), the far edges excluded. The sums are made in int and then narrowed to 16 bits, so
// they must fit there.
Rect At(int x, int y, int w, int h) {
    return Rect{static_cast<i16>(x), static_cast<i16>(y), static_cast<i16>(x + w), static_cast<i16>(y + h)};
}

const char kRadialCorners[] =
    "the corner cells of the grid around the cross of five buttons: a radial menu draws only its buttons "
    "and soft keys, with neither a window picture nor a background";

// The radial menu's row: the corner cells of its grid of three by three button cells.
template <typename Menu>
OpenAreaRow RadialRow(const char* window, MenuOf<Menu> menu) {
    // The lambda keeps only the member pointer and reads the window's position when called. It
    // follows the menu and its left button without a check, so both must exist by then.
    return {window, kRadialCorners, [menu](GameGui& gui) {
                MenuRadial& radial = *(gui.*menu);
                const Rect grid = WidgetRect(radial.window_frame);
                // The left button's width serves as the cell's side in both directions. With a
                // grid from 0 to 150 and a side of 50, the corner cells start at (0, 0), (100, 0),
                // (0, 100) and (100, 100).
                const int s = radial.Button(BTN_LEFT)->width;
                return Rects{At(grid.x0, grid.y0, s, s), At(grid.x1 - s, grid.y0, s, s),
                             At(grid.x0, grid.y1 - s, s, s), At(grid.x1 - s, grid.y1 - s, s, s)};
            }};
}

// The hotkey buttons that show an icon without the empty slot's background.
Rects FilledHotkeys(GameGui& gui) {
    // Returns the button's whole rectangle, the part under the icon included. The loop relies on
    // the button ids from BTN_LEFT to BTN_CENTER being consecutive.
    Rects rects;
    for (i16 id = BTN_LEFT; id <= BTN_CENTER; ++id) {
        // A button without a picture of its own whose icon frame has one is a filled hotkey; one
        // that still has its background picture is not declared open.
        const IconSlot* button = gui.menu_radial_hotkeys->Button(id);
        if (button && !button->Picture() && button->icon_frame.Picture())
            rects.push_back(WidgetRect(*button));
    }
    return rects;
}

// The window less its frame picture, which keeps its own size in the middle.
Rects MapBand(GameGui& gui) {
    // Cuts the band into four strips that do not overlap: the upper and lower ones take the
    // window's full width, the left and right ones just the picture's height. A 240 x 200 window
    // around a 200 x 160 picture gives two strips of 240 x 20 and two of 20 x 160.
    const Frame& frame = gui.menu_map->window_frame;
    const Rect window = WidgetRect(frame);
    const int pw = frame.picture_width, ph = frame.picture_height;
    // The halves are rounded down, so an odd remainder leaves the extra pixel on the right or at
    // the bottom; the strips take their sizes from this rectangle and still meet it.
    const Rect picture = At(window.x0 + (frame.width - pw) / 2, window.y0 + (frame.height - ph) / 2, pw, ph);
    return {At(window.x0, window.y0, frame.width, picture.y0 - window.y0),
            At(window.x0, picture.y1, frame.width, window.y1 - picture.y1),
            At(window.x0, picture.y0, picture.x0 - window.x0, ph),
            At(picture.x1, picture.y0, window.x1 - picture.x1, ph)};
}

// The window above and below the panel centred in it.
Rects AroundItemPanel(GameGui& gui) {
    // Both strips have the window's full width but stop at the panel's rows, so any gap to the
    // left or right of the panel is not declared open. A window in rows 0 to 240 with its panel in
    // 60 to 180 gives two strips 60 rows high.
    const Rect window = WidgetRect(gui.menu_item_info->window_frame);
    const Rect panel = WidgetRect(gui.menu_item_info->item_info);
    return {At(window.x0, window.y0, window.x1 - window.x0, panel.y0 - window.y0),
            At(window.x0, panel.y1, window.x1 - window.x0, window.y1 - panel.y1)};
}

// The keyboard's last row beyond its last key.
Rects BeyondLastKey(GameGui& gui) {
    // Runs from the last function key's right edge to the keyboard's, at that key's height. If the
    // key reaches the keyboard's edge, the width is 0.
    const VirtualKbd& keyboard = gui.virtual_kbd;
    const Rect last = WidgetRect(keyboard.func_buttons[VirtualKbd::kFuncKeys - 1]);
    const Rect whole = WidgetRect(keyboard);
    return {At(last.x1, last.y0, whole.x1 - last.x1, last.y1 - last.y0)};
}

// The corner pixels of every key.
Rects KeyCorners(GameGui& gui) {
    Rects rects;
    const VirtualKbd& keyboard = gui.virtual_kbd;
    // The right and lower edges are excluded from a rectangle, so the last pixel lies one before
    // them: a 20 x 16 key at (0, 0) gives (0, 0), (19, 0), (0, 15) and (19, 15). The casts undo
    // the promotion to int, as all pairs in the list must have one type.
    const auto corners = [&rects](const Widget& key) {
        const Rect r = WidgetRect(key);
        for (const auto& [x, y] : {std::pair{r.x0, r.y0}, std::pair{static_cast<i16>(r.x1 - 1), r.y0},
                                   std::pair{r.x0, static_cast<i16>(r.y1 - 1)},
                                   std::pair{static_cast<i16>(r.x1 - 1), static_cast<i16>(r.y1 - 1)}})
            rects.push_back(At(x, y, 1, 1));
    };
    for (const TextButton& key : keyboard.symb_buttons)
        corners(key);
    for (const IconButton& key : keyboard.func_buttons)
        corners(key);
    return rects;
}

// Built at the first call and kept. That is sound although windows move, because the rows hold
// functions that work out the rectangles, not the rectangles themselves.
const std::vector<OpenAreaRow>& Rows() {
    static const std::vector<OpenAreaRow> rows = {
        RadialRow("main-radial-1", &GameGui::menu_radial_main1),
        RadialRow("main-radial-2", &GameGui::menu_radial_main2),
        RadialRow("main-radial-3", &GameGui::menu_radial_main3),
        RadialRow("worn-item-radial", &GameGui::menu_radial_doll_item_operations),
        RadialRow("players-radial", &GameGui::menu_radial_players_operations1),
        RadialRow("party-radial", &GameGui::menu_radial_group_operations),
        RadialRow("ignore-radial", &GameGui::menu_radial_ignore_operations),
        RadialRow("hotkeys-radial", &GameGui::menu_radial_hotkeys),
        {"hotkeys-radial",
         "around the icon of a filled hotkey: a filled hotkey shows only its icon and its number, "
         "without the empty slot's background",
         FilledHotkeys},
        RadialRow("bag-item-radial", &GameGui::menu_radial_item_operations1),
        RadialRow("chat-radial-1", &GameGui::menu_radial_chat1),
        RadialRow("chat-radial-2", &GameGui::menu_radial_chat2),
        RadialRow("quest-radial", &GameGui::menu_radial_quest_operations),
        RadialRow("vote-radial", &GameGui::menu_radial_vote),
        {"map",
         "the band around the map's frame, where the arrow buttons stand: the window is the frame picture's "
         "size and 40 more each way, the frame picture keeps its own size, and the client area has no "
         "picture",
         MapBand},
        {"item-information",
         "above and below the item panel: the window frame has no picture and lies over the client area, "
         "which has none; only the panel centred in it is drawn",
         AroundItemPanel},
        {"keyboard",
         "the last row beyond its last key: the keyboard draws nothing of its own, only its keys, placed "
         "from the left",
         BeyondLastKey},
        {"keyboard", "the cut corners of its keys: the keyboard draws nothing of its own, only its keys",
         KeyCorners},
    };
    return rows;
}

}  // namespace

// Collects the areas of every row with this name, so "keyboard" gets both the space beyond its
// last key and its key corners. A name without a row gives an empty list: nothing of that window
// counts as open. The rectangles hold for the moment of the call and have to be fetched again once
// the window changes.
std::vector<OpenArea> OpenAreasOf(GalleryGame& game, const std::string& window) {
    std::vector<OpenArea> open;
    for (const OpenAreaRow& row : Rows()) {
        if (window != row.window)
            continue;
        for (const Rect& rect : row.rects(game.Gui()))
            open.push_back({rect, row.what});
    }
    return open;
}

}  // namespace gallery
