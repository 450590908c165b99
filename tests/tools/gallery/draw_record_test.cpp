// The recorder: every flushed item with the widget drawing when it was submitted, the glyphs of each text
// line with their text, and the paint order the renderer's depth sort gives.
#include <gtest/gtest.h>

#include <algorithm>

#include "sources/GameGui/Frame.h"
#include "sources/GameGui/LabelBox.h"
#include "sources/GameGui/TextBox.h"
#include "tests/tools/gallery/gallery_fixture.h"

namespace gallery_test {
namespace {

using gallery::DrawnElement;
using gallery::DrawRecord;

std::vector<const DrawnElement*> OwnedBy(const DrawRecord& record, const Widget* owner) {
    std::vector<const DrawnElement*> found;
    for (const DrawnElement& element : record.elements) {
        if (element.owner == owner)
            found.push_back(&element);
    }
    return found;
}

class DrawRecorderTest : public GalleryScreenTest {};

TEST_F(DrawRecorderTest, GivesEachItemTheInnermostWidgetDrawingIt) {
    Frame window;
    window.SetPicture(Solid(100, 60, kOpaqueBlue));
    window.SetSize(100, 60);
    window.SetPosition(10, 20);
    PictureAt bar;
    bar.picture = Solid(16, 3, kOpaqueWhite);
    bar.dx = 6;
    bar.dy = 28;
    bar.SetSize(20, 20);
    bar.SetPosition(4, 4);
    window.AddChild(&bar);
    root_.AddChild(&window);

    const DrawRecord& record = Record();
    ASSERT_EQ(record.elements.size(), 2u);
    const DrawnElement& back = record.elements[0];
    EXPECT_EQ(back.owner, &window);
    EXPECT_EQ((std::vector<int>{back.bounds.x0, back.bounds.y0, back.bounds.x1, back.bounds.y1}),
              (std::vector<int>{10, 20, 110, 80}));
    const DrawnElement& strip = record.elements[1];
    EXPECT_EQ(strip.owner, &bar);
    EXPECT_EQ((std::vector<int>{strip.bounds.x0, strip.bounds.y0, strip.bounds.x1, strip.bounds.y1}),
              (std::vector<int>{20, 52, 36, 55}));
    EXPECT_LT(back.order, strip.order);
    EXPECT_EQ(back.text, -1);
}

TEST_F(DrawRecorderTest, KnowsTheGlyphsOfALabelsText) {
    LabelBox label;
    label.SetFont(&font_);
    label.SetText(lumora::WString(u"Bag of holding"));
    label.SetSize(120, 14);
    label.SetPosition(30, 40);
    root_.AddChild(&label);

    const DrawRecord& record = Record();
    ASSERT_EQ(record.texts.size(), 1u);
    EXPECT_EQ(record.texts[0].text, u"Bag of holding");
    EXPECT_EQ(record.texts[0].owner, &label);
    EXPECT_EQ(record.texts[0].font, &font_);
    const std::vector<const DrawnElement*> glyphs = OwnedBy(record, &label);
    ASSERT_EQ(glyphs.size(), 14u);
    for (const DrawnElement* glyph : glyphs) {
        EXPECT_EQ(glyph->text, 0);
        // Drawn inside the label, clipped to it.
        EXPECT_GE(glyph->clip.x0, 30);
        EXPECT_LE(glyph->clip.x1, 150);
    }
}

// A text box draws a glyph at a time and passes the spaces over: its lines come out whole, one text each.
TEST_F(DrawRecorderTest, JoinsATextBoxsGlyphsIntoItsLines) {
    TextBox box;
    box.SetFont(&font_);
    box.SetSize(70, 60);
    box.SetText(u"The wolves are back by the old road.");
    box.SetPosition(10, 10);
    root_.AddChild(&box);

    const DrawRecord& record = Record();
    ASSERT_GE(record.texts.size(), 2u);
    std::u16string joined;
    for (const gallery::DrawnText& line : record.texts) {
        EXPECT_EQ(line.owner, &box);
        std::u16string text = line.text;
        while (!text.empty() && text.back() == u' ')
            text.pop_back();
        joined += (joined.empty() ? u"" : u" ") + text;
    }
    EXPECT_EQ(joined, u"The wolves are back by the old road.");
    for (const DrawnElement& element : record.elements)
        EXPECT_GE(element.text, 0);
}

// Within one flush the renderer draws by depth: a picture submitted after a text but under it is painted
// before it.
TEST_F(DrawRecorderTest, OrdersElementsAsTheRendererPaintsThem) {
    struct UnderAndOver : Widget {
        void Draw(lumora::Render2D* render) override {
            font->DrawText(u"Hi", 20, 30);
            lumora::Picture params;
            params.x = 18;
            params.y = 20;
            render->DrawPicture(params, under, 0, nullptr);
            render->Flush();
        }
        lumora::Font* font = nullptr;
        const lumora::Picture* under = nullptr;
    } widget;
    widget.font = &font_;
    widget.under = Solid(20, 12, kOpaqueBlue);
    root_.AddChild(&widget);

    const DrawRecord& record = Record();
    ASSERT_EQ(record.elements.size(), 3u);
    EXPECT_EQ(record.elements[0].text, -1);
    EXPECT_EQ(record.elements[1].text, 0);
    EXPECT_EQ(record.elements[2].text, 0);
    EXPECT_EQ(record.texts[0].text, u"Hi");
}

TEST_F(DrawRecorderTest, HandsTheHooksBackWhenItStops) {
    Record();
    EXPECT_EQ(render_.flush_observer, nullptr);
    EXPECT_EQ(lumora::Font::text_observer, nullptr);
    EXPECT_EQ(Widget::draw_observer, nullptr);
}

}  // namespace
}  // namespace gallery_test
