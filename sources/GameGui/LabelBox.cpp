// LabelBox: ellipsis fitting, the scroll slide, and clipped single-line drawing.
#include "sources/GameGui/LabelBox.h"

#include "engine/core/geometry.h"
#include "engine/render/font.h"
#include "engine/render/render2d.h"
#include "sources/GameGui/TextDrawScope.h"

using namespace lumora;

namespace {

// One update step at 30 steps a second, in 16.16 seconds.
constexpr Fixed kStepSeconds = 2184;

// Converts whole pixels to 16.16 and saturates instead of wrapping. The product is taken in 64
// bits: 40000 pixels would be 2621440000, beyond the 32-bit range, and becomes INT32_MAX.
Fixed PixelsToFixed(i64 pixels) {
    const i64 value = pixels * kFixedOne;
    return static_cast<Fixed>(value < INT32_MIN ? INT32_MIN : (value > INT32_MAX ? INT32_MAX : value));
}

}  // namespace

LabelBox::LabelBox() = default;

LabelBox* LabelBox::SetText(const WString& new_text) {
    text = new_text;
    dirty = 1;
    return this;
}

void LabelBox::SetFont(Font* new_font) {
    font = new_font;
    dirty = 1;
}

void LabelBox::SetMode(i32 new_mode) {
    // Setting the same mode again must not mark the label dirty, since in Scroll mode that would
    // start the slide over at the next draw.
    if (new_mode == mode)
        return;
    mode = new_mode;
    dirty = 1;
}

void LabelBox::SetMargins(i16 left, i16 top, i16 right, i16 bottom) {
    margin_left = left;
    margin_top = top;
    margin_right = right;
    margin_bottom = bottom;
    dirty = 1;
}

void LabelBox::Draw(Render2D* render) {
    // The setters just mark the label dirty, so several changes between two draws cost one
    // fitting. It has to come before DrawText, which reads the cut text or the overflow worked out
    // here.
    if (dirty) {
        if (mode == LabelMode::Ellipsis)
            FitText();
        else if (mode == LabelMode::Scroll)
            SetupScroll();
    }
    DrawText(render);
    DrawChildren(render);
    dirty = 0;
}

void LabelBox::Update() {
    // The overflow is measured during a draw, so a new text starts to slide after it has been
    // drawn once.
    if (Visible() && mode == LabelMode::Scroll && overflow > 0)
        StepScroll();
    UpdateChildren();
}

void LabelBox::HandleEvent(InputEvent& event) {
    Widget::HandleEvent(event);
    if (event.handled || !Enabled() || !IsFocusable() || !Visible() || event.type != PenDown)
        return;
    SetFocus();
    event.handled = 1;
}

void LabelBox::FitText() {
    shown_text.clear();
    if (!font)
        return;
    const i32 room = width - margin_left - margin_right;
    const i32 fitting = font->CountFittingChars(text.c_str(), room);
    fitted_count = static_cast<i16>(fitting);
    if (static_cast<u32>(fitting) == text.length()) {
        shown_text = text;
        return;
    }
    i32 dots_width = 0;
    i32 dots_height = 0;
    font->GetTextSize(u"...", dots_width, dots_height);
    // Room is kept for the dots and for the spacing between them and the last character: with 60
    // pixels of room, dots of 9 and a spacing of 1, the leading characters get 50.
    const i32 beside_dots = font->CountFittingChars(text.c_str(), room - (dots_width + font->char_spacing));
    fitted_count = static_cast<i16>(beside_dots);
    shown_text = text.substr(0, static_cast<u32>(beside_dots) < text.length() ? beside_dots : text.length());
    shown_text += u"...";
}

void LabelBox::SetupScroll() {
    if (!font)
        return;
    i32 text_width = 0;
    i32 text_height = 0;
    font->GetTextSize(text.c_str(), text_width, text_height);
    overflow = PixelsToFixed(i64{text_width} + margin_left + margin_right - width);
    offset = 0;
    // The label may have been sliding left when the text changed. A positive speed makes the first
    // step turn round at once, so the start of the text rests before it moves.
    speed = speed < 0 ? -speed : speed;
    pause_left = 0;
}

void LabelBox::StepScroll() {
    if (pause_left > 0) {
        pause_left -= kStepSeconds;
        return;
    }
    offset += speed;
    // Offsets run from about 0 down to -overflow, and the turn comes on the step that reaches 0 or
    // passes the far end. With the default speed and an overflow of 10 pixels, the left slide
    // turns at -11. The default pause of 65536 then takes 31 steps of 2184, as 30 steps leave 16.
    if ((speed > 0 && offset >= 0) || (speed < 0 && offset < -overflow)) {
        speed = -speed;
        pause_left = pause;
    }
}

void LabelBox::DrawText(Render2D* render) {
    if (!font || text.empty())
        return;
    TextDrawScope scope(render, *this, font, alpha, tint);
    if (!scope.Open())
        return;

    const WString& shown = mode == LabelMode::Ellipsis ? shown_text : text;
    i32 text_width = 0;
    i32 text_height = 0;
    font->GetTextSize(shown.c_str(), text_width, text_height);
    i32 px = screen_x + margin_left;
    i32 py = screen_y + margin_top + text_height;
    if (mode == LabelMode::Scroll && overflow > 0) {
        // The shift drops the fraction and rounds down, so half a pixel to the left, -32768, moves
        // the text by -1.
        px += offset >> 16;
    } else {
        // A scrolling label whose text fits is aligned like a plain one.
        px += Alignment::Offset(align, Alignment::AlignCenterX, Alignment::AlignRight,
                                width - margin_right - margin_left, text_width);
    }
    py += Alignment::Offset(align, Alignment::AlignCenterY, Alignment::AlignBottom,
                            height - margin_bottom - margin_top, text_height);
    font->DrawText(shown.c_str(), px, py);
}
