// TextButton: a button with a text caption over its whole area, centred by default.
#pragma once

#include "sources/GameGui/Button.h"
#include "sources/GameGui/LabelBox.h"

class TextButton : public Button {
public:
    TextButton();

    void Update() override { Button::Update(); }
    // The caption takes the size first, then the button; the caption stays at the button's origin.
    void SetSize(lumora::i16 w, lumora::i16 h) override;
    void SetWidth(lumora::i16 w) override;
    void SetHeight(lumora::i16 h) override;

    LabelBox caption;  // the button's only child
};
