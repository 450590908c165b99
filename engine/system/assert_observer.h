// What the program's assertions have reported: their count, and an observer for tools that record them.
#pragma once

#include "engine/core/types.h"

namespace lumora {

// Assertions reported in this process; the program ends with a failure status when any was.
u32 FailedAssertCount();

// Called with every failed assertion before it is reported; for tools that count them (fuzz targets).
using AssertObserver = void (*)(const char* expression, const char* file, int line);
void SetAssertObserver(AssertObserver observer);

}  // namespace lumora
