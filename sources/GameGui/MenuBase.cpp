// MenuBase: window set-up and layout, soft keys, key routing, the input lock and the foreground rules.
#include "sources/GameGui/MenuBase.h"

#include "engine/render/render2d.h"
#include "engine/system/assert.h"
#include "sources/GameGraphics.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GlobalData.h"

using namespace lumora;

// Head of a linked list of the existing menus, through which FromWidget recognises a menu by its
// address.
MenuBase* MenuBase::first_menu = nullptr;

MenuBase::MenuBase() {
    next_menu = first_menu;
    first_menu = this;
    ApplySoftKeys();
}

MenuBase::~MenuBase() {
    // Walks the addresses of the links rather than the menus, so unlinking the first menu needs no
    // special case. Without the unlinking, FromWidget would follow a pointer to a destroyed menu.
    for (MenuBase** link = &first_menu; *link; link = &(*link)->next_menu) {
        if (*link == this) {
            *link = next_menu;
            break;
        }
    }
}

MenuBase* MenuBase::FromWidget(const Widget* widget) {
    for (MenuBase* menu = first_menu; menu && widget; menu = menu->next_menu) {
        // Compares addresses without reading the widget, so a plain widget or a form that is no
        // menu yields null.
        if (static_cast<const Widget*>(menu) == widget)
            return menu;
    }
    return nullptr;
}

bool MenuBase::MayBeForeground(const Widget* widget) {
    const MenuBase* menu = FromWidget(widget);
    return menu && menu->may_be_foreground;
}

lumora::Picture* MenuBase::GuiPicture(GuiPictureId slot) const {
    if (!g_data || !g_data->game_graphics || slot >= GPI_COUNT)
        return nullptr;
    return g_data->game_graphics->pictures[slot];
}

// The caller passes its own line number, so that the assert report points to the caller and not to
// this helper.
GameGui* MenuBase::RequireGui(int line) const {
    if (!g_data || !g_data->game_gui) {
        ReportAssertFailure("g_data->game_gui", __FILE__, line);
        return nullptr;
    }
    return g_data->game_gui;
}

void MenuBase::Init(GlobalData* data) {
    // Has to come first, as GuiPicture returns null without it and the set-up steps would assign
    // no pictures. The steps are virtual and run from here, not from the constructor, so that the
    // overrides of derived menus take effect. CreateContent precedes FillContent and Layout, which
    // work on the widgets it prepares.
    g_data = data;
    frame.AddChild(&client_area);
    frame.AddChild(&window_frame);
    frame.AddChild(&left_soft_key);
    frame.AddChild(&right_soft_key);
    frame.AddChild(&keyboard_key);
    SetupClientArea();
    SetupWindowFrame();
    SetupLeftSoftKey();
    SetupRightSoftKey();
    SetupKeyboardKey();
    CreateContent();
    FillContent();
    Layout();
    ApplyInputMode();
}

void MenuBase::SetupClientArea() {
    const lumora::Picture* background = GuiPicture(GPI_BCK_MAIN);
    client_area.background.SetPicture(background);
    // Takes the size of the picture assigned just before, so the two calls must keep their order.
    client_area.background.SetSize(client_area.background.picture_width,
                                   client_area.background.picture_height);
    client_area.background.SetMode(FrameMode::Tiled);
    client_area.SetFocusable(false);
    client_area.SetEnabled(false);
}

void MenuBase::SetupWindowFrame() {
    window_frame.SetFocusable(true);
    window_frame.Enable();
}

void MenuBase::SetupLeftSoftKey() {
    left_soft_key.id = kLeftSoftKeyId;
    left_soft_key.SetPictures(GuiPicture(GPI_BTN_SOFT), nullptr, GuiPicture(GPI_BTN_SOFT_PRESS), nullptr);
    left_soft_key.ApplyState();
    left_soft_key.SetFocusable(false);
    left_soft_key.Enable();
}

void MenuBase::SetupRightSoftKey() {
    right_soft_key.id = kRightSoftKeyId;
    right_soft_key.SetPictures(GuiPicture(GPI_BTN_SOFT), nullptr, GuiPicture(GPI_BTN_SOFT_PRESS), nullptr);
    right_soft_key.ApplyState();
    right_soft_key.SetFocusable(false);
    right_soft_key.Enable();
}

void MenuBase::SetupKeyboardKey() {
    lumora::Picture* key = GuiPicture(GPI_BTN_KEYBOARD);
    keyboard_key.id = kKeyboardKeyId;
    keyboard_key.SetPictures(key, key, GuiPicture(GPI_BTN_KEYBOARD_PRESS), key);
    keyboard_key.ApplyState();
    keyboard_key.SetFocusable(false);
    keyboard_key.Enable();
}

void MenuBase::SetLayoutVariant(i32 variant) {
    if (variant == layout_variant)
        return;
    layout_variant = variant;
    Layout();
}

void MenuBase::ApplySoftKeys() {
    Button* keys[3] = {&left_soft_key, &right_soft_key, &keyboard_key};
    const bool menu_enabled = Enabled();
    for (i32 i = 0; i < 3; ++i) {
        // A disabled menu hides its keys but leaves the flags in soft_key_visible alone, so
        // enabling it again restores the same keys.
        if (!menu_enabled) {
            keys[i]->Hide();
            continue;
        }
        keys[i]->SetVisible(soft_key_visible[i] != 0);
        keys[i]->SetEnabled(soft_key_visible[i] != 0);
    }
}

void MenuBase::SetLeftSoftKeyVisible(u32 flag) {
    soft_key_visible[0] = flag;
    ApplySoftKeys();
}

void MenuBase::SetRightSoftKeyVisible(u32 flag) {
    soft_key_visible[1] = flag;
    ApplySoftKeys();
}

void MenuBase::ShowKeyboardKey() {
    soft_key_visible[2] = 1;
    ApplySoftKeys();
}

void MenuBase::OnEnabledChanged() {
    ApplySoftKeys();
}

void MenuBase::Update() {
    // The lock counts updates, not time: a lock of 5 ends with the fifth update.
    if (input_lock > 0)
        --input_lock;
    Form::Update();
}

void MenuBase::HandleEvent(InputEvent& event) {
    // While locked, events reach neither the children nor the key handlers, and handled is left as
    // it was.
    if (input_lock > 0)
        return;
    // The form and its widgets get the event first; a key they handled does not also trigger the
    // menu's own action.
    Form::HandleEvent(event);
    if (event.handled || !Enabled() || event.type != KeyDown)
        return;
    switch (event.x) {
        case Left:
            OnKeyLeft();
            break;
        case Right:
            OnKeyRight();
            break;
        case Up:
            OnKeyUp();
            break;
        case Down:
            OnKeyDown();
            break;
        case Fire:
            OnKeyFire();
            break;
        case LeftSoft:
            // Pressing the button instead of calling OnLeftSoftKey keeps one path for key and
            // stylus: the action runs in OnCommand on the button's Click.
            left_soft_key.Press();
            break;
        case RightSoft:
            right_soft_key.Press();
            break;
        default:
            // Other keys return before handled is set, so the caller can still see them as unused.
            return;
    }
    event.handled = 1;
}

void MenuBase::OnCommand(u16 command_id, u16 code) {
    if (code == GuiCommands::Click) {
        switch (command_id) {
            case kLeftSoftKeyId:
                OnLeftSoftKey();
                return;
            case kRightSoftKeyId:
                OnRightSoftKey();
                return;
            case kKeyboardKeyId:
                OnKeyboardKey();
                return;
            default:
                break;
        }
    }
    Form::OnCommand(command_id, code);
}

void MenuBase::OnShow() {
    Form::OnShow();
    // Size and content are worked out anew at each showing, since the screen or the data may have
    // changed since Init.
    Layout();
    FillContent();
    ApplyInputMode();
    if (input_lock_enabled)
        input_lock = kInputLockTicks;
}

void MenuBase::OnActivate() {
    GameGui* gui = RequireGui(__LINE__);
    if (!gui)
        return;
    // Adds this menu and then the forms above it, from the bottom up. Each one that qualifies
    // takes the foreground in turn, so the highest wins: if A has B on top and B has C, but C may
    // not be foreground, B ends up there.
    for (Form* form = this; form; form = form->top_form) {
        gui->AddChild(form);
        if (MayBeForeground(form))
            gui->SetForegroundWindow(form);
    }
}

void MenuBase::OnShowModal() {
    GameGui* gui = RequireGui(__LINE__);
    if (!gui)
        return;
    gui->RemoveChild(this);
}

void MenuBase::OnHide() {
    Form::OnHide();
    // A lock still running is dropped, so it does not carry over to the next showing.
    input_lock = 0;
    // A menu hosted by another one is no direct child of the GUI, so there is nothing to remove
    // and the foreground stays as it is.
    if (modal_host)
        return;
    GameGui* gui = RequireGui(__LINE__);
    if (!gui)
        return;
    gui->RemoveChild(this);
    // Another window may already have taken the foreground; it must not lose it because this menu
    // closes.
    if (gui->ForegroundWindow() != this)
        return;
    // Goes back along the chain of openers to the nearest one that is the root form or may be
    // foreground, skipping the others. If none qualifies, the foreground is not changed here.
    for (Form* below = opener; below; below = below->opener) {
        if (below == gui->root_form || MayBeForeground(below)) {
            gui->SetForegroundWindow(below);
            return;
        }
    }
}

void MenuBase::Layout() {
    if (!g_data || !g_data->render)
        return;
    const i16 w = static_cast<i16>(g_data->render->GetWidth());
    const i16 h = static_cast<i16>(g_data->render->GetHeight());
    SetSize(w, h);
    SetPosition(0, 0);
    if (layout_variant != 0) {
        client_area.SetPosition(0, 0);
        client_area.SetSize(w, h);
    } else {
        client_area.SetSize(kClientAreaWidth, kClientAreaHeight);
        // On a screen smaller than the client area the offset is negative, so the area hangs over
        // equally on both sides: 10 pixels too wide gives x = -5.
        client_area.SetPosition(static_cast<i16>((w - kClientAreaWidth) >> 1),
                                static_cast<i16>((h - kClientAreaHeight) >> 1));
    }
    i16 key_w = 0;
    i16 key_h = 0;
    PictureSize(GuiPicture(GPI_BTN_SOFT), key_w, key_h);
    left_soft_key.SetSize(key_w, key_h);
    left_soft_key.SetPosition(0, static_cast<i16>(h - key_h));
    right_soft_key.SetSize(key_w, key_h);
    right_soft_key.SetPosition(static_cast<i16>(w - key_w), static_cast<i16>(h - key_h));
    PictureSize(GuiPicture(GPI_BTN_KEYBOARD), key_w, key_h);
    keyboard_key.SetSize(key_w, key_h);
    keyboard_key.SetPosition(static_cast<i16>((w - key_w) >> 1), static_cast<i16>(h - key_h));
    // Modal menus sit in their own layer and are laid out along with their host. Each does the
    // same for its own layer, so nested ones follow too; children that are no menus are skipped.
    for (i32 i = 0; i < static_cast<i32>(modal_layer.Children().size()); ++i) {
        if (MenuBase* modal = FromWidget(modal_layer.Children()[i]))
            modal->Layout();
    }
}
