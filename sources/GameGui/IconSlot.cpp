// IconSlot: a picture and a number.
#include "sources/GameGui/IconSlot.h"

#include "engine/core/text.h"

// Extends the base slot with a number label. Init and FitToBorder run the base step first, because
// the label is fitted to the slot as the base class left it.
void IconSlot::Init(GlobalData* data) {
    BaseSlot::Init(data);
    SetBorder(false);
    InitNumberLabel(number_label);
}

void IconSlot::FitToBorder() {
    BaseSlot::FitToBorder();
    FitLabel(*this, number_label);
}

void IconSlot::SetIcon(const lumora::Picture* picture, lumora::u16 number, lumora::u32 with_background) {
    if (!picture) {
        ShowEmpty(number_label);
        FitToBorder();
        return;
    }
    SetBackground(with_background);
    ShowIcon(picture);
    // A number of 0 gives an empty text, which also removes the number of the previous picture.
    number_label.SetText(number >= 1 ? lumora::UIntToWStr(number) : lumora::WString());
}
