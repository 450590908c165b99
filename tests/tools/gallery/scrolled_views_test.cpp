// Where the gallery draws a scrolled view: one step of its control from where the window opened it, half a
// page on and the end, each once, on lists scrolled by a scroll bar from either end and on a strip of slots
// scrolled by its selector.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sources/GameGui/Selector.h"
#include "sources/GameGui/Slider.h"
#include "sources/GameGui/ViewportFrame.h"
#include "sources/GameGui/Widget.h"
#include "tools/gallery/scrolled_views.h"

namespace gallery_test {
namespace {

using lumora::i16;
using lumora::u16;

// A view 30 pixels high over rows of 10 scrolled by a scroll bar, whose maximum shows the top, or 160
// pixels wide over slots of 32 scrolled by a selector, whose 0 shows the first: as the windows scroll
// theirs, on every change of the control.
class Scroller : public Widget {
public:
    Scroller(bool strip, int items, int start) : strip_(strip) {
        AddChild(&view);
        view.AddChild(&content);
        if (strip) {
            view.SetSize(160, 32);
            content.SetSize(static_cast<i16>(32 * items), 32);
            AddChild(&selector);
            selector.SetMax(static_cast<u16>(items - 5));
            selector.value = static_cast<u16>(start);
        } else {
            view.SetSize(50, 30);
            content.SetSize(50, static_cast<i16>(10 * items));
            AddChild(&slider);
            slider.SetMax(static_cast<u16>(items - 3));
            slider.value = static_cast<u16>(start);
        }
        Scroll();
    }
    ~Scroller() override { RemoveAllChildren(); }

    void OnCommand(u16, u16 code) override {
        if (code == GuiCommands::Changed)
            Scroll();
    }
    int Value() const { return strip_ ? selector.value : slider.value; }

    ViewportFrame view;
    Widget content;
    Slider slider;
    Selector selector;

private:
    void Scroll() {
        if (strip_)
            content.SetPosition(static_cast<i16>(-32 * selector.value), 0);
        else
            content.SetPosition(0, static_cast<i16>(-10 * (slider.max_value - slider.value)));
    }

    bool strip_;
};

struct StopsCase {
    const char* name;
    bool strip;
    int items;  // rows or slots
    int start;
    // The control's value drawn at each stop in kScrollStops order; -1: the stop is not drawn.
    std::vector<int> values;
};

class ScrolledViewStops : public testing::TestWithParam<StopsCase> {};

TEST_P(ScrolledViewStops, DrawsEachStopOnce) {
    const StopsCase& c = GetParam();
    Scroller scroller(c.strip, c.items, c.start);
    gallery::ScrolledView view(&scroller.view, c.strip ? nullptr : &scroller.slider,
                               c.strip ? &scroller.selector : nullptr);
    ASSERT_TRUE(view.Scrolls());
    std::vector<int> drawn;
    for (const gallery::ScrollStop stop : gallery::kScrollStops)
        drawn.push_back(view.MoveTo(stop) ? scroller.Value() : -1);
    EXPECT_EQ(drawn, c.values);
    view.Restore();
    EXPECT_EQ(scroller.Value(), c.start);
}

INSTANTIATE_TEST_SUITE_P(Views, ScrolledViewStops,
                         testing::Values(
                             // Ten rows, three in view: half a page is two rows of 10 (15 pixels or more).
                             StopsCase{"list_opened_at_its_top", false, 10, 7, {6, 5, 0}},
                             // The chat history opens at the newest line, its bottom.
                             StopsCase{"list_opened_at_its_bottom", false, 10, 0, {1, 2, 7}},
                             StopsCase{"list_one_row_longer_than_its_view", false, 4, 1, {0, -1, -1}},
                             StopsCase{"list_two_rows_longer_than_its_view", false, 5, 2, {1, 0, -1}},
                             // Nine slots, five in view: half a page is three slots (80 pixels or more).
                             StopsCase{"strip_of_slots", true, 9, 0, {1, 3, 4}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScrolledView, ContentAsLongAsItsViewDoesNotScroll) {
    Scroller scroller(false, 3, 0);
    EXPECT_FALSE(gallery::ScrolledView(&scroller.view, &scroller.slider, nullptr).Scrolls());
}

}  // namespace
}  // namespace gallery_test
