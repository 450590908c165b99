// Form: the window stack (show, re-stack, close), modal children, the press delay with its click, and
// dragging.
#include "sources/GameGui/Form.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "sources/GameGui/Button.h"
#include "tests/sources/GameGui/gui_probe.h"

namespace game_test {
namespace {

using lumora::InputEvent;

// Puts its name and the hook that ran into a log shared by several forms, so one comparison checks
// both which callbacks ran and their order across the whole stack.
class LoggedForm : public Form {
public:
    LoggedForm(std::string form_name, Log* form_log) : name(std::move(form_name)), log(form_log) {}

    // Logs before it forwards to Form, so an entry marks the moment the hook was entered. The show
    // and hide hooks pass on to the base class, while the activate and modal hooks only log.
    void OnShow() override {
        log->push_back(name + ":show");
        Form::OnShow();
    }
    void OnHide() override {
        log->push_back(name + ":hide");
        Form::OnHide();
    }
    void OnActivate() override { log->push_back(name + ":activate"); }
    void OnShowModal() override { log->push_back(name + ":modal"); }

    std::string name;
    // Not owned, so the log has to outlive each form that writes to it.
    Log* log;
};

// A screen holding the stack's base and four forms, as the GUI root holds its menus; each form carries a
// focusable button in its frame.
class FormStack : public testing::Test {
protected:
    // The setup order matters: forms join the screen and get their buttons first, then the base is
    // shown, and the log is emptied last so that a test starts with no entries of its own.
    FormStack() {
        screen.SetFocusable(true);
        screen.SetSize(320, 240);
        for (LoggedForm* form : {&base, &a, &b, &c, &m}) {
            screen.AddChild(form);
            form->SetSize(100, 100);
        }
        // Button i goes to form i of Forms(), and its id is the same index, so buttons[1] belongs
        // to a. It covers 10 to 30 on both axes of its form, which is why a tap at (15, 15) hits
        // it while the form stands at the origin.
        for (size_t i = 0; i < 5; ++i) {
            LoggedForm* form = Forms()[i];
            buttons[i].id = static_cast<lumora::i16>(i);
            buttons[i].SetSize(20, 20);
            buttons[i].SetPosition(10, 10);
            form->frame.AddChild(&buttons[i]);
        }
        base.ShowForm(&base);
        log.clear();
    }

    // The order has to match the indices of the buttons array, and it also fixes the order in
    // which Enabled() lists its names.
    std::vector<LoggedForm*> Forms() { return {&base, &a, &b, &c, &m}; }

    // The forms from the base to the top, following the links.
    std::vector<std::string> Stack() {
        std::vector<std::string> names;
        for (Form* form = &base; form; form = form->top_form) {
            // The cast holds because the forms linked into the fixture's stack are LoggedForm
            // objects; a plain Form shown there would break it.
            names.push_back(static_cast<LoggedForm*>(form)->name);
            // Checks the way back as well: the form above must name this one as its opener. A
            // mismatch adds a marker that no expected list contains, so a half-updated link fails
            // the comparison.
            if (form->top_form && form->top_form->opener != form)
                names.push_back("<broken link>");
        }
        return names;
    }

    // The forms that are enabled, in list order.
    std::vector<std::string> Enabled() {
        std::vector<std::string> names;
        for (LoggedForm* form : Forms()) {
            if (form->Enabled())
                names.push_back(form->name);
        }
        return names;
    }

    // A form counts only if its focus chain ends in its own button, which is the first child of
    // its frame because the constructor added it first. A host whose chain runs on into a modal
    // child therefore does not match, and the search continues to that child.
    std::string FocusedForm() {
        for (LoggedForm* form : Forms()) {
            Widget* leaf = form->FocusedLeaf();
            if (leaf && leaf == form->frame.Children()[0])
                return form->name;
        }
        return "none";
    }

    // The state a form must be in after Close: hidden, disabled and free of both stack links and
    // the modal link.
    bool Idle(const Form& form) {
        return !form.Visible() && !form.Enabled() && !form.opener && !form.top_form && !form.modal_host;
    }

    // Declared first and so destroyed last, after the screen and the forms that hold a pointer to
    // it.
    Log log;
    CommandLog screen{&log};
    LoggedForm base{"base", &log};
    LoggedForm a{"a", &log};
    LoggedForm b{"b", &log};
    LoggedForm c{"c", &log};
    LoggedForm m{"m", &log};
    Button buttons[5];
};

TEST_F(FormStack, ANewFormIsHiddenAndDisabled) {
    Form form;
    EXPECT_FALSE(form.Visible());
    EXPECT_FALSE(form.Enabled());
    EXPECT_TRUE(form.IsFocusable());
    ASSERT_EQ(form.Children().size(), 2u);
    // The order of the two children is part of the contract: the modal layer comes after the
    // frame, which puts modal forms above the form's own content.
    EXPECT_EQ(form.Children()[0], &form.frame);
    EXPECT_EQ(form.Children()[1], &form.modal_layer);
    // Resizing the form has to resize both children; one dimension is checked on each.
    form.SetSize(30, 40);
    EXPECT_EQ(form.frame.width, 30);
    EXPECT_EQ(form.modal_layer.height, 40);
}

TEST_F(FormStack, ShowingStacksOnTheTopFormAndDisablesIt) {
    base.ShowForm(&a);
    EXPECT_EQ(log, (Log{"a:activate", "a:show"}));
    base.ShowForm(&b);  // lands on a, the top
    EXPECT_EQ(Stack(), (std::vector<std::string>{"base", "a", "b"}));
    EXPECT_EQ(Enabled(), (std::vector<std::string>{"b"}));
    EXPECT_EQ(FocusedForm(), "b");
    // Being covered takes away the enabled state only. The lower forms stay visible.
    EXPECT_TRUE(a.Visible());
    EXPECT_TRUE(base.Visible());
}

TEST_F(FormStack, ShowingTheTopAgainReactivatesWithoutChangingTheStack) {
    base.ShowForm(&a);
    log.clear();
    base.ShowForm(&a);
    // The form was already visible, so there is an activation but no second show.
    EXPECT_EQ(log, (Log{"a:activate"}));
    EXPECT_EQ(Stack(), (std::vector<std::string>{"base", "a"}));
    EXPECT_EQ(FocusedForm(), "a");
}

TEST_F(FormStack, ShowingAFormFromTheMiddleMovesItToTheTop) {
    base.ShowForm(&a);
    base.ShowForm(&b);
    base.ShowForm(&c);
    log.clear();
    base.ShowForm(&a);
    EXPECT_EQ(Stack(), (std::vector<std::string>{"base", "b", "c", "a"}));
    // Taking a out restacks b and then c, activating each, before a lands on top. No form was
    // hidden on the way, so no show or hide is logged.
    EXPECT_EQ(log, (Log{"b:activate", "c:activate", "a:activate"}));
    EXPECT_EQ(Enabled(), (std::vector<std::string>{"a"}));
    EXPECT_EQ(FocusedForm(), "a");
}

TEST_F(FormStack, ClosingTheTopHandsEnabledAndFocusToTheFormBelow) {
    base.ShowForm(&a);
    base.ShowForm(&b);
    log.clear();
    b.Close();
    EXPECT_EQ(log, (Log{"b:hide"}));  // a never became hidden: it is not shown again
    EXPECT_TRUE(Idle(b));
    EXPECT_EQ(Stack(), (std::vector<std::string>{"base", "a"}));
    EXPECT_EQ(Enabled(), (std::vector<std::string>{"a"}));
    EXPECT_EQ(FocusedForm(), "a");
}

TEST_F(FormStack, ClosingAFormInTheMiddleStacksTheFormsAboveItOnTheFormBelow) {
    base.ShowForm(&a);
    base.ShowForm(&b);
    base.ShowForm(&c);
    b.Close();
    EXPECT_TRUE(Idle(b));
    // c stood on b and now stands on a; Stack() also proves that c's opener was changed along with
    // a's top_form.
    EXPECT_EQ(Stack(), (std::vector<std::string>{"base", "a", "c"}));
    EXPECT_TRUE(c.Visible());
    EXPECT_EQ(Enabled(), (std::vector<std::string>{"c"}));
    EXPECT_EQ(FocusedForm(), "c");
}

TEST_F(FormStack, ClosingTheBaseOfAStackKeepsTheFormsAboveTogether) {
    base.ShowForm(&a);
    base.ShowForm(&b);
    a.Close();
    EXPECT_EQ(Stack(), (std::vector<std::string>{"base", "b"}));
    base.Close();
    EXPECT_TRUE(Idle(base));
    // b has become the bottom of its own stack, so it has no opener, and it is not closed together
    // with the base.
    EXPECT_EQ(b.opener, nullptr);
    EXPECT_TRUE(b.Visible());
}

TEST_F(FormStack, AModalChildLivesInsideItsHostWithoutDisablingIt) {
    base.ShowForm(&a);
    log.clear();
    a.ShowModal(&m);
    // A modal form gets the modal hook in place of the activate hook, and again before the show
    // hook.
    EXPECT_EQ(log, (Log{"m:modal", "m:show"}));
    EXPECT_EQ(m.parent, &a.modal_layer);
    EXPECT_EQ(m.modal_host, &a);
    EXPECT_EQ(Enabled(), (std::vector<std::string>{"a", "m"}));
    EXPECT_EQ(FocusedForm(), "m");

    // The modal layer is the host's topmost child: a tap on both buttons reaches the modal one.
    m.SetPosition(0, 0);
    // Both forms stand at the origin, so (15, 15) lies on the button of each.
    InputEvent tap = Event(lumora::PenDown, 15, 15);
    a.HandleEvent(tap);
    EXPECT_EQ(a.press_delay, 0u);
    // Each form counts its own delay: the press started one in m and left that of the host at
    // zero.
    EXPECT_EQ(m.press_delay, 4u);
}

TEST_F(FormStack, ClosingAModalChildLeavesTheHostEnabledWithoutFocusedChild) {
    base.ShowForm(&a);
    a.ShowModal(&m);
    m.Close();
    EXPECT_TRUE(Idle(m));
    EXPECT_TRUE(a.modal_layer.Children().empty());
    EXPECT_TRUE(a.Enabled());
    // The focus chain ends in the empty modal layer: keys reach nothing until something is focused.
    EXPECT_EQ(a.FocusedLeaf(), &a.modal_layer);
    InputEvent fire = Key(lumora::Fire);
    a.HandleEvent(fire);
    EXPECT_FALSE(buttons[1].pressed);
}

TEST_F(FormStack, ShowingAStackedFormModallyTakesItOutOfTheStack) {
    base.ShowForm(&a);
    base.ShowForm(&b);
    base.ShowForm(&c);
    a.ShowModal(&b);
    // Going modal closes the gap as Close does: c is linked to a, and b keeps only its link to the
    // host.
    EXPECT_EQ(Stack(), (std::vector<std::string>{"base", "a", "c"}));
    EXPECT_EQ(b.modal_host, &a);
    EXPECT_EQ(b.opener, nullptr);
    EXPECT_EQ(b.top_form, nullptr);

    // A stack call on a modal child goes to its host's stack.
    b.ShowForm(&m);
    EXPECT_EQ(Stack(), (std::vector<std::string>{"base", "a", "c", "m"}));
    // Showing the modal child on the stack takes it out of the host.
    base.ShowForm(&b);
    EXPECT_EQ(b.modal_host, nullptr);
    EXPECT_TRUE(a.modal_layer.Children().empty());
    EXPECT_EQ(Stack(), (std::vector<std::string>{"base", "a", "c", "m", "b"}));
}

TEST_F(FormStack, ClosingAHostClosesItsModalChildrenTopmostFirst) {
    base.ShowForm(&a);
    a.ShowModal(&m);
    // c is added after m and is therefore the topmost one. Each of the two receives the hide hook
    // twice when the host closes, so OnHide has to cope with a repeated call.
    a.ShowModal(&c);
    log.clear();
    a.Close();
    // Hiding the host hides its tree first; then the modal children are closed, topmost first.
    EXPECT_EQ(log, (Log{"m:hide", "c:hide", "a:hide", "c:hide", "m:hide"}));
    EXPECT_TRUE(Idle(c));
    EXPECT_TRUE(Idle(m));
    EXPECT_EQ(FocusedForm(), "base");
}

TEST_F(FormStack, AStackBaseIsNeverStackedOnItsOwnStack) {
    base.ShowForm(&a);
    // Stacking the base on a would link the two in a ring, and a walk along top_form such as the
    // one in Stack() would never end.
    a.ShowForm(&base);
    EXPECT_EQ(Stack(), (std::vector<std::string>{"base", "a"}));
    EXPECT_EQ(base.opener, nullptr);
    EXPECT_TRUE(a.Enabled());
}

TEST_F(FormStack, AFormIsNeverShownModallyInsideItself) {
    base.ShowForm(&a);
    a.ShowModal(&m);
    // m already lives inside a, so putting a inside m, or m inside itself, would make the parent
    // chain circular. Both calls must leave everything as it was.
    m.ShowModal(&a);
    m.ShowModal(&m);
    EXPECT_EQ(a.modal_host, nullptr);
    EXPECT_EQ(m.parent, &a.modal_layer);
    EXPECT_TRUE(m.modal_layer.Children().empty());
}

TEST_F(FormStack, ADestroyedFormLeavesNoLinkToItBehind) {
    // Held on the heap so that the form can be destroyed in the middle of the test while it is
    // still stacked and still hosts a modal child.
    auto doomed = std::make_unique<LoggedForm>("doomed", &log);
    auto modal = std::make_unique<LoggedForm>("modal", &log);
    base.ShowForm(&a);
    base.ShowForm(doomed.get());
    base.ShowForm(&b);
    doomed->ShowModal(modal.get());
    doomed.reset();
    // Destruction differs from Close here: the forms below and above are unlinked but not joined,
    // so b does not end up on a.
    EXPECT_EQ(a.top_form, nullptr);
    EXPECT_EQ(b.opener, nullptr);
    EXPECT_EQ(modal->modal_host, nullptr);
    EXPECT_EQ(modal->parent, nullptr);
}

// --- The press delay ---

TEST_F(FormStack, APressClicksOnTheFourthUpdateAndSwallowsInputMeanwhile) {
    base.ShowForm(&a);
    Button& button = buttons[1];
    log.clear();
    InputEvent tap = Event(lumora::PenDown, 15, 15);
    a.HandleEvent(tap);
    EXPECT_TRUE(button.pressed);
    EXPECT_EQ(a.press_delay, 4u);

    InputEvent again = Event(lumora::PenDown, 15, 15);
    a.HandleEvent(again);
    // Input during the delay is marked as handled but has no other effect; the countdown stays at
    // 4 instead of starting again.
    EXPECT_EQ(again.handled, 1u);
    InputEvent fire = Key(lumora::Fire);
    a.HandleEvent(fire);
    EXPECT_EQ(fire.handled, 1u);
    EXPECT_EQ(a.press_delay, 4u);

    // Three updates must pass without a command. The fourth one sends it and releases the button.
    for (int tick = 1; tick <= 3; ++tick) {
        a.Update();
        ASSERT_TRUE(log.empty()) << "tick " << tick;
    }
    a.Update();
    EXPECT_EQ(log, (Log{"screen:cmd 1 100"}));
    EXPECT_FALSE(button.pressed);
}

TEST_F(FormStack, BroadcastsPassDuringTheDelayAndOnlyPressedButtonsClick) {
    base.ShowForm(&a);
    Button other;
    other.id = 9;
    other.SetPosition(50, 50);
    other.SetSize(10, 10);
    a.frame.AddChild(&other);
    InputEvent tap = Event(lumora::PenDown, 15, 15);
    a.HandleEvent(tap);
    log.clear();
    // Sending the broadcast by hand ends the press without any updates. It has to get through
    // although pen and key input is held back at this point, and it stays unhandled so that it can
    // reach every button.
    InputEvent over = Event(Broadcast, GuiCommands::PressDelayOver);
    a.HandleEvent(over);
    EXPECT_EQ(over.handled, 0u);
    EXPECT_EQ(log, (Log{"screen:cmd 1 100"}));
}

TEST_F(FormStack, MovingTheFocusAwayCancelsThePress) {
    base.ShowForm(&a);
    Button other;
    a.frame.AddChild(&other);
    InputEvent fire = Key(lumora::Fire);
    a.HandleEvent(fire);
    ASSERT_TRUE(buttons[1].pressed);
    // The release happens at once with the focus change, not at the end of the delay.
    other.SetFocus();
    EXPECT_FALSE(buttons[1].pressed);
    log.clear();
    // Four updates are the full length of the delay, so a click that had survived the focus change
    // would show up in the log.
    for (int tick = 0; tick < 4; ++tick)
        a.Update();
    EXPECT_TRUE(log.empty());
}

TEST_F(FormStack, HidingTheFormEndsThePressDelay) {
    base.ShowForm(&a);
    InputEvent fire = Key(lumora::Fire);
    a.HandleEvent(fire);
    a.Close();
    // Without the reset, a form closed during a press would still hold a running delay when it is
    // shown again.
    EXPECT_EQ(a.press_delay, 0u);
}

// --- Dragging ---

TEST_F(FormStack, ADraggableFormFollowsThePenBetweenPressAndRelease) {
    base.ShowForm(&a);
    a.draggable = 1;
    // The form now covers 100 to 200 by 50 to 150, and its button 110 to 130 by 60 to 80.
    a.SetPosition(100, 50);
    // A move over the form without a press before it must not drag.
    InputEvent early = Event(lumora::PenMove, 150, 90);
    a.HandleEvent(early);
    EXPECT_EQ(a.x, 100);

    InputEvent down = Event(lumora::PenDown, 150, 90);  // beside the button
    a.HandleEvent(down);
    EXPECT_EQ(down.handled, 1u);
    // The pen went 10 right and 5 up from the press point, so the form goes from (100, 50) to
    // (110, 45), and its button follows to 110 + 10 = 120 on the screen.
    InputEvent move = Event(lumora::PenMove, 160, 85);
    a.HandleEvent(move);
    EXPECT_EQ(a.x, 110);
    EXPECT_EQ(a.y, 45);
    EXPECT_EQ(buttons[1].screen_x, 120);
    // The form now ends at x = 210 and y = 145, so this point lies outside it and the move is
    // ignored, although the drag is still on.
    InputEvent outside = Event(lumora::PenMove, 300, 200);
    a.HandleEvent(outside);
    EXPECT_EQ(a.x, 110);
    InputEvent up = Event(lumora::PenUp, 160, 85);
    a.HandleEvent(up);
    EXPECT_EQ(a.dragging, 0u);
    // This point lies inside the form, so only the release can explain that the form stays put.
    InputEvent after = Event(lumora::PenMove, 170, 95);
    a.HandleEvent(after);
    EXPECT_EQ(a.x, 110);
}

}  // namespace
}  // namespace game_test
