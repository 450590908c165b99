// DrawRecorder: what one drawn frame put on the screen, item by item, with the widget that drew each item
// and the text each glyph belongs to, taken from the renderer's own draw lists as they are flushed.
#pragma once

#include <string>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/render/draw_item.h"
#include "sources/GameGui/Widget.h"

namespace lumora {
class Font;
class Render2D;
}  // namespace lumora

namespace gallery {

// One line of text: a DrawText call, or the calls that draw one line a piece at a time.
struct DrawnText {
    std::u16string text;  // the code units given, up to the 0 unit; pieces apart joined by a space
    const lumora::Font* font = nullptr;
    int x = 0, y = 0;  // the text position (its baseline)
    const Widget* owner = nullptr;
};

// One item of a flushed draw list, as the renderer drew it.
struct DrawnElement {
    lumora::DrawItem item;  // a copy, corners in screen pixels
    const Widget* owner;    // the innermost widget drawing when the item was submitted; null outside any
    int text;               // index into DrawRecord::texts for a glyph, else -1
    int flush;              // the flush that drew it, counted from the recording's start
    lumora::Rect bounds;    // the corners' bounding box
    lumora::Rect clip;      // the visible area it was drawn under
    int order;              // the paint order: later elements are drawn over earlier ones

    bool IsLine() const { return item.kind == lumora::kItemLine; }
    // The part of the bounds that shows: cut to the visible area.
    lumora::Rect Shown() const;
};

// Where a widget lies on the screen.
lumora::Rect WidgetRect(const Widget& widget);

struct DrawRecord {
    std::vector<DrawnText> texts;
    std::vector<DrawnElement> elements;  // in paint order
};

// Records every item the renderer flushes while it runs, through the renderer's flush observer, the font's
// text observer and the widgets' draw observer (one recorder at a time; they are handed back at Stop).
class DrawRecorder : public WidgetDrawObserver {
public:
    DrawRecorder() = default;
    ~DrawRecorder();
    DrawRecorder(const DrawRecorder&) = delete;
    DrawRecorder& operator=(const DrawRecorder&) = delete;

    // Starts a new record of what the renderer draws.
    void Start(lumora::Render2D* render);
    // Stops recording; the record stays.
    void Stop();
    const DrawRecord& Record() const { return record_; }

    void OnDrawBegin(const Widget& widget) override;
    void OnDrawEnd(const Widget& widget) override;

private:
    static void OnFlush(void* context, const lumora::Render2D& render, lumora::DrawItem* const* list,
                        int count);
    static void OnText(void* context, const lumora::Font& font, const char16_t* text, int length, int x,
                       int y, int first_slot, int end_slot);
    // Gives the item slots taken since the last call to the widget drawing now.
    void TakeSlots();

    lumora::Render2D* render_ = nullptr;
    DrawRecord record_;
    std::vector<const Widget*> drawing_;     // the widgets whose draw is running, innermost last
    std::vector<const Widget*> slot_owner_;  // by item slot of the current list
    std::vector<int> slot_text_;
    int slots_taken_ = 0;  // slots of the current list given an owner
    int line_end_ = 0;     // where the last text drawn ends: the next piece of its line starts there
    int flushes_ = 0;
};

}  // namespace gallery
