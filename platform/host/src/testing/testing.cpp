// Test hooks: clock, machine and desktop setup, journal, faults, reset and temporary folders.
#include "host/testing.h"

#include <fcntl.h>
#include <ftw.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "core/hook_state.h"
#include "core/journal.h"
#include "core/registry.h"
#include "core/window_system.h"

// Referenced by the link options of the test hooks library so that the override below is always linked in.
extern "C" void dm_host_testing_guard() {}

namespace host::detail {

// Replaces the programs' answer (false): in tests an unexpected call pattern aborts.
bool UnexpectedCallsAbort() {
    return !Hooks().tolerate_unexpected;
}

}  // namespace host::detail

namespace host::test {

using detail::Hooks;

void UseManualClock(bool on) { Hooks().manual_clock = on; }
void Advance(uint32_t ms) { Hooks().manual_tick += ms; }
void SetTickBase(uint32_t tick) { Hooks().manual_tick = tick; }

void SetLocalTime(const LocalTime& time) {
    Hooks().fixed_local_time = true;
    Hooks().local_time = time;
}
void ClearLocalTime() { Hooks().fixed_local_time = false; }

void SetAvailablePhysicalMemory(uint32_t bytes) {
    Hooks().fixed_memory = true;
    Hooks().memory = bytes;
}
void ClearAvailablePhysicalMemory() { Hooks().fixed_memory = false; }

void SetMeminfoFile(const char* path) {
    auto& hooks = Hooks();
    if (hooks.meminfo_fd >= 0)
        close(hooks.meminfo_fd);
    hooks.meminfo_override = path != nullptr;
    hooks.meminfo_fd = path ? open(path, O_RDONLY | O_CLOEXEC) : -1;
}

void SetModuleFileName(const char* path) {
    auto& hooks = Hooks();
    hooks.module_path_override = path != nullptr;
    snprintf(hooks.module_path, sizeof hooks.module_path, "%s", path ? path : "");
}

void SetDesktopScreenSize(int32_t width, int32_t height) {
    auto& hooks = Hooks();
    hooks.fixed_desktop_size = true;
    hooks.desktop_width = width;
    hooks.desktop_height = height;
}

void SetDesktopBitsPerPixel(int32_t bits) {
    Hooks().desktop_bits_per_pixel = bits;
    detail::CheckDesktopDepth();
}

void SetRegistryValue(const char16_t* key, const char16_t* name, uint32_t value) {
    detail::SetRegistryDword(key, name, value);
}

void SetInstanceNamespace(const char* name) {
    auto& hooks = Hooks();
    snprintf(hooks.instance_namespace, sizeof hooks.instance_namespace, "%s", name ? name : "");
}

uint32_t JournalSize() {
    return detail::Journal().count;
}

const char* JournalLine(uint32_t index) {
    const detail::JournalStore& journal = detail::Journal();
    if (index >= journal.count)
        return "";
    return journal.lines[(journal.first + index) % detail::kJournalLines];
}

int32_t JournalFind(const char* text, uint32_t from) {
    for (uint32_t i = from; i < JournalSize(); ++i) {
        if (strstr(JournalLine(i), text))
            return static_cast<int32_t>(i);
    }
    return -1;
}

void ClearJournal() {
    detail::Journal().first = 0;
    detail::Journal().count = 0;
}

void FailNext(const char* api) {
    detail::FaultCount* free_slot = nullptr;
    for (detail::FaultCount& fault : Hooks().faults) {
        if (fault.count > 0 && strcmp(fault.api, api) == 0) {
            ++fault.count;
            return;
        }
        if (fault.count == 0 && !free_slot)
            free_slot = &fault;
    }
    if (!free_slot)
        abort();
    snprintf(free_slot->api, sizeof free_slot->api, "%s", api);
    free_slot->count = 1;
}

void TolerateUnexpectedCalls(bool on) {
    Hooks().tolerate_unexpected = on;
}

void FailRenames(bool on) {
    Hooks().fail_renames = on;
}

void ResetAll() {
    SetMeminfoFile(nullptr);
    Hooks() = detail::HookState{};
    detail::ResetWindowSystem();
    ClearJournal();
}

namespace {

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) { return remove(path); }

}  // namespace

TempProgramFolder::TempProgramFolder() {
    const char* base = getenv("TMPDIR");
    snprintf(path_, sizeof path_, "%s/dmtest.XXXXXX", base && *base ? base : "/tmp");
    if (!mkdtemp(path_)) abort();
    char program[sizeof path_ + 16];
    snprintf(program, sizeof program, "%s/program", path_);
    SetModuleFileName(program);
    strncat(path_, "/", sizeof path_ - strlen(path_) - 1);
}

TempProgramFolder::~TempProgramFolder() {
    SetModuleFileName(nullptr);
    nftw(path_, RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

}  // namespace host::test
