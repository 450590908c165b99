// Cursor: the one-cell frame through which the player acts on the world, and the command it offers.
#pragma once

#include "engine/core/geometry.h"
#include "engine/core/types.h"
#include "engine/core/vector.h"
#include "engine/math/fixed.h"
#include "sources/Actors/BaseObject.h"

namespace lumora {
class System;
struct Picture;
}  // namespace lumora

class BaseActor;
class GamePlay;
struct GlobalData;

// What the local hero does when the player presses the action key now.
struct CursorActions {
    enum Value : lumora::i32 {
        Reset = -1,     // after ResetTargets, until the next update
        UseSkill = 0,   // the selected skill on the target
        ExitDown = 1,   // over the location's bottom edge (cell y 27)
        ExitUp = 2,     // over the top edge (cell y 0)
        ExitLeft = 3,   // over the left edge (cell x 0)
        ExitRight = 4,  // over the right edge (cell x 27)
        LayerDown = 5,  // a passage to the layer below
        LayerUp = 6,    // a passage to the layer above
        Attack = 7,
        Talk = 8,
        Interact = 9,  // use the interactive object
        Loot = 10,     // loot the corpse
        Enter = 11,    // walk to an entrance cell from below
        Walk = 12,
        GroupInvite = 13,
        TradeInvite = 14,
        None = 15,
        Count = 16,
    };
};

// One possible target under the cursor with the command it would get.
struct CursorTarget {
    BaseObject* object = nullptr;
    lumora::i32 action = CursorActions::None;
};

// The game session's cursor. Init before the first update; the session removes objects that leave the
// world from its targets (RemoveTarget).
class Cursor : public BaseObject {
public:
    static constexpr lumora::i32 kDepth = 30000;
    static constexpr lumora::i32 kIdleSteps = 110;  // steps beside a target before the cursor has faded
    static constexpr lumora::i32 kFadeSteps = 15;   // the last idle steps, over which it fades out

    Cursor();

    lumora::i32 GetClassID() const override { return ObjectClassID::OCID_Cursor; }
    // Clamps the cell to the grid, puts the pixel position on its top-left corner and stops there.
    void SetCellPosition(const lumora::Point& new_cell) override;
    // Clamps the whole pixels to 0..648 on each axis, takes the cell they lie in and stops there.
    void SetPixelPosition(const FixedPoint& position) override;

    // Keeps the global data and the system object (asserts "input").
    void Init(GlobalData* data, lumora::System* system);
    // One in-game step while the in-game screen is shown and the local hero is initialised: fading,
    // steering by the held direction key inside the visible cells, gliding, the command and its picture.
    void Update();
    // The picture of the command at the cursor's whole pixel position.
    void Draw();
    // Rebuilds the candidate list with every target the command tests find; the number of entries.
    lumora::i32 CollectTargets();
    // Takes the object out of the candidate list (first match) and drops it as the current target.
    void RemoveTarget(const BaseObject* object);
    // No target, command Reset, no candidates, cell (0, 0).
    void ResetTargets();

    // Where a layer passage at the cursor leads on the other layer: the cell one row down, kept on the
    // grid's last row.
    lumora::Point LayerArrivalCell() const;
    // The cell from which an entrance at the cursor is entered: the first cell below it in its column that
    // lies in a zone. False, cell unchanged, when the column has none.
    bool FindEntranceApproach(lumora::Point& approach) const;

    lumora::i32 Command() const { return command; }
    BaseObject* Target() const { return target; }
    const lumora::Vector<CursorTarget>& Targets() const { return targets; }

    GlobalData* g_data = nullptr;
    lumora::System* input = nullptr;              // the key state; not owned
    const lumora::Picture* picture = nullptr;     // of the current command
    lumora::Point target_cell{0, 0};              // the cell the cursor glides to
    lumora::Fixed speed = 6 * lumora::kFixedOne;  // pixels per step
    lumora::i32 command = CursorActions::None;
    lumora::Vector<CursorTarget> targets;  // filled by CollectTargets
    BaseObject* target = nullptr;          // what the command acts on; not owned
    lumora::i32 idle_counter = kIdleSteps;
    FixedPoint prev_pixel;
    BaseObject exit_marker;  // stands for a location exit in the candidate list, on the cursor's cell

private:
    void UpdateFading(const BaseActor& hero);
    void Steer(GamePlay& play);
    void Glide();
    void ChooseCommand(GamePlay& play, BaseActor& hero);
    // Lists the targets of a reachable cell after the exit marker.
    void CollectReachable(GamePlay& play, BaseActor& hero);
};
