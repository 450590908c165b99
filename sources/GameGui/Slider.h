// Slider: a vertical scroll bar of a value 0..max_value with a thumb on a track and two step buttons; the
// thumb is at the bottom for 0 and at the top for max_value.
#pragma once

#include "engine/core/types.h"
#include "sources/GameGui/Button.h"
#include "sources/GameGui/Frame.h"
#include "sources/GameGui/Widget.h"

// Every change of the value sends Changed with the slider's id. The step buttons go through the owning
// form's press delay. A pen on the track (pressed or dragged) sets the value by its height; a slider
// whose track has no length (not taller than its buttons and thumb) ignores the pen.
class Slider : public Widget {
public:
    Slider();

    // The step buttons first; then a pen inside the track range sets the value.
    void HandleEvent(lumora::InputEvent& event) override;
    // The step buttons' clicks step the value and go no further; everything else goes to the parent.
    void OnCommand(lumora::u16 command_id, lumora::u16 code) override;

    // The buttons at the top and bottom, the track between them, all centred across; the thumb's range
    // (track_top..track_bottom, in the slider's own pixels) is the track less half a thumb at each end.
    void Layout();
    // Moves the thumb to the value: its centre at the bottom of the range for 0, at the top for max_value.
    void UpdateThumb();
    void SetValue(lumora::u16 v);
    // Lowering the maximum under the value clamps the value and sends Changed; else only the thumb moves.
    void SetMax(lumora::u16 m);
    // Up by n, at most max_value.
    void StepForward(lumora::u16 n);
    // Down by n, at least 0.
    void StepBack(lumora::u16 n);
    void Increment() { StepForward(1); }
    void Decrement() { StepBack(1); }

    Frame track;
    Frame thumb;
    Button up_button;    // id 0
    Button down_button;  // id 1
    lumora::u16 value = 0;
    lumora::u16 max_value = 0;
    lumora::i16 track_top = 0;     // the thumb centre's highest y
    lumora::i16 track_bottom = 0;  // its lowest y
};
