// The desktop program's SmsSession: no SMS can be sent.
#include "sources/GameGui/SmsSession.h"

SmsSession::SmsSession() = default;

SmsSession::~SmsSession() = default;

bool SmsSession::IsAvailable() const {
    return sender_ != nullptr;
}

lumora::i32 SmsSession::Send(const lumora::WString&, const lumora::String&) {
    return 0;
}
