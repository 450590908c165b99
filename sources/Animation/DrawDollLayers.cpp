// DrawDollLayers and DrawCorpseDollLayers: resolving the doll's pieces and tinting its layers.
#include "sources/Animation/DrawDollLayers.h"

#include "engine/render/picture.h"
#include "engine/render/render2d.h"
#include "sources/Animation/DrawAnimationFrame.h"
#include "sources/Animation/HeroAnimationDB.h"
#include "sources/Animation/HeroDoll.h"
#include "sources/GlobalData.h"

using lumora::ColorShift;
using lumora::i16;
using lumora::i32;
using lumora::Picture;
using lumora::u32;
using lumora::u8;

namespace {

constexpr u8 kHairLayer = 5;
constexpr u8 kShadowLayer = 16;
constexpr u8 kBloodLayer = 17;

// The layers drawn through the skin colours. By the load steps of HeroAnimationDB these are body
// (0), head (4), ears (6), hands (7) and legs (8).
bool IsSkinLayer(u8 layer) {
    return layer == 0 || layer == 4 || layer == 6 || layer == 7 || layer == 8;
}

// What the two helpers draw: per layer its frame, item graphic and tint, and the skin colours.
struct DollLayers {
    // The arrays are indexed by doll layer and must hold kHeroLayerCount entries; the struct only
    // borrows them for the length of one DrawLayers call.
    Picture* const* frames;
    const i16* item_graphic_ids;
    const u32* layer_tints;
    const lumora::ColorRemap* skin;
    bool corpse;  // the corpse's rules: every framed layer, layer tints as colour shifts everywhere
};

// Draws with the renderer's colour shift raised by shift for this draw only.
void DrawShifted(lumora::Render2D* render, const Picture& transform, const Picture* frame, const ColorShift& shift,
                 const lumora::ColorRemap* remap) {
    if (shift.IsZero()) {
        render->DrawPicture(transform, frame, 0, remap);
        return;
    }
    const ColorShift current = render->GetColorShift();
    render->SetColorShift(ColorShift::Sum(current, shift));
    render->DrawPicture(transform, frame, 0, remap);
    render->SetColorShift(current);
}

// Goes through the layers in ascending order under one transform, so they share position and depth
// key. The renderer's colour shift is base plus the whole-doll tint during the loop; each branch
// that changes it puts it back before the next layer.
void DrawLayers(GlobalData* g_data, const DollLayers& doll, const Picture& transform, const ColorShift& tint,
                const ColorShift& hair_tint) {
    lumora::Render2D* render = g_data->render;
    const HeroAnimationDB* db = g_data->hero_animation_db;
    const ColorShift base = render->GetColorShift();
    // Kept because the shadow and blood branch has to return to it after drawing with the plain
    // base shift.
    const ColorShift tinted = ColorShift::Sum(base, tint);
    if (!tint.IsZero())
        render->SetColorShift(tinted);
    for (u8 layer = 0; layer < kHeroLayerCount; ++layer) {
        Picture* frame = doll.frames[layer];
        const i16 id = doll.item_graphic_ids[layer];
        // A negative item graphic leaves a layer of a living doll undrawn, while a corpse ignores
        // that sign. ResolveDollPieces comes last because it needs a frame and a table, and it
        // runs for every draw because it writes the item's pictures into the frame's own pieces,
        // which another doll may have used with a different item.
        if (!frame || (!doll.corpse && id < 0) || !db || !ResolveDollPieces(*db, frame, layer, id))
            continue;
        const u32 layer_tint = doll.layer_tints[layer];
        const ColorShift layer_shift = ColorShift::FromRGB(layer_tint);
        if (doll.corpse) {
            // On a corpse the hair takes its layer tint on top of the hair tint; on a living doll
            // the branch below uses the hair tint alone.
            const ColorShift shift =
                layer == kHairLayer ? ColorShift::Sum(hair_tint, layer_shift) : layer_shift;
            DrawShifted(render, transform, frame, shift, IsSkinLayer(layer) ? doll.skin : nullptr);
        } else if (layer == kHairLayer) {
            DrawShifted(render, transform, frame, hair_tint, nullptr);
        } else if (layer == kShadowLayer || layer == kBloodLayer) {
            // Shadow and blood must not take the whole-doll tint, so it is lifted for this one
            // draw.
            render->SetColorShift(base);
            render->DrawPicture(transform, frame, 0, nullptr);
            render->SetColorShift(tinted);
        } else if (IsSkinLayer(layer)) {
            if (layer_tint == HeroDoll::kNoTint) {
                render->DrawPicture(transform, frame, 0, doll.skin);
                continue;
            }
            // The layer tint goes into the shift of the skin colours and not into the picture's
            // colour shift. The earlier palette shift is saved and put back, or the next tinted
            // skin layer would add its tint on top of this one.
            const ColorShift remap_tint = render->GetPaletteShift();
            render->SetPaletteShift(g_data->color_list, ColorShift::Sum(layer_shift, remap_tint));
            render->DrawPicture(transform, frame, 0, doll.skin);
            render->SetPaletteShift(nullptr, remap_tint);
        } else {
            // kNoTint is a marker and not a colour, so it is turned into a zero shift before it
            // can be added.
            DrawShifted(render, transform, frame, layer_tint == HeroDoll::kNoTint ? ColorShift() : layer_shift,
                        nullptr);
        }
    }
    render->SetColorShift(base);
}

}  // namespace

bool ResolveDollPieces(const HeroAnimationDB& db, Picture* frame, u8 layer, i16 item_graphic_id) {
    if (frame->tag < 0)
        return false;
    const u8 sprite_layer = HeroAnimationDB::SpriteLayer(layer);
    // A negative tag ends the walk even when more pieces follow in the chain; those keep whatever
    // picture they had.
    for (Picture* piece = frame; piece && piece->tag >= 0; piece = piece->next) {
        const lumora::ImageFrame* image =
            db.FindAnimation(sprite_layer, item_graphic_id, static_cast<u8>(piece->tag));
        // A missing picture is stored as null on purpose: it clears the image left in the piece by
        // an earlier lookup for another item.
        piece->frame = const_cast<lumora::ImageFrame*>(image);
        if (image) {
            piece->offset_x = 0;
            piece->offset_y = 0;
            piece->UpdateCorners();
        }
    }
    return true;
}

bool IsDollCulled(const GlobalData* g_data, i32 x, i32 y) {
    const lumora::Rect& view = g_data->render->cull_rect;
    // A box that only touches the edge counts as outside. With a view from 0 to 800, a doll at x =
    // 836 has its left side at 800 and is culled, while one at 835 is drawn.
    return x - kDollHalfWidth >= view.x1 || y - kDollAbove >= view.y1 || x + kDollHalfWidth <= view.x0 ||
           y + kDollBelow <= view.y0;
}

void DrawDollLayers(GlobalData* g_data, const HeroDoll& doll, i16 x, i16 y, i16 pivot_x, i16 pivot_y,
                    lumora::Fixed scale_x, lumora::Fixed scale_y, lumora::Fixed angle, i32 depth,
                    const ColorShift& tint, const ColorShift& hair_tint, u8 alpha, lumora::u16 color_mask) {
    if (alpha == 0 || IsDollCulled(g_data, x, y))
        return;
    ++g_data->debug_info.players_drawn;
    const Picture& transform =
        FillDrawTransform(g_data, x, y, scale_x, scale_y, pivot_x, pivot_y, angle, depth, alpha, color_mask);
    // The current frames are gathered into a plain array so that living dolls and corpses can
    // share DrawLayers.
    Picture* frames[kHeroLayerCount];
    for (u8 layer = 0; layer < kHeroLayerCount; ++layer)
        frames[layer] = doll.layers[layer].current_frame;
    const DollLayers layers{frames, doll.item_graphic_ids, doll.layer_tints, doll.skin_set, false};
    DrawLayers(g_data, layers, transform, tint, hair_tint);
}

void DrawCorpseDollLayers(GlobalData* g_data, Picture* const* frames, const i16* item_graphic_ids,
                          const u32* layer_tints, const lumora::ColorRemap* skin_remap, const ColorShift& hair_tint,
                          i16 x, i16 y, i16 pivot_x, i16 pivot_y, lumora::Fixed scale_x, lumora::Fixed scale_y,
                          lumora::Fixed angle, i32 depth, const ColorShift& tint, u8 alpha,
                          lumora::u16 color_mask) {
    if (alpha == 0)
        return;
    const Picture& transform =
        FillDrawTransform(g_data, x, y, scale_x, scale_y, pivot_x, pivot_y, angle, depth, alpha, color_mask);
    // The corpse flag selects the other tint rules in DrawLayers; the frames come straight from
    // the caller, with no player behind them, and the doll is not counted in players_drawn.
    const DollLayers layers{frames, item_graphic_ids, layer_tints, skin_remap, true};
    DrawLayers(g_data, layers, transform, tint, hair_tint);
}
