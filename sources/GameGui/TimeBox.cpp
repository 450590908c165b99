// TimeBox: the clock text from the platform's local time.
#include "sources/GameGui/TimeBox.h"

#include "engine/core/text.h"
#include "host/services.h"

using namespace lumora;

// Counts update steps down and polls the local clock when the count reaches zero, rebuilding the
// label text only if the hour or minute differs from the one last shown.
void TimeBox::Update() {
    if (countdown == 0) {
        const host::LocalTime now = host::GetLocalTime();
        const i16 hour = static_cast<i16>(now.hour);
        const i16 minute = static_cast<i16>(now.minute);
        if (hour != shown_hour || minute != shown_minute) {
            i32 shown = hour;
            if (!use_24_hours) {
                // Hours 0 and 12 both give 0 here and become 12, so 00:05 reads 12:05 AM and 13:05
                // reads 1:05 PM.
                shown = hour % 12;
                if (shown == 0)
                    shown = 12;
            }
            WString clock = IntToWStr(shown);
            clock += u':';
            if (minute < 10)
                clock += u'0';
            clock += IntToWStr(minute);
            if (!use_24_hours)
                clock += hour < 12 ? u" AM" : u" PM";
            SetText(clock);
            shown_hour = hour;
            shown_minute = minute;
        }
        countdown = kClockInterval;
    }
    --countdown;
    UpdateChildren();
}
