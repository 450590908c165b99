// EffectCounter: raising and lowering the counters of overlapping effects on actors.
#pragma once

#include "engine/system/assert.h"

// Raises counter unless it stands at 255; lowers it unless it is 0. At its end the counter stays and the
// expression is reported as a failed assertion: a wrapped count would switch its effect off or on.
template <typename Counter>
bool CountUp(Counter& counter, const char* expression, const char* file, int line) {
    if (counter >= 255) {
        lumora::ReportAssertFailure(expression, file, line);
        return false;
    }
    ++counter;
    return true;
}

template <typename Counter>
bool CountDown(Counter& counter, const char* expression, const char* file, int line) {
    if (counter == 0) {
        lumora::ReportAssertFailure(expression, file, line);
        return false;
    }
    --counter;
    return true;
}
