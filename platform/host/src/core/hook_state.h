// State that the test hooks override; normal runs leave every override off.
#pragma once

#include <cstdint>

#include "host/services.h"

namespace host::detail {

struct FaultCount {
    char api[32];
    uint32_t count;
};

struct HookState {
    bool manual_clock = false;
    uint32_t manual_tick = 0;

    bool fixed_local_time = false;
    LocalTime local_time{};

    bool fixed_memory = false;
    uint32_t memory = 0;

    // Read in place of /proc/meminfo when set; -1 when the file could not be opened.
    bool meminfo_override = false;
    int meminfo_fd = -1;

    bool fail_renames = false;

    bool module_path_override = false;
    char module_path[512] = {};

    // Replaces the session part of instance endpoint names when not empty.
    char instance_namespace[64] = {};

    bool fixed_desktop_size = false;
    int32_t desktop_width = 0;
    int32_t desktop_height = 0;
    int32_t desktop_bits_per_pixel = 0;  // 0: the backend's

    bool tolerate_unexpected = false;

    FaultCount faults[8] = {};

    void (*on_present)(void* user) = nullptr;
    void* on_present_user = nullptr;
};

HookState& Hooks();

}  // namespace host::detail
