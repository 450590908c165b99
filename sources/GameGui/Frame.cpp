// Frame: picture placement by mode and alignment, the tint scope around the draw, and tint flashing.
#include "sources/GameGui/Frame.h"

#include "engine/render/picture.h"
#include "engine/render/render2d.h"

using namespace lumora;

namespace {

// 16.16 scale that stretches size pixels over room pixels.
Fixed StretchScale(i32 room, i32 size) {
    // A room of 200 over a size of 100 gives 2.0, stored as 131072. The 64-bit product avoids
    // overflow for rooms from 32768 up. The size must not be 0, which the caller checks.
    return static_cast<Fixed>(static_cast<i64>(room) * kFixedOne / size);
}

}  // namespace

void PictureSize(const lumora::Picture* picture, i16& width, i16& height) {
    // A null picture leaves both sizes at 0, which the tiled and stretched modes test for before
    // dividing.
    i32 w = 0;
    i32 h = 0;
    if (picture)
        GetPictureSize(picture, w, h);
    width = static_cast<i16>(w);
    height = static_cast<i16>(h);
}

Frame::Frame() = default;

void Frame::SetPicture(const lumora::Picture* new_picture) {
    picture = new_picture;
    PictureSize(picture, picture_width, picture_height);
}

void Frame::SetColorShift(const ColorShift& new_tint) {
    tint = new_tint;
    // While flashing, the applied tint is left to ApplyFlash, which picks up the new tint the next
    // time it switches the tint on.
    if (flash_period == 0)
        applied_tint = tint;
}

void Frame::LimitFlashCountdown(u32 n) {
    // Only ever shortens the wait; with 0, the next ApplyFlash that flashes toggles at once.
    if (flash_countdown > n)
        flash_countdown = n;
}

void Frame::Draw(Render2D* render) {
    DrawPicture(render);
    DrawChildren(render);
    dirty = 0;
}

void Frame::Submit(Render2D* render, const lumora::Picture* what, i32 px, i32 py, Fixed scale_x,
                   Fixed scale_y, u8 submit_alpha, i32 depth) {
    lumora::Picture transform;
    transform.x = static_cast<i16>(px);
    transform.y = static_cast<i16>(py);
    transform.scale_x = scale_x;
    transform.scale_y = scale_y;
    transform.alpha = submit_alpha;
    // Comes after position and scale are filled in, since the corners depend on them.
    transform.UpdateCorners();
    render->DrawPicture(transform, what, depth, nullptr);
}

void Frame::DrawPicture(Render2D* render) {
    if (!picture || alpha == 0)
        return;
    const bool tinted = !applied_tint.IsZero();
    ColorShift saved;
    if (tinted) {
        saved = render->GetColorShift();
        // The frame's tint is added to the shift already in force, so tints set around this draw
        // still count.
        render->SetColorShift(ColorShift::Sum(saved, applied_tint));
    }
    const i32 left = screen_x;
    const i32 top = screen_y;
    switch (mode) {
        case FrameMode::Tiled: {
            // Leaves the switch instead of returning, so the saved colour shift is still restored
            // below.
            if (picture_width <= 0 || picture_height <= 0)
                break;
            // Rounds up so that the tiles cover the whole frame: width 100 with a picture 32 wide
            // gives 3 + 1 = 4 columns, the last reaching 28 pixels past the edge.
            const i32 columns = width / picture_width + (width % picture_width ? 1 : 0);
            const i32 rows = height / picture_height + (height % picture_height ? 1 : 0);
            for (i32 row = 0; row < rows; ++row) {
                for (i32 column = 0; column < columns; ++column) {
                    Submit(render, picture, left + column * picture_width, top + row * picture_height,
                           kFixedOne, kFixedOne, alpha, 0);
                }
            }
            break;
        }
        case FrameMode::Stretched:
            // A picture without extent cannot be stretched over the frame: there is nothing to draw.
            if (picture_width <= 0 || picture_height <= 0)
                break;
            Submit(render, picture, left, top, StretchScale(width, picture_width),
                   StretchScale(height, picture_height), alpha, 0);
            break;
        default:
            Submit(render, picture,
                   left + Alignment::Offset(alignment, Alignment::AlignCenterX, Alignment::AlignRight, width,
                                            picture_width),
                   top + Alignment::Offset(alignment, Alignment::AlignCenterY, Alignment::AlignBottom, height,
                                           picture_height),
                   kFixedOne, kFixedOne, alpha, 0);
            break;
    }
    // Flushed while the tint is still set, so nothing left queued is drawn with the restored
    // shift.
    render->Flush();
    if (tinted)
        render->SetColorShift(saved);
}

void Frame::Update() {
    if (Visible()) {
        // A disabled frame without tint_when_disabled shows no tint, and its flash countdown
        // stands still, as it does while the frame is hidden.
        if (!Enabled() && tint_when_disabled == 0)
            applied_tint = ColorShift();
        else
            ApplyFlash();
    }
    UpdateChildren();
}

void Frame::ApplyFlash() {
    if (tint.IsZero())
        return;
    if (flash_period == 0) {
        // Set again at each step, which brings the tint back after a spell of being disabled.
        applied_tint = tint;
        return;
    }
    // Reloading and then counting down in the same call makes the toggles exactly flash_period
    // steps apart: with 3, the counter goes 2, 1, 0, and the next call toggles again.
    if (flash_countdown == 0) {
        flash_countdown = flash_period;
        applied_tint = applied_tint.IsZero() ? tint : ColorShift();
    }
    --flash_countdown;
}
