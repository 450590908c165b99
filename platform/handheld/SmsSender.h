// SmsSender: sends one text message through the device's SMS library, loaded by name at run time.
#pragma once

#include "engine/core/string.h"
#include "engine/core/types.h"
#include "host/wince.h"

namespace lumora {

class SmsSender {
public:
    // Loads the library and opens it for sending.
    SmsSender();
    // Closes the SMS handle and frees the library.
    ~SmsSender();
    SmsSender(const SmsSender&) = delete;
    SmsSender& operator=(const SmsSender&) = delete;

    // The library, its three entry points and an SMS handle are all there.
    bool IsAvailable() const;
    // Sends text (at most its first 70 characters) to number; 1 when the platform accepted it, else 0.
    i32 Send(const WString& text, const String& number);

    win::SMS_HANDLE sms_handle = 0;
    win::HMODULE sms_library = nullptr;
    win::SmsOpenFunction sms_open = nullptr;
    win::SmsSendMessageFunction sms_send_message = nullptr;
    win::SmsCloseFunction sms_close = nullptr;
};

}  // namespace lumora
