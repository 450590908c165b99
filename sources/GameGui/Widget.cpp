// Widget: tree, flag propagation, geometry, drawing and update walks, event routing, focus and tab order.
#include "sources/GameGui/Widget.h"

using namespace lumora;

namespace {

// Keeps a tree of linked widgets, passing state and events down it and commands up it. A change of
// flag, position or parent recomputes the inherited bits or screen coordinates through the
// subtree, so drawing and hit tests read only a widget's own fields. Drawing and updates go
// through the children from first to last, pen and broadcast events from last to first, and other
// events follow the Focused chain. Callbacks may alter a list in the middle of these walks, which
// therefore resume through IndexAfterCall. Widgets given to DeleteLater wait in one shared queue
// until DeleteQueued runs.
bool IsPenEvent(u32 type) {
    return type == PenDown || type == PenMove || type == PenUp;
}

// Widgets handed to Widget::DeleteLater, deleted by Widget::DeleteQueued.
Vector<Widget*> g_delete_queue;

}  // namespace

bool IsKeyDown(const InputEvent& event, i32 key) {
    // For key events the x field carries the key code, not a coordinate.
    return event.type == KeyDown && event.x == key;
}

WidgetDrawObserver* Widget::draw_observer = nullptr;

Widget::Widget() {
    SetSize(0, 0);
}

Widget::~Widget() {
    while (!children.empty()) {
        Widget* child = children.back();
        // The child leaves the list before its callbacks run, and each pass rereads the tail, so a
        // callback that changes this list does not upset the loop.
        children.erase(children.end() - 1, children.end());
        child->parent = nullptr;
        child->UpdateEnabled();
        child->UpdateVisible();
    }
    // The derived part is already destroyed here, so notifications that RemoveChild causes on this
    // widget reach Widget's own empty handlers, not the overrides.
    if (parent)
        parent->RemoveChild(this);
}

void Widget::Draw(Render2D* render) {
    DrawChildren(render);
    dirty = 0;
}

void Widget::Update() {
    UpdateChildren();
}

void Widget::SetSize(i16 w, i16 h) {
    width = w;
    height = h;
    dirty = 1;
    OnResized();
}

void Widget::SetWidth(i16 w) {
    width = w;
    dirty = 1;
    OnResized();
}

void Widget::SetHeight(i16 h) {
    height = h;
    dirty = 1;
    OnResized();
}

// --- Tree ---

i32 Widget::IndexOf(const Widget* child) const {
    for (u32 i = 0; i < children.size(); ++i) {
        if (children[i] == child)
            return static_cast<i32>(i);
    }
    return -1;
}

bool Widget::EraseFromList(Widget* child) {
    i32 index = IndexOf(child);
    if (index < 0)
        return false;
    children.erase(children.begin() + index, children.begin() + index + 1);
    return true;
}

void Widget::AddChild(Widget* child) {
    if (!child)
        return;
    // Only the child's subtree loses Focused. A former parent on the chain keeps the bit, and its
    // FocusedLeaf then ends at that parent.
    child->KillFocus();
    // Moving a child to the top keeps it attached: only a real detach turns ParentHidden into Hidden.
    if (child->parent == this)
        EraseFromList(child);
    else if (child->parent)
        child->parent->RemoveChild(child);
    children.push_back(child);
    child->parent = this;
    // These three read the parent's state, so the parent link must be set first.
    child->UpdateEnabled();
    child->UpdateVisible();
    child->UpdateScreenPosition();
}

void Widget::RemoveChild(Widget* child) {
    if (!child || child->parent != this)
        return;
    EraseFromList(child);
    child->parent = nullptr;
    child->UpdateEnabled();
    child->UpdateVisible();
}

void Widget::RemoveAllChildren() {
    for (u32 i = 0; i < children.size(); ++i) {
        Widget* child = children[i];
        child->parent = nullptr;
        child->UpdateEnabled();
        child->UpdateVisible();
    }
    children.clear();
}

Widget* Widget::PrevSibling() const {
    if (!parent)
        return nullptr;
    i32 index = parent->IndexOf(this);
    return index > 0 ? parent->children[index - 1] : nullptr;
}

Widget* Widget::Root() {
    Widget* root = this;
    while (root->parent)
        root = root->parent;
    return root;
}

// Take children A, B, C and a forward walk that has just called B at index 1. If B was removed, C
// now sits at 1, so 0 is returned and the walk's increment lands on C. If A was removed instead, B
// is found at 0 and the increment again reaches C. A backward walk that lost B gets 1 and steps
// down to A. A child moved to the top can be visited a second time by a forward walk.
i32 Widget::IndexAfterCall(i32 index, const Widget* child, bool forward) const {
    i32 size = static_cast<i32>(children.size());
    if (index < size && children[index] == child)
        return index;
    i32 now = IndexOf(child);
    if (now >= 0 && now <= index)
        return now;
    // Gone or moved to the top: the widgets below index kept their places and the next one moved into it.
    i32 place = index < size ? index : size;
    return forward ? place - 1 : place;
}

// --- Flags ---

void Widget::Show() {
    if (!(flags & WidgetFlags::Hidden))
        return;
    flags &= ~WidgetFlags::Hidden;
    // UpdateVisible samples its before-state when the Hidden bit is already cleared, so with an
    // up-to-date inherited bit it sees no change on this widget. The explicit call below notifies
    // it, even if a hidden parent still keeps it invisible.
    UpdateVisible();
    OnVisibilityChanged();
}

void Widget::Hide() {
    if (flags & WidgetFlags::Hidden)
        return;
    flags |= WidgetFlags::Hidden;
    UpdateVisible();
    OnVisibilityChanged();
    // Focus goes last, so OnFocusChanged runs with the widget already hidden.
    KillFocus();
}

void Widget::SetVisible(bool visible) {
    if (visible)
        Show();
    else
        Hide();
}

void Widget::Enable() {
    if (!(flags & WidgetFlags::Disabled))
        return;
    flags &= ~WidgetFlags::Disabled;
    UpdateEnabled();
    OnEnabledChanged();
}

void Widget::SetEnabled(bool enabled) {
    bool disabled = (flags & WidgetFlags::Disabled) != 0;
    if (enabled == !disabled)
        return;
    if (enabled)
        flags &= ~WidgetFlags::Disabled;
    else
        flags |= WidgetFlags::Disabled;
    UpdateEnabled();
    OnEnabledChanged();
}

void Widget::UpdateEnabled() {
    bool was_enabled = Enabled();
    if (parent && !parent->Enabled())
        flags |= WidgetFlags::ParentDisabled;
    else
        flags &= ~WidgetFlags::ParentDisabled;
    // Notification comes before the recursion, so a parent hears of the change ahead of its
    // children.
    if (Enabled() != was_enabled)
        OnEnabledChanged();
    for (i32 i = 0; i < static_cast<i32>(children.size()); ++i) {
        Widget* child = children[i];
        child->UpdateEnabled();
        i = IndexAfterCall(i, child, true);
    }
}

void Widget::UpdateVisible() {
    bool was_visible = Visible();
    if (parent) {
        if (!parent->Visible())
            flags |= WidgetFlags::ParentHidden;
        else
            flags &= ~WidgetFlags::ParentHidden;
    } else if (flags & WidgetFlags::ParentHidden) {
        // A widget detached from an invisible parent stays invisible through its own Hidden bit,
        // so no visibility change is reported and it needs Show after being attached elsewhere.
        // UpdateEnabled differs: it simply drops the inherited bit.
        flags = (flags & ~WidgetFlags::ParentHidden) | WidgetFlags::Hidden;
    }
    if (Visible() != was_visible)
        OnVisibilityChanged();
    for (i32 i = 0; i < static_cast<i32>(children.size()); ++i) {
        Widget* child = children[i];
        child->UpdateVisible();
        i = IndexAfterCall(i, child, true);
    }
}

void Widget::SetFocusable(bool focusable) {
    if (focusable)
        flags |= WidgetFlags::Focusable;
    else
        flags &= ~WidgetFlags::Focusable;
}

// --- Geometry ---

void Widget::SetPosition(i16 new_x, i16 new_y) {
    if (new_x != x || new_y != y) {
        x = new_x;
        y = new_y;
        OnMoved();
    }
    UpdateScreenPosition();
}

void Widget::SetX(i16 new_x) {
    SetPosition(new_x, y);
}

void Widget::SetY(i16 new_y) {
    SetPosition(x, new_y);
}

void Widget::UpdateScreenPosition() {
    i16 sx = x;
    i16 sy = y;
    if (parent) {
        sx = static_cast<i16>(sx + parent->screen_x);
        sy = static_cast<i16>(sy + parent->screen_y);
    }
    if (sx != screen_x || sy != screen_y) {
        screen_x = sx;
        screen_y = sy;
        OnScreenPositionChanged();
    }
    // The recursion runs even when this widget did not move, so a descendant with an outdated
    // position is corrected too.
    for (i32 i = 0; i < static_cast<i32>(children.size()); ++i) {
        Widget* child = children[i];
        child->UpdateScreenPosition();
        i = IndexAfterCall(i, child, true);
    }
}

bool Widget::HitTest(i32 px, i32 py) const {
    // With screen_x 10 and width 5, px from 10 to 15 hits, which is six columns.
    return screen_x <= px && px <= screen_x + width && screen_y <= py && py <= screen_y + height;
}

// --- Drawing and update ---

void Widget::DrawChildren(Render2D* render) {
    for (i32 i = 0; i < static_cast<i32>(children.size()); ++i) {
        Widget* child = children[i];
        // Visibility is tested by the caller; Widget::Draw does not look at its own flags.
        if (child->flags & (WidgetFlags::Hidden | WidgetFlags::ParentHidden))
            continue;
        DrawObserved(child, render);
        i = IndexAfterCall(i, child, true);
    }
}

void Widget::DrawObserved(Widget* child, Render2D* render) {
    if (!draw_observer) {
        child->Draw(render);
        return;
    }
    draw_observer->OnDrawBegin(*child);
    child->Draw(render);
    draw_observer->OnDrawEnd(*child);
}

void Widget::UpdateChildren() {
    for (i32 i = 0; i < static_cast<i32>(children.size()); ++i) {
        Widget* child = children[i];
        child->Update();
        i = IndexAfterCall(i, child, true);
    }
}

// --- Events and commands ---

void Widget::HandleEvent(InputEvent& event) {
    if (event.handled || !Enabled())
        return;
    if (IsPenEvent(event.type) || event.type == Broadcast) {
        bool by_position = event.type != Broadcast;
        // Topmost first; a child that ran may have changed the list, so the place is looked up again.
        for (i32 i = static_cast<i32>(children.size()); i > 0;) {
            --i;
            // A child that leaves the event unhandled lets overlapping siblings beneath it see the
            // event too.
            if (event.handled)
                break;
            Widget* child = children[i];
            if (child->flags & WidgetFlags::kHiddenOrDisabled)
                continue;
            if (by_position && !child->HitTest(event.x, event.y))
                continue;
            child->HandleEvent(event);
            i = IndexAfterCall(i, child, false);
        }
        return;
    }
    // Other events, key presses among them, go down one focused child per level and are dropped
    // where no child has the bit.
    if (Widget* focused = FocusedChild())
        focused->HandleEvent(event);
}

void Widget::OnCommand(u16 command_id, u16 code) {
    // An override ends the climb by not calling this base version.
    if (parent)
        parent->OnCommand(command_id, code);
}

void Widget::SendCommand(u16 code) {
    OnCommand(static_cast<u16>(id), code);
}

// --- Focus ---

bool Widget::HasFocusableChild() const {
    for (Widget* child : children) {
        if (child->CanFocus())
            return true;
    }
    return false;
}

Widget* Widget::FocusedChild() const {
    for (Widget* child : children) {
        if (child->flags & WidgetFlags::Focused)
            return child;
    }
    return nullptr;
}

Widget* Widget::FirstByTabOrder() const {
    return NextByTabOrder(children, -1);
}

Widget* Widget::FocusedLeaf() {
    if (!(flags & WidgetFlags::Focused))
        return nullptr;
    Widget* focused = FocusedChild();
    if (children.empty() || !focused)
        return this;
    return focused->FocusedLeaf();
}

Widget* Widget::NextByTabOrder(const Vector<Widget*>& list, i16 after) {
    Widget* best = nullptr;
    for (Widget* child : list) {
        // The comparison is strict, so siblings sharing a tab_order are stepped over together, and
        // a search from -1 accepts orders from 0 up.
        if (!child->CanFocus() || child->tab_order <= after)
            continue;
        if (!best || child->tab_order < best->tab_order)
            best = child;
    }
    return best;
}

Widget* Widget::PrevByTabOrder(const Vector<Widget*>& list, i16 before) {
    // 32767 stays as it is and shuts out only that order, while a negative value becomes at least
    // 32768 and shuts out none.
    const i32 limit = static_cast<u16>(before);
    Widget* best = nullptr;
    for (Widget* child : list) {
        if (!child->CanFocus() || child->tab_order >= limit)
            continue;
        if (!best || child->tab_order > best->tab_order)
            best = child;
    }
    return best;
}

// The chain is built from the leaf upwards. A container without a focused child hands the request
// down; the leaf clears the old chain and marks itself; then each parent, now finding a focused
// child, marks itself in turn. A parent that cannot take focus ends the chain there.
bool Widget::SetFocus() {
    if (!CanFocus() || (flags & WidgetFlags::Focused))
        return (flags & WidgetFlags::Focused) != 0;
    if (parent) {
        // Clearing Selected on the siblings leaves this widget as the one a later SetFocus on the
        // parent returns to.
        for (i32 i = 0; i < static_cast<i32>(parent->children.size()); ++i) {
            Widget* sibling = parent->children[i];
            if (sibling == this || !(sibling->flags & WidgetFlags::Selected))
                continue;
            sibling->flags &= ~WidgetFlags::Selected;
            sibling->OnFocusChanged();
            i = parent->IndexAfterCall(i, sibling, true);
        }
    }
    flags |= WidgetFlags::Selected;
    if (HasFocusableChild()) {
        if (FocusedChild()) {
            flags |= WidgetFlags::Focused;
        } else {
            Widget* remembered = nullptr;
            for (Widget* child : children) {
                if (child->flags & WidgetFlags::Selected) {
                    remembered = child;
                    break;
                }
            }
            if (remembered)
                remembered->SetFocus();
            else
                FocusFirst();
            return true;
        }
    } else {
        // The old chain is cleared from the root before the new leaf is marked; the other way
        // round, this call could wipe the new mark as well.
        Root()->KillFocus();
        flags |= WidgetFlags::Focused;
    }
    // The parents run first, so outer widgets get OnFocusChanged before this one.
    if (parent)
        parent->SetFocus();
    OnFocusChanged();
    return true;
}

void Widget::KillFocus() {
    if (!(flags & WidgetFlags::Focused))
        return;
    // Children are cleared first, so the old leaf is notified before its ancestors.
    for (i32 i = 0; i < static_cast<i32>(children.size()); ++i) {
        Widget* child = children[i];
        child->KillFocus();
        i = IndexAfterCall(i, child, true);
    }
    flags &= ~WidgetFlags::Focused;
    OnFocusChanged();
}

void Widget::FocusFirst() {
    if (Widget* child = NextByTabOrder(children, -1))
        child->FocusFirst();
    // If a child took focus, its SetFocus has normally marked this widget already and this call
    // returns at once; without a candidate child, this widget asks for focus itself.
    SetFocus();
}

void Widget::FocusLast() {
    if (Widget* child = PrevByTabOrder(children, 32767))
        child->FocusLast();
    SetFocus();
}

bool Widget::FocusNextSibling() {
    if (!parent)
        return false;
    Widget* sibling = NextByTabOrder(parent->children, tab_order);
    if (!sibling)
        return false;
    sibling->FocusFirst();
    return true;
}

bool Widget::FocusPrevSibling() {
    if (!parent)
        return false;
    Widget* sibling = PrevByTabOrder(parent->children, tab_order);
    if (!sibling)
        return false;
    // Entering at the last leaf mirrors FocusNextSibling, so going back visits the leaves in
    // reverse order.
    sibling->FocusLast();
    return true;
}

bool Widget::FocusNext() {
    return MoveFocus(true);
}

bool Widget::FocusPrev() {
    return MoveFocus(false);
}

// First finds the focused leaf below this widget, then climbs until some level has a sibling to
// enter. With group A holding a1 and a2, followed by group B holding b1, moving forward from a2
// finds no sibling of a2, climbs to A and enters B at b1.
bool Widget::MoveFocus(bool forward) {
    Widget* w = this;
    for (;;) {
        if (!w->CanFocus())
            return false;
        // A widget off the chain is entered rather than left: focus lands on its first or last
        // leaf, or on the widget itself.
        if (!(w->flags & WidgetFlags::Focused)) {
            Widget* edge = forward ? NextByTabOrder(w->children, -1) : PrevByTabOrder(w->children, 32767);
            if (edge)
                edge->FocusEdge(forward);
            w->SetFocus();
            return true;
        }
        if (w->children.empty()) {
            if (!w->parent) {
                w->FocusEdge(forward);
                return true;
            }
            break;
        }
        Widget* leaf = w->FocusedLeaf();
        // The leaf has no focused child, so the next pass cannot jump again and the loop ends.
        if (leaf != w) {
            w = leaf;
            continue;
        }
        w->FocusEdge(forward);
        // If no child accepted focus, the widget counts as a leaf and the search goes on among its
        // siblings.
        if (w->FocusedChild())
            return true;
        break;
    }
    for (Widget* c = w; c; c = c->parent) {
        if (forward ? c->FocusNextSibling() : c->FocusPrevSibling())
            return true;
    }
    return false;
}

void Widget::FocusEdge(bool first) {
    if (first)
        FocusFirst();
    else
        FocusLast();
}

// --- Deferred deletion ---

void Widget::DeleteLater(Widget* widget) {
    if (!widget)
        return;
    for (Widget* queued : g_delete_queue) {
        // A second entry would make DeleteQueued delete the same widget twice.
        if (queued == widget)
            return;
    }
    // Hiding before detaching lets commands sent from the visibility and focus callbacks still
    // climb to the parent.
    widget->Hide();
    if (widget->parent)
        widget->parent->RemoveChild(widget);
    g_delete_queue.push_back(widget);
}

void Widget::DeleteQueued() {
    // A destructor may queue further widgets; they go in the same call.
    while (!g_delete_queue.empty()) {
        Widget* widget = g_delete_queue.back();
        // The entry is taken off before the delete, because a destructor that queues more widgets
        // would change which one is at the back.
        g_delete_queue.erase(g_delete_queue.end() - 1, g_delete_queue.end());
        delete widget;
    }
}
