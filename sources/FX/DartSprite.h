// DartSprite: a missile drawn as one picture rotated along its flight.
#pragma once

#include "sources/FX/DartBase.h"

namespace lumora {
struct Picture;
}  // namespace lumora

class DartSprite : public DartBase {
public:
    lumora::i32 GetClassID() const override { return ObjectClassID::OCID_DartSprite; }
    // The picture, rotated by angle; nothing before the flight starts.
    void Draw() override;
    void SetPicture(const lumora::Picture* frame) { picture = frame; }

    const lumora::Picture* picture = nullptr;  // not owned: a shared in-game picture
};
