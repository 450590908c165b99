// Decoders of the stored image formats (".imgp", ".lmi", ".pcx") into an image's buffers.
#pragma once

#include "engine/core/types.h"

namespace lumora {

class ByteReader;
class ByteStream;
class Image;

// Sides are powers of two, and an image holds at most this many texels: the blitters address a texel by
// the 16.16 sum of its row start and column, which must fit 32 bits.
constexpr u32 kImageMaxTexels = 0x10000;

// What a decoder learnt besides the buffers it stored.
struct DecodedImage {
    i32 width = 0;
    i32 height = 0;
    bool keyed = false;  // a colour-key pixel was stored as 0x0F0F
    bool alpha = false;  // the pixels carry alpha of their own
};

// Each decoder reads the whole file through its bounded reader and checks every count, size and index
// against the data. It returns null on success; otherwise a short reason why the file was refused, and the
// image may hold partial buffers that the caller frees.

// Indices and palettes. Every palette holds 256 colours (those past the stored count are 0, transparent)
// so that any 8-bit index stays inside it; count is the stored count, capped at 256 (further colours are
// skipped). Refused: no palette, a record naming a missing palette, an index no palette reaches.
const char* DecodeImgp(ByteStream& in, Image& image, DecodedImage& out);
// 4444 pixels of type 0 (packed 12-bit), 1 (raw), 2 and 3 (through a palette).
const char* DecodeLmi(ByteReader& in, Image& image, DecodedImage& out);
// 8-bit, one plane, run-length lines, then a marker byte and 256 RGB triplets; a run may not cross the end
// of its line.
const char* DecodePcx(ByteReader& in, Image& image, DecodedImage& out);

}  // namespace lumora
