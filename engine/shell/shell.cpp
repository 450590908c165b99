// The shell state and the display rotation that both programs' shells share.
#include "engine/shell/shell.h"

#include "engine/core/text.h"
#include "engine/render/render2d.h"
#include "engine/render/screen.h"
#include "engine/shell/lm_game.h"
#include "engine/system/system.h"
#include "host/gx.h"
#include "host/win_user.h"

namespace lumora {

ShellState& Shell() {
    static ShellState state;
    return state;
}

void WidenName(const String& text, char16_t (&out)[256]) {
    out[0] = 0;
    if (win::MultiByteToWideChar(win::CP_ACP, 0, text.c_str(), -1, out, 256) == 0)
        out[0] = 0;
}

bool ReadDisplay() {
    if (!Screen::ReadFormat())
        return false;
    const win::GXDisplayProperties properties = Screen::GetProperties();
    ShellState& shell = Shell();
    shell.display_width = static_cast<i32>(properties.width);
    shell.display_height = static_cast<i32>(properties.height);
    SetChannelWidths(properties.format);
    return true;
}

void SetChannelWidths(u32 format) {
    struct Widths {
        win::DWORD flag;
        i32 red, green, blue;
    };
    constexpr Widths kFormats[] = {
        {win::kGxFormat444, 4, 4, 4},
        {win::kGxFormat555, 5, 5, 5},
        {win::kGxFormat565, 5, 6, 5},
        {win::kGxFormat888, 8, 8, 8},
    };
    ShellState& shell = Shell();
    shell.red_bits = shell.green_bits = shell.blue_bits = 4;
    for (const Widths& widths : kFormats) {
        if (format & widths.flag) {
            shell.red_bits = widths.red;
            shell.green_bits = widths.green;
            shell.blue_bits = widths.blue;
            return;
        }
    }
}

void LogAppInfo(System* system, const AppInfo& info) {
    system->line = "App. name: ";
    system->line += info.app_name;
    system->line += " Title: ";
    system->line += info.title;
    system->line += " Ver: ";
    for (int part = 0; part < 3; ++part) {
        if (part)
            system->line += ".";
        system->line += UIntToStr(info.version[part]);
    }
    system->Log(system->line);
}

void SetRendererFullScreen(Render2D* render) {
    render->SetViewport(0, 0, render->GetWidth(), render->GetHeight());
}

void RotatePenCoordinate(i32* x, i32* y) {
    const i32 w = Shell().display_width;
    const i32 h = Shell().display_height;
    const i32 desktop = Shell().desktop_height;
    if (w == h || w <= 0 || h <= 0)
        return;
    if (w != desktop && w != desktop / 2 && w != desktop * 2)
        return;
    const i32 raw_x = *x;
    const i32 raw_y = *y;
    if (Shell().rotation == 270) {
        *y = h - raw_x * h / w;
        *x = raw_y * w / h;
    } else if (Shell().rotation == 90) {
        *y = raw_x * h / w;
        *x = w - raw_y * w / h;
    }
}

void UpdateDisplayRotation() {
    const win::GXDisplayProperties properties = Screen::GetProperties();
    win::HKEY key = nullptr;
    if (win::RegOpenKeyExW(win::HKEY_LOCAL_MACHINE, u"\\System\\GDI\\Rotation", 0, win::KEY_READ, &key) !=
        win::ERROR_SUCCESS)
        return;
    u8 data[4] = {};
    win::DWORD size = sizeof data;
    win::DWORD type = 0;
    const win::LONG result = win::RegQueryValueExW(key, u"Angle", nullptr, &type, data, &size);
    win::RegCloseKey(key);
    if (result != win::ERROR_SUCCESS || size < 2)
        return;
    const i32 angle = data[0] | data[1] << 8;
    const i32 old_angle = Shell().rotation;
    Shell().rotation = angle;
    i32 width = static_cast<i32>(properties.width);
    i32 height = static_cast<i32>(properties.height);
    if (angle == 90 || angle == 270) {
        const i32 swap = width;
        width = height;
        height = swap;
    }
    Shell().display_width = width;
    Shell().display_height = height;
    Shell().desktop_width = win::GetSystemMetrics(win::SM_CXSCREEN);
    Shell().desktop_height = win::GetSystemMetrics(win::SM_CYSCREEN);
    Render2D* render = Shell().system ? Shell().system->render : nullptr;
    if (render)
        render->SetScreen(width, height, angle);
    if (angle != old_angle && Shell().game_initialized && Shell().game) {
        if (render)
            SetRendererFullScreen(render);
        Shell().game->Relayout();
    }
}

}  // namespace lumora
