// SmsSender: sends one text message through the device's SMS library, loaded by name at run time.
#include "platform/handheld/SmsSender.h"

#include <cstring>

namespace lumora {
namespace {

constexpr u32 kMaxDataBytes = 140;

template <typename Function>
Function EntryPoint(win::HMODULE library, const char16_t* name) {
    return reinterpret_cast<Function>(win::GetProcAddressW(library, name));
}

}  // namespace

SmsSender::SmsSender() {
    sms_library = win::LoadLibraryW(u"sms.dll");
    if (sms_library) {
        sms_open = EntryPoint<win::SmsOpenFunction>(sms_library, u"SmsOpen");
        sms_send_message = EntryPoint<win::SmsSendMessageFunction>(sms_library, u"SmsSendMessage");
        sms_close = EntryPoint<win::SmsCloseFunction>(sms_library, u"SmsClose");
    }
    if (sms_open)
        sms_open(u"Microsoft Text SMS Protocol", win::SMS_MODE_SEND, &sms_handle, nullptr);
}

SmsSender::~SmsSender() {
    if (sms_close)
        sms_close(sms_handle);
    if (sms_library)
        win::FreeLibrary(sms_library);
}

bool SmsSender::IsAvailable() const {
    return sms_library && sms_handle && sms_open && sms_send_message && sms_close;
}

i32 SmsSender::Send(const WString& text, const String& number) {
    if (!sms_handle || !sms_send_message)
        return 0;
    win::SMS_ADDRESS destination;
    memset(&destination, 0, sizeof destination);
    destination.smsatAddressType = win::SMSAT_NATIONAL;
    // The address record holds 255 characters and its terminator; a longer number is cut.
    const u32 digits = number.size() < 255 ? number.size() : 255;
    for (u32 i = 0; i < digits; ++i)
        destination.ptsAddress[i] = static_cast<u8>(number.c_str()[i]);

    // The text's characters with their terminator, at most 140 bytes: 70 characters go out.
    u8 data[kMaxDataBytes] = {};
    const u32 full = 2 * (text.size() + 1);
    const u32 size = full < kMaxDataBytes ? full : kMaxDataBytes;
    for (u32 i = 0; 2 * i < size; ++i) {
        const char16_t unit = i < text.size() ? text.c_str()[i] : 0;
        data[2 * i] = static_cast<u8>(unit);
        data[2 * i + 1] = static_cast<u8>(unit >> 8);
    }

    win::TEXT_PROVIDER_SPECIFIC_DATA provider;
    memset(&provider, 0, sizeof provider);
    provider.psMessageClass = win::PS_MESSAGE_CLASS1;
    u8 provider_bytes[sizeof provider];
    memcpy(provider_bytes, &provider, sizeof provider);

    const win::HRESULT result =
        sms_send_message(sms_handle, nullptr, &destination, nullptr, data, size, provider_bytes,
                         sizeof provider_bytes, win::SMSDE_UCS2, 0, nullptr);
    return result == win::S_OK ? 1 : 0;
}

}  // namespace lumora
