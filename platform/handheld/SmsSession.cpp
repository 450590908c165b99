// The handheld program's SmsSession: an SmsSender for the length of one use.
#include "sources/GameGui/SmsSession.h"

#include <new>

#include "platform/handheld/SmsSender.h"

SmsSession::SmsSession() : sender_(new (std::nothrow) lumora::SmsSender) {}

SmsSession::~SmsSession() {
    delete static_cast<lumora::SmsSender*>(sender_);
}

bool SmsSession::IsAvailable() const {
    return sender_ && static_cast<const lumora::SmsSender*>(sender_)->IsAvailable();
}

lumora::i32 SmsSession::Send(const lumora::WString& text, const lumora::String& number) {
    return sender_ ? static_cast<lumora::SmsSender*>(sender_)->Send(text, number) : 0;
}
