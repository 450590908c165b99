// The engine's one system object: input snapshot, log, sound wrapper, memory pool, colours, quit flag.
#pragma once

#include "engine/audio/sound_system.h"
#include "engine/core/ref_ptr.h"
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/system/input_event.h"

namespace lumora {

class LMGame;
class LogFile;
class PackDir;
class Render2D;
class SocketManager;
class TcpSocketImp;

class System {
public:
    System();
    ~System();
    System(const System&) = delete;
    System& operator=(const System&) = delete;

    // The system of this process, set by Init and cleared by Shutdown; null outside that span.
    static System* Current();

    // Clears the input, creates the socket manager (replacing an old one), creates the log
    // "<log name>_systemlog.txt" anew in the program folder with its first lines, and reserves the pool of
    // pool_size bytes plus the colour table behind it.
    void Init(const char* log_name, i32 pool_size);
    // Frees the pool, the renderer, the log, the sound wrapper and the socket manager, in that order.
    void Shutdown();

    // Writes one line to the log.
    void Log(const char* text);
    void Log(const String& text) { Log(text.c_str()); }

    PackDir* GetPackDir() const { return pack_dir; }
    void SetPackDir(PackDir* dir) { pack_dir = dir; }

    bool IsQuitRequested() const { return quit != 0; }
    void RequestQuit() { quit = 1; }

    // A new socket held by the socket manager and the caller; null while Windows Sockets is not started.
    RefPtr<TcpSocketImp> CreateSocket();

    // Clears every input field, the key map included.
    void ClearInput();
    // Each program's own: clears every input field and fills the program's key map.
    void InitInput();

    // The per-step input snapshot: the key-down table and the mouse from the window procedure become
    // key_flags, the pen words and the pressed and held button tables; a held pen's stored event is
    // delivered to game again unless a real pen message came since the last step. A pending reset also
    // clears raw.mouse_button.
    void UpdateInput(RawInput& raw, LMGame* game);
    // Forgets the buttons and the pen for this step, and the mouse button at the next snapshot.
    void ResetInput();
    // Stores a PenMove at this position with these buttons to repeat every step, skipping the next one.
    void SetPenEvent(i16 x, i16 y, u16 buttons);
    void ReleasePen() { pen_repeat = 0; }
    void SuppressPenRepeat() { skip_pen_repeat = 1; }

    // Refills the colour table with the RGB565-to-device conversion for these bit widths.
    void BuildColorTable(int red_bits, int green_bits, int blue_bits);

    i32 key_map[256];        // virtual-key code -> button code 1..7, 0 for none
    i32 keys_pressed[256];   // by button code: went down during this step
    i32 keys_held[256];      // by button code: down now
    u8 key_flags[256];       // key-down snapshot of this step, by virtual-key code
    u8 prev_key_flags[256];  // snapshot of the previous step
    u32 pen_down = 0;
    u32 prev_pen_down = 0;
    i16 pen_x = 0;
    i16 pen_y = 0;
    u32 input_reset = 0;  // the next snapshot also forgets the mouse button
    u32 pen_repeat = 0;   // pen_event repeats every step while the pen is held
    InputEvent pen_event;
    u32 skip_pen_repeat = 0;  // skip the next repeat once
    SocketManager* socket_manager = nullptr;
    SoundSystem sound_system;    // constructed empty; the game's sound manager starts it
    Render2D* render = nullptr;  // set by the game object
    u32 update_tick = 0;         // tick at the start of the current update step
    i32 log_level = 0;
    String line;  // scratch for composing log lines
    i32 quit = 0;
    String log_name;
    PackDir* pack_dir = nullptr;
    u8* pool = nullptr;
    u32* color_table = nullptr;  // 65536 entries placed right behind the pool
    i32 pool_size = 0;
    i32 pool_used = 0;
    LogFile* log_file = nullptr;
};

}  // namespace lumora
