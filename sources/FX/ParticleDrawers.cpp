// ParticleDrawers: depth keys, pictures and placement of every particle effect's particles.
#include "sources/FX/ParticleDrawers.h"

#include <cstdint>

#include "engine/math/angle.h"
#include "engine/render/picture.h"
#include "sources/Actors/BaseObject.h"
#include "sources/Animation/AnimationPlayer.h"
#include "sources/Animation/DrawAnimationFrame.h"
#include "sources/Animation/DrawDollLayers.h"
#include "sources/Animation/HeroAnimationDB.h"
#include "sources/Animation/HeroDoll.h"
#include "sources/FX/CommonPolicies.h"
#include "sources/GameGraphics.h"
#include "sources/GlobalData.h"
#include "sources/GuiPictureId.h"

using lumora::Fixed;
using lumora::i16;
using lumora::i32;
using lumora::Particle;
using lumora::Picture;

namespace {

constexpr i32 kFacingUp = 2;
const lumora::ColorShift kNoTint;

i16 WholePixel(Fixed value) {
    // The shift rounds down, also below zero: -0.5 becomes -1, not 0.
    return static_cast<i16>(value >> 16);
}

// The whole pixels of a wide Fixed value, kept within the 16-bit range.
i16 ClampedPixel(lumora::i64 value) {
    const lumora::i64 whole = value >> 16;
    // A plain cast would wrap, turning 40000 into -25536; clamping gives 32767, so a long bolt
    // keeps its direction.
    return static_cast<i16>(whole < INT16_MIN ? INT16_MIN : (whole > INT16_MAX ? INT16_MAX : whole));
}

// The length of a bolt's quarter (qx, qy in whole pixels) as a Fixed. While the sum of the squares fits a
// Fixed (a quarter up to about 181 pixels) FixedSqrt takes its root; a longer bolt's root is taken in 64
// bits, so that it is measured whole instead of from a sum that has overflowed.
Fixed QuarterLength(i32 qx, i32 qy) {
    const lumora::i64 squares = lumora::i64{qx} * qx + lumora::i64{qy} * qy;
    if (squares <= (INT32_MAX >> 16))
        return lumora::FixedSqrt(static_cast<Fixed>(squares << 16));
    // squares < 2^30 for 16-bit ends, so the root of squares << 32 is below 2^31.
    const lumora::u64 wide = static_cast<lumora::u64>(squares) << 32;
    // Builds the root bit by bit from the top, keeping a bit when the square still fits. Since the
    // squares were shifted by 32, the root comes out shifted by 16, which is already a Fixed: a
    // quarter of 200 by 0 gives 200.0.
    lumora::u64 root = 0;
    for (lumora::u64 bit = lumora::u64{1} << 31; bit != 0; bit >>= 1) {
        if ((root | bit) * (root | bit) <= wide)
            root |= bit;
    }
    return static_cast<Fixed>(root);
}

const Picture* SharedPicture(const GlobalData* g_data, i32 id) {
    return g_data->game_graphics ? g_data->game_graphics->pictures[id] : nullptr;
}

// The one key of a whole system: the owner's last key, or the emitter's cell without an owner.
i32 TakeSystemDepth(const ParticleView& view) {
    GlobalData* g_data = view.g_data;
    const i32 base =
        view.owner ? view.owner->depth : WorldDepthKey(g_data, FixedPoint{view.emitter.x, view.emitter.y});
    // The sequence number separates systems that share a base key. The drawers call this before
    // testing visibility, so a hidden system still uses up its number and the keys of the systems
    // after it stay the same.
    const i32 key = base + g_data->draw_sequence;
    g_data->draw_sequence += kDrawSequenceStep;
    return key;
}

// Sets the player to the particle's frame time (whole ticks in size z) and gives its frame.
Picture* FrameAt(AnimationPlayer* player, const Particle& particle) {
    if (!player)
        return nullptr;
    // One player serves all particles of the effect, so it is rewound before each use; otherwise
    // the ticks of the previous particle would add up. Size z is a plain tick count here, not a
    // 16.16 value.
    player->Restart();
    player->Advance(static_cast<i16>(particle.size.z));
    return player->current_frame;
}

void DrawAt(const ParticleView& view, const Picture* picture, Fixed x, Fixed y, Fixed scale_x, Fixed scale_y,
            i16 pivot_x, i16 pivot_y, i32 key, lumora::u8 alpha) {
    DrawAnimationFrame(view.g_data, picture, WholePixel(x), WholePixel(y), scale_x, scale_y, pivot_x, pivot_y, 0,
                       key, kNoTint, alpha, 0xFFFF, nullptr);
}

// Butterfly and dragonfly: per creature its cell's key, its frame turned against its heading, bobbing.
void DrawFlyer(const ParticleView& view, i16 pivot_y) {
    for (i32 i = 0; i < view.count; ++i) {
        const Particle& particle = view.particles[i];
        // The key comes from the position without the bobbing, so a creature does not change its
        // depth while it bobs.
        const i32 key = TakeObjectDepth(view.g_data, FixedPoint{particle.position.x, particle.position.y});
        Picture* frame = FrameAt(view.player, particle);
        if (!view.visible || !frame)
            continue;
        // The frame belongs to the shared player and may serve several creatures, so the angle is
        // set and the corners are recomputed for each one just before it is drawn.
        frame->angle = -particle.gravity.x;
        frame->UpdateCorners();
        DrawAt(view, frame, particle.position.x, particle.position.y + particle.gravity.y, lumora::kFixedOne,
               lumora::kFixedOne, -12, pivot_y, key, 255);
    }
}

// Firefly and fly: per particle the key of its cell, at the emitter plus its offset.
void DrawJitterer(const ParticleView& view, i16 pivot_y) {
    for (i32 i = 0; i < view.count; ++i) {
        const Particle& particle = view.particles[i];
        // The particle's position is an offset from the emitter here, while the flyers above hold
        // theirs in world pixels. The key is taken from the sum, so it matches the place drawn.
        const Fixed x = view.emitter.x + particle.position.x;
        const Fixed y = view.emitter.y + particle.position.y;
        const i32 key = TakeObjectDepth(view.g_data, FixedPoint{x, y});
        const Picture* frame = FrameAt(view.player, particle);
        if (view.visible)
            DrawAt(view, frame, x, y, lumora::kFixedOne, lumora::kFixedOne, 0, pivot_y, key, 255);
    }
}

}  // namespace

void Drawer_Blood::Draw(const ParticleView& view) {
    const i32 key = TakeSystemDepth(view);
    if (!view.visible)
        return;
    const Picture* dot = SharedPicture(view.g_data, GPI_PT_RED);
    for (i32 i = 0; i < view.count; ++i) {
        const Particle& particle = view.particles[i];
        // Blood positions are world pixels, so the emitter is not added. Position z carries the
        // alpha as a Fixed, and size x scales both axes.
        DrawAt(view, dot, particle.position.x, particle.position.y, particle.size.x, particle.size.x, 0, 0, key,
               static_cast<lumora::u8>(particle.position.z >> 16));
    }
}

void Drawer_Burn::Draw(const ParticleView& view) {
    const i32 key = TakeSystemDepth(view);
    if (!view.visible)
        return;
    for (i32 i = 0; i < view.count; ++i) {
        const Particle& particle = view.particles[i];
        const Picture* frame = FrameAt(view.player, particle);
        // Flames are offsets from the emitter, so the whole fire moves with the owner, under one
        // key.
        DrawAt(view, frame, view.emitter.x + particle.position.x, view.emitter.y + particle.position.y,
               lumora::kFixedOne, lumora::kFixedOne, 0, 0, key, 255);
    }
}

void Drawer_ClusterBuff::Draw(const ParticleView& view) {
    const i32 key = TakeSystemDepth(view);
    if (!view.visible)
        return;
    const Picture* bee = SharedPicture(view.g_data, GPI_PT_BEE);
    for (i32 i = 0; i < view.count; ++i) {
        const Particle& particle = view.particles[i];
        DrawAt(view, bee, view.emitter.x + particle.position.x, view.emitter.y + particle.position.y,
               particle.size.x, particle.size.y, 0, 0, key, 255);
    }
}

void Drawer_Butterfly::Draw(const ParticleView& view) {
    DrawFlyer(view, 48);
}

void Drawer_Dragonfly::Draw(const ParticleView& view) {
    DrawFlyer(view, 24);
}

void Drawer_Firefly::Draw(const ParticleView& view) {
    DrawJitterer(view, 48);
}

void Drawer_Fly::Draw(const ParticleView& view) {
    DrawJitterer(view, 24);
}

void Drawer_Lightning::Draw(const ParticleView& view, lumora::Point start, lumora::Point end, i32 facing) {
    GlobalData* g_data = view.g_data;
    const i32 base = view.owner ? view.owner->depth : 0;
    // Facing up puts the bolt on the other side of the owner's key: with depth 1000 and sequence 8
    // the key is 992, otherwise 1008.
    const i32 key = facing == kFacingUp ? base - g_data->draw_sequence : base + g_data->draw_sequence;
    g_data->draw_sequence += kDrawSequenceStep;
    const Picture* pixel = SharedPicture(g_data, GPI_PX_CYAN);
    // A bolt without segments has no segment length.
    if (!view.visible || view.count <= 0 || !pixel)
        return;
    const Fixed quarter_length = QuarterLength((end.x - start.x) >> 2, (end.y - start.y) >> 2);
    // The quarter is divided by the segment count and multiplied by 4 again, with half a pixel
    // added. A level bolt of 400 pixels in 10 segments gives 100.0 / 10 x 4 + 0.5 = 40.5 per
    // segment. The count was tested above, so the division is never by zero.
    const lumora::i64 segment =
        4 * lumora::i64{lumora::FixedDiv(quarter_length, Whole(view.count))} + lumora::kFixedOne / 2;
    Fixed angle = 0;
    lumora::PointAngleFixed(end, start, &angle);
    angle = Whole(angle >> 16);
    // One pixel more than a segment, so that neighbours meet without a gap: at 40.5 the span is
    // 41, and the first two segments start at 0 and 40.
    const i16 span = ClampedPixel(segment + lumora::kFixedOne);
    // A copy, because the corners are rewritten for each segment and the shared picture must keep
    // its own.
    Picture quad = *pixel;
    quad.next = nullptr;
    i32 previous = 0;
    for (i32 i = 0; i < view.count; ++i) {
        const Particle& particle = view.particles[i];
        const i32 jitter = particle.position.y >> 16;
        // Each segment starts at the height where the last one ended. With jitters 3 and -2 the
        // first rises by 3 from 0, and the second starts at 3 and rises by -5.
        const i16 rise = static_cast<i16>(jitter - previous);
        quad.corners[0] = lumora::Point{0, -1};
        quad.corners[1] = lumora::Point{span, static_cast<i16>(rise - 1)};
        quad.corners[2] = lumora::Point{span, static_cast<i16>(rise + 1)};
        quad.corners[3] = lumora::Point{0, 1};
        const i16 along = ClampedPixel(i * segment);
        // Every segment is placed at start and moved along the bolt through the negated pivot, so
        // the segments turn about one common point and stay in line at any angle.
        DrawAnimationFrame(g_data, &quad, start.x, start.y, lumora::kFixedOne, lumora::kFixedOne,
                           static_cast<i16>(-along), static_cast<i16>(-previous), angle, key, kNoTint,
                           static_cast<lumora::u8>(particle.size.z >> 16), 0xFFFF, nullptr);
        previous = jitter;
    }
}

void Drawer_Sprint::Draw(const ParticleView& view, const HeroDoll* doll, Picture** const* snapshots,
                         lumora::u32 snapshot_count) {
    GlobalData* g_data = view.g_data;
    const HeroAnimationDB* db = g_data->hero_animation_db;
    for (i32 i = 0; i < view.count; ++i) {
        const Particle& particle = view.particles[i];
        const lumora::u32 index = static_cast<lumora::u32>(particle.size.z);
        // Size y is the key of the place where the afterimage was left, so it sorts there and not
        // at the hero's present place.
        const i32 key = particle.size.y + g_data->draw_sequence;
        // Snapshot numbers start at 1, so 0 (none taken yet) is skipped and number n is read from
        // slot n - 1.
        if (view.visible && doll && db && index >= 1 && index <= snapshot_count) {
            Picture* const* frames = snapshots[index - 1];
            for (i32 layer = 0; layer < kHeroLayerCount; ++layer) {
                Picture* frame = frames[layer];
                // A layer without a frame, or whose pieces cannot be resolved for the doll's
                // current variant, is left out; the other layers are still drawn, under the same
                // key.
                if (!frame || !ResolveDollPieces(*db, frame, static_cast<lumora::u8>(layer),
                                                 doll->LayerVariant(layer)))
                    continue;
                DrawAt(view, frame, particle.position.x, particle.position.y, particle.size.x, particle.size.x, 0,
                       0, key, static_cast<lumora::u8>(particle.position.z >> 16));
            }
        }
        // Outside the test on purpose of the keys: an afterimage that is not drawn still takes its
        // number, so the others keep theirs.
        g_data->draw_sequence += kDrawSequenceStep;
    }
}
