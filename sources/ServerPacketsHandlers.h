// The checks every game-server packet handler of GamePlay starts with, shared by the handlers' sources.
#pragma once

#include "engine/system/assert.h"
#include "sources/Network/ServerPacketTypes.h"

// The source every handler's assertion names.
constexpr char kHandlersSource[] = "..\\..\\..\\sources\\ServerPacketsHandlers";

// A handler's assertion: reported against the handlers' source; the handler returns 0.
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
