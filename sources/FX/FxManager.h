// FxManager: creates the visual effects by number, updates, draws and deletes them.
#pragma once

#include "engine/core/types.h"
#include "engine/core/vector.h"
#include "engine/math/fixed.h"
#include "sources/FX/FxBase.h"
#include "sources/FX/FxData.h"

struct GlobalData;

namespace lumora {
struct Picture;
}  // namespace lumora

// Pixels above the owner's position of an effect at its body: -(its height with the lowest bit cleared) / 2.
lumora::Fixed FxBodyOffset(const BaseObject* owner);
// The effects animation of that number (0..33) in the shared graphics, or null.
lumora::Picture** FxEffectAnimation(const GlobalData* g_data, lumora::i32 effect);

// The game session's fx_manager. Owns every chain head of fx_list (and through them the chains). Creation
// goes through a table of creators indexed by FxType, filled with the default creator first.
class FxManager {
public:
    using Creator = FxBase* (*)(FxManager& manager, const FxData& fx_data);

    explicit FxManager(GlobalData* data = nullptr);
    ~FxManager();
    FxManager(const FxManager&) = delete;
    FxManager& operator=(const FxManager&) = delete;

    // The new chain head, already in fx_list, or null: a type outside 0..42 asserts; a type without a
    // creator logs, ends the game-server connection and gives null.
    FxBase* CreateFx(const FxData& fx_data);
    FxBase* PlayFx(lumora::i32 type, BaseObject* owner, const FixedPoint& position, BaseObject* target,
                   lumora::Fixed delay);
    // Puts a new chain head at the end of fx_list and gives it its handle; for the creators.
    FxBase* Append(FxBase* fx);

    // One update step: every chain from the last to the first counts its delays down and updates the
    // started members; a head that stops playing is restarted when looped, else its chain is deleted.
    void Update();
    // Every started member of every chain, from the first chain to the last.
    void Draw();

    // The chain head of that handle, or null when it has ended or the handle is 0.
    FxBase* Find(FxHandle handle) const;
    // Deletes the chain of that head; anything that is not a head in fx_list is ignored.
    void Remove(FxBase* fx);
    // Deletes every chain whose head has the object as owner or target.
    void RemoveFor(const BaseObject* object);
    // Deletes every chain whose head has the object as owner.
    void RemoveOwnedBy(const BaseObject* object);
    // Every member of every chain aimed at the old object is aimed at the new one; both are required.
    void Retarget(const BaseObject* old_target, BaseObject* new_taget);
    void Clear();

    // Logs "ERROR: No handler registered for FX: <type>", closes the game server's socket; null.
    static FxBase* OnUnknownFx(FxManager& manager, const FxData& fx_data);

    GlobalData* g_data = nullptr;
    lumora::Vector<FxBase*> fx_list;  // chain heads in creation order
    Creator creators[FxType::Count];
    FxHandle next_handle = 1;

private:
    // Deletes the chain at that place of fx_list and closes the gap.
    void RemoveAt(lumora::u32 index);
};
