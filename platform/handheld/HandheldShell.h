// The handheld program's shell: entry, window procedure and the key list shared with the key map.
#pragma once

#include "engine/shell/shell.h"
#include "host/wince.h"

namespace lumora {

// The Game API's default key list, copied by System::InitInput and read by TranslateKey.
win::GXKeyList& DefaultKeys();

// The handheld program's whole life (WinMain's work): start-up, the run loop, shutdown. Returns 0 after a
// normal end (or when another instance runs), kExitFailure when a start-up step failed or an assertion ended
// the program.
int RunHandheld(win::HINSTANCE instance, GetAppInfoFunction get_app_info, CreateGameFunction create_game);

}  // namespace lumora
