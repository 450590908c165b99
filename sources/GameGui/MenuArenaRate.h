// MenuArenaRate: the arena rating window.
#pragma once

#include "sources/GameGui/Frame.h"
#include "sources/GameGui/LabelBox.h"
#include "sources/GameGui/MenuBase.h"

// The local hero's arena block in three sections of rating, victories and defeats, each number beside its
// icon. Refilled whenever the block arrives, shown or not. The left soft key closes, the right one stays
// hidden.
class MenuArenaRate : public MenuBase {
public:
    static constexpr lumora::i32 kSections = 3;
    // Rating, victories, defeats.
    static constexpr lumora::i32 kValues = 3;

    MenuArenaRate();
    ~MenuArenaRate() override;

    void SetupWindowFrame() override;
    void SetupClientArea() override;
    void SetupLeftSoftKey() override;
    void CreateContent() override;
    void Layout() override;
    // Without a game session nothing; else the texts and the eight values of the local hero's block.
    void FillContent() override;
    void OnLeftSoftKey() override;

    LabelBox arena_title;
    // Attached in section order: the header, then each icon followed by its value.
    LabelBox arena_headers[kSections];
    Frame arena_icons[kSections][kValues];  // [0][0] is fr_tw_rate, whose size all nine take
    LabelBox arena_values[kSections][kValues];
};
