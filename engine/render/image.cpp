// Image: creation and palettes. The decoders are not built yet: every load fails.
#include "engine/render/image.h"

#include "engine/render/color_table.h"

namespace lumora {

Image::~Image() {
    delete[] pixels;
    delete[] indices;
    delete[] palette_records;
    delete[] palettes;
}

RefPtr<Image> Image::Create() {
    return RefPtr<Image>(new Image);
}

i32 Image::Load(Image*, Render2D*, const String&) {
    return 0;
}

ColorTable* Image::GetPalette(i32 palette_index) const {
    if (palette_index == -1)
        palette_index = 0;
    if (palette_index < 0 || palette_index >= palette_count)
        return nullptr;
    return &palettes[palette_index];
}

}  // namespace lumora
