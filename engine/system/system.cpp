// The engine's one system object: input snapshot, log, sound wrapper, memory pool, colours, quit flag.
#include "engine/system/system.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/core/string.h"
#include "engine/core/text.h"
#include "engine/net/socket_manager.h"
#include "engine/render/render2d.h"
#include "engine/shell/lm_game.h"
#include "engine/system/log_file.h"
#include "host/services.h"

namespace lumora {

namespace {

System* g_current = nullptr;

constexpr u32 kColorTableBytes = 0x40000;

void LogNumberLine(System& system, const char* text, const String& number) {
    system.line = text;
    system.line += number;
    system.Log(system.line);
}

// ARGB4444 to premultiplied RGB565, rounded to nearest through 16.16 factors. Each channel depends only
// on itself and the alpha, so the rows of 16 blues share their red and green.
void FillArgb4444Table(u32* table) {
    for (u32 a = 0; a < 16; ++a) {
        u32 to5[16], to6[16];
        for (u32 c = 0; c < 16; ++c) {
            const u32 premultiplied = (c * (a + 1)) >> 4;
            to5[c] = (premultiplied * 135440u + 0x8000u) >> 16;
            to6[c] = (premultiplied * 275251u + 0x8000u) >> 16;
        }
        for (u32 r = 0; r < 16; ++r) {
            for (u32 g = 0; g < 16; ++g) {
                const u32 red_green = to5[r] << 11 | to6[g] << 5;
                u32* row = table + (a << 12 | r << 8 | g << 4);
                for (u32 b = 0; b < 16; ++b)
                    row[b] = red_green | to5[b];
            }
        }
    }
}

}  // namespace

System::System() {
    InitInput();
}

System::~System() = default;

System* System::Current() {
    return g_current;
}

void System::ClearInput() {
    memset(key_map, 0, sizeof key_map);
    memset(keys_pressed, 0, sizeof keys_pressed);
    memset(keys_held, 0, sizeof keys_held);
    memset(key_flags, 0, sizeof key_flags);
    memset(prev_key_flags, 0, sizeof prev_key_flags);
    pen_down = prev_pen_down = 0;
    pen_x = pen_y = 0;
    input_reset = pen_repeat = skip_pen_repeat = 0;
    pen_event = InputEvent{};
}

void System::UpdateInput(RawInput& raw, LMGame* game) {
    memcpy(prev_key_flags, key_flags, sizeof key_flags);
    memcpy(key_flags, raw.key_down, sizeof key_flags);

    if (pen_repeat) {
        if (skip_pen_repeat) {
            skip_pen_repeat = 0;
        } else if (game) {
            pen_event.handled = 0;
            game->OnInput(&pen_event);
        }
    }
    if (input_reset)
        raw.mouse_button = 0;
    input_reset = 0;

    prev_pen_down = pen_down;
    pen_x = static_cast<i16>(raw.mouse_x);
    pen_y = static_cast<i16>(raw.mouse_y);
    pen_down = raw.mouse_button;

    memset(keys_pressed, 0, sizeof keys_pressed);
    memset(keys_held, 0, sizeof keys_held);
    for (int key = 0; key < 256; ++key) {
        i32 code = key_map[key];
        if (!key_flags[key] || code <= 0 || code > 255)
            continue;
        keys_held[code] = 1;
        if (!prev_key_flags[key])
            keys_pressed[code] = 1;
    }
}

void System::ResetInput() {
    memset(keys_pressed, 0, sizeof keys_pressed);
    memset(keys_held, 0, sizeof keys_held);
    pen_down = prev_pen_down = 0;
    input_reset = 1;
}

void System::SetPenEvent(i16 x, i16 y, u16 buttons) {
    pen_event = InputEvent{};
    pen_event.type = PenMove;
    pen_event.x = x;
    pen_event.y = y;
    pen_event.buttons = buttons;
    pen_repeat = 1;
    skip_pen_repeat = 1;
}

void System::Init(const char* name, i32 size) {
    InitInput();
    socket_manager = SocketManager::Create(socket_manager);
    log_level = 0;
    log_name = name;
    quit = 0;
    render = nullptr;
    g_current = this;

    log_file = new LogFile;
    WString file_name = Utf8ToWStr(log_name);
    file_name += u"_systemlog.txt";
    if (log_file->Open(file_name, FileCreateAlways)) {
        log_file->SeekEnd();
        log_file->flush_each_line = 1;
    }

    host::LocalTime now = host::GetLocalTime();
    line = "Log created on ";
    line += UIntToStr(now.day);
    line += "d ";
    line += UIntToStr(now.month);
    line += "m ";
    line += UIntToStr(now.year);
    line += "y at time ";
    line += UIntToStr(now.hour);
    line += ":";
    line += UIntToStr(now.minute);
    line += ":";
    line += UIntToStr(now.second);
    Log(line);
    LogNumberLine(*this, "Free memory before system init : ", UIntToStr(host::AvailablePhysicalMemory()));

    pool_size = size < 0 ? 0 : size;
    pool = new (std::nothrow) u8[static_cast<size_t>(pool_size) + kColorTableBytes];
    if (!pool)
        abort();
    color_table = reinterpret_cast<u32*>(pool + pool_size);
    FillArgb4444Table(color_table);
    pool_used = 0;
    LogNumberLine(*this, "System memory pool size init : ", IntToStr(pool_size));
    LogNumberLine(*this, "Free memory after system init : ", UIntToStr(host::AvailablePhysicalMemory()));
}

void System::Shutdown() {
    delete[] pool;
    pool = nullptr;
    color_table = nullptr;
    pool_size = pool_used = 0;
    delete render;
    render = nullptr;
    LogNumberLine(*this, "Free memory after system deinit : ", UIntToStr(host::AvailablePhysicalMemory()));
    if (log_file) {
        log_file->Close();
        delete log_file;
        log_file = nullptr;
    }
    sound_system.Shutdown();
    delete socket_manager;
    socket_manager = nullptr;
    if (g_current == this)
        g_current = nullptr;
}

RefPtr<TcpSocketImp> System::CreateSocket() {
    if (!socket_manager)
        return RefPtr<TcpSocketImp>();
    return socket_manager->CreateSocket();
}

void System::Log(const char* text) {
    if (log_file)
        log_file->Write(text);
}

void System::BuildColorTable(int red_bits, int green_bits, int blue_bits) {
    const u32 red_max = (1u << red_bits) - 1;
    const u32 green_max = (1u << green_bits) - 1;
    const u32 blue_max = (1u << blue_bits) - 1;
    u32 blue[32];
    for (u32 b = 0; b < 32; ++b)
        blue[b] = (b * blue_max) / 31;
    for (u32 r = 0; r < 32; ++r) {
        const u32 red = ((r * red_max) / 31) << (green_bits + blue_bits);
        for (u32 g = 0; g < 64; ++g) {
            const u32 red_green = red | ((g * green_max) / 63) << blue_bits;
            u32* row = color_table + (r << 11 | g << 5);
            for (u32 b = 0; b < 32; ++b)
                row[b] = red_green | blue[b];
        }
    }
}

}  // namespace lumora
