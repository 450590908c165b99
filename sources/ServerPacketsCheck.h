// The checks the game session's packet handlers open with: the record size, the handler's assertions and
// the refusal of a packet whose values the game cannot take.
#pragma once

#include "engine/system/assert.h"
#include "sources/Network/ServerPacketTypes.h"

// A handler's assertion, reported against the source name kHandlersSource that the including file
// defines; the handler returns 0.
#define HANDLER_ASSERT(condition, text)                                     \
    do {                                                                    \
        if (!(condition)) {                                                 \
            ::lumora::ReportAssertFailure(text, kHandlersSource, __LINE__); \
            return 0;                                                       \
        }                                                                   \
    } while (0)

// The check every handler of a fixed-size record starts with.
#define CHECK_PACKET_SIZE(packet, record) \
    HANDLER_ASSERT(packet[0] == kServerPacketSizes[record], "packet_in->size == sizeof(" #record ")")
