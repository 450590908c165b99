// Palette: lookup of animation runs by name.
#include "engine/data/palette.h"

#include <cstring>

namespace lumora {

Picture** Palette::FindByName(const char* name) {
    if (!name)
        return nullptr;
    for (Picture*& entry : *this) {
        if (entry && (entry->flags & kPictureAnimationHead) && entry->tree_ref &&
            strcmp(entry->tree_ref, name) == 0)
            return &entry;
    }
    return nullptr;
}

}  // namespace lumora
