// GoldReputationAwardBclock: the quest dialog's row of the gold and reputation awards.
#include "sources/GameGui/GoldReputationAwardBclock.h"

#include "engine/core/text.h"
#include "engine/system/assert.h"
#include "sources/GameGui/MenuBase.h"
#include "sources/GlobalData.h"

using namespace lumora;

namespace {

// Shows a quest's gold and reputation as two icon and label pairs in one row. Init gives the icons
// their pictures and must come before Layout, which asserts without them. After gold or reputation
// changes, FillContent writes the texts and Layout decides which pairs are visible and where they
// stand. Each tests the amounts for itself, so a change needs both calls.
constexpr i16 kPartX = 4;
constexpr i16 kIconGap = 4;
constexpr i16 kLabelWidth = 60;
constexpr i16 kLabelHeight = 14;

void SetupLabel(LabelBox& label, GlobalData* data) {
    label.SetFont(data ? data->font_5b : nullptr);
    label.SetAlignment(Alignment::AlignLeft | Alignment::AlignCenterY);
    label.SetMargins(3, 0, 0, 4);
    label.SetFocusable(false);
    label.SetEnabled(false);
    label.SetSize(kLabelWidth, kLabelHeight);
}

void SetupIcon(Frame& icon, const lumora::Picture* picture) {
    icon.SetPicture(picture);
    icon.SetFocusable(false);
    icon.SetEnabled(false);
}

}  // namespace

GoldReputationAwardBclock::GoldReputationAwardBclock() {
    SetFocusable(true);
    AddChild(&fr_icon_gold);
    AddChild(&lb_gold);
    AddChild(&fr_icon_reputation);
    AddChild(&lb_reputation);
}

void GoldReputationAwardBclock::Init(GlobalData* data, const MenuBase* menu) {
    g_data = data;
    SetupIcon(fr_icon_gold, menu->GuiPicture(GPI_ICON_GOLD));
    SetupIcon(fr_icon_reputation, menu->GuiPicture(GPI_ICON_REPUTATION));
    SetupLabel(lb_gold, data);
    SetupLabel(lb_reputation, data);
}

void GoldReputationAwardBclock::Clear() {
    gold = 0;
    reputation = 0;
}

void GoldReputationAwardBclock::FillContent() {
    lb_gold.SetText(gold > 0 ? UIntToWStr(gold) : WString());
    // Returning here leaves the old tint on the label, which does no harm: its text is empty, and
    // the next amount other than 0 sets the tint again.
    if (reputation == 0) {
        lb_reputation.SetText(WString());
        return;
    }
    // Negating as unsigned keeps the lowest i32 defined: -5 becomes 5, and -2147483648 becomes
    // 2147483648, which i32 cannot hold.
    const u32 amount = reputation < 0 ? 0u - static_cast<u32>(reputation) : static_cast<u32>(reputation);
    lb_reputation.SetText(UIntToWStr(amount));
    if (reputation > 0)
        lb_reputation.SetTint(-255, 0, 0);
    else
        lb_reputation.SetTint(0, -127, -127);
}

void GoldReputationAwardBclock::Layout(i16 row_width) {
    SetSize(row_width, kHeight);
    LM_ASSERT(fr_icon_gold.Picture());
    LM_ASSERT(fr_icon_reputation.Picture());
    fr_icon_gold.SetSize(fr_icon_gold.picture_width, fr_icon_gold.picture_height);
    fr_icon_reputation.SetSize(fr_icon_reputation.picture_width, fr_icon_reputation.picture_height);
    // Reads the part's current height, so the icons must be sized first; a label 14 high lands at
    // y (36 - 14) / 2 = 11.
    auto centre_y = [](const Widget& part) { return static_cast<i16>((kHeight - part.height) / 2); };
    i16 x = kPartX;
    const bool has_gold = gold > 0;
    fr_icon_gold.SetVisible(has_gold);
    lb_gold.SetVisible(has_gold);
    if (has_gold) {
        fr_icon_gold.SetPosition(x, centre_y(fr_icon_gold));
        lb_gold.SetPosition(static_cast<i16>(x + fr_icon_gold.width), centre_y(lb_gold));
        // Moves the reputation pair behind the gold: with a gold icon 20 wide the label starts at
        // 24 and x becomes 24 + 60 + 4 = 88. Without gold x stays 4, so the reputation pair takes
        // the first place.
        x = static_cast<i16>(lb_gold.x + lb_gold.width + kIconGap);
    }
    const bool has_reputation = reputation != 0;
    fr_icon_reputation.SetVisible(has_reputation);
    lb_reputation.SetVisible(has_reputation);
    if (has_reputation) {
        fr_icon_reputation.SetPosition(x, centre_y(fr_icon_reputation));
        lb_reputation.SetPosition(static_cast<i16>(x + fr_icon_reputation.width), centre_y(lb_reputation));
    }
}
