// sms.so: the emulated device's SMS library. It checks what it is asked to send, keeps every message in
// memory and appends it to "sms_outbox.txt" beside itself; tests reach its knobs through the handle dlopen
// returned (SmsStubRefuse, SmsStubCount, SmsStubMessage, SmsStubReset).
#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "host/wince.h"

namespace {

using namespace win;

struct Message {
    std::string number;  // UTF-8
    std::string text;    // UTF-8
    uint32_t bytes;      // the data size given
};

constexpr SMS_HANDLE kHandle = 0x5151;
bool g_open = false;
bool g_refuse = false;
std::vector<Message> g_messages;

void AppendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::string OutboxPath() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&OutboxPath), &info) || !info.dli_fname)
        return "sms_outbox.txt";
    std::string path = info.dli_fname;
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string("sms_outbox.txt") : path.substr(0, slash + 1) + "sms_outbox.txt";
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) HRESULT SmsOpen(LPCWSTR protocol, DWORD mode, SMS_HANDLE* handle,
                                                        HANDLE* event) {
    static const char16_t kProtocol[] = u"Microsoft Text SMS Protocol";
    if (!protocol || !handle || event || mode != SMS_MODE_SEND)
        return E_INVALIDARG;
    for (size_t i = 0; i < sizeof kProtocol / 2; ++i) {
        if (protocol[i] != kProtocol[i])
            return E_INVALIDARG;
    }
    *handle = kHandle;
    g_open = true;
    return S_OK;
}

__attribute__((visibility("default"))) HRESULT SmsSendMessage(
    SMS_HANDLE handle, const SMS_ADDRESS* service_center, const SMS_ADDRESS* destination, const void* validity,
    const BYTE* data, DWORD data_size, const BYTE* provider_data, DWORD provider_data_size, int32_t encoding,
    DWORD options, SMS_MESSAGE_ID* message_id) {
    if (!g_open || handle != kHandle || service_center || !destination || validity || !data || data_size < 2 ||
        data_size > 140 || data_size % 2 || !provider_data ||
        provider_data_size != sizeof(TEXT_PROVIDER_SPECIFIC_DATA) || encoding != SMSDE_UCS2 || options ||
        message_id || destination->smsatAddressType != SMSAT_NATIONAL)
        return E_INVALIDARG;
    TEXT_PROVIDER_SPECIFIC_DATA provider;
    memcpy(&provider, provider_data, sizeof provider);
    if (provider.psMessageClass != PS_MESSAGE_CLASS1 || provider.dwMessageOptions || provider.psReplaceOption)
        return E_INVALIDARG;
    Message message;
    size_t length = 0;
    while (length < 256 && destination->ptsAddress[length])
        ++length;
    if (length == 0 || length == 256)
        return E_INVALIDARG;
    for (size_t i = 0; i < length; ++i) {
        const char16_t c = destination->ptsAddress[i];
        if (c < 0x20 || c > 0x7E)
            return E_INVALIDARG;
        message.number += static_cast<char>(c);
    }
    for (DWORD i = 0; i + 1 < data_size; i += 2) {
        const uint32_t unit = data[i] | data[i + 1] << 8;
        if (unit == 0)
            break;
        AppendUtf8(message.text, unit);
    }
    message.bytes = data_size;
    if (g_refuse)
        return E_FAIL;
    g_messages.push_back(message);
    FILE* file = fopen(OutboxPath().c_str(), "a");
    if (file) {
        fprintf(file, "%s\t%s\n", message.number.c_str(), message.text.c_str());
        fclose(file);
    }
    return S_OK;
}

__attribute__((visibility("default"))) HRESULT SmsClose(SMS_HANDLE handle) {
    if (handle != kHandle || !g_open)
        return E_INVALIDARG;
    g_open = false;
    return S_OK;
}

// Knobs for tests.
__attribute__((visibility("default"))) void SmsStubRefuse(int refuse) {
    g_refuse = refuse != 0;
}

__attribute__((visibility("default"))) uint32_t SmsStubCount() {
    return static_cast<uint32_t>(g_messages.size());
}

// The message's number and text (UTF-8) and its data size; false past the end.
__attribute__((visibility("default"))) int SmsStubMessage(uint32_t index, const char** number, const char** text,
                                                          uint32_t* bytes) {
    if (index >= g_messages.size())
        return 0;
    *number = g_messages[index].number.c_str();
    *text = g_messages[index].text.c_str();
    *bytes = g_messages[index].bytes;
    return 1;
}

__attribute__((visibility("default"))) void SmsStubReset() {
    g_messages.clear();
    g_refuse = false;
    g_open = false;
}

}  // extern "C"
