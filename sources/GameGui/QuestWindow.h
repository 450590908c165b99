// QuestWindow: the frame the quest dialog and the quest progress windows share: a title line over a
// scrolled column, the window picture "mnu_quest_dialog" over both and the scroll bar on top.
#pragma once

#include "engine/core/types.h"

class Frame;
class LabelBox;
class MenuBase;
class Slider;
class ViewportFrame;
class Widget;

// The parts of one quest window, all owned by the window.
struct QuestWindowParts {
    ViewportFrame* viewport;
    Widget* content;
    LabelBox* lb_title;
    Frame* fr_fake_window_frame;
    Slider* slider;
};

// Attaches viewport, title, window picture and slider (id 3) to the window frame in that order, the
// content inside the viewport; the title in "fonts/sorvel_7", centred both ways with a bottom margin of 3,
// without input; the window frame aligned top-left.
void SetupQuestWindow(MenuBase* menu, const QuestWindowParts& parts);
// Centres the window frame at the size of "mnu_quest_dialog" (W x H) and places the parts: the viewport
// at (0, 21), W x (H - 21); the title (W - 14) x 21 centred at the top; the slider 20 wide at (W - 16, 21),
// H - 21 high, less the right soft key's height when above_soft_key is set and the key reaches into the
// window. Returns the text width W less the slider's track.
lumora::i16 PlaceQuestWindow(MenuBase* menu, const QuestWindowParts& parts, bool above_soft_key);
