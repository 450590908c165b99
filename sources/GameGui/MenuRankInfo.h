// MenuRankInfo: the information window of one actor rank.
#pragma once

#include "engine/core/types.h"
#include "sources/GameGui/MenuBase.h"

class MenuRankInfo : public MenuBase {
public:
    MenuRankInfo();
    ~MenuRankInfo() override;

    void SetupWindowFrame() override;
    void SetupClientArea() override;
    void Layout() override;

    static constexpr lumora::i32 kRankCount = 11;
    // Rank 1..11 and alliance 0..1; anything else is an assertion and changes nothing.
    void SetRank(lumora::i32 new_rank, lumora::i32 new_alliance);

    lumora::i32 rank = 0;
    lumora::i32 alliance = 0;
};
