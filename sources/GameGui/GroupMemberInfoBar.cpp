// GroupMemberInfoBar: a party member's name, crown and strips.
#include "sources/GameGui/GroupMemberInfoBar.h"

#include "engine/render/render2d.h"
#include "engine/system/assert.h"
#include "sources/Animation/DrawAnimationFrame.h"
#include "sources/GameGui/GuiPicture.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"
#include "sources/Group/Group.h"

using lumora::ColorShift;
using lumora::Fixed;
using lumora::i16;
using lumora::kFixedOne;

// Turns a party member's state into a small bar with a shortened name, a leader's crown and two
// strips. Init prepares the parts, SetGroupMember binds the member and computes the strip scales
// through this function, Layout fixes the sizes and the strips' screen origin, and Draw uses these
// stored values. A later change of name, health or energy shows only after the matching Update
// call.
Fixed PercentStripScale(lumora::u32 percent, lumora::i32 width) {
    // The cap also keeps the shift below within 32 bits.
    if (percent > 100)
        percent = 100;
    // For 50 percent this is 32768 + 327 = 33095; on a strip of 27 pixels the result is 893565,
    // about 13.6 pixels in 16.16. Because of the added 327, 0 percent still gives a scale slightly
    // above 0.
    const Fixed fraction = static_cast<Fixed>((percent << 16) / 100 + 327);
    return fraction * width;
}

GroupMemberInfoBar::GroupMemberInfoBar() {
    SetFocusable(false);
    SetEnabled(false);
}

void GroupMemberInfoBar::Init(GlobalData* data) {
    g_data = data;
    AddChild(&name_label);
    AddChild(&fr_lead);
    SetPicture(SharedPicture(g_data, GPI_FR_MEMBER_INFO));
    SetAlignment(Alignment::AlignLeft | Alignment::AlignBottom);
    fr_lead.SetPicture(SharedPicture(g_data, GPI_ICON_CROWN));
    fr_lead.SetEnabled(false);
    // The crown stays hidden until SetGroupMember has compared the member with the group's leader.
    fr_lead.Hide();
    name_label.SetFont(g_data ? g_data->font_5b : nullptr);
    name_label.SetAlignment(Alignment::kTopLeft);
    name_label.ClearMargins();
    name_label.SetEnabled(false);
}

void GroupMemberInfoBar::SetGroupMember(GroupMember* member) {
    LM_ASSERT(member);
    // Must be set before the three updates, since each of them asserts a bound member and reads
    // from it.
    group_member = member;
    UpdateName();
    UpdateHealth();
    UpdateEnergy();
    const Group* group = g_data && g_data->game_play ? &g_data->game_play->group : nullptr;
    SetLeaderMarkVisible(group && member->HeroId() == static_cast<lumora::u32>(group->leader_id));
}

void GroupMemberInfoBar::UpdateName() {
    LM_ASSERT(group_member);
    const lumora::WString& name = group_member->Name();
    const lumora::u32 length = name.size() < kNameLength ? name.size() : kNameLength;
    name_label.SetText(name.substr(0, length));
    // Both cases set the tint, so a member who becomes active again loses the grey at the next
    // UpdateName.
    if (group_member->inactive)
        name_label.SetTint(-100, -100, -100);
    else
        name_label.SetTint(0, 0, 0);
}

void GroupMemberInfoBar::UpdateHealth() {
    LM_ASSERT(group_member);
    health_scale = PercentStripScale(group_member->HealthPercent(), kStripWidth);
}

void GroupMemberInfoBar::UpdateEnergy() {
    LM_ASSERT(group_member);
    energy_scale = PercentStripScale(group_member->EnergyPercent(), kStripWidth);
}

void GroupMemberInfoBar::Layout() {
    LM_ASSERT(fr_lead.Picture());
    fr_lead.SetSize(fr_lead.picture_width, fr_lead.picture_height);
    LM_ASSERT(Picture());
    const i16 w = picture_width;
    const i16 h = picture_height;
    SetSize(static_cast<i16>(fr_lead.width + w), kHeight);
    // The picture is aligned to the bottom left, so the name gets the height left above it: 21 - 8
    // = 13 for a picture 8 high.
    name_label.SetSize(w, static_cast<i16>(kHeight - h));
    name_label.SetPosition(0, 0);
    fr_lead.SetPosition(name_label.width, static_cast<i16>((name_label.height - fr_lead.height) / 2 + 1));
    // The strips are drawn at screen coordinates, not relative to the bar, so Layout has to run
    // again after the bar has moved.
    bar_origin[0] = static_cast<i16>(screen_x + 1);
    bar_origin[1] = static_cast<i16>(screen_y + 15);
}

void GroupMemberInfoBar::Draw(lumora::Render2D* render) {
    LM_ASSERT(group_member);
    DrawPicture(render);
    DrawChildren(render);
    dirty = 0;
    // The strips are not child widgets; they are drawn after the picture and the children so that
    // they lie on top, energy 3 pixels below health.
    DrawAnimationFrame(g_data, SharedPicture(g_data, GPI_ENERGY_HEALTH_M), bar_origin[0], bar_origin[1],
                       health_scale, kFixedOne, 0, 0, 0, 2, ColorShift(), 255, 0xFFFF, nullptr);
    DrawAnimationFrame(g_data, SharedPicture(g_data, GPI_ENERGY_MAGIC_M), bar_origin[0],
                       static_cast<i16>(bar_origin[1] + 3), energy_scale, kFixedOne, 0, 0, 0, 2, ColorShift(),
                       255, 0xFFFF, nullptr);
    render->Flush();
}
