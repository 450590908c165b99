// Bunzip: one bzip2 stream read through an input window and unpacked into a buffer it must fill exactly.
#pragma once

#include <bzlib.h>

#include <algorithm>
#include <cstring>

#include "engine/core/types.h"

namespace lumora {

// Input window of the decompressor: compressed data is read through it in chunks.
constexpr u32 kBunzipWindowSize = 0x10000;

// Unpacks packed bytes, which read(destination, n) delivers in order (false when it cannot), into out;
// true only when the stream ends with out filled exactly and every packed byte read. stream is set up by
// the caller (allocators) and initialised here; window holds kBunzipWindowSize bytes. After a failure
// out holds whatever the stream produced.
template <typename Read>
bool Bunzip(bz_stream& stream, u8* window, Read&& read, u32 packed, u8* out, u32 unpacked) {
    if (BZ2_bzDecompressInit(&stream, 0, 0) != BZ_OK)
        return false;
    stream.next_out = reinterpret_cast<char*>(out);
    stream.avail_out = unpacked;
    u32 remaining = packed;
    u32 kept = 0;  // unconsumed input at the start of the window
    for (;;) {
        const u32 chunk = std::min(remaining, kBunzipWindowSize - kept);
        if (chunk) {
            if (!read(window + kept, chunk))
                return false;
            kept += chunk;
            remaining -= chunk;
        }
        stream.next_in = reinterpret_cast<char*>(window);
        stream.avail_in = kept;
        const u32 room = stream.avail_out;
        const int result = BZ2_bzDecompress(&stream);
        if (result == BZ_STREAM_END)
            return remaining == 0 && stream.avail_out == 0;
        if (result != BZ_OK || remaining == 0)
            return false;
        // Neither input taken nor output made: the output is full while the stream has more to give.
        if (stream.avail_in == kept && stream.avail_out == room)
            return false;
        kept = stream.avail_in;
        memmove(window, stream.next_in, kept);
    }
}

}  // namespace lumora
