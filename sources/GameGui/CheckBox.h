// CheckBox: a picture that toggles between checked and unchecked, at the left edge, with a text caption
// beside it.
#pragma once

#include "engine/core/types.h"
#include "sources/GameGui/Frame.h"
#include "sources/GameGui/TextBox.h"

// Every set and toggle sends Changed with the check box's id, also when the state stays. The caption
// takes the room right of the picture and is laid out again whenever that room changes.
class CheckBox : public Frame {
public:
    CheckBox();

    // Nothing while hidden; otherwise as a frame.
    void Update() override;
    // Fire (which reaches only the focused check box) or a tap anywhere on it toggles it; a tap does not
    // move the focus.
    void HandleEvent(lumora::InputEvent& event) override;
    // The caption gets the size less the current picture's width; then the check box's own.
    void SetSize(lumora::i16 w, lumora::i16 h) override;
    void SetWidth(lumora::i16 w) override;
    void SetHeight(lumora::i16 h) override;

    // Pictures are not owned; either may be null.
    void SetPictures(const lumora::Picture* checked_picture, const lumora::Picture* unchecked_picture);
    void SetChecked(bool flag);
    void Toggle();
    // Shows the picture of the state and gives the caption the room beside it.
    void UpdateLayout();

    TextBox caption;  // the only child: not focusable, disabled, centred vertically at the left
    const lumora::Picture* picture_checked = nullptr;
    const lumora::Picture* picture_unchecked = nullptr;
    lumora::u32 checked = 0;

private:
    // Sizes the caption and lays its text out again when the size changed.
    void SizeCaption(lumora::i16 w, lumora::i16 h);
};
