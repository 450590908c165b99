// Frame: a widget that draws one picture, single and aligned, tiled or stretched, with alpha and a tint
// that can flash.
#pragma once

#include "engine/core/color_shift.h"
#include "engine/core/types.h"
#include "engine/math/fixed.h"
#include "sources/GameGui/Alignment.h"
#include "sources/GameGui/Widget.h"

namespace lumora {
struct Picture;
}

// The bounding-box size of a picture chain as the widgets keep it; 0 x 0 for null.
void PictureSize(const lumora::Picture* picture, lumora::i16& width, lumora::i16& height);

struct FrameMode {
    enum Enum : lumora::i16 { Single = 0, Tiled = 1, Stretched = 2 };
};

class Frame : public Widget {
public:
    Frame();

    // The picture, then the children; clears dirty.
    void Draw(lumora::Render2D* render) override;
    // Advances the tint and its flashing while the frame is visible, then updates every child.
    void Update() override;

    // Stores the picture (not owned; may be null) and its bounding-box size.
    void SetPicture(const lumora::Picture* new_picture);
    const lumora::Picture* Picture() const { return picture; }
    // A steady frame shows the tint at once; a flashing one takes it at its next toggle.
    void SetColorShift(const lumora::ColorShift& new_tint);
    void SetAlignment(lumora::u16 bits) { alignment = bits; }
    void SetMode(lumora::i16 new_mode) { mode = new_mode; }
    void EnableTintWhenDisabled() { tint_when_disabled = 1; }
    void SetTintWhenDisabled(lumora::u32 flag) { tint_when_disabled = flag; }
    // Lowers the ticks to the next toggle to n when they are more.
    void LimitFlashCountdown(lumora::u32 n);

    // Draws the picture by the mode inside the tint scope and flushes the renderer; without a picture or
    // at alpha 0 it does nothing at all.
    void DrawPicture(lumora::Render2D* render);
    // One tick of the tint: steady, or toggled every flash_period ticks. A zero tint changes nothing.
    void ApplyFlash();

    lumora::u16 alignment = Alignment::kCentered;  // for FrameMode::Single
    const lumora::Picture* picture = nullptr;
    lumora::i16 mode = FrameMode::Single;
    lumora::u8 alpha = 255;
    lumora::ColorShift tint;          // requested
    lumora::ColorShift applied_tint;  // used when drawing
    lumora::u32 flash_period = 0;     // ticks between toggles of the applied tint; 0 steady
    lumora::u32 flash_countdown = 0;
    lumora::u32 tint_when_disabled = 1;  // 0: no tint while disabled
    lumora::i16 picture_width = 0;
    lumora::i16 picture_height = 0;

protected:
    // Submits the picture once at (px, py) with these scales and the frame's alpha.
    void Submit(lumora::Render2D* render, const lumora::Picture* what, lumora::i32 px, lumora::i32 py,
                lumora::Fixed scale_x, lumora::Fixed scale_y, lumora::u8 submit_alpha, lumora::i32 depth);
};
