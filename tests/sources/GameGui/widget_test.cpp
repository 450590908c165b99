// Widget: event routing, flag propagation, focus and tab order, command bubbling, trees changing while
// they are walked, and detaching on destruction.
#include "sources/GameGui/Widget.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/sources/GameGui/gui_probe.h"

namespace game_test {
namespace {

using lumora::InputEvent;

// root (0,0 100x100) holding a (10,10 20x20), b (20,20 20x20, above a) and c (60,60 10x10, focusable).
struct Tree {
    // Declared before the probes, which are given its address. Members are destroyed in reverse
    // order, so the log is still alive while the probes are torn down.
    Log log;
    Probe root{"root", &log};
    Probe a{"a", &log};
    Probe b{"b", &log};
    Probe c{"c", &log};

    Tree() {
        root.SetSize(100, 100);
        root.SetFocusable(true);
        // The order of adding is the stacking order: a at the bottom, c on top. Dispatch walks
        // from the last child to the first, so the expected logs read c, b, a.
        for (Probe* child : {&a, &b, &c})
            root.AddChild(child);
        a.SetPosition(10, 10);
        a.SetSize(20, 20);
        b.SetPosition(20, 20);
        b.SetSize(20, 20);
        c.SetPosition(60, 60);
        c.SetSize(10, 10);
        c.SetFocusable(true);
        // The setup calls above leave entries of their own in the log, so it is emptied to let a
        // test compare only what it triggers itself.
        log.clear();
    }
};

// One event sent to the root of a fresh Tree. The setup may be null, and as a plain function
// pointer it accepts only lambdas without captures, which is why the tree is passed in.
struct RoutingCase {
    const char* name;
    void (*setup)(Tree&);
    InputEvent event;
    Log expected;
};

class WidgetRouting : public testing::TestWithParam<RoutingCase> {};

TEST_P(WidgetRouting, ReachesTheExpectedWidgetsInOrder) {
    Tree tree;
    if (GetParam().setup)
        GetParam().setup(tree);
    tree.log.clear();
    // The parameter is shared and const, while dispatch takes the event by reference and handlers
    // may change it, so a copy is sent.
    InputEvent event = GetParam().event;
    tree.root.HandleEvent(event);
    EXPECT_EQ(tree.log, GetParam().expected);
}

// Takes the event by value, so the caller's event stays unhandled and the marked copy is returned.
InputEvent Handled(InputEvent event) {
    event.handled = 1;
    return event;
}

// The edge cases pin an inclusive hit test. Widget a starts at x 10 and is 20 wide, so x 30 still
// hits it and x 31 does not. At (25, 25) both a and b are hit, and b comes first because it was
// added later. The two key cases show that position plays no part there: (15, 15) lies inside a,
// yet the event goes to c or to no child.
INSTANTIATE_TEST_SUITE_P(
    Cases, WidgetRouting,
    testing::Values(
        RoutingCase{"pen_on_right_edge", nullptr, Event(lumora::PenDown, 30, 10), {"root:event", "a:event"}},
        RoutingCase{"pen_on_bottom_edge", nullptr, Event(lumora::PenUp, 10, 30), {"root:event", "a:event"}},
        RoutingCase{"pen_one_pixel_beyond", nullptr, Event(lumora::PenDown, 31, 10), {"root:event"}},
        RoutingCase{"overlap_reaches_both_topmost_first",
                    nullptr,
                    Event(lumora::PenMove, 25, 25),
                    {"root:event", "b:event", "a:event"}},
        RoutingCase{"topmost_consuming_stops_the_walk",
                    [](Tree& t) { t.b.consume = true; },
                    Event(lumora::PenDown, 25, 25),
                    {"root:event", "b:event"}},
        RoutingCase{"hidden_child_gets_nothing",
                    [](Tree& t) { t.a.Hide(); },
                    Event(lumora::PenDown, 15, 15),
                    {"root:event"}},
        RoutingCase{"disabled_child_gets_nothing",
                    [](Tree& t) { t.a.SetEnabled(false); },
                    Event(lumora::PenDown, 15, 15),
                    {"root:event"}},
        RoutingCase{"disabled_widget_passes_nothing",
                    [](Tree& t) { t.root.SetEnabled(false); },
                    Event(lumora::PenDown, 15, 15),
                    {}},
        RoutingCase{"handled_event_goes_nowhere", nullptr, Handled(Event(lumora::PenDown, 15, 15)), {}},
        RoutingCase{"key_goes_to_the_focused_child_only",
                    [](Tree& t) { t.c.SetFocus(); },
                    Event(lumora::KeyDown, 15, 15),
                    {"root:event", "c:event"}},
        RoutingCase{"key_without_focused_child_stops", nullptr, Event(lumora::Char, 'x'), {"root:event"}},
        RoutingCase{"broadcast_reaches_all_last_to_first",
                    nullptr,
                    Event(Broadcast, 105),
                    {"root:event", "c:event", "b:event", "a:event"}},
        RoutingCase{"broadcast_skips_hidden_and_stops_when_handled",
                    [](Tree& t) {
                        // With c hidden, b is the first child the walk reaches. It consumes the
                        // event, so a, which comes after it, gets nothing.
                        t.c.Hide();
                        t.b.consume = true;
                    },
                    Event(Broadcast, 105),
                    {"root:event", "b:event"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The pen press over a leaves the focus on c, so the key that follows still goes to c. Its log is
// emptied in between to drop the entries of the press.
TEST(WidgetEvents, KeyEventIgnoresTheChildUnderThePen) {
    Tree tree;
    tree.c.SetFocus();
    InputEvent pen = Event(lumora::PenDown, 15, 15);
    tree.root.HandleEvent(pen);
    tree.log.clear();
    InputEvent key = Key(lumora::Fire);
    tree.root.HandleEvent(key);
    EXPECT_EQ(tree.log, (Log{"root:event", "c:event"}));
}

// --- Flags ---

struct Nest {
    // The tree is top > mid > {own, leaf}. As own starts out hidden and disabled, tests can tell a
    // state a widget set itself from one it inherits through mid.
    Log log;
    Probe top{"top", &log};
    Probe mid{"mid", &log};
    Probe own{"own", &log};  // hidden and disabled in its own right
    Probe leaf{"leaf", &log};

    Nest() {
        top.AddChild(&mid);
        mid.AddChild(&own);
        mid.AddChild(&leaf);
        own.Hide();
        own.SetEnabled(false);
        log.clear();
    }
};

// Hiding mid sets ParentHidden on both children but logs only leaf, since own was not visible
// before and nothing changed for it. The children are told before the container. Showing mid
// clears ParentHidden again, and own stays invisible through its own Hidden bit.
TEST(WidgetFlagsTest, HidingAContainerHidesItsTreeAndShowingRestoresOnlyWhatWasNotHiddenByItself) {
    Nest nest;
    nest.mid.Hide();
    EXPECT_EQ(nest.log, (Log{"leaf:hidden", "mid:hidden"}));
    EXPECT_EQ(nest.leaf.flags & WidgetFlags::ParentHidden, WidgetFlags::ParentHidden);
    EXPECT_EQ(nest.own.flags & (WidgetFlags::Hidden | WidgetFlags::ParentHidden),
              WidgetFlags::Hidden | WidgetFlags::ParentHidden);

    nest.log.clear();
    nest.mid.Show();
    EXPECT_EQ(nest.log, (Log{"leaf:shown", "mid:shown"}));
    EXPECT_TRUE(nest.leaf.Visible());
    EXPECT_FALSE(nest.own.Visible());
    EXPECT_EQ(nest.own.flags & WidgetFlags::ParentHidden, 0);
}

// The widget the call was made on is told last, after its descendants, and mid is told before its
// child leaf. A second call with the same value logs nothing. As with hiding, own is left out
// because its effective state does not change.
TEST(WidgetFlagsTest, DisablingPropagatesLikeHiding) {
    Nest nest;
    nest.top.SetEnabled(false);
    EXPECT_EQ(nest.log, (Log{"mid:disabled", "leaf:disabled", "top:disabled"}));
    nest.log.clear();
    nest.top.SetEnabled(false);
    EXPECT_TRUE(nest.log.empty());
    nest.top.Enable();
    EXPECT_EQ(nest.log, (Log{"mid:enabled", "leaf:enabled", "top:enabled"}));
    EXPECT_FALSE(nest.own.Enabled());
}

// Show clears the widget's own Hidden bit, but ParentHidden from mid remains. The notification
// carries the effective state, so a call to Show is logged here as "hidden".
TEST(WidgetFlagsTest, ShowUnderAHiddenParentStillNotifiesTheWidget) {
    Nest nest;
    nest.mid.Hide();
    nest.log.clear();
    nest.own.Show();
    EXPECT_EQ(nest.log, (Log{"own:hidden"}));
    EXPECT_FALSE(nest.own.Visible());
    EXPECT_EQ(nest.own.flags & WidgetFlags::Hidden, 0);
}

// On removal the inherited ParentHidden is turned into the child's own Hidden bit, so leaf stays
// invisible without a parent and needs its own Show later. The inherited disabled state is simply
// dropped.
TEST(WidgetFlagsTest, RemovedChildKeepsTheVisibilityButNotTheDisabledStateItInherited) {
    Nest nest;
    nest.mid.Hide();
    nest.mid.SetEnabled(false);
    nest.mid.RemoveChild(&nest.leaf);
    EXPECT_EQ(nest.leaf.parent, nullptr);
    EXPECT_EQ(nest.leaf.flags & (WidgetFlags::Hidden | WidgetFlags::ParentHidden), WidgetFlags::Hidden);
    EXPECT_TRUE(nest.leaf.Enabled());
}

// Adding a child that is already in the list moves it to the back and creates no duplicate, so the
// size stays 2. Unlike RemoveChild under a hidden parent, this move must not turn ParentHidden
// into Hidden, or leaf would stay invisible after mid is shown. The focus lost through hiding does
// not come back with Show.
TEST(WidgetFlagsTest, AddingAChildAgainMovesItToTheTopWithoutHidingItInItsOwnRight) {
    Nest nest;
    nest.leaf.SetFocusable(true);
    nest.mid.SetFocusable(true);
    nest.top.SetFocusable(true);
    nest.leaf.SetFocus();
    nest.mid.Hide();
    nest.mid.AddChild(&nest.own);
    EXPECT_EQ(nest.mid.Children().back(), &nest.own);
    EXPECT_EQ(nest.mid.Children().size(), 2u);

    nest.mid.AddChild(&nest.leaf);
    EXPECT_EQ(nest.mid.Children().back(), &nest.leaf);
    EXPECT_EQ(nest.leaf.flags & WidgetFlags::Hidden, 0);
    nest.mid.Show();
    EXPECT_TRUE(nest.leaf.Visible());
    EXPECT_FALSE(nest.leaf.IsFocused());
}

// AddChild takes leaf out of mid by itself, so no RemoveChild is needed first. The new parent's
// hidden state is passed on before the screen position is worked out, and that position now builds
// on (5, 7) of other and no longer on (1, 2) of mid.
TEST(WidgetFlagsTest, AttachingToAnotherParentInheritsItsState) {
    Nest nest;
    Probe other("other", &nest.log);
    other.Hide();
    other.SetPosition(5, 7);
    nest.mid.SetPosition(1, 2);
    nest.log.clear();
    other.AddChild(&nest.leaf);
    EXPECT_EQ(nest.mid.Children().size(), 1u);
    EXPECT_EQ(nest.leaf.parent, &other);
    EXPECT_EQ(nest.log, (Log{"leaf:hidden", "leaf:screen"}));
    EXPECT_EQ(nest.leaf.screen_x, 5);
    EXPECT_EQ(nest.leaf.screen_y, 7);
}

// A screen position is the sum of the positions along the path: 100 + 10 + 3 = 113 and 200 + 20 +
// 4 = 224. Only top reports "moved", since the positions of the others relative to their parents
// are unchanged. Setting the same position again notifies nobody.
TEST(WidgetGeometry, ScreenPositionFollowsEveryAncestor) {
    Log log;
    Probe top("top", &log), mid("mid", &log), leaf("leaf", &log);
    top.AddChild(&mid);
    mid.AddChild(&leaf);
    leaf.SetPosition(3, 4);
    mid.SetPosition(10, 20);
    log.clear();
    top.SetPosition(100, 200);
    EXPECT_EQ(log, (Log{"top:moved", "top:screen", "mid:screen", "leaf:screen"}));
    EXPECT_EQ(leaf.screen_x, 113);
    EXPECT_EQ(leaf.screen_y, 224);
    log.clear();
    top.SetPosition(100, 200);
    EXPECT_TRUE(log.empty());
}

// SetSize, ResizeWidth and ResizeHeight notify once per call, which makes 3. The mark is set and
// not counted up, so dirty is 1 after three calls.
TEST(WidgetGeometry, SizeSettersAlwaysNotifyAndMarkDirty) {
    struct Sized : Widget {
        int resized = 0;
        void OnResized() override { ++resized; }
    } widget;
    widget.dirty = 0;
    widget.SetSize(0, 0);
    widget.ResizeWidth(4)->ResizeHeight(5);
    EXPECT_EQ(widget.resized, 3);
    EXPECT_EQ(widget.dirty, 1u);
    EXPECT_EQ(widget.width, 4);
    EXPECT_EQ(widget.height, 5);
}

// --- Focus ---

// form (focusable) > panel (focusable) > {x, y}, and form > z; leaves focusable.
struct FocusTree {
    // Tab orders are compared among siblings, so the same numbers recur in different parents:
    // panel 0 and z 1 inside form, x 0 and y 1 inside panel. Walked depth first this gives x, y,
    // z.
    Log log;
    Probe form{"form", &log};
    Probe panel{"panel", &log};
    Probe x{"x", &log};
    Probe y{"y", &log};
    Probe z{"z", &log};

    FocusTree() {
        for (Probe* w : {&form, &panel, &x, &y, &z})
            w->SetFocusable(true);
        form.AddChild(&panel);
        form.AddChild(&z);
        panel.AddChild(&x);
        panel.AddChild(&y);
        panel.tab_order = 0;
        z.tab_order = 1;
        x.tab_order = 0;
        y.tab_order = 1;
        log.clear();
    }

    // FocusedLeaf gives null when nothing holds the focus. The cast is valid because every widget
    // in this tree is a Probe.
    std::string Leaf() {
        Widget* leaf = form.FocusedLeaf();
        return leaf ? static_cast<Probe*>(leaf)->name : "none";
    }
};

// The old chain is blurred from the leaf up and the new one is focused from the root down. The
// form is on both chains, yet it gets a blur and then a focus. Afterwards y keeps its Selected
// mark although it has lost the focus: the mark records which child its parent would return to.
TEST(WidgetFocus, FocusingALeafClearsTheOldChainFirstThenMarksTheNewOneFromTheRootDown) {
    FocusTree t;
    ASSERT_TRUE(t.y.SetFocus());
    EXPECT_EQ(t.log, (Log{"form:focus", "panel:focus", "y:focus"}));
    t.log.clear();
    ASSERT_TRUE(t.z.SetFocus());
    // panel first hears that z took its Selected mark, while it is still on the old chain.
    EXPECT_EQ(t.log, (Log{"panel:focus", "y:blur", "panel:blur", "form:blur", "form:focus", "z:focus"}));
    EXPECT_TRUE(t.form.IsFocused());
    EXPECT_FALSE(t.panel.IsFocused());
    EXPECT_EQ(t.panel.flags & WidgetFlags::Selected, 0);
    EXPECT_NE(t.y.flags & WidgetFlags::Selected, 0);
}

// Moving to z leaves the Selected mark on y, so focusing panel goes down to y and not to x, which
// comes first in tab order.
TEST(WidgetFocus, FocusingAContainerReturnsToItsRememberedChild) {
    FocusTree t;
    t.y.SetFocus();
    t.z.SetFocus();
    ASSERT_TRUE(t.panel.SetFocus());
    EXPECT_EQ(t.Leaf(), "y");
}

// The form counts as focused while x is, being part of its chain. Focusing it therefore succeeds
// without moving the focus or notifying a widget.
TEST(WidgetFocus, SetFocusOnTheFocusedWidgetChangesNothing) {
    FocusTree t;
    t.x.SetFocus();
    t.log.clear();
    EXPECT_TRUE(t.x.SetFocus());
    EXPECT_TRUE(t.form.SetFocus());
    EXPECT_TRUE(t.log.empty());
}

// A disabled widget and one that is not focusable are both refused, and the failed calls leave no
// partial chain behind.
TEST(WidgetFocus, AWidgetThatCannotFocusIsRefused) {
    FocusTree t;
    t.y.SetEnabled(false);
    EXPECT_FALSE(t.y.SetFocus());
    t.x.SetFocusable(false);
    EXPECT_FALSE(t.x.SetFocus());
    EXPECT_EQ(t.Leaf(), "none");
}

// The whole subtree is told that it is hidden before the blur runs from y up to panel. The blur
// stops there, so the form keeps the focus, and y keeps the mark that lets panel find it again.
TEST(WidgetFocus, HidingKillsTheFocusInsideButKeepsTheMemory) {
    FocusTree t;
    t.y.SetFocus();
    t.log.clear();
    t.panel.Hide();
    EXPECT_EQ(t.log, (Log{"x:hidden", "y:hidden", "panel:hidden", "y:blur", "panel:blur"}));
    EXPECT_TRUE(t.form.IsFocused());
    EXPECT_NE(t.y.flags & WidgetFlags::Selected, 0);
}

// Without a focus, FocusNext starts at x. At either end the call returns false and leaves the
// focus where it is. Both loops rely on that: with wrapping they would not end.
TEST(WidgetFocus, TabOrderWalksForwardAndBackWithoutWrapping) {
    FocusTree t;
    std::vector<std::string> order;
    ASSERT_TRUE(t.form.FocusNext());
    order.push_back(t.Leaf());
    while (t.form.FocusNext())
        order.push_back(t.Leaf());
    EXPECT_EQ(order, (std::vector<std::string>{"x", "y", "z"}));
    EXPECT_EQ(t.Leaf(), "z");

    order.clear();
    while (t.form.FocusPrev())
        order.push_back(t.Leaf());
    EXPECT_EQ(order, (std::vector<std::string>{"y", "x"}));
    EXPECT_EQ(t.Leaf(), "x");
}

// The search for the next widget wants a tab order strictly greater than the current one. From q
// with 2 it goes on to p with 5, passing r, whose order is also 2, and then to s with 32767.
TEST(WidgetFocus, ListOrderDoesNotMatterButEqualTabOrdersHideTheLaterSibling) {
    Log log;
    Probe form("form", &log), p("p", &log), q("q", &log), r("r", &log), s("s", &log);
    form.SetFocusable(true);
    for (Probe* w : {&p, &q, &r, &s}) {
        w->SetFocusable(true);
        form.AddChild(w);
    }
    p.tab_order = 5;
    q.tab_order = 2;
    r.tab_order = 2;  // same as q, later in the list: never reached
    s.tab_order = 32767;
    form.FocusFirst();
    EXPECT_TRUE(q.IsFocused());
    EXPECT_TRUE(form.FocusNext());
    EXPECT_TRUE(p.IsFocused());
    EXPECT_TRUE(form.FocusNext());
    EXPECT_TRUE(s.IsFocused());
    EXPECT_FALSE(form.FocusNext());

    form.FocusLast();  // a tab order of 32767 is never the last
    EXPECT_TRUE(p.IsFocused());
    EXPECT_FALSE(r.IsFocused());
}

// With y disabled, going forward from x leaves panel for z. Going back enters panel again and
// lands on x, its last child that can take the focus.
TEST(WidgetFocus, TabOrderSkipsWidgetsThatCannotFocus) {
    FocusTree t;
    t.y.SetEnabled(false);
    t.x.SetFocus();
    EXPECT_TRUE(t.form.FocusNext());
    EXPECT_EQ(t.Leaf(), "z");
    EXPECT_TRUE(t.form.FocusPrev());
    EXPECT_EQ(t.Leaf(), "x");
}

// NextByTabOrder reads its limit as signed, so -4 finds neg at -3. PrevByTabOrder reads the limit
// as an unsigned 16-bit value but compares the children's orders as signed: -3 becomes 65533, and
// the highest order below that is 4, so mid is found. FirstByTabOrder passes over negative orders.
TEST(WidgetFocus, TabOrderQueries) {
    Log log;
    Probe form("form", &log), neg("neg", &log), mid("mid", &log);
    for (Probe* w : {&neg, &mid}) {
        w->SetFocusable(true);
        form.AddChild(w);
    }
    neg.tab_order = -3;
    mid.tab_order = 4;
    EXPECT_EQ(Widget::NextByTabOrder(form.children, -1), &mid);
    EXPECT_EQ(Widget::NextByTabOrder(form.children, -4), &neg);
    EXPECT_EQ(Widget::PrevByTabOrder(form.children, -1), &mid);  // -1 is read as 65535
    EXPECT_EQ(Widget::PrevByTabOrder(form.children, 4), &neg);
    EXPECT_EQ(Widget::PrevByTabOrder(form.children, -3), &mid);
    EXPECT_EQ(form.FirstByTabOrder(), &mid);
}

// --- Commands ---

TEST(WidgetCommands, CommandsClimbToTheFirstWidgetThatActsOnThem) {
    // Every level logs the id of the sender, not its own, as an unsigned 16-bit number: -2 shows
    // up as 65536 - 2 = 65534, and a leaf without an id set as 65535.
    Log log;
    Probe top("top", &log), mid("mid", &log), leaf("leaf", &log);
    top.AddChild(&mid);
    mid.AddChild(&leaf);
    leaf.SendCommand(GuiCommands::Click);
    EXPECT_EQ(log, (Log{"leaf:cmd 65535 100", "mid:cmd 65535 100", "top:cmd 65535 100"}));

    log.clear();
    // A widget that swallows commands still receives this one, so mid is logged and the climb ends
    // before top.
    mid.swallow_commands = true;
    leaf.id = 7;
    leaf.SendCommand(GuiCommands::Changed);
    EXPECT_EQ(log, (Log{"leaf:cmd 7 101", "mid:cmd 7 101"}));

    log.clear();
    leaf.id = -2;
    mid.swallow_commands = false;
    leaf.SendCommand(GuiCommands::Pressed);
    EXPECT_EQ(log.back(), "top:cmd 65534 104");
}

// --- Trees changing while walked ---

TEST(WidgetWalks, AChildRemovingItselfDuringDispatchDoesNotStopTheWalk) {
    // The children are a, b, c and the walk runs from the back. When b leaves during its own
    // handler, the walk must still get to a.
    Tree tree;
    tree.b.on_event = [&](InputEvent&) { tree.root.RemoveChild(&tree.b); };
    InputEvent event = Event(Broadcast, 105);
    tree.root.HandleEvent(event);
    EXPECT_EQ(tree.log, (Log{"root:event", "c:event", "b:event", "a:event"}));
    EXPECT_EQ(tree.root.Children().size(), 2u);
}

// Here c has had its event before b removes it. The list gets shorter behind the walk, and neither
// b nor a may be visited twice or left out because of it.
TEST(WidgetWalks, AChildRemovingASiblingItAlreadyPassedVisitsNoneTwice) {
    Tree tree;
    tree.b.on_event = [&](InputEvent&) { tree.root.RemoveChild(&tree.c); };
    InputEvent event = Event(Broadcast, 105);
    tree.root.HandleEvent(event);
    EXPECT_EQ(tree.log, (Log{"root:event", "c:event", "b:event", "a:event"}));
}

// The next child in line is taken out before its turn. It must not get the event, since it no
// longer belongs to the root.
TEST(WidgetWalks, AChildRemovingTheSiblingBelowItSkipsThatSibling) {
    Tree tree;
    tree.b.on_event = [&](InputEvent&) { tree.root.RemoveChild(&tree.a); };
    InputEvent event = Event(Broadcast, 105);
    tree.root.HandleEvent(event);
    EXPECT_EQ(tree.log, (Log{"root:event", "c:event", "b:event"}));
}

// Adding b again turns the list from a, b, c into a, c, b. Now c stands where b was, but the walk
// goes on to a without repeating c or b.
TEST(WidgetWalks, AChildMovedToTheTopDuringDispatchIsNotVisitedAgain) {
    Tree tree;
    tree.b.on_event = [&](InputEvent&) { tree.root.AddChild(&tree.b); };
    InputEvent event = Event(Broadcast, 105);
    tree.root.HandleEvent(event);
    EXPECT_EQ(tree.log, (Log{"root:event", "c:event", "b:event", "a:event"}));
    EXPECT_EQ(tree.root.Children().back(), &tree.b);
}

TEST(WidgetWalks, UpdateReachesEveryRemainingChildOnceWhenOneLeaves) {
    Log log;
    Probe root("root", &log);
    struct Leaver : Probe {
        using Probe::Probe;
        // The base update runs first so that the call is logged, and parent is read while the
        // widget is still attached, because RemoveChild sets it to null. Updates run from first to
        // last, so second slides into the freed place and must not be skipped.
        void Update() override {
            Probe::Update();
            parent->RemoveChild(this);
        }
    } first("first", &log);
    Probe second("second", &log), third("third", &log);
    root.AddChild(&first);
    root.AddChild(&second);
    root.AddChild(&third);
    second.Hide();  // hidden widgets are updated too
    log.clear();
    root.Update();
    EXPECT_EQ(log, (Log{"root:update", "first:update", "second:update", "third:update"}));
}

// DeleteLater hides and detaches the widget at once but leaves the object alive. That matters
// because the running handler is stored in the widget itself. The dispatch goes on to a, and
// doomed may still be read until DeleteQueued frees it; the test does not delete it.
TEST(WidgetWalks, AWidgetDeletedFromItsOwnHandlerLivesUntilTheQueueIsEmptied) {
    Tree tree;
    Probe* doomed = new Probe("doomed", &tree.log);
    doomed->SetSize(100, 100);
    tree.root.AddChild(doomed);
    doomed->on_event = [doomed](InputEvent&) { Widget::DeleteLater(doomed); };
    tree.log.clear();
    InputEvent event = Event(lumora::PenDown, 15, 15);
    tree.root.HandleEvent(event);
    EXPECT_EQ(tree.log, (Log{"root:event", "doomed:event", "doomed:hidden", "a:event"}));
    EXPECT_EQ(doomed->parent, nullptr);
    Widget::DeleteQueued();  // under ASan a use after free would fail here or above
    EXPECT_EQ(tree.root.Children().size(), 3u);
}

// --- Lifetime ---

TEST(WidgetLifetime, DestroyingAParentDetachesItsChildrenWithoutDeletingThem) {
    Log log;
    Probe child("child", &log);
    {
        Probe parent("parent", &log);
        parent.AddChild(&child);
        parent.Hide();
    }
    EXPECT_EQ(child.parent, nullptr);
    EXPECT_EQ(child.flags & (WidgetFlags::Hidden | WidgetFlags::ParentHidden), WidgetFlags::Hidden);
}

// The child is added before keep, so keep has a previous sibling until the block ends. Destroying
// the child must clear that link as well as the list entry.
TEST(WidgetLifetime, DestroyingAChildTakesItOutOfItsParent) {
    Log log;
    Probe parent("parent", &log);
    Probe keep("keep", &log);
    {
        auto child = std::make_unique<Probe>("child", &log);
        parent.AddChild(child.get());
        parent.AddChild(&keep);
    }
    ASSERT_EQ(parent.Children().size(), 1u);
    EXPECT_EQ(parent.Children()[0], &keep);
    EXPECT_EQ(keep.PrevSibling(), nullptr);
}

}  // namespace
}  // namespace game_test
