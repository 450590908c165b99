// Reporting of failed assertions to the system log.
#include "engine/system/assert.h"

#include <cstdio>

#include "engine/core/text.h"
#include "engine/system/assert_observer.h"
#include "engine/system/system.h"
#include "host/services.h"

namespace lumora {

namespace {

AssertObserver g_observer = nullptr;
u32 g_failed_asserts = 0;

}  // namespace

u32 FailedAssertCount() {
    return g_failed_asserts;
}

void SetAssertObserver(AssertObserver observer) {
    g_observer = observer;
}

void ReportAssertFailure(const char* expression, const char* file, int line) {
    ++g_failed_asserts;
    if (g_observer)
        g_observer(expression, file, line);
    System* system = System::Current();
    if (!system) {
        fprintf(stderr, "ERROR: assert failed `%s`, file: %s:%d\n", expression, file, line);
        return;
    }
    system->line = "ERROR: assert failed `";
    system->line += expression;
    system->line += "`, file: ";
    system->line += file;
    system->line += ":";
    system->line += IntToStr(line);
    system->Log(system->line);
    host::SignalDebugger();
    system->RequestQuit();
}

}  // namespace lumora
