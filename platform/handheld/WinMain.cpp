// The handheld program's entry point: the handheld shell running the game.
#include "host/entry.h"
#include "platform/handheld/HandheldShell.h"
#include "sources/GameProject.h"

int WinMain(win::HINSTANCE instance, win::HINSTANCE, win::LPWSTR, int) {
    return lumora::RunHandheld(instance, GetAppInfo, CreateGame);
}
