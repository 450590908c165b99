// ItemDiscardQuestion: the item radial menus' question whether to throw an inventory item away, and the
// slot lookup both menus share.
#pragma once

#include "engine/core/types.h"

class MenuBase;
struct GlobalData;
struct InventorySlot;

// The local hero's inventory slot of that index. Null without a game session or local hero, and null after
// the assertion when the index lies beyond the inventory.
const InventorySlot* ItemRadialSlot(GlobalData* g_data, lumora::u32 slot_index);

// Remembers the slot and the item the question names, so that an answer given after the slot changed
// throws nothing away.
class ItemDiscardQuestion {
public:
    static constexpr lumora::i32 kQuestionString = 85;

    // Shows the confirmation box on the root form, its acceptor the asker with question id 0: menu string 85,
    // a blank, the item's name in double quotation marks and a question mark. The slot must hold an item.
    void Ask(GlobalData* g_data, MenuBase* asker, lumora::u32 slot_index, const InventorySlot& islot);
    // The confirming answer (question 0, answer 0) sends CLP_DISCARD_ITEM while the slot still holds the
    // item the question named; every other answer, or a slot emptied, refilled or cut off by a smaller bag
    // meanwhile, sends nothing.
    // Any answer ends the question.
    void Answer(GlobalData* g_data, lumora::u16 question_id, lumora::u16 answer);

private:
    lumora::u32 slot_index_ = 0;
    lumora::u16 item_id_ = 0;
    bool asked_ = false;
};
