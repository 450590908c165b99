// Windows CE calls the handheld program makes beyond the desktop's: the Game API's keys, the display
// driver's escapes, the OEM text, the shell's full-screen call and browser, the Connection Manager, and
// loading the SMS library at run time. The emulated device (host/device.h) answers them from its profile.
#pragma once

#include <cstdint>

#include "host/gx.h"
#include "host/win_types.h"

namespace win {

struct HDC__;
struct HMODULE__;
using HDC = HDC__*;
using HMODULE = HMODULE__*;
using HANDLE = void*;
using HRESULT = int32_t;
using FARPROC = void (*)();

constexpr HRESULT S_OK = 0;
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057);

// --- Game API keys ---

constexpr int32_t GX_NORMALKEYS = 2;

// The device's hardware keys as virtual-key codes.
struct GXKeyList {
    int16_t vkUp;
    int16_t vkDown;
    int16_t vkLeft;
    int16_t vkRight;
    int16_t vkA;
    int16_t vkB;
    int16_t vkC;
    int16_t vkStart;
};

// The default key list for GX_NORMALKEYS (the portrait orientation); any other argument gives a list of
// zeros.
GXKeyList GXGetDefaultKeys(int32_t options);

// --- Display driver ---

constexpr int32_t QUERYESCSUPPORT = 8;
constexpr int32_t GETRAWFRAMEBUFFER = 0x20001;
constexpr WORD FORMAT_565 = 1;
constexpr WORD FORMAT_555 = 2;

// The answer of GETRAWFRAMEBUFFER (24 bytes on the device; the frame pointer is wider here).
struct RawFrameBufferInfo {
    WORD wFormat;
    WORD wBPP;
    void* pFramePointer;
    int32_t cxStride;  // bytes between horizontally adjacent pixels
    int32_t cyStride;  // bytes between rows
    int32_t cxPixels;
    int32_t cyPixels;
};

// The screen's device context (window null); null for any other window.
HDC GetDC(HWND window);
int32_t ReleaseDC(HWND window, HDC dc);
// QUERYESCSUPPORT with 4 input bytes holding an escape number, no output: nonzero when supported.
// GETRAWFRAMEBUFFER with no input and sizeof(RawFrameBufferInfo) output bytes: the driver's answer (> 0
// success, 0 or < 0 failure). Any other pattern: 0.
int32_t ExtEscape(HDC dc, int32_t escape, int32_t in_size, const char* in, int32_t out_size, char* out);

// --- System parameters ---

constexpr UINT SPI_GETOEMINFO = 0x102;

// SPI_GETOEMINFO with the buffer's size in bytes as param: the device's OEM text, zero-terminated; FALSE
// when it does not fit or the device has none.
BOOL SystemParametersInfoW(UINT action, UINT param, void* buffer, UINT win_ini);

// --- Shell ---

constexpr DWORD SHFS_SHOWTASKBAR = 0x01;
constexpr DWORD SHFS_HIDETASKBAR = 0x02;
constexpr DWORD SHFS_SHOWSIPBUTTON = 0x04;
constexpr DWORD SHFS_HIDESIPBUTTON = 0x08;
constexpr DWORD SHFS_SHOWSTARTICON = 0x10;
constexpr DWORD SHFS_HIDESTARTICON = 0x20;

// Hides or shows the task bar, input-panel button and start icon for a window of this process or (through
// its instance endpoint) of another; FALSE for no such window.
BOOL SHFullScreen(HWND window, DWORD state);

constexpr DWORD SEE_MASK_FLAG_NO_UI = 0x400;

struct SHELLEXECUTEINFO {
    DWORD cbSize;
    DWORD fMask;
    HWND hwnd;
    LPCWSTR lpVerb;
    LPCWSTR lpFile;
    LPCWSTR lpParameters;
    LPCWSTR lpDirectory;
    int32_t nShow;
    HINSTANCE hInstApp;
};

// Verb "Open" on an http or https address, mask SEE_MASK_FLAG_NO_UI, show 1: opens it in the browser.
BOOL ShellExecuteEx(SHELLEXECUTEINFO* info);

// --- Connection Manager ---

struct GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};
inline bool operator==(const GUID& a, const GUID& b) {
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3)
        return false;
    for (int i = 0; i < 8; ++i) {
        if (a.Data4[i] != b.Data4[i])
            return false;
    }
    return true;
}

// The Internet destination {436EF144-B4FB-4863-A041-8F905A62C572}.
constexpr GUID IID_DestNetInternet = {0x436EF144, 0xB4FB, 0x4863, {0xA0, 0x41, 0x8F, 0x90, 0x5A, 0x62, 0xC5, 0x72}};

struct CONNMGR_DESTINATION_INFO {
    GUID guid;
    char16_t szDescription[128];
    BOOL fSecure;
};

constexpr DWORD CONNMGR_PARAM_GUIDDESTNET = 0x1;
constexpr DWORD CONNMGR_PRIORITY_HIPRIBKGND = 0x200;

struct CONNMGR_CONNECTIONINFO {
    DWORD cbSize;  // sizeof(CONNMGR_CONNECTIONINFO)
    DWORD dwParams;
    DWORD dwFlags;
    DWORD dwPriority;
    BOOL bExclusive;
    BOOL bDisabled;
    GUID guidDestNet;
    HWND hWnd;
    UINT uMsg;
    LPARAM lParam;
    uint32_t ulMaxCost;
    uint32_t ulMinRcvBw;
    uint32_t ulMaxConnLatency;
};

// The destination at index: S_OK and info filled; E_FAIL past the last one.
HRESULT ConnMgrEnumDestinations(int32_t index, CONNMGR_DESTINATION_INFO* info);
// Requests a connection (asynchronous: it comes up later); S_OK and *connection set when taken.
HRESULT ConnMgrEstablishConnection(CONNMGR_CONNECTIONINFO* info, HANDLE* connection);
// Gives a connection back; cache 1 lets the device keep the link up a while.
HRESULT ConnMgrReleaseConnection(HANDLE connection, int32_t cache);

// --- Libraries ---

// Only "sms.dll" is known: it loads the SMS library sms.so from the program's folder. Null otherwise.
HMODULE LoadLibraryW(LPCWSTR name);
// An entry point by its name, or null.
FARPROC GetProcAddressW(HMODULE module, LPCWSTR name);
BOOL FreeLibrary(HMODULE module);

// --- The SMS library's interface (sms.so) ---

using SMS_HANDLE = uintptr_t;
using SMS_MESSAGE_ID = uint32_t;
constexpr DWORD SMS_MODE_SEND = 2;
constexpr int32_t SMSAT_NATIONAL = 2;
constexpr int32_t SMSDE_UCS2 = 2;
constexpr int32_t PS_MESSAGE_CLASS1 = 1;

struct SMS_ADDRESS {
    int32_t smsatAddressType;
    char16_t ptsAddress[256];
};

struct TEXT_PROVIDER_SPECIFIC_DATA {
    DWORD dwMessageOptions;
    int32_t psMessageClass;
    int32_t psReplaceOption;
    DWORD dwHeaderDataSize;
    BYTE pbHeaderData[140];
    BOOL fMessageContainsEMSHeaders;
    DWORD dwProtocolID;
};
static_assert(sizeof(TEXT_PROVIDER_SPECIFIC_DATA) == 164);

using SmsOpenFunction = HRESULT (*)(LPCWSTR protocol, DWORD mode, SMS_HANDLE* handle, HANDLE* event);
using SmsSendMessageFunction = HRESULT (*)(SMS_HANDLE handle, const SMS_ADDRESS* service_center,
                                           const SMS_ADDRESS* destination, const void* validity,
                                           const BYTE* data, DWORD data_size, const BYTE* provider_data,
                                           DWORD provider_data_size, int32_t encoding, DWORD options,
                                           SMS_MESSAGE_ID* message_id);
using SmsCloseFunction = HRESULT (*)(SMS_HANDLE handle);

}  // namespace win
