// SmsSession: the program's SMS sender for the length of one use (each program links its own: the
// desktop has none, the handheld sends through SmsSender).
#pragma once

#include "engine/core/string.h"
#include "engine/core/types.h"

class SmsSession {
public:
    // Opens the program's SMS sender, when it has one.
    SmsSession();
    // Closes it.
    ~SmsSession();
    SmsSession(const SmsSession&) = delete;
    SmsSession& operator=(const SmsSession&) = delete;

    // A message can be sent.
    bool IsAvailable() const;
    // Sends text to number; 1 when the platform accepted it, else 0.
    lumora::i32 Send(const lumora::WString& text, const lumora::String& number);

private:
    void* sender_ = nullptr;  // the program's sender, when it has one
};
