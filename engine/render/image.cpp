// Image: loading from the pack in the renderer's colour mode, the blank image, palettes.
#include "engine/render/image.h"

#include <cstring>

#include "engine/core/byte_reader.h"
#include "engine/core/byte_stream.h"
#include "engine/core/text.h"
#include "engine/pack/pack_dir.h"
#include "engine/render/color_table.h"
#include "engine/render/image_decoders.h"
#include "engine/render/image_runs.h"
#include "engine/render/render2d.h"
#include "engine/system/pool.h"
#include "engine/system/system.h"

namespace lumora {
namespace {

// Fills an Image with texels, either decoded from a pack entry or blank, and keeps its wrap masks
// in step with its size. Both ways first drop the old buffers, then set the name and clear the
// flags. A load picks a decoder by the renderer's colour mode and lets it allocate and fill the
// buffers. The size and flags are taken from the DecodedImage only once the decoder has returned
// null; a reason string is logged instead and the partial buffers are freed.
constexpr i32 kBlankSide = 128;

// Pointers are nulled and counts zeroed, so calling this again frees nothing twice. The converted
// rows in runs go too, as they were built from the texels being dropped.
void FreeBuffers(Image* image) {
    delete[] image->pixels;
    delete[] image->indices;
    delete[] image->palette_records;
    delete[] image->palettes;
    image->pixels = nullptr;
    image->indices = nullptr;
    image->palette_records = nullptr;
    image->palettes = nullptr;
    image->palette_record_count = 0;
    image->palette_count = 0;
    delete image->runs;
    image->runs = nullptr;
    image->MarkChanged();
}

void SetSize(Image* image, i32 width, i32 height) {
    image->width = static_cast<i16>(width);
    image->height = static_cast<i16>(height);
    // The masks wrap only for power-of-two sides. For 128 x 64, u_mask is 127 << 16 = 0x007F0000,
    // v_mask is 63 * 128 << 16 = 0x1F800000 and row_shift ends at 7.
    image->u_mask = static_cast<u32>(width - 1) << 16;
    image->v_mask = static_cast<u32>((height - 1) * width) << 16;
    image->row_shift = 0;
    while ((1 << image->row_shift) < width)
        ++image->row_shift;
}

// name, with the extension appended unless name already contains it.
String FileName(const String& name, const char* extension) {
    String file = name;
    if (name.find(extension) == String::npos)
        file += extension;
    return file;
}

void LogRefused(System* system, const String& file, const char* reason) {
    if (!system)
        return;
    system->line = "ERROR: Can't decode image `";
    system->line += file;
    system->line += "`: ";
    system->line += reason;
    system->Log(system->line);
}

// Reads the entry into pool scratch and decodes it; the pool is given back before returning.
const char* DecodeFromPool(System* system, PackDir* pack, int index, Image* image, DecodedImage& decoded,
                           const char* (*decode)(ByteReader&, Image&, DecodedImage&)) {
    PoolMark mark(system);
    const u32 size = pack->GetFileSize(index);
    auto* data = static_cast<u8*>(PoolAlloc(system, size));
    // Stands when memory was found but the load failed; a decoder's result or the pool message
    // replaces it otherwise.
    const char* error = "entry cannot be read";
    if (data && pack->LoadFile(index, data)) {
        ByteReader reader(data, size);
        error = decode(reader, *image, decoded);
    } else if (!data) {
        error = "no pool memory for the entry";
    }
    // The reader and the entry's bytes are finished with here. The result outlives them because
    // the decoders keep texels in arrays of their own and return string literals.
    mark.Restore();
    return error;
}

}  // namespace

Image::~Image() {
    FreeBuffers(this);
}

RefPtr<Image> Image::Create() {
    return RefPtr<Image>(new Image);
}

i32 Image::Load(Image* image, Render2D* renderer, const String& name) {
    if (!image || !renderer)
        return 0;
    // Done before the pack is looked at, so a load that finds no entry still drops the previous
    // contents.
    FreeBuffers(image);
    image->name = name;
    ToLower(image->name);
    image->flags = 0;
    PackDir* pack = renderer->pack;
    System* system = renderer->system;
    if (!pack || !system)
        return 0;

    DecodedImage decoded;
    const char* error = nullptr;
    String file;
    if (renderer->IsDirectColor()) {
        file = image->name;
        file += ".imgp";
        const int index = pack->Find(file.c_str());
        if (index < 0)
            return 0;
        ByteStream stream;
        error = pack->LoadFile(index, stream) ? DecodeImgp(stream, *image, decoded) : "entry cannot be read";
    } else {
        file = FileName(image->name, ".lmi");
        // A missing ".lmi" is an ordinary case with the ".pcx" to fall back on, so its lookup is
        // silenced. The caller's setting is back before the second lookup.
        const u32 log_missing = pack->log_missing;
        pack->SetLogMissing(false);
        int index = pack->Find(file.c_str());
        pack->log_missing = log_missing;
        if (index >= 0) {
            error = DecodeFromPool(system, pack, index, image, decoded, DecodeLmi);
        } else {
            file = FileName(image->name, ".pcx");
            index = pack->Find(file.c_str());
            if (index < 0)
                return 0;
            error = DecodeFromPool(system, pack, index, image, decoded, DecodePcx);
        }
    }
    if (error) {
        // Log first, then free: the decoder may have stopped after allocating some of the buffers.
        LogRefused(system, file, error);
        FreeBuffers(image);
        return 0;
    }

    SetSize(image, decoded.width, decoded.height);
    // DecodeImgp reports neither keyed nor alpha; frames of indexed images get their flags from
    // the palette records instead.
    if (!renderer->IsDirectColor()) {
        if (decoded.keyed)
            image->flags |= kImageKeyed;
        if (decoded.alpha)
            image->flags |= kImageBlended;
    }
    return 1;
}

void Image::InitBlank(Image* image, Render2D* renderer, const String& name) {
    if (!image)
        return;
    FreeBuffers(image);
    image->name = name;
    ToLower(image->name);
    image->flags = 0;
    SetSize(image, kBlankSide, kBlankSide);
    constexpr u32 texels = kBlankSide * kBlankSide;
    if (renderer && renderer->IsDirectColor()) {
        image->indices = new u8[texels];
        memset(image->indices, 1, texels);
        image->palettes = new ColorTable[1];
        image->palette_count = 1;
        ColorTable& palette = image->palettes[0];
        palette.Resize(ColorTable::kMaxColors);
        // Only indices 0 and 1 count as stored colours, though the array is sized for any 8-bit
        // index.
        palette.count = 2;
        palette.colors[0] = 0x00000000;  // transparent
        palette.colors[1] = 0x00FF0000;  // opaque black
    } else {
        // The trailing parentheses zero the array, which gives every pixel alpha 0.
        image->pixels = new u16[texels]();
    }
}

}  // namespace lumora
