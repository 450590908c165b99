// FxCharge: building, ageing and drawing the sparks of a jump.
#include "sources/FX/FxCharge.h"

#include "engine/system/assert.h"
#include "sources/Animation/DrawAnimationFrame.h"
#include "sources/GameGraphics.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"
#include "sources/GuiPictureId.h"
#include "sources/PathFinder.h"

using lumora::i16;
using lumora::i32;
using lumora::Point;

namespace {

// Spark angle in degrees by Directions value: left, right, up, down.
constexpr i32 kStepAngle[] = {180, 0, 270, 90};
constexpr i16 kFirstTimer = 173;
constexpr i16 kTimerStep = 30;
constexpr i16 kTimerLoss = 15;
constexpr i16 kMaxSparkAlpha = 128;

}  // namespace

// Clearing comes before the search, so when no path is found the trail stays empty and IsPlaying
// is false.
void FxCharge::Build(Point start, Point end) {
    points.clear();
    LM_ASSERT(g_data && g_data->path_finder && g_data->game_play);
    Path path;
    if (!g_data->path_finder->FindPath(start, end, path, g_data->game_play->location))
        return;
    Point current = start;
    // The steps are stored from the end back to the start, so the walk begins at the last index
    // while current begins at start.
    for (i32 i = path.count - 1; i >= 0; --i) {
        const lumora::u8 way = path.steps[i];
        LM_ASSERT(way <= DIR_DOWN);
        ChargePoint point;
        point.x = CellCentre(current.x);
        point.y = CellCentre(current.y);
        point.angle = kStepAngle[way] * lumora::kFixedOne;
        // Later sparks get more life, so the trail vanishes from its start towards its end. At 15
        // per update the first spark (173) goes on the 12th update and the second (203) on the
        // 14th.
        point.timer = static_cast<i16>(kFirstTimer + kTimerStep * static_cast<i32>(points.size()));
        point.depth = WorldDepthKey(g_data, FixedPoint{point.x, point.y});
        points.push_back(point);
        // The cell advances only after the push, so a spark marks the cell being left and the last
        // step adds none for the cell it reaches.
        StepCell(current, way);
    }
}

void FxCharge::Update() {
    FxBase::Update();
    lumora::u32 kept = 0;
    // Survivors are moved down over the expired sparks and keep their order; the tail is then cut
    // off once.
    for (lumora::u32 i = 0; i < points.size(); ++i) {
        points[i].timer = static_cast<i16>(points[i].timer - kTimerLoss);
        if (points[i].timer > 0)
            points[kept++] = points[i];
    }
    points.erase(points.begin() + kept, points.end());
}

void FxCharge::Draw() {
    const lumora::Picture* spark =
        g_data && g_data->game_graphics ? g_data->game_graphics->pictures[GPI_PT_CHARGE] : nullptr;
    for (lumora::u32 i = points.size(); i-- > 0;) {
        const ChargePoint& point = points[i];
        // A timer above 128 is drawn as 128: a spark built with 173 holds that alpha for three
        // updates and shows 113 after the fourth.
        const i16 shown = point.timer < 0 ? 0 : (point.timer > kMaxSparkAlpha ? kMaxSparkAlpha : point.timer);
        DrawAnimationFrame(g_data, spark, static_cast<i16>(point.x >> 16), static_cast<i16>(point.y >> 16),
                           lumora::kFixedOne, lumora::kFixedOne, 0, 0, point.angle, point.depth,
                           lumora::ColorShift(), static_cast<lumora::u8>(shown), 0xFFFF, nullptr);
    }
}
