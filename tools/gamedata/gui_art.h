// The shared pictures of the demo data, drawn in code: the GUI tree with its windows, buttons, icons,
// bars and markers, the country flags, the main window, the world's cursors, shadows and missiles, the
// effects, the buff icons and the item icons.
#pragma once

#include <string>
#include <vector>

#include "tools/gamedata/named_file.h"
#include "tools/gamedata/picture_set.h"

namespace gamedata {

// The default client area of a menu window.
inline constexpr int kMenuWidth = 176;
inline constexpr int kMenuHeight = 208;
// The window of the hero removal and the picture code: the prompt (35 rows), the code (17) and the answer
// (17) with a little room below.
inline constexpr int kCodeWindowHeight = 74;

// The country flags drawn into "ingame/flags", by flag code (the demo servers' codes).
const std::vector<std::string>& DemoFlagCodes();
// The item icon ids drawn into "icons/item_icons" (the icons the demo items, skills and bonuses name).
const std::vector<int>& DemoItemIconIds();

// Each tree as a picture set, before it is built into its ".dt" and image pages.
// "ingame/gui": the pictures of slots 4..293 (no pressed copies); "palette/help" empty, or with the help
// pages' pictures "help_keys" (40 x 30), "help_radial" (40 x 40), "help_window" (64 x 40) and "help_list"
// (80 x 36).
PictureSet GuiArt(bool with_help_pictures = false);
PictureSet FlagsArt();      // "ingame/flags": node "flags"
PictureSet MainWndArt();    // "ingame/main_wnd": "main_back", "btn_main", "btn_main_focused"
PictureSet InGameArt();     // "ingame/ingame": cursors, corpses, shadows, ground markers, missiles
PictureSet EffectsArt();    // "fxs/effects": particles, pixels, the effect animations "0".."33"
PictureSet BuffIconsArt();  // "icons/BuffIcons": node "palette" with "1".."28"
// "icons/item_icons": the first group holds one picture per icon id: the items', skills' and bonuses' and
// the portraits that monster records can name (DemoPortraitIconIds).
PictureSet ItemIconsArt();

}  // namespace gamedata
