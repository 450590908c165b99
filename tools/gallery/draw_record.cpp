// DrawRecorder: the renderer's flushed items with their widgets and texts.
#include "tools/gallery/draw_record.h"

#include <algorithm>

#include "engine/render/font.h"
#include "engine/render/render2d.h"

namespace gallery {

// The right and bottom edges are exclusive: a widget at x 10 with width 20 spans 10 to 30.
lumora::Rect WidgetRect(const Widget& widget) {
    return lumora::Rect{widget.screen_x, widget.screen_y,
                        static_cast<lumora::i16>(widget.screen_x + widget.width),
                        static_cast<lumora::i16>(widget.screen_y + widget.height)};
}

lumora::Rect DrawnElement::Shown() const {
    lumora::Rect shown = bounds;
    shown.Intersect(clip);
    return shown;
}

// The observers hold a bare pointer to this recorder, so they must be cleared before it goes away.
DrawRecorder::~DrawRecorder() {
    Stop();
}

// Stops a running recording first, so the observers of a previous renderer are cleared before
// render_ changes. line_end_ needs no reset, since OnText reads it only once the new record holds
// a text.
void DrawRecorder::Start(lumora::Render2D* render) {
    Stop();
    render_ = render;
    record_ = DrawRecord();
    drawing_.clear();
    slot_owner_.assign(lumora::Render2D::kMaxItems, nullptr);
    slot_text_.assign(lumora::Render2D::kMaxItems, -1);
    // Items already submitted count as taken, so they keep the null owner set above instead of
    // going to the first widget that draws.
    slots_taken_ = render->slots_used;
    flushes_ = 0;
    render->flush_observer = &DrawRecorder::OnFlush;
    render->flush_observer_context = this;
    lumora::Font::text_observer = &DrawRecorder::OnText;
    lumora::Font::text_observer_context = this;
    Widget::draw_observer = this;
}

// A null render_ means nothing is being recorded, which makes a second call, or one before Start,
// do nothing.
void DrawRecorder::Stop() {
    if (!render_)
        return;
    render_->flush_observer = nullptr;
    render_->flush_observer_context = nullptr;
    lumora::Font::text_observer = nullptr;
    lumora::Font::text_observer_context = nullptr;
    Widget::draw_observer = nullptr;
    render_ = nullptr;
}

// Submitting an item does not notify the recorder, so ownership is settled afterwards from the
// growth of slots_used. It must therefore run before drawing_ changes: if a parent has used slots
// 0 to 4 when its child begins, those five go to the parent, and what follows goes to the child
// until it ends.
void DrawRecorder::TakeSlots() {
    const int used = std::min(render_->slots_used, static_cast<int>(slot_owner_.size()));
    const Widget* owner = drawing_.empty() ? nullptr : drawing_.back();
    for (; slots_taken_ < used; ++slots_taken_) {
        slot_owner_[slots_taken_] = owner;
        slot_text_[slots_taken_] = -1;
    }
}

void DrawRecorder::OnDrawBegin(const Widget& widget) {
    TakeSlots();
    drawing_.push_back(&widget);
}

void DrawRecorder::OnDrawEnd(const Widget& widget) {
    // The slots filled since the last call belong to the ending widget, so they are taken before
    // it is popped.
    TakeSlots();
    if (!drawing_.empty() && drawing_.back() == &widget)
        drawing_.pop_back();
}

void DrawRecorder::OnText(void* context, const lumora::Font& font, const char16_t* text, int length, int x,
                          int y, int first_slot, int end_slot) {
    auto* self = static_cast<DrawRecorder*>(context);
    // Has to come before the slots get their text index below, as it sets newly taken slots to -1.
    self->TakeSlots();
    const Widget* owner = self->drawing_.empty() ? nullptr : self->drawing_.back();
    const std::u16string units(text, static_cast<size_t>(length));
    int index = static_cast<int>(self->record_.texts.size());
    // Text drawn a piece at a time (a text box draws a glyph at a time and passes the spaces over) joins
    // the line it goes on: the same widget, font and baseline, right of where the line ends.
    if (index > 0 && self->line_end_ <= x && x <= self->line_end_ + 2 * font.line_height) {
        DrawnText& line = self->record_.texts.back();
        if (line.owner == owner && line.font == &font && line.y == y) {
            // With a line end of 100 and a line height of 12, a piece at x 100 is appended
            // directly, one at 106 after a space, and one at 125 starts a new text.
            if (x > self->line_end_)
                line.text += u' ';
            line.text += units;
            // Now names the last text, so the test below adds no new entry and the glyphs point to
            // the joined line.
            --index;
        }
    }
    if (index == static_cast<int>(self->record_.texts.size())) {
        DrawnText& drawn = self->record_.texts.emplace_back();
        drawn.text = units;
        drawn.font = &font;
        drawn.x = x;
        drawn.y = y;
        drawn.owner = owner;
    }
    int width = 0, height = 0;
    font.GetTextSize(units.c_str(), width, height);
    // Includes the spacing after the last glyph, so a piece that follows without a gap starts
    // exactly here.
    self->line_end_ = x + width + font.char_spacing;
    const int last = std::min(end_slot, static_cast<int>(self->slot_text_.size()));
    for (int slot = std::max(first_slot, 0); slot < last; ++slot)
        self->slot_text_[slot] = index;
}

void DrawRecorder::OnFlush(void* context, const lumora::Render2D& render, lumora::DrawItem* const* list,
                           int count) {
    auto* self = static_cast<DrawRecorder*>(context);
    self->TakeSlots();
    for (int i = 0; i < count; ++i) {
        const lumora::DrawItem& item = *list[i];
        // The list holds pointers in paint order, which may differ from slot order, so the slot is
        // found from the item's address in the renderer's array.
        const long slot = &item - render.items;
        DrawnElement element{item, nullptr, -1, self->flushes_, {}, render.clip_rect, 0};
        if (slot >= 0 && slot < static_cast<long>(self->slot_owner_.size())) {
            element.owner = self->slot_owner_[slot];
            element.text = self->slot_text_[slot];
        }
        // A line uses only its first two corners; the others must not widen the box.
        const int corners = item.kind == lumora::kItemLine ? 2 : 4;
        int x0 = item.item_corners[0], x1 = x0, y0 = item.item_corners[1], y1 = y0;
        for (int c = 1; c < corners; ++c) {
            x0 = std::min<int>(x0, item.item_corners[2 * c]);
            x1 = std::max<int>(x1, item.item_corners[2 * c]);
            y0 = std::min<int>(y0, item.item_corners[2 * c + 1]);
            y1 = std::max<int>(y1, item.item_corners[2 * c + 1]);
        }
        // A line covers its end points.
        if (item.kind == lumora::kItemLine) {
            // A level line from (5, 7) to (9, 7) gets the box 5 to 10 by 7 to 8; without this its
            // height would be zero.
            ++x1;
            ++y1;
        }
        element.bounds = lumora::Rect{static_cast<lumora::i16>(x0), static_cast<lumora::i16>(y0),
                                      static_cast<lumora::i16>(x1), static_cast<lumora::i16>(y1)};
        element.order = static_cast<int>(self->record_.elements.size());
        self->record_.elements.push_back(element);
    }
    // The next list fills the slots from 0 again, so old owners and texts are wiped. drawing_
    // stays, because a flush may come while a widget is still drawing.
    for (int slot = 0; slot < self->slots_taken_; ++slot) {
        self->slot_owner_[slot] = nullptr;
        self->slot_text_[slot] = -1;
    }
    self->slots_taken_ = 0;
    ++self->flushes_;
}

}  // namespace gallery
