// Local time, available memory, debugger signal, the program's path and Unicode lower-casing on Linux.
#include <fcntl.h>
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

// The "MemAvailable:" line of a /proc/meminfo text, "<number> kB", in bytes; false without such a line
// at the start of a line or with a value past 64 bits.
bool ParseMemAvailable(const char* text, size_t length, uint64_t* bytes) {
    static constexpr char kKey[] = "MemAvailable:";
    constexpr size_t kKeyLength = sizeof kKey - 1;
    for (size_t line = 0; line < length;) {
        const void* end_of_line = memchr(text + line, '\n', length - line);
        const size_t end =
            end_of_line ? static_cast<size_t>(static_cast<const char*>(end_of_line) - text) : length;
        if (end - line >= kKeyLength && memcmp(text + line, kKey, kKeyLength) == 0) {
            size_t at = line + kKeyLength;
            while (at < end && text[at] == ' ') ++at;
            uint64_t kib = 0;
            const size_t first_digit = at;
            for (; at < end && text[at] >= '0' && text[at] <= '9'; ++at) {
                const auto digit = static_cast<uint64_t>(text[at] - '0');
                if (kib > (UINT64_MAX / 1024 - digit) / 10) return false;
                kib = kib * 10 + digit;
            }
            const bool has_digits = at > first_digit;
            while (at < end && text[at] == ' ') ++at;
            if (!has_digits || end - at < 2 || memcmp(text + at, "kB", 2) != 0) return false;
            *bytes = kib * 1024;
            return true;
        }
        line = end + 1;
    }
    return false;
}

}  // namespace

uint32_t AvailablePhysicalMemory() {
    auto& hooks = detail::Hooks();
    if (hooks.fixed_memory) return hooks.memory;
    // One read of a descriptor opened once: the kernel writes the text afresh for every read from the
    // start. MemAvailable is its third line; the buffer holds the whole text.
    static const int kept = open("/proc/meminfo", O_RDONLY | O_CLOEXEC);
    const int fd = hooks.meminfo_override ? hooks.meminfo_fd : kept;
    char text[4096];
    const ssize_t length = fd >= 0 ? pread(fd, text, sizeof text, 0) : -1;
    uint64_t bytes = 0;
    if (length <= 0 || !ParseMemAvailable(text, static_cast<size_t>(length), &bytes)) {
        // Without the kernel's estimate (a kernel before 3.14): the free pages and the buffers, what it
        // can give at once.
        struct sysinfo info {};
        if (sysinfo(&info) != 0) return 0;
        bytes = (static_cast<uint64_t>(info.freeram) + info.bufferram) * (info.mem_unit ? info.mem_unit : 1);
    }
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
