// The content shared by the windows that ask the player to type a code back (the hero removal and the
// picture code): an info text, the code in green and the answer field.
#pragma once

#include "engine/core/types.h"

class LabelBox;
class MenuBase;
class TextBox;

// Builds the three widgets on the menu's window frame: the info text in "fonts/sorvel_7" (centred, top
// margin 3), the code in green "fonts/sorvel_7b", the one-line answer field of at most answer_length
// characters with multi-tap through the game's mapper (tab order 1); the keyboard key shown; not draggable.
void BuildCodeWindow(MenuBase* menu, TextBox& info, LabelBox& code, TextBox& answer,
                     lumora::i32 answer_length);
// Centres the window on its picture (an assertion without one) and places the widgets across its width:
// the info at 0 (35 high), the code at 35 (15 high), the answer at 52 (17 high); a keyboard shown in the
// window is laid out again.
void PlaceCodeWindow(MenuBase* menu, TextBox& info, LabelBox& code, TextBox& answer);
