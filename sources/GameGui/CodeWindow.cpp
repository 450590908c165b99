// The content shared by the windows that ask the player to type a code back.
#include "sources/GameGui/CodeWindow.h"

#include "engine/system/assert.h"
#include "sources/GameGui/Alignment.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/LabelBox.h"
#include "sources/GameGui/MenuBase.h"
#include "sources/GameGui/MenuWindow.h"
#include "sources/GameGui/TextBox.h"
#include "sources/GlobalData.h"

using namespace lumora;

namespace {

// Sets up and places the text, code and answer widgets for a window that asks for a typed code.
// BuildCodeWindow configures the caller's widgets and adds them to the menu's window frame.
// PlaceCodeWindow then works out their geometry and needs the frame to have its picture already.
// The heights below stack the rows from the top: text 0 to 35, code 35 to 50, a gap of 2, answer
// 52 to 69.
constexpr i16 kInfoHeight = 35;
constexpr i16 kCodeY = 35;
constexpr i16 kCodeHeight = 15;
constexpr i16 kAnswerY = 52;
constexpr i16 kAnswerHeight = 17;
constexpr i16 kInfoTopMargin = 3;

}  // namespace

void BuildCodeWindow(MenuBase* menu, TextBox& info, LabelBox& code, TextBox& answer, i32 answer_length) {
    GlobalData* g_data = menu->g_data;
    // Without global data the fonts and the key mapper are passed on as null, and the rest of the
    // set-up still runs.
    Font* font_7 = g_data ? g_data->font_7 : nullptr;
    info.SetFont(font_7);
    info.SetAlignment(Alignment::AlignCenterX | Alignment::AlignTop);
    info.SetMargins(0, kInfoTopMargin, 0, 0);
    info.SetFocusable(false);
    info.SetEnabled(false);
    code.SetFont(g_data ? g_data->font_7b : nullptr);
    // Taking 255 from red and blue leaves only the green channel of the glyphs.
    code.SetTint(-255, 0, -255);
    code.SetAlignment(Alignment::AlignCenterX | Alignment::AlignTop);
    code.SetFocusable(false);
    code.SetEnabled(false);
    answer.SetFont(font_7);
    answer.SetAlignment(Alignment::AlignCenterX | Alignment::AlignTop);
    answer.SetSingleLine();
    answer.SetMaxLength(answer_length);
    answer.SetKbdMapper(g_data ? g_data->kbd_mapper : nullptr);
    answer.SetFocusable(true);
    answer.tab_order = 1;
    menu->window_frame.AddChild(&info);
    menu->window_frame.AddChild(&code);
    menu->window_frame.AddChild(&answer);
    menu->DisableDrag();
    menu->ShowKeyboardKey();
}

void PlaceCodeWindow(MenuBase* menu, TextBox& info, LabelBox& code, TextBox& answer) {
    const Frame& window_frame = menu->window_frame;
    LM_ASSERT(window_frame.Picture());
    CenterWindowFrame(menu, window_frame.Picture());
    // Read after the centring call, through a reference, so a width changed by that call is the
    // one used for the rows.
    const i16 w = window_frame.width;
    info.SetPosition(0, 0);
    info.SetSize(w, kInfoHeight);
    info.Reflow();
    code.SetPosition(0, kCodeY);
    code.SetSize(w, kCodeHeight);
    answer.SetPosition(0, kAnswerY);
    answer.SetSize(w, kAnswerHeight);
    answer.Reflow();
    GlobalData* g_data = menu->g_data;
    if (g_data && g_data->game_gui) {
        VirtualKbd& keyboard = g_data->game_gui->virtual_kbd;
        // The keyboard is shared through the game GUI, so it is laid out again only when this menu
        // is the one showing it.
        if (keyboard.Visible() && keyboard.IsShownIn(menu))
            keyboard.Layout();
    }
}
