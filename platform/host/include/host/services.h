// Platform services described only by their effect: local time, memory, program path, lower-casing, files.
#pragma once

#include <cstdint>

namespace host {

// Separator between folders in the program's path.
constexpr char16_t kPathSeparator = u'/';

struct LocalTime {
    uint16_t year;
    uint16_t month;   // 1..12
    uint16_t day;     // 1..31
    uint16_t hour;    // 0..23
    uint16_t minute;  // 0..59
    uint16_t second;  // 0..59
};

// The local date and time of day.
LocalTime GetLocalTime();

// Available physical memory in bytes, clamped to 0xFFFFFFFF: what the kernel reports as available
// without swapping (MemAvailable of /proc/meminfo, read through a descriptor kept open); without that
// report, the free pages and buffers.
uint32_t AvailablePhysicalMemory();

// From now on the calling thread has the lowest priority of ordinary threads: it yields its processor to
// them, yet is never starved, so that locks it holds are soon given back. False when the system refuses,
// and the priority stays.
bool LowerThreadPriority();

// Stops in an attached debugger; does nothing when none is attached.
void SignalDebugger();

// Writes the full path of the running program as UTF-16 into buffer (at most capacity - 1 units, always
// zero-terminated when capacity > 0) and returns the number of units written.
uint32_t ModuleFileName(char16_t* buffer, uint32_t capacity);

// Unicode lower-casing of length UTF-16 units in place; surrogate units are left untouched.
void CharLowerBuff(char16_t* text, uint32_t length);

namespace fs {

using Handle = int;
constexpr Handle kInvalidHandle = -1;

// Opening and access per mode; any other value fails.
enum OpenMode : uint32_t {
    kCreateNew = 1,     // create; fail if it exists; read and write
    kCreateAlways = 2,  // create, replacing an existing file; read and write
    kOpenExisting = 4,  // open; fail if missing; read and write
    kOpenAlways = 8,    // open, creating it if missing; read and write
    kReadOnly = 16,     // open; fail if missing; read only
    // Added to a mode: the file is readable and writable by its owner only (0600), also when it existed.
    kOwnerOnly = 0x100,
};

// Opens a file by its UTF-16 path (zero-terminated); kInvalidHandle on failure.
Handle Open(const char16_t* path, uint32_t mode);
// Bytes read (0 at the end of the file or on failure).
uint32_t Read(Handle handle, void* buffer, uint32_t count);
// True only when all count bytes were written.
bool Write(Handle handle, const void* buffer, uint32_t count);
// Moves to a position from the start; false when the system refuses.
bool Seek(Handle handle, uint32_t position);
bool SeekEnd(Handle handle);
// Current position (low 32 bits).
uint32_t Tell(Handle handle);
// Size in bytes (low 32 bits).
uint32_t Size(Handle handle);
// Sets the end of the file at size; the position is left where it was.
bool SetEndOfFile(Handle handle, uint32_t size);
void Close(Handle handle);
// Gives the file `from` the name `to` in one step, replacing a file of that name: `to` names either the
// old file or the new one, never a mix. False when the system refuses; both files then stay as they were.
bool Rename(const char16_t* from, const char16_t* to);

}  // namespace fs

}  // namespace host
