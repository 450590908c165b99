// The console: the eight debug switches that parts of the game read, and the commands that change them.
#include "sources/Console.h"

#include "engine/core/text.h"
#include "engine/system/assert.h"
#include "sources/Actors/BaseActor.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuChat.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"
#include "sources/Network/ClientPackets.h"

using lumora::i32;
using lumora::u32;
using lumora::WString;

namespace {

// The switch words, in the order Toggle compares them.
struct FlagWord {
    const char16_t* word;
    u32 bit;
};
// Only switches belong here: Execute sends a word found in this table to Toggle, after it has
// tested the other commands.
constexpr FlagWord kFlagWords[] = {
    {u"pos", kConsolePos},   {u"grid", kConsoleGrid},   {u"cursor", kConsoleCursor},
    {u"info", kConsoleInfo}, {u"sound", kConsoleSound}, {u"flash", kConsoleFlash},
    {u"fps", kConsoleFps},   {u"fog", kConsoleFog},
};

// The switch bit of a command word; 0 for a word that names no switch.
u32 FlagBit(const WString& word) {
    for (const FlagWord& flag : kFlagWords) {
        if (word == flag.word)
            return flag.bit;
    }
    return 0;
}

constexpr const char16_t* kHelpLines[] = {
    u"Console command format: /<command> [param1] [param2]...",
    u"",
    u"Commands list:",
    u"? - show this message",
    u"cls - clear chat log",
    u"pos - show/hide local player positions",
    u"info - show/hide debug info",
    u"grid - show/hide map grid",
    u"cursor - show/hide cursor cell position",
    u"fps - show/hide FPS",
    u"flash - turn on/off 'flashman' mode",
    u"sound - turn on/off sound",
    u"tlp - teleportation",
    u"tlp params:",
    u"   <x>:<y>:[z] - new location coordinates",
};

// The command word of a line: after its first "/" (from its start without one) up to a blank, lower-cased.
// end receives where the word stops.
WString CommandWord(const WString& line, u32& end) {
    // For "/Grid on" the slash is at 0, start is 1 and end is 5, which gives "grid". Text before
    // the slash is ignored, so "say /fps" gives "fps".
    const u32 slash = line.find(u"/");
    const u32 start = slash == WString::npos ? 0 : slash + 1;
    // The search begins at start, so a blank ahead of the slash does not end the word, while "/
    // fps" yields an empty one.
    end = line.find(u" ", start);
    if (end == WString::npos)
        end = line.length();
    WString word = line.substr(start, end - start);
    lumora::ToLower(word);
    return word;
}

}  // namespace

bool ParseTeleportTarget(const WString& params, TeleportTarget& target) {
    // Clearing first keeps a reused target from carrying over an old has_z.
    target = TeleportTarget();
    const u32 first = params.find(u":");
    if (first == WString::npos)
        return false;
    const u32 second = params.find(u":", first + 1);
    if (!lumora::WStrToInt(params.substr(0, first), target.x))
        return false;
    if (second == WString::npos)
        return lumora::WStrToInt(params.substr(first + 1), target.y);
    // For "12:-3:1" first is 2 and second is 5, so two characters, "-3", are read as y.
    if (!lumora::WStrToInt(params.substr(first + 1, second - first - 1), target.y))
        return false;
    const WString z = params.substr(second + 1);
    if (z.empty())
        return true;
    // The flag is set before z is read, so after a failure the target may be partly filled and the
    // result has to be checked first.
    target.has_z = true;
    return lumora::WStrToInt(z, target.z);
}

i32 Console::Toggle(Console* console, const WString& line, WString& reply) {
    u32 end = 0;
    // The word is parsed again from the whole line, which is why Execute passes the line and not
    // the text after the word.
    const u32 bit = FlagBit(CommandWord(line, end));
    if (bit == 0) {
        reply = u"ERROR: Wrong command.";
        return 0;
    }
    // XOR flips this bit alone: from the initial 0xC0, "sound" leaves 0x80 and a second "sound"
    // restores 0xC0.
    console->flags ^= bit;
    reply = u"'Toggle' command success.";
    return 1;
}

i32 Console::Help(Console*, const WString&, WString& reply) {
    reply.clear();
    for (const char16_t* line : kHelpLines) {
        reply += line;
        reply += u'\n';
    }
    return 1;
}

i32 Console::Teleport(Console* console, const WString& params, WString& reply) {
    GlobalData* g_data = console->g_data;
    LM_ASSERT(g_data, 0);
    TeleportTarget target;
    if (!ParseTeleportTarget(params, target)) {
        reply = u"ERROR: bad parameters specified";
        return 1;
    }
    // The request carries the local hero's cell and the current layer, which only a game session has.
    GamePlay* play = g_data->game_play;
    if (!play || !play->local_player) {
        reply = u"ERROR: No game session.";
        return 0;
    }
    lumora::Vector3s location;
    location.x = static_cast<lumora::i16>(target.x);
    location.y = static_cast<lumora::i16>(target.y);
    location.z = target.has_z ? static_cast<lumora::i16>(target.z) : play->location.world_pos.z;
    // Only a request goes out; nothing here changes the hero's cell or the current location.
    SendChangeLocation(play->net_client, play->local_player->CellPosition(), location);
    reply = u"'Teleport' command success!";
    return 1;
}

// The reply is left as the caller passed it, on success too.
i32 Console::ClearLog(Console* console, const WString&, WString&) {
    LM_ASSERT(console->g_data && console->g_data->game_gui && console->g_data->game_gui->menu_chat, 0);
    console->g_data->game_gui->menu_chat->ClearHistory();
    return 1;
}

i32 Console::Execute(const WString& line, WString& reply) {
    u32 end = 0;
    const WString word = CommandWord(line, end);
    // The word is already lower-cased, so "/CLS" and "/cls" match alike.
    if (word == u"?" || word == u"help")
        return help(this, WString(), reply);
    if (word == u"cls")
        return clear_log(this, WString(), reply);
    if (word == u"tlp") {
        // For "/tlp  5:6" the word ends at 4 and the loop moves end to 6, leaving "5:6". A bare
        // "/tlp" passes an empty string, which Teleport answers with its bad-parameters error.
        while (end < line.length() && line[end] == u' ')
            ++end;
        return teleport(this, line.substr(end), reply);
    }
    if (FlagBit(word) != 0)
        return toggle(this, line, reply);
    reply = u"ERROR: No handler registered for this command";
    return 0;
}
