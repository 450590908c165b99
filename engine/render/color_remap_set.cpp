// ColorRemapSet: the named colour remaps of a "_plt.dat" file.
#include <cstring>

#include "engine/core/byte_stream.h"
#include "engine/render/color_remap.h"
#include "engine/system/system.h"

namespace lumora {
namespace {

// Bytes a remap takes at least: its pair count.
constexpr u32 kRemapMinSize = 4;

void LogRefused(const char* reason) {
    System* system = System::Current();
    if (!system)
        return;
    system->line = "ERROR: Can't read colour remap set: ";
    system->line += reason;
    system->Log(system->line);
}

// Reads the pairs of one remap; pairs past the 256th are skipped.
bool ReadRemap(ByteStream& in, ColorRemap& remap) {
    u32 pairs = 0;
    if (!in.ReadU32(pairs) || pairs > in.Remaining() / 8)
        return false;
    remap.Resize(static_cast<i32>(pairs < ColorRemap::kMaxColors ? pairs : ColorRemap::kMaxColors));
    remap.count = remap.capacity;
    const u32 skipped = 4 * (pairs - static_cast<u32>(remap.count));
    for (i32 i = 0; i < remap.count; ++i)
        in.ReadU32(remap.from[i]);
    in.Skip(skipped);
    for (i32 i = 0; i < remap.count; ++i)
        in.ReadU32(remap.to[i]);
    in.Skip(skipped);
    remap.MarkChanged();
    return true;
}

}  // namespace

ColorRemapSet::~ColorRemapSet() {
    Free();
}

void ColorRemapSet::Free() {
    delete[] remaps;
    delete[] headers;
    remaps = nullptr;
    headers = nullptr;
    count = 0;
}

bool ColorRemapSet::Load(ByteStream& stream) {
    Free();
    stream.SetPosition(0);
    u32 stored = 0;
    if (!stream.ReadU32(stored) || stored > stream.Remaining() / (kHeaderSize + kRemapMinSize)) {
        LogRefused("remaps past the end");
        return false;
    }
    count = static_cast<i32>(stored);
    if (stored == 0)
        return true;
    headers = new char[stored * kHeaderSize];
    remaps = new ColorRemap[stored];
    stream.ReadBytes(headers, stored * kHeaderSize);
    for (i32 i = 0; i < count; ++i) {
        if (!memchr(headers + i * kHeaderSize, 0, kHeaderSize)) {
            Free();
            LogRefused("name without its terminator");
            return false;
        }
    }
    for (i32 i = 0; i < count; ++i) {
        if (!ReadRemap(stream, remaps[i])) {
            Free();
            LogRefused("colours past the end");
            return false;
        }
    }
    return true;
}

const ColorRemap* ColorRemapSet::Find(const char* name) const {
    if (!name)
        return nullptr;
    for (i32 i = 0; i < count; ++i) {
        if (strcmp(headers + i * kHeaderSize, name) == 0)
            return &remaps[i];
    }
    return nullptr;
}

const char* ColorRemapSet::NameOf(i32 i) const {
    return i >= 0 && i < count ? headers + i * kHeaderSize : "";
}

}  // namespace lumora
