// ItemDiscardQuestion: asking to throw an item away and sending the request for the item asked about.
#include "sources/GameGui/ItemDiscardQuestion.h"

#include "engine/system/assert.h"
#include "sources/Actors/LocalPlayer.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"
#include "sources/Inventory.h"
#include "sources/Language.h"
#include "sources/Network/ClientPackets.h"
#include "sources/Tables/ItemData.h"

using namespace lumora;

namespace {

// Runs a question in two steps that may lie far apart in time. Ask records the slot index and item
// id and opens the box; Answer later looks the slot up again in the live inventory and sends the
// request only if that id is still there. No slot pointer is kept between the two steps.
constexpr u16 kQuestionId = 0;
constexpr u16 kConfirmed = 0;

}  // namespace

const InventorySlot* ItemRadialSlot(GlobalData* g_data, u32 slot_index) {
    LocalPlayer* hero = g_data && g_data->game_play ? g_data->game_play->local_player : nullptr;
    if (!hero)
        return nullptr;
    const Inventory& inventory = hero->inventory;
    LM_ASSERT(slot_index < inventory.size, nullptr);
    return &inventory.slots[slot_index];
}

void ItemDiscardQuestion::Ask(GlobalData* g_data, MenuBase* asker, u32 slot_index,
                              const InventorySlot& islot) {
    // An empty slot stops here, before any field changes, so a question already open stays as it
    // was.
    LM_ASSERT(!islot.IsEmpty());
    WString extra(u" \"");
    extra += g_data->language->GetIngameString(static_cast<i32>(islot.item->name_id));
    extra += u"\"?";
    slot_index_ = slot_index;
    item_id_ = islot.item->id;
    asked_ = true;
    g_data->game_gui->ShowConfirm(asker, kQuestionString, extra);
}

void ItemDiscardQuestion::Answer(GlobalData* g_data, u16 question_id, u16 answer) {
    if (!asked_)
        return;
    // Cleared before the other checks, so a refusal also ends the question and a repeated answer
    // cannot send a second request.
    asked_ = false;
    if (question_id != kQuestionId || answer != kConfirmed || !g_data->game_play)
        return;
    // The bag may have shrunk while the question was shown.
    const LocalPlayer* hero = g_data->game_play->local_player;
    // Tested ahead of ItemRadialSlot, because a smaller bag is an ordinary case here while that
    // lookup would raise its assertion.
    if (hero && slot_index_ >= hero->inventory.size)
        return;
    const InventorySlot* islot = ItemRadialSlot(g_data, slot_index_);
    if (!islot || islot->IsEmpty() || islot->item->id != item_id_)
        return;
    SendDiscardItem(g_data->game_play->net_client, static_cast<u8>(slot_index_), item_id_);
}
