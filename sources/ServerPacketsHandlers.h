// The checks every game-server packet handler starts with, and the refusal of a packet whose values the
// client does not take.
#pragma once

#include "engine/core/types.h"
#include "engine/system/assert.h"
#include "sources/Location.h"
#include "sources/Network/ServerPacketTypes.h"

struct GlobalData;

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

// Logs "ERROR: Packet <type> refused: <reason>" for a packet that is dropped without any change; the
// handler then goes on with the next packet (returns 1).
lumora::i32 RefusePacket(GlobalData* g_data, const lumora::u8* packet, const char* reason);
// RefusePacket of a packet whose parameter block does not fill its template, the reason
// "<what> <id> not filled, failed <failed>" naming the parser's failed check.
lumora::i32 RefuseUnfilled(GlobalData* g_data, const lumora::u8* packet, const char* what, lumora::u32 id,
                           const char* failed);

// Whether both bytes of a cell lie on the location grid.
inline bool IsGridCell(const lumora::u8* cell) {
    return cell[0] < Map_Total_Cells && cell[1] < Map_Total_Cells;
}
