// SolidCorpse: a monster's corpse, its die frame drawn through the monster's palette.
#pragma once

#include "engine/core/geometry.h"
#include "sources/Actors/BaseCorpse.h"

namespace lumora {
class ColorRemap;
struct Picture;
}  // namespace lumora

class SolidCorpse : public BaseCorpse {
public:
    // A corpse placed on the cell, named with the in-game string; inactive until the caller puts it into
    // the world. Null after the assertion of a missing g_data or frame.
    static SolidCorpse* Create(const lumora::Picture* frame, lumora::i32 name_string_id, GlobalData* g_data,
                               const lumora::ColorRemap* palette, const lumora::Point& cell,
                               lumora::u32 corpse_id, lumora::u16 owner_id);

    lumora::i32 GetClassID() const override { return ObjectClassID::OCID_SolidCorpse; }
    // The shadow, then the frame through the palette.
    void Draw() override;

    const lumora::Picture* frame = nullptr;       // of the monster's animation; not owned
    const lumora::ColorRemap* palette = nullptr;  // not owned; may be null
};
