// Selector: a left/right chooser of a value 0..max_value, optionally wrapping around, with two arrow
// buttons beside a frame in which the owner shows the value.
#pragma once

#include "engine/core/types.h"
#include "sources/GameGui/Button.h"
#include "sources/GameGui/Frame.h"
#include "sources/GameGui/Widget.h"

// Every step and SetValue sends Changed with the selector's id, also when the value stays. The arrows go
// through the owning form's press delay: the value changes when their Click arrives.
class Selector : public Widget {
public:
    Selector();

    // FocusGained or FocusLost with the selector's id.
    void OnFocusChanged() override;
    // A tap focuses the selector before the arrows see it; Left and Right press the arrows.
    void HandleEvent(lumora::InputEvent& event) override;
    // The arrows' clicks step the value and go no further; everything else goes to the parent.
    void OnCommand(lumora::u16 command_id, lumora::u16 code) override;

    // The right arrow at the right edge, the left arrow at the left edge, both centred vertically; the
    // value frame centred. The owner sizes all three.
    void Layout();
    void SetValue(lumora::u16 v);
    // Past max_value: around to the start with wrap, else max_value.
    void Increase(lumora::u16 n);
    // Below 0: around from max_value with wrap, else 0.
    void Decrease(lumora::u16 n);
    void Next() { Increase(1); }
    void Previous() { Decrease(1); }
    Selector* SetWrap() {
        wrap = 1;
        return this;
    }
    // Neither clamps the value nor sends anything.
    Selector* SetMax(lumora::u16 m) {
        max_value = m;
        return this;
    }

    Frame value_frame;
    Button right_arrow;  // id 0
    Button left_arrow;   // id 1
    lumora::u16 value = 0;
    lumora::u16 max_value = 0;
    lumora::u32 wrap = 0;
};
