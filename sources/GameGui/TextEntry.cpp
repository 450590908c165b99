// TextEntry: the update step length the text entry widgets blink by.
#include "sources/GameGui/TextEntry.h"

#include "engine/shell/shell.h"
#include "sources/GameProject.h"

using namespace lumora;

i16 EntryTickMs() {
    AppInfo info;
    GetAppInfo(info);
    return static_cast<i16>(1000 / (info.updates_per_second ? info.updates_per_second : 1));
}
