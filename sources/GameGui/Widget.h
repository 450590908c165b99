// Widget: the root class of the retained GUI tree: children, flags, geometry, event routing, focus.
#pragma once

#include "engine/core/types.h"
#include "engine/core/vector.h"
#include "engine/system/input_event.h"

namespace lumora {
class Render2D;
}

// Bits of Widget::flags. Hidden and Disabled are a widget's own; ParentHidden and ParentDisabled are
// inherited and always say whether the parent is invisible or disabled.
struct WidgetFlags {
    enum Enum : lumora::u16 {
        Hidden = 0x1,
        ParentHidden = 0x2,
        Disabled = 0x4,
        ParentDisabled = 0x8,
        Focusable = 0x10,
        Focused = 0x20,   // on the focus chain: the root, every widget on the path and the focused leaf
        Selected = 0x40,  // the sibling that was focused last in its group
    };
    static constexpr lumora::u16 kHiddenOrDisabled = Hidden | ParentHidden | Disabled | ParentDisabled;
};

// Codes a widget sends up the parent chain through Widget::OnCommand.
struct GuiCommands {
    enum Enum : lumora::u16 {
        Click = 100,
        Changed = 101,
        FocusGained = 102,
        FocusLost = 103,
        Pressed = 104,
        // Not a command: the key field of the Broadcast a Form sends its tree when its press delay ends.
        PressDelayOver = 105,
        SwitchInputLanguage = 106,
    };
};

// The event type the GUI adds to the shell's: delivered to every child of a tree, whatever the position.
constexpr lumora::u32 Broadcast = 6;

// True for a KeyDown event of that key code.
bool IsKeyDown(const lumora::InputEvent& event, lumora::i32 key);

class Widget;

// Test hook: told around every widget's draw that DrawChildren or the GUI root makes, so that what is
// drawn in between can be told to belong to that widget.
class WidgetDrawObserver {
public:
    virtual void OnDrawBegin(const Widget& widget) = 0;
    virtual void OnDrawEnd(const Widget& widget) = 0;

protected:
    ~WidgetDrawObserver() = default;
};

// A widget never deletes its children: they are members of their owner or owned elsewhere. The tree may
// change while it is walked (a handler may remove, add or re-stack widgets); every walk re-checks the child
// list after each call. A widget that must go away while its own HandleEvent or Update is on the stack is
// handed to DeleteLater.
class Widget {
public:
    Widget();
    // Detaches every child (last first, without deleting them) and leaves the parent.
    virtual ~Widget();
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;

    // Draws the visible children in list order, then clears dirty.
    virtual void Draw(lumora::Render2D* render);
    // Updates every child in list order, hidden ones included.
    virtual void Update();
    // After x or y changed.
    virtual void OnMoved() {}
    // After screen_x or screen_y changed.
    virtual void OnScreenPositionChanged() {}
    // After every size setter, also when the size stayed.
    virtual void OnResized() {}
    // On Show and Hide of this widget, and on every descendant or newly attached widget whose visibility
    // changed.
    virtual void OnVisibilityChanged() {}
    // Likewise for the enabled state.
    virtual void OnEnabledChanged() {}
    // When the widget gains or loses Focused, and when it loses Selected to a sibling.
    virtual void OnFocusChanged() {}
    // Routes the event to the children; never marks it handled itself.
    virtual void HandleEvent(lumora::InputEvent& event);
    // Passes the pair to the parent; dropped without parent.
    virtual void OnCommand(lumora::u16 id, lumora::u16 code);
    // Store the size, set dirty and call OnResized.
    virtual void SetSize(lumora::i16 w, lumora::i16 h);
    virtual void SetWidth(lumora::i16 w);
    virtual void SetHeight(lumora::i16 h);

    // Chainable forms of the size setters.
    Widget* Resize(lumora::i16 w, lumora::i16 h) {
        SetSize(w, h);
        return this;
    }
    Widget* ResizeWidth(lumora::i16 w) {
        SetWidth(w);
        return this;
    }
    Widget* ResizeHeight(lumora::i16 h) {
        SetHeight(h);
        return this;
    }

    // Tree. AddChild moves an existing child to the top (topmost, last in the list) and kills the focus
    // inside the child; a child of another widget is taken from it first. Null is ignored.
    void AddChild(Widget* child);
    // Nothing unless child is a child of this widget. Focus and screen position are left as they are.
    void RemoveChild(Widget* child);
    void RemoveAllChildren();
    const lumora::Vector<Widget*>& Children() const { return children; }
    Widget* Parent() const { return parent; }
    // The child before this one in the parent's list, or null.
    Widget* PrevSibling() const;

    // Flags.
    void Show();
    void Hide();
    void SetVisible(bool visible);
    void Enable();
    void SetEnabled(bool enabled);
    // Recompute the inherited bit from the parent, notify on a change, and recurse into the children.
    void UpdateEnabled();
    void UpdateVisible();
    bool Visible() const { return (flags & (WidgetFlags::Hidden | WidgetFlags::ParentHidden)) == 0; }
    bool Enabled() const { return (flags & (WidgetFlags::Disabled | WidgetFlags::ParentDisabled)) == 0; }
    bool IsFocusable() const { return (flags & WidgetFlags::Focusable) != 0; }
    void SetFocusable(bool focusable);
    bool IsFocused() const { return (flags & WidgetFlags::Focused) != 0; }
    bool CanFocus() const {
        return (flags & WidgetFlags::Focusable) != 0 && (flags & WidgetFlags::kHiddenOrDisabled) == 0;
    }

    // Geometry. The setters call OnMoved when a value changed and always refresh the screen position.
    void SetPosition(lumora::i16 new_x, lumora::i16 new_y);
    void SetX(lumora::i16 new_x);
    void SetY(lumora::i16 new_y);
    // screen = own position + the parent's screen position; notifies on a change and recurses.
    void UpdateScreenPosition();
    // The right and bottom edges are inside: a widget is one pixel wider and taller for hits than it draws.
    bool HitTest(lumora::i32 px, lumora::i32 py) const;

    void DrawChildren(lumora::Render2D* render);
    void UpdateChildren();
    // child->Draw, told to the draw observer when there is one.
    static void DrawObserved(Widget* child, lumora::Render2D* render);

    // Calls this widget's own OnCommand with its id read as an unsigned 16-bit number (-1 arrives as
    // 65535).
    void SendCommand(lumora::u16 code);

    // Focus. SetFocus, FocusNextSibling, FocusPrevSibling, FocusNext and FocusPrev return true when focus
    // was placed; there is no wrap-around.
    bool SetFocus();
    // Clears the focus chain below and at this widget; Selected stays.
    void KillFocus();
    void FocusFirst();
    void FocusLast();
    bool FocusNextSibling();
    bool FocusPrevSibling();
    bool FocusNext();
    bool FocusPrev();
    Widget* FocusedChild() const;
    Widget* FirstByTabOrder() const;
    // Null when this widget is not focused; else the deepest widget of the chain below it.
    Widget* FocusedLeaf();
    // Among the children that can take focus, the one with the smallest tab_order strictly above after;
    // the first in list order among equal values.
    static Widget* NextByTabOrder(const lumora::Vector<Widget*>& list, lumora::i16 after);
    // The one with the largest tab_order strictly below before read as an unsigned 16-bit number (so -1
    // admits every child); the first in list order among equal values.
    static Widget* PrevByTabOrder(const lumora::Vector<Widget*>& list, lumora::i16 before);

    // Detaches the widget at once (from its parent, hidden, without focus) and deletes it at the next
    // DeleteQueued. For a heap widget that is removed while a call on it may still be on the stack.
    static void DeleteLater(Widget* widget);
    // Deletes every widget handed to DeleteLater; the GUI's owner calls it when no dispatch is running.
    static void DeleteQueued();

    lumora::u32 dirty = 0;
    lumora::Vector<Widget*> children;  // z-order: the last child is topmost
    Widget* parent = nullptr;
    lumora::i16 id = -1;  // sent with every command
    lumora::i16 tab_order = 0;
    lumora::i16 x = 0;  // relative to the parent's top-left corner
    lumora::i16 y = 0;
    lumora::i16 screen_x = 0;
    lumora::i16 screen_y = 0;
    lumora::i16 width = 0;
    lumora::i16 height = 0;
    lumora::u16 flags = 0;  // WidgetFlags

    // Null in the programs.
    static WidgetDrawObserver* draw_observer;

private:
    // Erases the child from the list without touching its links; false when it is not in the list.
    bool EraseFromList(Widget* child);
    // The index of child in the list, or -1.
    lumora::i32 IndexOf(const Widget* child) const;
    // The index a walk continues from after calling the child it found at index, in case the list changed
    // meanwhile: the child's index now, or, when it left the list or moved to the top, the index from which
    // the next step (index + 1 forward, index - 1 backward) reaches the first child not yet visited.
    lumora::i32 IndexAfterCall(lumora::i32 index, const Widget* child, bool forward) const;
    bool HasFocusableChild() const;
    // FocusNext (forward) or FocusPrev.
    bool MoveFocus(bool forward);
    // FocusFirst or FocusLast.
    void FocusEdge(bool first);
    Widget* Root();
};
