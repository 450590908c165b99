// MenuCountSelect: the window that asks for a number of units.
#pragma once

#include "engine/core/string.h"
#include "engine/core/types.h"
#include "sources/GameGui/MenuBase.h"

class MenuCountSelect : public MenuBase {
public:
    MenuCountSelect();
    ~MenuCountSelect() override;

    void SetupWindowFrame() override;
    void Layout() override;

    // Stores the acceptor (must not be null), the count id, the maximum, whether to start at the maximum
    // and the caller's text; the acceptor later receives AcceptCount(count id, count).
    void Setup(MenuBase* acceptor, lumora::i16 new_count_id, lumora::u16 new_maximum, bool start_at_max,
               const lumora::WString& text);

    MenuBase* count_acceptor = nullptr;  // not owned
    lumora::i16 count_id = -1;
    lumora::u16 maximum = 0;
    lumora::u32 start_at_maximum = 0;
    lumora::WString prompt_text;  // follows the prompt's menu string
};
