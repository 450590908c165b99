// TimeBox: a label that shows the local time of day, in 24-hour or 12-hour form.
#pragma once

#include "sources/GameGui/LabelBox.h"

class TimeBox : public LabelBox {
public:
    // Steps between two looks at the clock: one a second at 30 steps a second.
    static constexpr lumora::i16 kClockInterval = 30;

    // Reads the clock every kClockInterval steps, the first time at the first update, and changes the
    // text only when the hour or the minute changed; then the children. The text never slides.
    void Update() override;

    lumora::i16 shown_hour = -1;  // -1 until the first look
    lumora::i16 shown_minute = -1;
    lumora::i32 use_24_hours = 1;  // 0: 12-hour form with " AM" or " PM"
    lumora::i16 countdown = 0;     // steps to the next look at the clock
};
