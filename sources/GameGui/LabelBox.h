// LabelBox: a single line of text that overflows and is clipped, is cut with "...", or slides back and
// forth when it is wider than the label.
#pragma once

#include "engine/core/color_shift.h"
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/math/fixed.h"
#include "sources/GameGui/Alignment.h"
#include "sources/GameGui/Widget.h"

namespace lumora {
class Font;
}

struct LabelMode {
    enum Enum : lumora::i32 { Plain = 0, Ellipsis = 1, Scroll = 2 };
};

// Fitting (the cut text or the scroll range) is worked out at the first draw after the text, font, mode
// or margins changed. The label is not focusable unless its owner makes it so.
class LabelBox : public Widget {
public:
    LabelBox();

    // Fits the text when dirty, draws it clipped to the label, then the children; clears dirty.
    void Draw(lumora::Render2D* render) override;
    // Slides a scrolling text one step while the label is visible; then the children.
    void Update() override;
    // The children first; a focusable label takes a tap as focus.
    void HandleEvent(lumora::InputEvent& event) override;

    LabelBox* SetText(const lumora::WString& new_text);
    void SetFont(lumora::Font* new_font);
    void SetMode(lumora::i32 new_mode);
    void SetAlignment(lumora::u16 bits) { align = bits; }
    void SetTint(lumora::i32 r, lumora::i32 g, lumora::i32 b) { tint.Set(r, g, b); }
    void SetMargins(lumora::i16 left, lumora::i16 top, lumora::i16 right, lumora::i16 bottom);
    void ClearMargins() { SetMargins(0, 0, 0, 0); }

    // Ellipsis: the leading characters that fit, or those that fit beside "..." followed by it.
    void FitText();
    // Scroll: how far the text is wider than the room; the slide starts over at offset 0.
    void SetupScroll();
    // One update step of the slide: rest at each end for pause seconds, else move by speed.
    void StepScroll();
    // Draws the text (the cut one in Ellipsis mode) inside the label's rectangle with the label's alpha
    // and tint, placed by the margins and the alignment (horizontally by the slide while scrolling).
    void DrawText(lumora::Render2D* render);

    lumora::WString text;
    lumora::Font* font = nullptr;  // not owned; none draws nothing
    lumora::u16 align = Alignment::kTopLeft;
    lumora::ColorShift tint;
    lumora::i32 mode = LabelMode::Plain;
    lumora::u8 alpha = 255;
    lumora::i16 fitted_count = 0;  // Ellipsis: characters of text shown
    lumora::WString shown_text;    // Ellipsis: the text as shown
    lumora::Fixed overflow = 0;    // Scroll: pixels the text is wider than the room; <= 0 does not slide
    lumora::Fixed offset = 0;      // Scroll: current shift in pixels
    lumora::Fixed speed = lumora::kFixedOne;  // Scroll: pixels per step, signed by direction
    lumora::Fixed pause = lumora::kFixedOne;  // Scroll: seconds of rest at each end
    lumora::Fixed pause_left = 0;
    lumora::i16 margin_left = 0;
    lumora::i16 margin_top = 0;
    lumora::i16 margin_right = 0;
    lumora::i16 margin_bottom = 0;
};
