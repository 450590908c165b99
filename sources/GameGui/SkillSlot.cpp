// SkillSlot: a skill with its progress bar.
#include "sources/GameGui/SkillSlot.h"

#include "engine/core/text.h"
#include "engine/system/assert.h"
#include "sources/GlobalData.h"
#include "sources/Tables/IconsTable.h"
#include "sources/Tables/SkillData.h"

using lumora::Fixed;
using lumora::i64;

namespace {

// The bar of a progress 0..100: 20 px times progress / 100 plus 327 / 65536, or 0 at progress 0.
Fixed ProgressBarWidth(lumora::i32 progress) {
    // Shows a skill's icon and number in a slot, with a progress bar drawn over the slot. SetSkill
    // turns the progress into a stored 16.16 width and then refits the slot; fitting and screen
    // moves refresh the bar's position, and Draw only uses these stored results. A change of skill
    // or progress therefore has to go through SetSkill.
    if (progress > 100)
        progress = 100;
    // Progress 50 gives 32768 + 327 = 33095, so the bar is about 10.1 pixels wide; 0 is kept apart
    // so that the small addition does not show.
    const Fixed fraction = progress == 0 ? 0 : static_cast<Fixed>((progress << 16) / 100 + 327);
    return static_cast<Fixed>((i64{20} * lumora::kFixedOne * fraction) >> 16);
}

}  // namespace

void SkillSlot::Init(GlobalData* data) {
    BaseSlot::Init(data);
    InitNumberLabel(number_label);
}

void SkillSlot::FitToBorder() {
    BaseSlot::FitToBorder();
    FitLabel(*this, number_label);
    // The bar's place is worked out again after each fit, not only when the slot moves on the
    // screen.
    OnScreenPositionChanged();
}

void SkillSlot::OnScreenPositionChanged() {
    PlaceBar(bar_x, bar_y);
}

void SkillSlot::SetSkill(const SkillData* skill, lumora::i16 progress, lumora::i16 number) {
    if (!skill) {
        show_bar = 0;
        bar_width = 0;
        ShowEmpty(number_label);
        SetBorder(false);
        FitToBorder();
        return;
    }
    SetPicture(nullptr);
    // The sign decides: -1 hides the bar, while 0 shows it empty.
    show_bar = progress >= 0 ? 1 : 0;
    lumora::Picture* icon =
        g_data && g_data->icons_table ? g_data->icons_table->GetIcon(skill->icon_id) : nullptr;
    LM_ASSERT(icon);
    ShowIcon(icon);
    SetBorder(show_bar != 0);
    bar_width = show_bar ? ProgressBarWidth(progress) : 0;
    // A negative number writes an empty text, which clears the number of the skill shown before.
    number_label.SetText(number >= 0 ? lumora::IntToWStr(number) : lumora::WString());
    FitToBorder();
}

void SkillSlot::Draw(lumora::Render2D* render) {
    BaseSlot::Draw(render);
    if (!show_bar)
        return;
    lumora::ColorShift back;
    back.Set(0, 100, 127);
    lumora::ColorShift fill;
    fill.Set(0, 205, 205);
    DrawSlotBar(g_data, bar_x, bar_y, bar_width, back, fill);
}
