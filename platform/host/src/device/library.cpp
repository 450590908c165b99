// Libraries loaded at run time on the emulated device: only the SMS library, our own sms.so beside the
// program, opened with dlopen.
#include <dlfcn.h>
#include <string.h>

#include "core/journal.h"
#include "host/services.h"
#include "host/wince.h"

namespace win {
namespace {

// UTF-16 text of ASCII characters to a narrow text; false when it does not fit or is not ASCII.
bool Narrow(LPCWSTR text, char* out, uint32_t capacity) {
    uint32_t i = 0;
    for (; text[i]; ++i) {
        if (text[i] > 0x7E || i + 1 >= capacity)
            return false;
        out[i] = static_cast<char>(text[i]);
    }
    out[i] = 0;
    return true;
}

}  // namespace

HMODULE LoadLibraryW(LPCWSTR name) {
    char narrow[32];
    if (!name || !Narrow(name, narrow, sizeof narrow) || strcmp(narrow, "sms.dll") != 0) {
        host::detail::JournalLine("LoadLibraryW refused");
        return nullptr;
    }
    char16_t program[1024];
    const uint32_t length = host::ModuleFileName(program, 1024);
    char path[1100];
    uint32_t folder = 0;
    for (uint32_t i = 0; i < length; ++i) {
        if (program[i] == u'/')
            folder = i + 1;
    }
    // The program's folder as UTF-8 (host paths are UTF-8 widened unit by unit for ASCII; others refuse).
    uint32_t out = 0;
    for (uint32_t i = 0; i < folder; ++i) {
        if (program[i] > 0x7F || out + 8 >= sizeof path)
            return nullptr;
        path[out++] = static_cast<char>(program[i]);
    }
    memcpy(path + out, "sms.so", 7);
    void* module = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    host::detail::JournalLine("LoadLibraryW sms.dll %s", module ? "loaded" : "missing");
    return static_cast<HMODULE>(module);
}

FARPROC GetProcAddressW(HMODULE module, LPCWSTR name) {
    char narrow[64];
    if (!module || !name || !Narrow(name, narrow, sizeof narrow))
        return nullptr;
    return reinterpret_cast<FARPROC>(dlsym(module, narrow));
}

BOOL FreeLibrary(HMODULE module) {
    return module && dlclose(module) == 0 ? TRUE : FALSE;
}

}  // namespace win
