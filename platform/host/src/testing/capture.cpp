// Test hooks: the last presented frame, what a window shows, BMP files and the present callback.
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>

#include "core/hook_state.h"
#include "core/input.h"
#include "core/pixels.h"
#include "core/window_system.h"
#include "host/testing.h"

namespace host::test {

uint32_t PresentCount() {
    return detail::Presented().count;
}

bool LastFrame(Frame* frame) {
    if (!detail::PresentedPixels())
        return false;
    const detail::PresentedFrame& presented = detail::Presented();
    *frame = Frame{presented.window, presented.width, presented.height, presented.bits_per_pixel,
                   presented.pixels};
    return true;
}

bool WindowImage(win::HWND window, Image* image) {
    static uint32_t* pixels = nullptr;
    static size_t capacity = 0;
    detail::WindowRecord* record = detail::FindOwn(window ? window : detail::InputTarget());
    if (!record)
        return false;
    detail::Backend& backend = detail::GetBackend();
    detail::Surface surface;
    if (!backend.LockSurface(record->native, &surface))
        return false;
    size_t count = static_cast<size_t>(surface.width) * static_cast<size_t>(surface.height);
    if (count > capacity) {
        auto* grown = static_cast<uint32_t*>(realloc(pixels, count * sizeof(uint32_t)));
        if (!grown) {
            backend.UnlockSurface(record->native, false);
            return false;
        }
        pixels = grown;
        capacity = count;
    }
    for (int32_t y = 0; y < surface.height; ++y) {
        const auto* row =
            static_cast<const uint8_t*>(surface.pixels) + static_cast<ptrdiff_t>(y) * surface.pitch;
        uint32_t* out = pixels + static_cast<size_t>(y) * surface.width;
        for (int32_t x = 0; x < surface.width; ++x) {
            if (surface.format == detail::SurfaceFormat::kRgb565) {
                out[x] = detail::Widen565(reinterpret_cast<const uint16_t*>(row)[x]);
            } else {
                out[x] = reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
            }
        }
    }
    backend.UnlockSurface(record->native, false);
    *image = Image{surface.width, surface.height, pixels};
    return true;
}

bool SaveBmp(const char* path, const Image& image) {
    if (image.width <= 0 || image.height <= 0 || !image.pixels)
        return false;
    FILE* file = fopen(path, "wb");
    if (!file)
        return false;
    uint32_t stride = (static_cast<uint32_t>(image.width) * 3 + 3) & ~3u;
    uint32_t data_size = stride * static_cast<uint32_t>(image.height);
    uint8_t header[54] = {'B', 'M'};
    auto put = [&header](int offset, uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            header[offset + i] = static_cast<uint8_t>(value >> (8 * i));
    };
    put(2, 54 + data_size, 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, static_cast<uint32_t>(image.width), 4);
    put(22, static_cast<uint32_t>(image.height), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    put(34, data_size, 4);
    bool ok = fwrite(header, 1, sizeof header, file) == sizeof header;
    uint8_t* row = static_cast<uint8_t*>(calloc(stride, 1));
    for (int32_t y = image.height - 1; ok && row && y >= 0; --y) {
        for (int32_t x = 0; x < image.width; ++x) {
            uint32_t pixel = image.pixels[static_cast<size_t>(y) * image.width + x];
            row[3 * x] = static_cast<uint8_t>(pixel);
            row[3 * x + 1] = static_cast<uint8_t>(pixel >> 8);
            row[3 * x + 2] = static_cast<uint8_t>(pixel >> 16);
        }
        ok = fwrite(row, 1, stride, file) == stride;
    }
    free(row);
    return fclose(file) == 0 && ok;
}

void OnPresent(void (*callback)(void* user), void* user) {
    detail::Hooks().on_present = callback;
    detail::Hooks().on_present_user = user;
}

}  // namespace host::test
