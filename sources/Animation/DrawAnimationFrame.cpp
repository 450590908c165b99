// DrawAnimationFrame: one frame into the draw list through the shared transform, and the depth keys.
#include "sources/Animation/DrawAnimationFrame.h"

#include "engine/render/picture.h"
#include "engine/render/render2d.h"
#include "sources/Actors/BaseObject.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"

using lumora::i32;

void DrawAnimationFrame(GlobalData* g_data, const lumora::Picture* frame, lumora::i16 x, lumora::i16 y,
                        lumora::Fixed scale_x, lumora::Fixed scale_y, lumora::i16 pivot_x, lumora::i16 pivot_y,
                        lumora::Fixed angle, i32 depth, const lumora::ColorShift& tint, lumora::u8 alpha,
                        lumora::u16 color_mask, const lumora::ColorRemap* remap) {
    if (alpha == 0)
        return;
    // The reference is to the single transform in g_data, so the draw has to be issued before
    // anything else fills it again.
    const lumora::Picture& transform =
        FillDrawTransform(g_data, x, y, scale_x, scale_y, pivot_x, pivot_y, angle, depth, alpha, color_mask);
    lumora::Render2D* render = g_data->render;
    if (tint.IsZero()) {
        render->DrawPicture(transform, frame, 0, remap);
        return;
    }
    // The tint is added to whatever shift the caller has set, and that shift is put back after the
    // draw so the tint does not reach later pictures.
    const lumora::ColorShift saved = render->GetColorShift();
    render->SetColorShift(lumora::ColorShift::Sum(saved, tint));
    render->DrawPicture(transform, frame, 0, remap);
    render->SetColorShift(saved);
}

const lumora::Picture& FillDrawTransform(GlobalData* g_data, lumora::i16 x, lumora::i16 y, lumora::Fixed scale_x,
                                         lumora::Fixed scale_y, lumora::i16 pivot_x, lumora::i16 pivot_y,
                                         lumora::Fixed angle, i32 depth, lumora::u8 alpha, lumora::u16 color_mask) {
    lumora::Picture& transform = g_data->draw_transform;
    transform.x = x;
    transform.y = y;
    transform.offset_x = pivot_x;
    transform.offset_y = pivot_y;
    transform.depth = depth;
    transform.scale_x = scale_x;
    transform.scale_y = scale_y;
    transform.angle = angle;
    transform.alpha = alpha;
    // The transform is reused from draw to draw, so darkness is written too; otherwise a value set
    // elsewhere would carry over.
    transform.darkness = 0;
    transform.color_mask = color_mask;
    // Has to follow the writes above, because the corners are worked out from the fields just set.
    transform.UpdateCorners();
    return transform;
}

i32 WorldDepthKey(const GlobalData* g_data, const FixedPoint& position) {
    const i32 cell_x = PixelToCell(position.x);
    const i32 cell_y = PixelToCell(position.y);
    // Cells are numbered row by row: cell (3, 2) with 28 cells to a row is 2 * 28 + 3 = 59, so its
    // key lies 59,000,000 above the base.
    return g_data->game_play->location.object_depth_base + (cell_y * Map_Total_Cells + cell_x) * kCellDepthStep;
}

i32 TakeObjectDepth(GlobalData* g_data, const FixedPoint& position) {
    // The key uses draw_sequence before it grows, so two objects taken one after the other in the
    // same cell get keys 100 apart, the later one higher. The order of calls therefore decides
    // their order in depth.
    const i32 key = WorldDepthKey(g_data, position) + g_data->draw_sequence;
    g_data->draw_sequence += kDrawSequenceStep;
    return key;
}
