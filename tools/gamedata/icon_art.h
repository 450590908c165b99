// The demo's icons: GUI function icons, item, skill and bonus icons, buff icons, value icons and the small
// marks, each a drawing of its own outlined in black so that it reads on any background.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/gamedata/canvas.h"

namespace gamedata {

// A drawing and the smaller one set in its bottom-right corner (empty: none).
struct IconDesign {
    std::string name;
    std::string glyph;
    std::string badge;
};

// The glyph outlined, centred on a w x h canvas, the badge outlined over its bottom-right corner.
Canvas ComposeIcon(int w, int h, std::string_view glyph, std::string_view badge = {});

// The icons of the GUI picture table's "palette/icons" node that are drawn from a design (every
// "icon_..." but the faction, class, damage and rank icons), in table order. Names are distinct, and no
// two designs share both glyph and badge but the two reputation icons, one medal at two sizes.
const std::vector<IconDesign>& GuiIconDesigns();
// The on-screen keyboard's key icons ("icon_language", "icon_shift", ...).
const std::vector<IconDesign>& KeyboardIconDesigns();

// The portraits in the item icon table that a monster record can name as its class icon (shown by the
// target panel in place of its class's portrait), 16 pixels square: kDemoPortraitIcons + 1 the wolf, + 2
// the slime, + 3 the hunter, + 4 the smith, + 5 the merchant, + 6 the guard.
inline constexpr int kDemoPortraitIcons = 300;
const std::vector<int>& DemoPortraitIconIds();
Canvas PortraitIcon(int icon_id);

// An item, skill or bonus icon of the item icon table, `size` square. Item icons are the item drawn on
// transparent ground (the slot shows under it); skill and bonus icons stand on a coloured plate.
Canvas ItemIcon(int icon_id, int size);

// The buff icon of a buff type 1..28: a symbol on a plate, green-rimmed for the first fourteen kinds and
// red-rimmed for their harmful twins.
Canvas BuffIcon(int type, int size);

}  // namespace gamedata
