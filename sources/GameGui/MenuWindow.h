// Window placement shared by the menus: the window frame sized to its picture and centred, and the frame
// that carries the window picture over a menu's content.
#pragma once

#include "engine/core/string.h"
#include "engine/core/types.h"

namespace lumora {
struct Picture;
}

class EditBox;
class Frame;
class GamePlay;
class MenuBase;
struct GlobalData;

// Sizes window_frame to the window picture (the frame's own or the one a separate frame draws over the
// content) plus the margins and centres it on the menu; in layout variant 0 the client area takes the
// window's rectangle. Runs after MenuBase::Layout.
void CenterWindowFrame(MenuBase* menu, const lumora::Picture* picture, lumora::i16 extra_width = 0,
                       lumora::i16 extra_height = 0);

// While the on-screen keyboard is shown in the menu: lays it out and puts it 5 pixels above the soft keys at
// the screen's bottom, below the menu's fields.
void PlaceKeyboardAboveSoftKeys(MenuBase* menu);

// The account name and password fields of the login and registration windows: "fonts/sorvel_5", at most
// kAccountFieldLength characters, margins 3, 2, 3 and multi-tap through the game's mapper.
constexpr lumora::i32 kAccountFieldLength = 20;
void SetupAccountField(EditBox* field, GlobalData* g_data, lumora::i16 tab_order);

// The command of an input field's language switch (SwitchInputLanguage) toggles the input language and
// is taken (true); any other code is left to the menu.
bool TakeInputLanguageSwitch(const MenuBase* menu, lumora::u16 code);

// In layout variant 0, the client area one pixel inside the window frame at the left, top and right.
void InsetClientArea(MenuBase* menu);
// Leaves the client area without background picture: the window picture is the whole window.
void RemoveClientBackground(MenuBase* menu);

// A frame that draws the window picture over the content: the picture, not focusable, disabled.
void SetupFakeWindowFrame(Frame* fake, const lumora::Picture* picture);
// Puts that frame over the whole window frame.
void PlaceFakeWindowFrame(Frame* fake, const MenuBase* menu);

class Slider;
class ViewportFrame;
class Widget;

// GUI string id of the current language; empty without a language.
lumora::WString GuiString(const GlobalData* data, lumora::i32 id);

// A vertical scroll bar of a menu: the id, track "bck_slider_v" (stretched, its picture's width), thumb
// "btn_slider" and the step buttons "btn_sl_up" and "btn_sl_down" with their pressed pictures.
void SetupScrollSlider(Slider* slider, const MenuBase* menu, lumora::i16 slider_id);

// Whether the right soft key reaches into the window frame: it is taller than the room below the frame and
// starts left of the frame's right edge.
bool SoftKeyReachesIntoFrame(const MenuBase* menu);
// The height a scroll bar at the window frame's top may take: the frame's height, less the right soft
// key's height when that key reaches into the frame (taller than the room below the frame and starting
// left of the frame's right edge).
lumora::i16 HeightAboveSoftKey(const MenuBase* menu);

// The scrolled list of a window: the view over the window frame holding the content, the window picture
// over them and the scroll bar (slider_id) on top; the view and the content focusable.
void AddScrolledList(MenuBase* menu, ViewportFrame* view, Widget* content, Frame* fake, Slider* slider,
                     lumora::i16 slider_id);
// Places that list: the view over the whole window frame, the scroll bar 20 wide at the frame's right edge
// reaching 4 pixels beyond it, as high as HeightAboveSoftKey. Returns the width left to the rows.
lumora::i16 PlaceScrolledList(MenuBase* menu, ViewportFrame* view, Slider* slider);
// How far a content of that height can move up in the view: content - view + soft key height, at least 0.
lumora::i16 ScrollRange(lumora::i32 content_height, lumora::i32 view_height, lumora::i32 key_height);

// The content's y by the ratio rule: range x value / max - range in 16.16 fixed point, value / max taken
// as 1 when max is 0, so max shows the top and 0 the content moved up by the whole range.
lumora::i16 ScrolledY(lumora::i32 range, lumora::u16 value, lumora::u16 max);

// Steps the slider until the focused row of a scrolled list is fully visible above the soft keys (key_height
// at the view's bottom), a step at a time; with no focused row the slider goes to 0. Each loop also ends
// when the slider cannot move any further: with a list area lower than the one the maximum reckons with,
// the row may never fit.
void ScrollToFocusedRow(const Widget* focused, const Widget& content, const ViewportFrame& view, Slider& slider,
                        lumora::i32 key_height);

// The game session a hero window sends through; without one (it has ended under the window) logs
// "ERROR: No game session.", shows the main menu and returns null.
GamePlay* GameSessionOrMainMenu(GlobalData* g_data);

class ClippedFrame;

// The sliding progress picture of the waiting windows: the area 108 x 20 at (x, y) in the window frame, its
// background frame as wide as the picture and as high as the area. False, asserting, without a picture.
bool PlaceProgress(ClippedFrame* progress, lumora::i16 x, lumora::i16 y);
// One step of that picture: x += 3; from the area's width on, it restarts just left of the area.
void SlideProgress(ClippedFrame* progress);
