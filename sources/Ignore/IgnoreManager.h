// IgnoreManager: the game session's copy of the player's ignore list, which lives on the game server.
#pragma once

#include "engine/core/types.h"
#include "engine/core/vector.h"
#include "sources/Ignore/IgnoreRecord.h"

struct GlobalData;

// Asks for the list once per game session and follows the server's add and remove packets; every change
// refreshes the ignore list window.
class IgnoreManager {
public:
    // Empties the list and asks the server for it, the first time in the session only. Without a game
    // session, the assertion.
    void RequestList();
    // Appends the hero of an SVP_IGNORE_ADD (14 bytes: u16 hero id at 2, 10 bytes of UTF-8 name at 4)
    // unless its id is listed already, then refreshes the window. A null packet is an assertion.
    void Add(const lumora::u8* packet);
    // Removes the first record of that hero, if any, and refreshes the window in every case.
    void Remove(lumora::u16 hero_id);

    GlobalData* g_data = nullptr;          // set by the session's Init
    lumora::Vector<IgnoreRecord> records;  // in the order the server sent them; ids unique
    lumora::u32 list_requested = 0;        // the list has been asked for in this session

private:
    void RefreshWindow();
};
