// Local time, available memory, debugger signal, the program's path and Unicode lower-casing on Linux.
#include <locale.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/sysinfo.h>
#include <time.h>
#include <unistd.h>
#include <wctype.h>

#include "core/hook_state.h"
#include "core/utf.h"
#include "host/services.h"

namespace host {

LocalTime GetLocalTime() {
    auto& hooks = detail::Hooks();
    if (hooks.fixed_local_time) return hooks.local_time;
    time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    return LocalTime{static_cast<uint16_t>(local.tm_year + 1900), static_cast<uint16_t>(local.tm_mon + 1),
                     static_cast<uint16_t>(local.tm_mday),        static_cast<uint16_t>(local.tm_hour),
                     static_cast<uint16_t>(local.tm_min),         static_cast<uint16_t>(local.tm_sec)};
}

namespace {

// Reads "<key> <number>" from a /proc file; false when the key is absent.
bool ReadProcNumber(const char* file, const char* key, unsigned long long* value) {
    FILE* f = fopen(file, "re");
    if (!f) return false;
    char line[256];
    bool found = false;
    size_t key_length = strlen(key);
    while (fgets(line, sizeof line, f)) {
        if (strncmp(line, key, key_length) == 0) {
            found = sscanf(line + key_length, "%llu", value) == 1;
            break;
        }
    }
    fclose(f);
    return found;
}

}  // namespace

uint32_t AvailablePhysicalMemory() {
    auto& hooks = detail::Hooks();
    if (hooks.fixed_memory) return hooks.memory;
    // One system call, no file: the free pages and the buffers the kernel can give back at once.
    struct sysinfo info {};
    if (sysinfo(&info) != 0) return 0;
    unsigned long long bytes = (static_cast<unsigned long long>(info.freeram) + info.bufferram) *
                               (info.mem_unit ? info.mem_unit : 1);
    return bytes > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(bytes);
}

bool LowerThreadPriority() {
    // Nice 19 rather than the idle class: an idle thread holding a lock (the allocator's, taken by a fork)
    // could keep it for as long as the processors are busy.
    return setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19) == 0;
}

void SignalDebugger() {
    unsigned long long tracer = 0;
    if (ReadProcNumber("/proc/self/status", "TracerPid:", &tracer) && tracer != 0) raise(SIGTRAP);
}

uint32_t ModuleFileName(char16_t* buffer, uint32_t capacity) {
    if (capacity == 0) return 0;
    auto& hooks = detail::Hooks();
    char path[4096];
    if (hooks.module_path_override) {
        snprintf(path, sizeof path, "%s", hooks.module_path);
    } else {
        ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
        path[n < 0 ? 0 : n] = 0;
    }
    return detail::Utf8ToUtf16(path, buffer, capacity);
}

void CharLowerBuff(char16_t* text, uint32_t length) {
    static locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    for (uint32_t i = 0; i < length; ++i) {
        char16_t c = text[i];
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        if (utf8) {
            wint_t lower = towlower_l(static_cast<wint_t>(c), utf8);
            if (lower <= 0xFFFF) text[i] = static_cast<char16_t>(lower);
        } else if (c >= u'A' && c <= u'Z') {
            text[i] = static_cast<char16_t>(c + 0x20);
        }
    }
}

}  // namespace host
