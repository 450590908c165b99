// VirtualKbd: key layout for the screen size, captions from the input language, and key taps sent as events.
#include "sources/GameGui/Keyboard.h"

#include "engine/render/font.h"
#include "engine/render/render2d.h"
#include "engine/system/assert.h"
#include "sources/GameGraphics.h"
#include "sources/GameGui/Form.h"
#include "sources/GlobalData.h"
#include "sources/Language.h"

using namespace lumora;

namespace {

// Key codes of the function keys' KeyDown events.
constexpr u16 kKeyDelete = 46;
constexpr u16 kKeyHome = 36;
constexpr u16 kKeyEnd = 35;
// Character codes of the function keys' Char events.
constexpr u16 kCharBackspace = 8;
constexpr u16 kCharSpace = 32;

// The icon slot of each function key, by id - 48; kKeepIcon for the keys that keep what they have.
constexpr u16 kKeepIcon = GPI_COUNT;
// Key_Backspace, id 50, reads entry 2. kKeepIcon equals GPI_COUNT, one past the last picture slot,
// so an entry has to be compared with it before it is used as an index.
constexpr u16 kFuncKeyIcons[VirtualKbd::kFuncKeys] = {GPI_ICON_LANGUAGE, GPI_ICON_SHIFT, GPI_ICON_BACKSPACE,
                                                      GPI_ICON_DELETE,   kKeepIcon,      GPI_ICON_HOME,
                                                      GPI_ICON_END,      kKeepIcon};

}  // namespace

// The action of each function key's click, by id - 48; none for the blank key.
const VirtualKbd::KeyAction VirtualKbd::kFuncKeyActions[kFuncKeys] = {&VirtualKbd::ToggleInputLanguage,
                                                                      &VirtualKbd::ToggleShift,
                                                                      &VirtualKbd::SendBackspace,
                                                                      &VirtualKbd::SendDelete,
                                                                      &VirtualKbd::SendSpace,
                                                                      &VirtualKbd::SendHome,
                                                                      &VirtualKbd::SendEnd,
                                                                      nullptr};

VirtualKbd::VirtualKbd() {
    // Starting hidden makes the first showing a change of visibility, and that change is what runs
    // Layout and ApplyLayout through OnShown.
    Hide();
}

void VirtualKbd::Init(GlobalData* data) {
    g_data = data;
    for (i32 i = 0; i < kSymbKeys; ++i) {
        TextButton& key = symb_buttons[i];
        AddChild(&key);
        // The id equals the array index, which lets OnCommand hand a command id straight to
        // SendChar.
        key.id = static_cast<i16>(i);
        // A tap must leave the focus on the text widget that is being typed into.
        key.SetFocusable(false);
        key.caption.SetAlignment(Alignment::AlignTop | Alignment::AlignCenterX);
        key.caption.SetFont(g_data->font_chat);
        key.caption.SetTint(-184, -188, -184);
        key.caption.dirty = 1;
    }
    for (i32 i = 0; i < kFuncKeys; ++i) {
        IconButton& key = func_buttons[i];
        AddChild(&key);
        key.id = static_cast<i16>(Key_Language + i);
        key.SetFocusable(false);
    }
}

void VirtualKbd::SetLayout(const char16_t* codes) {
    kbd_layout = codes;
    if (Visible())
        ApplyLayout();
}

void VirtualKbd::ApplyLayout() {
    LM_ASSERT(kbd_layout);
    // With shift on, the captions start 48 codes further: key 5 shows code 53. SendChar picks its
    // code by the same rule, so caption and typed character agree; change both together.
    const char16_t* half = kbd_layout + (shifted ? kSymbKeys : 0);
    for (i32 i = 0; i < kSymbKeys; ++i) {
        const char16_t caption[2] = {half[i], 0};
        symb_buttons[i].caption.SetText(WString(caption));
        symb_buttons[i].caption.dirty = 1;
    }
    for (IconButton& key : func_buttons) {
        const i32 index = key.id - Key_Language;
        if (index < 0 || index >= kFuncKeys)
            LM_ASSERT(false);
        if (kFuncKeyIcons[index] != kKeepIcon)
            key.SetIcon(g_data->game_graphics->pictures[kFuncKeyIcons[index]]);
    }
}

void VirtualKbd::ToggleInputLanguage() {
    g_data->language->ToggleInputLanguage();
}

void VirtualKbd::ToggleShift() {
    // Shift is a lock, not a one-shot: SendChar does not reset it, so it holds until the key is
    // tapped again.
    shifted = !shifted;
    ApplyLayout();
}

bool VirtualKbd::IsShownIn(const Form* form) const {
    LM_ASSERT(form, false);
    // The parent is tested first because a hidden keyboard has none; the answer is then false.
    return Parent() && Parent() == &form->frame;
}

void VirtualKbd::Layout() {
    LM_ASSERT(Parent());
    Picture* const* pictures = g_data->game_graphics->pictures;
    const i32 screen_width = g_data->render->GetWidth();
    i16 w = 0, h = 0;
    PictureSize(pictures[GPI_BCK_KEY_BIG], w, h);
    // The comparison is strict: twelve 20-pixel keys need 240 pixels, so a 240-pixel screen gets
    // the small keys and a 241-pixel one the big keys.
    const bool big = kKeysPerRow * w < screen_width;
    const Picture* key_picture = pictures[big ? GPI_BCK_KEY_BIG : GPI_BCK_KEY];
    const Picture* key_pressed = pictures[big ? GPI_KBD_BCK_KEY_BIG_PRESS : GPI_KBD_BCK_KEY_PRESS];
    const Picture* space_picture = pictures[big ? GPI_BCK_SPACE_BIG : GPI_BCK_SPACE];
    const Picture* space_pressed = pictures[big ? GPI_KBD_BCK_SPACE_BIG_PRESS : GPI_KBD_BCK_SPACE_PRESS];
    // Measures again, since w and h still hold the big key's size even when the small pictures
    // were chosen.
    PictureSize(key_picture, w, h);
    i16 space_width = 0, space_height = 0;
    PictureSize(space_picture, space_width, space_height);

    for (i32 i = 0; i < kSymbKeys; ++i) {
        TextButton& key = symb_buttons[i];
        key.SetPictures(key_picture, key_picture, key_pressed, key_picture);
        key.caption.SetMargins(0, big ? 1 : -2, 0, 0);
        key.SetSize(w, h);
        // Column and row come from the index: key 17 is in column 5 of row 1, at x = 5 * w and y =
        // h.
        key.SetPosition(static_cast<i16>(i % kKeysPerRow * w), static_cast<i16>(i / kKeysPerRow * h));
    }
    // The function keys are placed by a running x instead of index times width, because the space
    // key has a width of its own and shifts the keys to its right.
    i16 key_x = 0;
    for (IconButton& key : func_buttons) {
        const bool space = key.id == Key_Space;
        const Picture* picture = space ? space_picture : key_picture;
        const Picture* pressed_picture = space ? space_pressed : key_pressed;
        if (big)
            key.SetPictures(picture, picture, pressed_picture, picture);
        else
            key.SetPictures(picture, nullptr, pressed_picture, nullptr);
        const i16 key_width = space ? space_width : w;
        key.SetSize(key_width, h);
        key.SetPosition(key_x, static_cast<i16>(4 * h));
        key_x = static_cast<i16>(key_x + key_width);
    }

    const i32 keyboard_width = kKeysPerRow * w;
    SetSize(static_cast<i16>(keyboard_width), static_cast<i16>(5 * h));
    // The position is relative to the parent, so the parent's screen x is taken off to centre on
    // the screen. With a 240-pixel screen, a 216-pixel keyboard and a parent at 8, x is 12 - 8 =
    // 4.
    SetPosition(static_cast<i16>((screen_width - keyboard_width) / 2 - Parent()->screen_x), 0);
}

void VirtualKbd::SendChar(i32 i) {
    LM_ASSERT(kbd_layout);
    LM_ASSERT(i >= 0 && i < kSymbKeys);
    SendEvent(Char, kbd_layout[shifted ? i + kSymbKeys : i]);
}

void VirtualKbd::SendBackspace() {
    SendEvent(Char, kCharBackspace);
}

void VirtualKbd::SendDelete() {
    SendEvent(KeyDown, kKeyDelete);
}

void VirtualKbd::SendSpace() {
    SendEvent(Char, kCharSpace);
}

void VirtualKbd::SendHome() {
    SendEvent(KeyDown, kKeyHome);
}

void VirtualKbd::SendEnd() {
    SendEvent(KeyDown, kKeyEnd);
}

void VirtualKbd::SendEvent(u32 type, u16 code) {
    LM_ASSERT(Parent());
    InputEvent event;
    event.type = type;
    // The code travels in x for both Char and KeyDown events, the field in which
    // MenuBase::HandleEvent also looks for a key code.
    event.x = static_cast<i16>(code);
    event.y = 1;
    // The event enters at the parent and not at the keyboard, so it takes the same path as a real
    // key press down to the focused widget.
    Parent()->HandleEvent(event);
}

void VirtualKbd::Draw(Render2D* render) {
    Font* font = g_data ? g_data->font_chat : nullptr;
    if (font) {
        // The font object is shared through the global data, so its repeat offsets are saved here
        // and put back after the keys are drawn; otherwise other text in this font would turn bold
        // too.
        const i16 old_dx = font->repeat_dx;
        const i16 old_dy = font->repeat_dy;
        font->repeat_dx = 1;
        font->repeat_dy = 0;
        DrawChildren(render);
        font->repeat_dx = old_dx;
        font->repeat_dy = old_dy;
    } else {
        // Without global data or a chat font the keys are still drawn, just without the bold
        // effect.
        DrawChildren(render);
    }
    dirty = 0;
}

void VirtualKbd::OnVisibilityChanged() {
    if (Visible())
        OnShown();
    else
        OnHidden();
}

void VirtualKbd::OnCommand(u16 command_id, u16 code) {
    // Past this test the id is within 0 to 55, which keeps the table index below within 0 to 7.
    if (code == GuiCommands::Pressed || command_id > Key_Unused) {
        Widget::OnCommand(command_id, code);
        return;
    }
    if (command_id < kSymbKeys) {
        SendChar(command_id);
        return;
    }
    // Ids 48 to 55 become entries 0 to 7. Key_Unused has a null entry, so its tap ends here
    // without an event.
    const KeyAction action = kFuncKeyActions[command_id - Key_Language];
    if (action)
        (this->*action)();
}

void VirtualKbd::OnShown() {
    // Layout asserts a parent, so the keyboard has to be added to a frame before it is made
    // visible.
    Layout();
    ApplyLayout();
}

void VirtualKbd::OnHidden() {
    // The keyboard may be hidden before it was ever added to a parent, hence the test.
    if (Parent())
        Parent()->RemoveChild(this);
}
