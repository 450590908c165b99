// MenuRankInfo: the information window of one actor rank.
#include "sources/GameGui/MenuRankInfo.h"

#include <initializer_list>

#include "engine/core/text.h"
#include "engine/system/assert.h"
#include "sources/Actors/Player.h"
#include "sources/GameGraphics.h"
#include "sources/GameGui/MenuWindow.h"
#include "sources/GlobalData.h"
#include "sources/Tables/ItemRules.h"

using namespace lumora;

namespace {

// Shows the figures of one rank in a centred window. SetRank writes the icon, reputation and skill
// level straight into the widgets but keeps the name and rarity as string ids, which FillContent
// turns into text. The ids also mark whether a rank is set: OnShow asserts on them and OnHide
// resets them. Layout stacks the three captioned rows, each starting where the one before it
// ended.
constexpr i32 kRankNameFirstString = 94;    // + rank
// Rarities 0..4 give strings 64..68. Names work the same way: ranks 1..11 give 95..105, ending
// just below the first caption string.
constexpr i32 kRarityNameFirstString = 64;  // + rarity
constexpr i32 kReputationCaptionString = 106;
constexpr i32 kRarityCaptionString = 107;
constexpr i32 kSkillLevelCaptionString = 108;

// By rank 1..11: the reputation points its band starts at, its rarity and its skill level.
constexpr u32 kRankReputation[ActorRanks::Count - 1] = {0,    75,    200,   1200,  3500, 5600,
                                                        9000, 15000, 24000, 38000, 60000};
// Indexed by rank - 1 like its neighbours. The value also picks the rarity string and the tint. A
// table left one entry short would still compile, with a zero at the end.
constexpr u32 kRankRarity[ActorRanks::Count - 1] = {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4};
constexpr i32 kRankSkillLevel[ActorRanks::Count - 1] = {5, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100};

constexpr i16 kEdge = 2;
constexpr i16 kCaptionHeight = 20;
constexpr i16 kIconX = 21;
constexpr i16 kValueHeight = 15;

// A caption row, its icon below it and the value beside the icon, stacked from y; returns the value's
// bottom.
i16 PlaceRow(TextBox& caption, Frame& icon, LabelBox& value, i16 y, i16 window_width) {
    // The row height does not depend on the icon: with y = 50 the icon goes to 72, the value to
    // 70, and the result is 85, always 35 further down. A taller icon would run into the next row.
    // The value starts 4 pixels right of the icon and ends kEdge short of the window's right side.
    caption.SetPosition(kEdge, y);
    caption.SetSize(static_cast<i16>(window_width - 2 * kEdge), kCaptionHeight);
    caption.Reflow();
    icon.SetPosition(kIconX, static_cast<i16>(y + kCaptionHeight + 2));
    icon.SetSize(icon.picture_width, icon.picture_height);
    value.SetPosition(static_cast<i16>(icon.picture_width + 25), static_cast<i16>(icon.y - 2));
    value.SetSize(static_cast<i16>(window_width - icon.picture_width - 27), kValueHeight);
    return static_cast<i16>(value.y + value.height);
}

}  // namespace

MenuRankInfo::MenuRankInfo() = default;

MenuRankInfo::~MenuRankInfo() = default;

void MenuRankInfo::OnShow() {
    LM_ASSERT(name_str_id != -1);
    LM_ASSERT(rarity_str_id != -1);
    MenuBase::OnShow();
}

void MenuRankInfo::OnHide() {
    MenuBase::OnHide();
    // The ids are reset before the refill because FillContent chooses its empty branch by
    // name_str_id; the other way round it would write the old rank's texts again.
    name_str_id = -1;
    rarity_str_id = -1;
    FillContent();
}

void MenuRankInfo::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    window_frame.SetPicture(GuiPicture(GPI_MNU_ITEM_INFO));
}

void MenuRankInfo::SetupClientArea() {
    MenuBase::SetupClientArea();
    RemoveClientBackground(this);
}

void MenuRankInfo::SetupLeftSoftKey() {
    MenuBase::SetupLeftSoftKey();
    left_soft_key.SetIcon(GuiPicture(GPI_ICON_CANCEL));
}

void MenuRankInfo::CreateContent() {
    Font* font = g_data ? g_data->font_5b : nullptr;
    rank_border.SetPicture(GuiPicture(GPI_FR_SLOT));
    fr_reputation_icon.SetPicture(GuiPicture(GPI_ICON_REPUTATION_S));
    fr_rarity_icon.SetPicture(GuiPicture(GPI_ICON_RARITY));
    fr_skill_level_icon.SetPicture(GuiPicture(GPI_ICON_SKILL_LEVEL));
    rank_name_text.SetAlignment(Alignment::AlignCenterY | Alignment::AlignLeft);
    rank_name_text.SetMargins(10, 2, 10, 10);
    for (TextBox* caption : {&reputation_caption, &rarity_caption, &skill_level_caption}) {
        caption->SetAlignment(Alignment::AlignBottom | Alignment::AlignLeft);
        caption->SetMargins(2, 0, 2, 3);
    }
    for (TextBox* text : {&rank_name_text, &reputation_caption, &rarity_caption, &skill_level_caption}) {
        text->SetFont(font);
        text->SetFocusable(false);
    }
    for (LabelBox* value : {&reputation_value, &rarity_value, &skill_level_value}) {
        value->SetFont(font);
        value->SetMargins(0, 1, 0, 0);
    }
    // Layout gives rank_icon and rank_border the same rectangle, so keep the icon ahead of its
    // border when changing this list.
    Widget* order[] = {&rank_icon,          &rank_border,         &rank_name_text,      &reputation_caption,
                       &fr_reputation_icon, &reputation_value,    &rarity_caption,      &fr_rarity_icon,
                       &rarity_value,       &skill_level_caption, &fr_skill_level_icon, &skill_level_value};
    for (Widget* child : order) {
        window_frame.AddChild(child);
        // The children only display; the window is closed through the left soft key.
        child->SetEnabled(false);
    }
    SetRightSoftKeyVisible(0);
}

void MenuRankInfo::Layout() {
    MenuBase::Layout();
    LM_ASSERT(window_frame.Picture());
    CenterWindowFrame(this, window_frame.Picture());
    LM_ASSERT(fr_reputation_icon.Picture());
    LM_ASSERT(fr_rarity_icon.Picture());
    LM_ASSERT(fr_skill_level_icon.Picture());
    // Read after the frame is centred on its picture, so the rows follow the width the frame ends
    // up with.
    const i16 w = window_frame.width;
    i16 slot_width = 0;
    i16 slot_height = 0;
    PictureSize(GuiPicture(GPI_FR_SLOT), slot_width, slot_height);
    // Both take the slot picture's size rather than the rank icon's own, so the layout is the same
    // whether or not a rank is set.
    for (Frame* slot : {&rank_icon, &rank_border}) {
        slot->SetPosition(kEdge, kEdge);
        slot->SetSize(slot_width, slot_height);
    }
    // The box starts 2 pixels inside the slot's right edge, but its left margin of 10 keeps the
    // text 8 pixels clear of it. With a slot 40 wide and a window of 180, the box runs from 40 to
    // 178.
    rank_name_text.SetPosition(slot_width, kEdge);
    rank_name_text.SetSize(static_cast<i16>(w - slot_width - kEdge), slot_height);
    rank_name_text.Reflow();
    i16 y = static_cast<i16>(kEdge + slot_height);
    y = PlaceRow(reputation_caption, fr_reputation_icon, reputation_value, y, w);
    y = PlaceRow(rarity_caption, fr_rarity_icon, rarity_value, y, w);
    PlaceRow(skill_level_caption, fr_skill_level_icon, skill_level_value, y, w);
}

void MenuRankInfo::FillContent() {
    // One id is enough to test, since SetRank and OnHide change both together.
    if (name_str_id != -1) {
        rank_name_text.SetText(GuiString(g_data, name_str_id));
        rarity_value.SetText(GuiString(g_data, rarity_str_id));
    } else {
        rank_name_text.SetText(WString());
        rarity_value.SetText(WString());
        skill_level_value.SetText(WString());
        rank_icon.SetPicture(nullptr);
    }
    reputation_caption.SetText(GuiString(g_data, kReputationCaptionString));
    rarity_caption.SetText(GuiString(g_data, kRarityCaptionString));
    skill_level_caption.SetText(GuiString(g_data, kSkillLevelCaptionString));
}

void MenuRankInfo::OnLeftSoftKey() {
    Close();
}

// The checks come before the first write, so a refused call leaves the earlier rank whole. Rank 4
// gives index 3: name string 98, reputation 1200, rarity 1 with string 65, and skill level 30. The
// name and rarity texts are not written here; they appear once FillContent runs.
void MenuRankInfo::SetRank(i32 rank, i32 alliance) {
    LM_ASSERT(ActorRanks::IsValid(rank));
    LM_ASSERT(ActorAlliances::IsValid(alliance));
    // Refused separately because the tables have no entry for it.
    LM_ASSERT(rank != ActorRanks::Rank_None);
    const Picture* st_icon =
        g_data && g_data->game_graphics ? g_data->game_graphics->GetRankIcon(alliance, rank) : nullptr;
    LM_ASSERT(st_icon);
    rank_icon.SetPicture(st_icon);
    const i32 index = rank - 1;
    name_str_id = kRankNameFirstString + rank;
    reputation_value.SetText(UIntToWStr(kRankReputation[index]));
    // Set in both branches, so the tint of a rank shown earlier cannot remain.
    if (alliance == 1)
        reputation_value.SetTint(-255, 0, 0);
    else
        reputation_value.SetTint(0, -127, -127);
    const u32 rarity = kRankRarity[index];
    rarity_value.tint = QualityColorShift(rarity);
    rarity_str_id = kRarityNameFirstString + static_cast<i32>(rarity);
    skill_level_value.SetText(IntToWStr(kRankSkillLevel[index]));
}
