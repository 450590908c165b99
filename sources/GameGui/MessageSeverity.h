// MessageSeverity: how grave a message in the message box is; also the server's message severities.
#pragma once

#include "engine/core/types.h"

enum class MessageSeverity : lumora::i32 {
    Info = 0,
    Warning = 1,
    Error = 2,
    Count = 3,
};
