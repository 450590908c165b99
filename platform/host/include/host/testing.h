// Test hooks of the platform layer: clock, setup, input injection, frame capture, journal, faults. Tests
// only.
//
// Linking this library also makes every unexpected call pattern (see host/win_user.h) abort the test
// program, unless a test tolerates them.
#pragma once

#include <cstdint>

#include "host/services.h"
#include "host/win_types.h"

namespace host::test {

// --- Clock and machine ---

// Switches GetTickCount to a manual clock that only Advance and Sleep move.
void UseManualClock(bool on);
// Moves the manual clock forward.
void Advance(uint32_t ms);
// Sets the manual clock's current tick.
void SetTickBase(uint32_t tick);

// Makes GetLocalTime return this value until cleared.
void SetLocalTime(const LocalTime& time);
void ClearLocalTime();

// Makes AvailablePhysicalMemory return this value until cleared.
void SetAvailablePhysicalMemory(uint32_t bytes);
void ClearAvailablePhysicalMemory();
// Makes AvailablePhysicalMemory read this file in place of /proc/meminfo: opened here and kept open, read
// from its start at every call. A file that cannot be opened leaves the call to its fallback; nullptr
// (or ResetAll) closes it and returns to /proc/meminfo.
void SetMeminfoFile(const char* path);

// Makes ModuleFileName report this path (UTF-8); nullptr returns to the real one.
void SetModuleFileName(const char* path);

// --- Desktop ---

// The desktop size that SM_CXSCREEN and SM_CYSCREEN report (the null backend's is 1024 x 768).
void SetDesktopScreenSize(int32_t width, int32_t height);
// The desktop depth that DesktopBitsPerPixel reports (the null backend's is 32); when it changes, every
// window gets WM_DISPLAYCHANGE (posted; wparam the new depth). With the null backend the windows' pixels
// follow (a 16-bit desktop keeps 565 pixels).
void SetDesktopBitsPerPixel(int32_t bits);
// A REG_DWORD value under the local machine, e.g. (u"\\System\\GDI\\Rotation", u"Angle", 90).
void SetRegistryValue(const char16_t* key, const char16_t* name, uint32_t value);
// The session part of instance endpoint names (UTF-8, at most 63 bytes), so that windows of parallel
// tests never find each other; null or "" returns to the X display's.
void SetInstanceNamespace(const char* name);

// --- Input, posted as the window system would post it ---
// Each goes to the focused window, else the newest window; false when there is no window.

// A key going down; text: the UTF-16 units it produced (null: none; Return, Backspace, Tab and Escape
// then produce 13, 8, 9 and 27).
bool KeyDown(uint32_t virtual_key, const char16_t* text = nullptr);
bool KeyUp(uint32_t virtual_key);
// KeyDown then KeyUp.
bool PressKey(uint32_t virtual_key, const char16_t* text = nullptr);
// Text without keys (an input method): one WM_CHAR per unit.
bool Type(const char16_t* text);
// Client coordinates; flags MK_*.
bool MouseMove(int32_t x, int32_t y, win::WPARAM flags = 0);
bool MouseDown(int32_t x, int32_t y);
bool MouseUp(int32_t x, int32_t y);
// MouseDown then MouseUp at the same place.
bool Tap(int32_t x, int32_t y);
// The window system giving or taking the focus (a message only when it changes the window's focus).
bool SetFocus(bool focused);
// The user minimising, restoring or closing the window from its frame.
bool Minimize();
bool Restore();
bool Close();
// Any message, to msg.hwnd, behind the other input.
bool Post(const win::MSG& msg);

// --- Output ---

// Presents since the start or the last ResetAll.
uint32_t PresentCount();

// The last presented bitmap: pixel values as given, top-down (16-bit values in the low bits).
struct Frame {
    win::HWND window;
    int32_t width;
    int32_t height;
    int32_t bits_per_pixel;  // 16 or 32
    const uint32_t* pixels;  // valid until the next present
};
// False when nothing was presented.
bool LastFrame(Frame* frame);

// What a window shows: its client area as 0x00RRGGBB (16-bit pixels widened by repeating their top
// bits).
struct Image {
    int32_t width;
    int32_t height;
    const uint32_t* pixels;  // valid until the next WindowImage
};
// window null: the input target. False when there is no such window or it has no pixels.
bool WindowImage(win::HWND window, Image* image);
// Writes an image as a 24-bit BMP file (for failure artefacts); false when it cannot.
bool SaveBmp(const char* path, const Image& image);

// Called after every present; null stops it.
void OnPresent(void (*callback)(void* user), void* user);

// --- Journal of platform calls ---
// Lines such as "CreateWindowExW \"Class\" \"Title\" 0x8A0008 646x505", "ShowWindow 1",
// "from other process: ShowWindow 1", "UNEXPECTED ..." and "FAULT RegisterClassW"; the last 256 kept.

uint32_t JournalSize();
// Oldest first; "" past the end.
const char* JournalLine(uint32_t index);
// Index of the first line at or after from that contains text, or -1.
int32_t JournalFind(const char* text, uint32_t from = 0);
void ClearJournal();

// --- Faults ---

// Makes the next call fail: "RegisterClassW", "CreateWindowExW", "GetDC" (WindowDrawable is false).
// Repeated calls add up.
void FailNext(const char* api);
// Unexpected call patterns then only fail and are journalled, instead of aborting.
void TolerateUnexpectedCalls(bool on);

// Makes fs::Rename fail without touching either file, as a program stopped before its rename would.
void FailRenames(bool on);

// --- Reset ---

// Puts every hook back to its normal state and removes every window, class, queued message, registry
// value, journal line and kept frame (without messages).
void ResetAll();

// A fresh temporary folder that the program's path points into for the object's lifetime.
class TempProgramFolder {
public:
    TempProgramFolder();
    ~TempProgramFolder();
    TempProgramFolder(const TempProgramFolder&) = delete;
    TempProgramFolder& operator=(const TempProgramFolder&) = delete;

    // The folder's path, ending in a separator.
    const char* path() const { return path_; }

private:
    char path_[256];
};

}  // namespace host::test
