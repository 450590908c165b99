// ChatWindowParts: what the two chat windows share: the title strip, the edit line, the decoration frames,
// the scroll by the ratio rule, the keyboard's place and the line the player sends.
#pragma once

#include "engine/core/string.h"
#include "engine/core/types.h"
#include "sources/GuiPictureId.h"

class EditBox;
class Frame;
class GamePlay;
class LabelBox;
class MenuBase;
class Slider;
class TimeBox;
class Widget;
struct GlobalData;

// The chat windows' edit line holds at most this many characters.
constexpr lumora::i32 kChatLineLength = 60;
// The on-screen keyboard's y in a chat window.
constexpr lumora::i16 kChatKeyboardY = 33;

// The title ("fonts/sorvel_7", centred, tint (0, 0, -255), sliding when too wide) and the clock
// ("fonts/sorvel_5", right and vertically centred, 24-hour form), both with bottom margin 3, not focusable,
// disabled.
void SetupChatTitle(LabelBox* title, TimeBox* clock, GlobalData* data);
// The title W - 14 x 22 centred at the top, the clock 50 x 22 at (W - 57, 0).
void PlaceChatTitle(LabelBox* title, TimeBox* clock, lumora::i16 w);
// The edit line: "fonts/chat_7", multi-tap through the game's mapper, margins 2, 1, 2, at most
// kChatLineLength characters, focusable.
void SetupChatEdit(EditBox* edit, GlobalData* data);
// A decoration frame of that picture: stretched, not focusable, disabled, added to the window frame.
void AddChatDecoration(MenuBase* menu, Frame* frame, GuiPictureId picture);
// Places a decoration frame; a negative width or height takes the picture's own.
void PlaceChatDecoration(Frame* frame, lumora::i16 x, lumora::i16 y, lumora::i16 w, lumora::i16 h);

// The content's y by the ratio rule, shifted right arithmetically: the slider's maximum shows the top, 0
// the content moved up by the whole range.
void ScrollChatContent(Widget* content, lumora::i16 range, const Slider& slider);
// Sets the maximum, then the value again (clamped), which sends Changed in every case.
void SetChatScrollMax(Slider* slider, lumora::i32 max);
// While the on-screen keyboard is shown in the menu: laid out again and placed at kChatKeyboardY. True when
// it is shown there.
bool PlaceChatKeyboard(MenuBase* menu);

// The line to send: the text without the chat line markers (U+001E, U+001F), which the history reads as
// the sender part of a line.
lumora::WString WithoutChatMarkers(const lumora::WString& text);
// Sends the edit line's text without markers, when any is left, through the game session, and empties the
// line. Returns the text sent, empty when nothing was sent. A line that begins with "/" is a console command:
// it is run here and its reply, without its last line break, goes to the chat window's history; nothing is
// sent for it.
lumora::WString SendChatLine(GlobalData* data, EditBox* edit);
