// SmsInfo: one SMS purchase offer as the master server lists it.
#pragma once

#include "engine/core/string.h"

struct SmsInfo {
    lumora::String phone_number;  // narrow
    lumora::WString price;
    lumora::WString description;
    lumora::WString message;  // the text the handheld sends to phone_number
};
