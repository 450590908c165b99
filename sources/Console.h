// The console: the eight debug switches that parts of the game read, and the commands that change them.
#pragma once

#include "engine/core/string.h"
#include "engine/core/types.h"

struct GlobalData;

// Bits of Console::flags.
constexpr lumora::u32 kConsolePos = 0x01;     // the overlay's location line
constexpr lumora::u32 kConsoleGrid = 0x02;    // the map grid over the location
constexpr lumora::u32 kConsoleCursor = 0x04;  // the cursor's cell over the location
constexpr lumora::u32 kConsoleInfo = 0x08;    // the overlay's information lines
constexpr lumora::u32 kConsoleFps = 0x10;     // the overlay's frame-rate line
constexpr lumora::u32 kConsoleFlash = 0x20;   // layer passages and zones without step requests
constexpr lumora::u32 kConsoleSound = 0x40;   // environment and building sounds
constexpr lumora::u32 kConsoleFog = 0x80;     // the world map shows only uncovered locations

// A teleport's target as the command's parameters give it: "<x>:<y>" or "<x>:<y>:<z>".
struct TeleportTarget {
    lumora::i32 x = 0;
    lumora::i32 y = 0;
    lumora::i32 z = 0;
    bool has_z = false;  // false: the current location's layer
};

// Lives in the game object for the whole run; the switches are not saved.
class Console {
public:
    // A command: the console, the command's text, and the reply it writes. 1 done, 0 refused.
    using Handler = lumora::i32 (*)(Console* console, const lumora::WString& text, lumora::WString& reply);

    // Flips the switch named by the line's word (after the first "/", up to a blank, any case).
    static lumora::i32 Toggle(Console* console, const lumora::WString& line, lumora::WString& reply);
    // Replies with the list of commands.
    static lumora::i32 Help(Console* console, const lumora::WString& params, lumora::WString& reply);
    // Asks the game server to move the local hero to another location (CLP_CHANGE_LOCATION with the hero's
    // cell and the typed location, on the current layer when none is typed); bad parameters are replied to
    // with an error and still count as done. Refused without a game session and its local hero.
    static lumora::i32 Teleport(Console* console, const lumora::WString& params, lumora::WString& reply);
    // Empties the chat window's text box (the chat itself keeps its messages).
    static lumora::i32 ClearLog(Console* console, const lumora::WString& params, lumora::WString& reply);

    // Runs a typed command line "/<command> [param1] [param2]...": "?" and "help" to Help, "tlp" to Teleport
    // with the text after the word, "cls" to ClearLog, a switch word to Toggle with the whole line; any other
    // word is refused.
    lumora::i32 Execute(const lumora::WString& line, lumora::WString& reply);

    GlobalData* g_data = nullptr;  // set by the game object's start-up
    Handler toggle = &Console::Toggle;
    Handler help = &Console::Help;
    Handler teleport = &Console::Teleport;
    Handler clear_log = &Console::ClearLog;
    lumora::u32 flags = kConsoleSound | kConsoleFog;  // the low eight bits are used
};

// Reads "<x>:<y>[:<z>]" (decimal, a leading minus allowed); an empty or missing z leaves has_z false.
// False when x, y or a given z is not a number.
bool ParseTeleportTarget(const lumora::WString& params, TeleportTarget& target);
