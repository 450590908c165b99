// FocusedFrame: a focusable frame that shows one picture while focused and another otherwise.
#pragma once

#include "sources/GameGui/Frame.h"

class FocusedFrame : public Frame {
public:
    FocusedFrame();

    void OnEnabledChanged() override { UpdatePicture(); }
    void OnFocusChanged() override { UpdatePicture(); }
    // The children first; then a PenDown focuses the frame, whether or not a child took the event. The
    // frame never marks the event handled.
    void HandleEvent(lumora::InputEvent& event) override;
    // Stores both pictures (not owned) and shows the one the state asks for.
    virtual void SetPictures(const lumora::Picture* normal, const lumora::Picture* focused);
    // The input of a choosable row: the children first; a tap focuses the frame, and a tap on the frame
    // that already had the focus, or Fire while focused, sends Click with the frame's id and marks the
    // event handled. A first tap thus only selects, unless click_on_touch is set: then every tap clicks.
    void HandleChoiceEvent(lumora::InputEvent& event, bool click_on_touch = false);

    // focused_picture while focused, or while disabled but still remembered (Selected) when
    // focus_when_selected is set; normal_picture otherwise.
    void UpdatePicture();
    void EnableFocusWhenSelected() { focus_when_selected = 1; }

    const lumora::Picture* normal_picture = nullptr;
    const lumora::Picture* focused_picture = nullptr;
    lumora::u32 focus_when_selected = 1;
};
