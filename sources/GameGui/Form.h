// Form: the top-level window: a content frame, a layer of modal child forms, the links of a window stack,
// the press delay that turns a button press into a click, and optional dragging with the pen.
#pragma once

#include "sources/GameGui/FocusedFrame.h"
#include "sources/GameGui/Widget.h"

// A form is idle (hidden, disabled, unlinked), the top of a stack (visible, enabled, focused), covered
// (visible, disabled, with a form above it), the base of a stack, or a modal child inside its host's
// modal layer. Invariants: a.top_form == b exactly when b.opener == a; a form has a modal_host or stack
// links, never both.
class Form : public Widget {
public:
    static constexpr lumora::u32 kPressDelayTicks = 4;

    // Invisible and disabled until shown.
    Form();
    // Unlinks the form from its host, its stack neighbours and its modal children, so none keeps a
    // pointer to it.
    ~Form() override;

    // Counts the press delay down and broadcasts PressDelayOver when it runs out; then the children.
    void Update() override;
    // The frame and the modal layer take the form's size.
    void OnResized() override;
    // Ends in OnShow or OnHide.
    void OnVisibilityChanged() override;
    // During the press delay every event but a broadcast is swallowed; otherwise the children, then
    // dragging.
    void HandleEvent(lumora::InputEvent& event) override;
    // Pressed starts the press delay and goes no further; every other command climbs on.
    void OnCommand(lumora::u16 command_id, lumora::u16 code) override;

    // Stacks form on the top of the stack this form belongs to (through its modal host), taking it out of
    // wherever it was; the forms that were above it in its old stack are stacked on its old opener. A form
    // that is the base of a stack brings the forms above it along. The new top is the only enabled form of
    // the stack and holds the focus.
    virtual void ShowForm(Form* form);
    // Shows form inside this form's modal layer, on top of its content; this form stays enabled.
    virtual void ShowModal(Form* form);
    // Focuses the first child by tab order, then the form.
    virtual void OnShow();
    // Called when the form is put on top of a stack.
    virtual void OnActivate() {}
    // Called when the form becomes a modal child.
    virtual void OnShowModal() {}
    // Ends the press delay.
    virtual void OnHide();

    // Makes the form idle: disabled, hidden, its modal children closed, out of its host or its stack (the
    // forms above it are stacked on the form below it; a top form hands the focus to the form below).
    void Close();
    // Clears the own Disabled bit, then focuses the form.
    void EnableAndFocus();

    void SetOpener(Form* form) { opener = form; }
    void SetTopForm(Form* form) { top_form = form; }
    void SetModalHost(Form* form) { modal_host = form; }
    // The modal layer holds forms only.
    void AddModalChild(Form* form) { modal_layer.AddChild(form); }
    void RemoveModalChild(Form* form) { modal_layer.RemoveChild(form); }
    void DisableDrag() { draggable = 0; }

    lumora::u32 press_delay = 0;  // ticks left; 0 none
    Form* opener = nullptr;       // the form below this one in its stack
    Form* top_form = nullptr;     // the form above this one
    FocusedFrame frame;           // the first child: holds the form's content
    Widget modal_layer;           // the second and topmost child: holds the modal child forms only
    Form* modal_host = nullptr;   // the form in whose modal layer this one is shown
    lumora::i16 drag_x = 0;
    lumora::i16 drag_y = 0;
    lumora::u32 draggable = 0;
    lumora::u32 dragging = 0;

private:
    // Takes the form out of its stack: the links around it are cleared, and the forms above it are stacked
    // on the form below it.
    void CutFromStack();
    void LeaveModalHost();
};
