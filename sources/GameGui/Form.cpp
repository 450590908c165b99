// Form: the press delay, dragging, and the window-stack operations show, show modal and close.
#include "sources/GameGui/Form.h"

using namespace lumora;

// Manages windows linked into stacks through opener and top_form, or held as modal children of
// another form. ShowForm and ShowModal first detach a form from where it was, then link, activate,
// enable and show it; Close reverses this and passes the focus down. Showing and hiding reach
// OnShow and OnHide through the visibility change. A button's Pressed command starts a countdown
// that blocks input until Update broadcasts its end.
Form::Form() {
    modal_layer.SetFocusable(true);
    AddChild(&frame);
    AddChild(&modal_layer);
    SetFocusable(true);
    SetEnabled(false);
    Hide();
}

Form::~Form() {
    LeaveModalHost();
    // The neighbours are only unlinked, not joined as in CutFromStack: destroying B in the stack
    // A, B, C leaves A and C as separate stacks.
    if (opener)
        opener->top_form = nullptr;
    if (top_form)
        top_form->opener = nullptr;
    for (Widget* child : modal_layer.Children())
        static_cast<Form*>(child)->modal_host = nullptr;
}

void Form::OnResized() {
    frame.SetSize(width, height);
    modal_layer.SetSize(width, height);
}

void Form::OnVisibilityChanged() {
    if (Visible())
        OnShow();
    else
        OnHide();
}

void Form::OnShow() {
    if (Widget* first = FirstByTabOrder())
        first->FocusFirst();
    SetFocus();
}

void Form::OnHide() {
    // Clearing the countdown means a form hidden during the delay does not broadcast
    // PressDelayOver afterwards.
    press_delay = 0;
}

void Form::OnCommand(u16 command_id, u16 code) {
    if (code == GuiCommands::Pressed) {
        press_delay = kPressDelayTicks;
        return;
    }
    Widget::OnCommand(command_id, code);
}

void Form::Update() {
    // The broadcast goes out in the update that brings the counter to 0, the fourth one after a
    // press. HandleEvent lets broadcasts through, so it reaches the children.
    if (press_delay > 0 && --press_delay == 0) {
        InputEvent over;
        over.type = Broadcast;
        over.x = GuiCommands::PressDelayOver;
        HandleEvent(over);
    }
    UpdateChildren();
}

void Form::HandleEvent(InputEvent& event) {
    if (press_delay > 0 && event.type != Broadcast) {
        event.handled = 1;
        return;
    }
    Widget::HandleEvent(event);
    if (event.handled || !Enabled() || !IsFocused() || !draggable)
        return;
    const bool pen = event.type == PenDown || event.type == PenMove || event.type == PenUp;
    if (!pen || !HitTest(event.x, event.y))
        return;
    if (event.type == PenDown) {
        drag_x = event.x;
        drag_y = event.y;
        dragging = 1;
        event.handled = 1;
    } else if (event.type == PenUp) {
        drag_x = 0;
        drag_y = 0;
        dragging = 0;
        event.handled = 1;
    } else if (dragging) {
        // Moves by the distance since the last pen event, then makes the current point the new
        // reference. A form at x 10 with the pen going from 50 to 53 moves to 13.
        SetPosition(static_cast<i16>(x + event.x - drag_x), static_cast<i16>(y + event.y - drag_y));
        drag_x = event.x;
        drag_y = event.y;
        event.handled = 1;
    }
}

void Form::EnableAndFocus() {
    Enable();
    SetFocus();
}

void Form::LeaveModalHost() {
    if (!modal_host)
        return;
    modal_host->RemoveModalChild(this);
    modal_host = nullptr;
}

void Form::CutFromStack() {
    Form* below = opener;
    Form* above = top_form;
    // All four links are cleared before restacking, so ShowForm finds below as a top and above as
    // a base. Cutting B out of A, B, C, D gives A, C, D, with D still the top.
    if (below)
        below->top_form = nullptr;
    if (above)
        above->opener = nullptr;
    opener = nullptr;
    top_form = nullptr;
    if (below && above)
        below->ShowForm(above);
}

void Form::ShowForm(Form* form) {
    if (!form)
        return;
    if (modal_host) {
        modal_host->ShowForm(form);
        return;
    }
    // Climbs to the top of the stack, so the code below runs on a form with nothing above it and
    // no modal host.
    if (top_form) {
        top_form->ShowForm(form);
        return;
    }
    // The form is already the top, so it is activated and shown again without touching the links.
    if (form == this) {
        OnActivate();
        Enable();
        SetFocus();
        Show();
        return;
    }
    form->LeaveModalHost();
    if (form->opener) {
        // The form may come from this same stack. Showing B again in A, B, C first leaves A, C,
        // and then B goes on C.
        form->CutFromStack();
    } else {
        // A stack base keeps the forms above it. Linking it on a form of its own stack would close the
        // links into a ring that every later ShowForm would follow forever.
        for (Form* above = form->top_form; above; above = above->top_form) {
            if (above == this)
                return;
        }
    }
    form->opener = this;
    top_form = form;
    // The form comes with the forms it carries, activated from the bottom up so that each lies over the
    // one below; only the highest is enabled and focused.
    for (Form* placed = form; placed; placed = placed->top_form) {
        placed->OnActivate();
        if (placed->top_form)
            placed->SetEnabled(false);
        else
            placed->EnableAndFocus();
        placed->Show();
    }
    SetEnabled(false);
}

void Form::ShowModal(Form* form) {
    // A form cannot be shown inside itself or inside one of its own descendants.
    for (Widget* host = this; host; host = host->parent) {
        if (host == form)
            return;
    }
    if (!form)
        return;
    // Leaving both the old host and the old stack first keeps a form from having a modal host and
    // stack links together.
    form->LeaveModalHost();
    form->CutFromStack();
    form->modal_host = this;
    AddModalChild(form);
    form->OnShowModal();
    form->Enable();
    form->SetFocus();
    form->Show();
}

void Form::Close() {
    SetEnabled(false);
    Hide();
    for (i32 i = static_cast<i32>(modal_layer.Children().size()); i > 0;) {
        --i;
        // Each child removes itself from the layer as it closes, and its hooks may remove others
        // too, so the index is checked against the current size and restarted from the end when it
        // is past it.
        if (i >= static_cast<i32>(modal_layer.Children().size())) {
            i = static_cast<i32>(modal_layer.Children().size());
            continue;
        }
        static_cast<Form*>(modal_layer.Children()[i])->Close();
    }
    if (modal_host) {
        LeaveModalHost();
        return;
    }
    Form* below = opener;
    // Has to be read before CutFromStack clears top_form. When forms lay above this one, the
    // highest of them stays active and the form below must remain disabled.
    const bool covered = top_form != nullptr;
    CutFromStack();
    if (below && !covered) {
        below->Enable();
        below->SetFocus();
    }
}
