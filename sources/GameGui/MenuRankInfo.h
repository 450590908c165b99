// MenuRankInfo: the information window of one actor rank.
#pragma once

#include "engine/core/types.h"
#include "sources/GameGui/Frame.h"
#include "sources/GameGui/LabelBox.h"
#include "sources/GameGui/MenuBase.h"
#include "sources/GameGui/TextBox.h"

// One rank's icon and name, the reputation it takes, its rarity and its skill level. SetRank, then a show on
// the GUI root form; a show without a rank set is an assertion and a hide forgets the rank.
class MenuRankInfo : public MenuBase {
public:
    MenuRankInfo();
    ~MenuRankInfo() override;

    // Asserts that SetRank ran since the last hide; then the menu's show.
    void OnShow() override;
    // The menu's hide, then both ids unset and the texts cleared.
    void OnHide() override;
    void SetupWindowFrame() override;
    void SetupClientArea() override;
    void SetupLeftSoftKey() override;
    void CreateContent() override;
    void Layout() override;
    // The rank's name and rarity (empty texts and no icon while unset), then the three captions.
    void FillContent() override;
    void OnLeftSoftKey() override;

    // Rank 1..11 (ActorRanks) and alliance 0..1 (ActorAlliances); anything else, or a missing rank icon, is
    // an assertion and changes nothing.
    void SetRank(lumora::i32 rank, lumora::i32 alliance);

    lumora::i32 name_str_id = -1;    // GUI string of the rank's name; -1 unset
    lumora::i32 rarity_str_id = -1;  // GUI string of the rank's rarity; -1 unset
    Frame rank_border;
    Frame rank_icon;
    TextBox rank_name_text;
    TextBox reputation_caption;
    Frame fr_reputation_icon;
    LabelBox reputation_value;
    TextBox rarity_caption;
    Frame fr_rarity_icon;
    LabelBox rarity_value;
    TextBox skill_level_caption;
    Frame fr_skill_level_icon;
    LabelBox skill_level_value;
};
