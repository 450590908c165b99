// The desktop program's entry point: the engine's shell running the game.
#include "engine/shell/shell.h"
#include "host/entry.h"
#include "sources/GameProject.h"

int WinMain(win::HINSTANCE instance, win::HINSTANCE, win::LPWSTR, int) {
    return lumora::RunShell(instance, GetAppInfo, CreateGame);
}
