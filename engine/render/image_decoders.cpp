// Decoders of the stored image formats (".imgp", ".lmi", ".pcx") into an image's buffers.
#include "engine/render/image_decoders.h"

#include "engine/core/byte_reader.h"
#include "engine/core/byte_stream.h"
#include "engine/render/color_table.h"
#include "engine/render/image.h"

namespace lumora {
namespace {

// Turns the bytes of a stored image into heap arrays owned by the Image: palette indices with
// their palettes, or 4444 pixels. Each decoder checks the header and size first, allocates, then
// converts while testing the data against its bounds. DecodedImage receives the size at the very
// end, while keyed may already be set by a decode that later fails. Buffers are attached to the
// Image as soon as they are allocated, so the caller can free them after a refusal.
constexpr u16 kColorKey = 0x0F0F;
constexpr u32 kPcxHeaderSize = 128;
constexpr u32 kPcxPaletteSize = 768;

// Null when the size can be addressed by the image masks.
const char* CheckSize(i64 width, i64 height) {
    if (width <= 0 || height <= 0)
        return "empty size";
    // A power of two shares no bit with the number below it: 128 & 127 is 0, while 96 & 95 is 64
    // and is refused.
    if ((width & (width - 1)) != 0 || (height & (height - 1)) != 0)
        return "size not a power of two";
    // The 64-bit parameters keep this product from wrapping for any two 32-bit sides. 256 x 256 is
    // exactly the limit and passes; 512 x 256 does not.
    if (width * height > kImageMaxTexels)
        return "too many texels";
    return nullptr;
}

// A 4444 pixel, with the colour key's low 12 bits turned into the transparent key.
u16 StorePixel(u32 pixel, DecodedImage& out) {
    // The top four bits are ignored, so 0xFF0F and 0x0F0F both end as 0x0F0F, whose alpha is 0.
    if ((pixel & 0x0FFF) == 0x0F0F) {
        out.keyed = true;
        return kColorKey;
    }
    return static_cast<u16>(pixel);
}

u16 LoadU16(const u8* at) {
    return static_cast<u16>(at[0] | at[1] << 8);
}

// Three bytes hold two pixels, so texels must be even; DecodeLmi ensures it by refusing a width
// below 2.
const char* DecodeLmiPacked(ByteReader& in, u16* pixels, u32 texels, DecodedImage& out) {
    const u8* data = in.Take(texels / 2 * 3);
    if (!data)
        return "pixel data past the end";
    for (u32 i = 0; i < texels; i += 2, data += 3) {
        // The first pixel sits in the upper 12 bits. Bytes 34 12 AB give v = 0xAB1234, so the
        // pixels are 0xFAB1 and 0xF234, both with full alpha.
        const u32 v = data[0] | data[1] << 8 | data[2] << 16;
        pixels[i] = StorePixel(0xF000 | v >> 12, out);
        pixels[i + 1] = StorePixel(0xF000 | (v & 0x0FFF), out);
    }
    return nullptr;
}

// The stored words keep their own alpha nibble, except where StorePixel replaces one with the key.
const char* DecodeLmiRaw(ByteReader& in, u16* pixels, u32 texels, DecodedImage& out) {
    const u8* data = in.Take(texels * 2);
    if (!data)
        return "pixel data past the end";
    for (u32 i = 0; i < texels; ++i)
        pixels[i] = StorePixel(LoadU16(data + 2 * i), out);
    return nullptr;
}

const char* DecodeLmiIndexed(ByteReader& in, u16* pixels, u32 texels, DecodedImage& out) {
    u16 count = 0;
    if (!in.ReadU16(count))
        return "palette past the end";
    const u8* palette = in.Take(u32{count} * 2);
    // An empty palette passes here, but the first index then fails the check in the loop, as no
    // index is below 0.
    if (count > 0 && !palette)
        return "palette past the end";
    const u8* data = in.Take(texels);
    if (!data)
        return "pixel data past the end";
    for (u32 i = 0; i < texels; ++i) {
        if (data[i] >= count)
            return "index outside the palette";
        pixels[i] = StorePixel(LoadU16(palette + 2 * data[i]), out);
    }
    return nullptr;
}

}  // namespace

const char* DecodeImgp(ByteStream& in, Image& image, DecodedImage& out) {
    u32 width = 0;
    u32 height = 0;
    if (!in.ReadU32(width) || !in.ReadU32(height))
        return "header past the end";
    if (const char* bad = CheckSize(width, height))
        return bad;
    // Cannot wrap, because CheckSize has already limited the product.
    const u32 texels = width * height;
    // Tested before the allocation, so the array is never larger than the data that must fill it.
    if (in.Remaining() < texels)
        return "indices past the end";
    image.indices = new u8[texels];
    in.ReadBytes(image.indices, texels);

    u32 record_count = 0;
    // A record takes 4 bytes (2 + 1 + 1). Dividing the remainder rather than multiplying the count
    // avoids overflow, and it lets the loop below read without checking each result.
    if (!in.ReadU32(record_count) || record_count > in.Remaining() / 4)
        return "palette records past the end";
    image.palette_records = record_count > 0 ? new ImagePaletteRecord[record_count] : nullptr;
    image.palette_record_count = static_cast<i32>(record_count);
    for (u32 i = 0; i < record_count; ++i) {
        ImagePaletteRecord& record = image.palette_records[i];
        in.ReadU16(record.id);
        in.ReadU8(record.palette);
        in.ReadU8(record.blend);
    }

    u16 palette_count = 0;
    if (!in.ReadU16(palette_count))
        return "palettes past the end";
    if (palette_count == 0)
        return "no palette";
    image.palettes = new ColorTable[palette_count];
    image.palette_count = palette_count;
    i32 largest = 0;
    for (u32 p = 0; p < palette_count; ++p) {
        u16 stored = 0;
        if (!in.ReadU16(stored) || u32{stored} * 4 > in.Remaining())
            return "palette past the end";
        ColorTable& palette = image.palettes[p];
        palette.Resize(ColorTable::kMaxColors);
        // With 300 colours stored, count becomes 256 and the Skip below passes over the other 44
        // (176 bytes), leaving the stream at the next palette.
        palette.count = stored < ColorTable::kMaxColors ? stored : ColorTable::kMaxColors;
        for (i32 i = 0; i < palette.count; ++i)
            in.ReadU32(palette.colors[i]);
        in.Skip(4 * (u32{stored} - static_cast<u32>(palette.count)));
        if (palette.count > largest)
            largest = palette.count;
    }

    // The records come before the palettes in the file, so their palette numbers can be checked
    // only now.
    for (u32 i = 0; i < record_count; ++i) {
        if (image.palette_records[i].palette >= palette_count)
            return "palette record names a missing palette";
    }
    u8 top = 0;
    for (u32 i = 0; i < texels; ++i)
        top = image.indices[i] > top ? image.indices[i] : top;
    // Compared with the largest palette only. An index may still lie past the count of a smaller
    // one, where it reads a transparent entry.
    if (top >= largest)
        return "index outside every palette";

    out.width = static_cast<i32>(width);
    out.height = static_cast<i32>(height);
    return nullptr;
}

const char* DecodeLmi(ByteReader& in, Image& image, DecodedImage& out) {
    u16 type = 0;
    u16 height = 0;
    u16 width = 0;
    if (!in.ReadU16(type) || !in.ReadU16(height) || !in.ReadU16(width))
        return "header past the end";
    if (type > 3)
        return "unknown type";
    if (const char* bad = CheckSize(width, height))
        return bad;
    if (type == 0 && width < 2)
        return "packed pixels need an even width";
    const u32 texels = u32{width} * height;
    image.pixels = new u16[texels];
    const char* error = nullptr;
    // Types 2 and 3 decode alike; they differ only in the alpha flag set at the end.
    if (type == 0)
        error = DecodeLmiPacked(in, image.pixels, texels, out);
    else if (type == 1)
        error = DecodeLmiRaw(in, image.pixels, texels, out);
    else
        error = DecodeLmiIndexed(in, image.pixels, texels, out);
    if (error)
        return error;
    out.width = width;
    out.height = height;
    out.alpha = type == 1 || type == 3;
    return nullptr;
}

const char* DecodePcx(ByteReader& in, Image& image, DecodedImage& out) {
    const u8* header = in.Take(kPcxHeaderSize);
    if (!header)
        return "header past the end";
    const u8 bits_per_pixel = header[3];
    const u8 planes = header[65];
    if (bits_per_pixel != 8 || planes != 1)
        return "not an 8-bit image of one plane";
    // Both corners are inclusive: columns 0 to 127 make a width of 128. Reversed corners give zero
    // or less, which CheckSize refuses.
    const i32 width = LoadU16(header + 8) - LoadU16(header + 4) + 1;
    const i32 height = LoadU16(header + 10) - LoadU16(header + 6) + 1;
    const u32 bytes_per_line = LoadU16(header + 66);
    if (const char* bad = CheckSize(width, height))
        return bad;
    // Lines at least as wide as the image guarantee that every texel is written, which the colour
    // lookup at the end relies on.
    if (bytes_per_line < static_cast<u32>(width))
        return "lines shorter than the width";

    // Indices go into the pixel buffer first and become colours once the palette behind them is read.
    image.pixels = new u16[static_cast<u32>(width * height)];
    for (i32 y = 0; y < height; ++y) {
        u16* row = image.pixels + y * width;
        u32 produced = 0;
        while (produced < bytes_per_line) {
            u8 value = 0;
            if (!in.ReadU8(value))
                return "lines past the end";
            u32 run = 1;
            // The low six bits are the run length and the next byte its value: C5 07 is five
            // texels of index 7. An index of 0xC0 or more therefore has to be stored as a run,
            // even a single one.
            if (value >= 0xC0) {
                run = value & 0x3F;
                if (!in.ReadU8(value))
                    return "lines past the end";
            }
            if (produced + run > bytes_per_line)
                return "run crosses the end of its line";
            for (u32 i = 0; i < run; ++i, ++produced) {
                // Bytes past the width are line padding: they count towards the line but are not
                // stored.
                if (produced < static_cast<u32>(width))
                    row[produced] = value;
            }
        }
    }
    // The marker byte is passed over without testing its value.
    const u8* palette = in.Skip(1) ? in.Take(kPcxPaletteSize) : nullptr;
    if (!palette)
        return "palette past the end";

    u16 colours[256];
    for (u32 i = 0; i < 256; ++i) {
        const u8* rgb = palette + 3 * i;
        // Only exact 255, 0, 255 becomes the key. Other colours keep the top four bits of each
        // channel: 0x12, 0xAB, 0xFF becomes 0xF1AF.
        if (rgb[0] == 255 && rgb[1] == 0 && rgb[2] == 255)
            colours[i] = kColorKey;
        else
            colours[i] = static_cast<u16>(0xF000 | (rgb[0] >> 4) << 8 | (rgb[1] & 0xF0) | rgb[2] >> 4);
    }
    // Converts in place: each element is read as an index below 256 and then overwritten with its
    // colour, so this must run once only.
    for (i32 i = 0; i < width * height; ++i) {
        image.pixels[i] = colours[image.pixels[i]];
        if (image.pixels[i] == kColorKey)
            out.keyed = true;
    }
    out.width = width;
    out.height = height;
    return nullptr;
}

}  // namespace lumora
