// GroupMemberInfoBar: the in-game screen's bar of one party member: name, leader crown, health and energy.
#pragma once

#include "engine/core/types.h"
#include "engine/math/fixed.h"
#include "sources/GameGui/Frame.h"
#include "sources/GameGui/LabelBox.h"

class GroupMember;
struct GlobalData;

// Created and owned by MenuGame, one per member in the party's order; removed before its member is
// deleted.
class GroupMemberInfoBar : public Frame {
public:
    static constexpr lumora::i32 kStripWidth = 27;  // pixels of a full strip
    static constexpr lumora::i16 kHeight = 21;
    static constexpr lumora::u32 kNameLength = 4;  // characters of the name shown

    GroupMemberInfoBar();

    // The picture and the children, then the two strips, flushed.
    void Draw(lumora::Render2D* render) override;

    void Init(GlobalData* data);
    // Binds the member and refreshes everything; the crown shows on the leader's bar.
    void SetGroupMember(GroupMember* member);
    // The first four characters of the name, greyed while the member is inactive.
    void UpdateName();
    // Strip scale: (percent / 100 + 327 / 65536) x 27 in 16.16; a percent above 100 counts as 100.
    void UpdateHealth();
    void UpdateEnergy();
    void SetLeaderMarkVisible(bool visible) { fr_lead.SetVisible(visible); }
    // Sizes and places the parts; a missing crown or bar picture asserts.
    void Layout();

    GlobalData* g_data = nullptr;
    LabelBox name_label;
    Frame fr_lead;
    GroupMember* group_member = nullptr;  // not owned
    lumora::Fixed health_scale = 0;
    lumora::Fixed energy_scale = 0;
    lumora::i16 bar_origin[2] = {0, 0};  // screen point of the health strip
};

// The strip scale of a percent 0..100 (more counts as 100) on a strip of width pixels.
lumora::Fixed PercentStripScale(lumora::u32 percent, lumora::i32 width);
