// State that the kit's test hooks override; normal runs leave every override off.
#pragma once

#include <string>

namespace host::kit::detail {

struct KitHooks {
    bool fail_open = false;    // Speaker::Open finds no output at all
    bool null_output = false;  // Speaker::Open opens no device; tests pull the samples
    bool fail_device = false;  // the opening thread finds no device, not even the silent one
    std::string fake_machine;  // non-empty: the folder that stands for the machine's playback places
};

KitHooks& KitHookState();

// Holds the device's opening threads before they touch the audio system while on; turning it off lets
// every held opening go on.
void HoldOpening(bool on);
// Where an opening thread waits while the hold is on.
void WaitWhileOpeningHeld();

}  // namespace host::kit::detail
