// The checks of a drawn frame, each shown on a small window with the fault it is made to find and with
// what it must let pass: an opaque picture over a label and a rim around it, a scrolled label under the
// frame over its list and under a scroll bar, a text on nothing of its window and on a faint panel,
// pictures outside their window and widget, a window past the screen's bottom, a label lower than its
// text, words no string table holds and words drawn into pictures, and text buttons' captions off their
// buttons' middle.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sources/GameGui/Frame.h"
#include "sources/GameGui/LabelBox.h"
#include "sources/GameGui/TextButton.h"
#include "sources/GameGui/ViewportFrame.h"
#include "tests/tools/gallery/gallery_fixture.h"
#include "tools/gallery/caption_words.h"
#include "tools/gallery/cover_painter.h"
#include "tools/gallery/picture_words.h"
#include "tools/gallery/window_checks.h"
#include "tools/gamedata/alphabet.h"

namespace gallery_test {
namespace {

// Windows built under the screen's root and checked as the gallery checks its windows.
class WindowChecks : public GalleryScreenTest {
public:
    template <typename W>
    W& Add(Widget& parent, i16 x, i16 y, i16 w, i16 h) {
        auto widget = std::make_unique<W>();
        W& added = *widget;
        added.SetSize(w, h);
        added.SetPosition(x, y);
        parent.AddChild(&added);
        widgets_.push_back(std::move(widget));
        return added;
    }
    // The window: a frame of the window's background, 160 x 100 at (80, 60) unless moved.
    Frame& Window(i16 x = 80, i16 y = 60, i16 w = 160, i16 h = 100) {
        Frame& window = Add<Frame>(root_, x, y, w, h);
        window.SetPicture(Solid(w, h, kOpaqueBlue));
        window_ = &window;
        return window;
    }
    LabelBox& Label(Widget& parent, i16 x, i16 y, const char16_t* text) {
        LabelBox& label = Add<LabelBox>(parent, x, y, 120, 20);
        label.SetFont(&font_);
        label.SetText(lumora::WString(text));
        return label;
    }
    // A list scrolled 20 pixels down its content, in a view over the whole window.
    Widget& ScrolledList(Widget& window) {
        return Add<Widget>(Add<ViewportFrame>(window, 0, 0, window.width, window.height), 0, -20,
                           window.width, 200);
    }
    Frame& Picture(Widget& parent, i16 x, i16 y, const lumora::Picture* picture) {
        Frame& frame = Add<Frame>(parent, x, y, 0, 0);
        frame.SetPicture(picture);
        frame.SetSize(frame.picture_width, frame.picture_height);
        return frame;
    }

    std::vector<gallery::Finding> Check() {
        const gallery::DrawRecord& record = Record();
        gallery::FrameUnderCheck frame;
        frame.record = &record;
        frame.screen = lumora::Rect{0, 0, 320, 240};
        const lumora::Rect rect = gallery::WidgetRect(*window_);
        frame.windows.push_back({"window", rect});
        for (const gallery::DrawnElement& element : record.elements) {
            gallery::ElementPlace place;
            for (const Widget* widget = element.owner; widget; widget = widget->Parent()) {
                if (widget == window_)
                    place = {0, rect};
            }
            frame.places.push_back(place);
        }
        captions_.AddText(u"Inventory Bag of holding Gold Loot");
        frame.captions = &captions_;
        frame.all_captions = {&captions_};
        frame.text_buttons = text_buttons_;
        gallery::CoverPainter painter(&render_);
        return gallery::CheckFrame(frame, painter, words_);
    }

    Frame* window_ = nullptr;
    std::vector<gallery::TextButtonUnderCheck> text_buttons_;

private:
    std::vector<std::unique_ptr<Widget>> widgets_;
    gallery::CaptionWords captions_;
    gallery::PictureWordCache words_;
};

struct CheckCase {
    const char* name;
    // Builds the window under the test's root.
    std::function<void(WindowChecks&)> build;
    // A piece of the one finding expected; null: none.
    const char* finding;
};

class WindowChecksTest : public WindowChecks, public testing::WithParamInterface<CheckCase> {};

// The word drawn with the alphabet in white on a dark plate, as a title baked into a frame would be.
gamedata::Canvas Plate(std::u16string_view word) {
    gamedata::Canvas plate(60, 12, 0xFF202040);
    gamedata::DrawAlphabetText(plate, 3, 2 + gamedata::kBaselineRow, word, gamedata::kInkColor);
    return plate;
}

TEST_P(WindowChecksTest, FindsTheFaultItIsMadeFor) {
    GetParam().build(*this);
    ExpectFinding(Check(), GetParam().finding);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, WindowChecksTest,
    testing::Values(
        CheckCase{"label_on_its_background",
                  [](WindowChecks& t) { t.Label(t.Window(), 10, 10, u"Inventory"); }, nullptr},
        // The party options window's opaque frame drawn over its rows.
        CheckCase{"opaque_frame_over_a_label",
                  [](WindowChecks& t) {
                      Frame& window = t.Window();
                      t.Label(window, 10, 10, u"Loot");
                      t.Picture(window, 0, 0, t.Solid(160, 100, kOpaqueWhite));
                  },
                  "text \"Loot\" at"},
        CheckCase{"rim_around_a_label",
                  [](WindowChecks& t) {
                      Frame& window = t.Window();
                      t.Label(window, 10, 10, u"Loot");
                      t.Picture(window, 0, 0, t.Rim(160, 100, 4, kOpaqueWhite));
                  },
                  nullptr},
        // The server list: its rows scroll under the frame drawn over the list, which is the list's edge.
        CheckCase{"label_scrolled_under_the_frame",
                  [](WindowChecks& t) {
                      Frame& window = t.Window();
                      t.Label(t.ScrolledList(window), 10, 20, u"Loot");
                      t.Picture(window, 0, 0, t.Solid(160, 8, kOpaqueWhite));
                  },
                  nullptr},
        CheckCase{"label_under_the_frame_outside_a_view",
                  [](WindowChecks& t) {
                      Frame& window = t.Window();
                      t.Label(window, 10, 0, u"Loot");
                      t.Picture(window, 0, 0, t.Solid(160, 8, kOpaqueWhite));
                  },
                  "is covered by picture"},
        // The chat window's history under its scroll bar.
        CheckCase{"scroll_bar_over_a_scrolled_label",
                  [](WindowChecks& t) {
                      Frame& window = t.Window();
                      t.Label(t.ScrolledList(window), 10, 20, u"Loot");
                      t.Picture(window, 14, 0, t.Solid(4, 100, kOpaqueWhite));
                  },
                  "is covered by picture"},
        CheckCase{"faint_panel_over_a_label",
                  [](WindowChecks& t) {
                      Frame& window = t.Window();
                      t.Label(window, 10, 10, u"Loot");
                      t.Picture(window, 0, 0, t.Solid(160, 40, kFaintBlue));
                  },
                  nullptr},
        // The quest dialog's background, smaller than its window: the text shows the world under it.
        CheckCase{"label_below_a_small_background",
                  [](WindowChecks& t) {
                      Frame& window = t.Add<Frame>(t.root_, 80, 60, 160, 100);
                      window.SetPicture(t.Solid(160, 40, kOpaqueBlue));
                      window.SetAlignment(0);
                      t.window_ = &window;
                      t.Label(window, 10, 60, u"Gold");
                  },
                  "stands on nothing of its window"},
        CheckCase{"label_on_a_faint_background",
                  [](WindowChecks& t) {
                      Frame& window = t.Add<Frame>(t.root_, 80, 60, 160, 100);
                      window.SetPicture(t.Solid(160, 100, kFaintBlue));
                      t.window_ = &window;
                      t.Label(window, 10, 10, u"Gold");
                  },
                  "stands on nothing of its window"},
        CheckCase{"picture_beside_its_window",
                  [](WindowChecks& t) { t.Picture(t.Window(), -12, 10, t.Solid(10, 10, kOpaqueWhite)); },
                  "runs outside its window (80,60 160x100)"},
        // The loot window, taller than the screen.
        CheckCase{"window_past_the_screens_bottom", [](WindowChecks& t) { t.Window(80, 60, 160, 200); },
                  "the window (80,60 160x200) runs outside the screen (0,0 320x240)"},
        // A slot's durability bar placed for a larger slot: it stands in the next row.
        CheckCase{"bar_outside_its_slot",
                  [](WindowChecks& t) {
                      PictureAt& slot = t.Add<PictureAt>(t.Window(), 10, 10, 20, 20);
                      slot.picture = t.Solid(16, 3, kOpaqueWhite);
                      slot.dx = 6;
                      slot.dy = 28;
                  },
                  "runs outside the widget (90,70 20x20) that draws it"},
        CheckCase{"bar_inside_its_slot",
                  [](WindowChecks& t) {
                      PictureAt& slot = t.Add<PictureAt>(t.Window(), 10, 10, 20, 20);
                      slot.picture = t.Solid(16, 3, kOpaqueWhite);
                      slot.dx = 2;
                      slot.dy = 15;
                  },
                  nullptr},
        // The item panel's values, in labels lower than the font's line.
        CheckCase{"label_lower_than_its_line",
                  [](WindowChecks& t) { t.Label(t.Window(), 10, 10, u"Gold").SetSize(120, 6); }, "is cut: "},
        CheckCase{"caption_of_no_string_table", [](WindowChecks& t) { t.Label(t.Window(), 10, 10, u"Kb"); },
                  "shows words no string table holds: \"kb\""},
        CheckCase{"caption_cut_short", [](WindowChecks& t) { t.Label(t.Window(), 10, 10, u"Bag of hol..."); },
                  nullptr},
        // A window frame carrying its title in the picture.
        CheckCase{"word_drawn_into_a_picture",
                  [](WindowChecks& t) { t.Picture(t.Window(), 10, 10, t.FromCanvas(Plate(u"Login"))); },
                  "has the word \"Login\" drawn into it at (3,2) of the picture"},
        CheckCase{"number_drawn_into_an_icon",
                  [](WindowChecks& t) { t.Picture(t.Window(), 10, 10, t.FromCanvas(Plate(u"70"))); },
                  "has the word \"70\" drawn into it"},
        CheckCase{"lines_drawn_into_a_picture",
                  [](WindowChecks& t) {
                      gamedata::Canvas lines(40, 12, 0xFF202040);
                      for (int x = 3; x < 30; x += 2)
                          lines.DrawLine(x, 2, x, 9, 0xFFFFFFFF);
                      lines.DrawLine(3, 9, 29, 9, 0xFFFFFFFF);
                      t.Picture(t.Window(), 10, 10, t.FromCanvas(lines));
                  },
                  nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gallery_test

namespace gallery_test {
namespace {

// A bold font draws a dark outline around its letters: a label may cut the outline under a descender,
// not the letters.
TEST_F(WindowChecks, TellsACutLetterFromACutOutline) {
    gamedata::PackBuilder pack;
    gamedata::fixtures::AddFont(pack, "fonts/sorvel_7b");
    pack.WritePack(std::string(folder_.path()) + "bold.pak", gamedata::PackWriter::Compression::kStored);
    ASSERT_TRUE(pack_->OpenPack(lumora::WString(u"bold.pak")));
    lumora::Font bold;
    ASSERT_EQ(lumora::Font::Load(lumora::String("fonts/sorvel_7b"), &bold, &render_), 1);
    // The rows of the "g" below the baseline: its letter's last row and its outline's.
    const lumora::i32 index = lumora::Font::GlyphIndex(u'g');
    const gallery::Texels g = gallery::FrameTexels(bold.glyph_frames[0][u'g' - 32]);
    int letter_bottom = -1, outline_bottom = -1;
    for (int y = 0; y < g.height; ++y) {
        for (int x = 0; x < g.width; ++x) {
            const uint32_t word = g.At(x, y);
            if ((word >> 16 & 0xFF) < 128)
                continue;
            outline_bottom = y;
            if ((word >> 5 & 63) >= 32)
                letter_bottom = y;
        }
    }
    ASSERT_GT(outline_bottom, letter_bottom) << "the bold font outlines its letters";
    // On the baseline one line below the widget's top every glyph starts inside the widget.
    const int letter_row = bold.line_height - bold.glyph_metrics[index].top + letter_bottom;

    for (const bool letters_whole : {true, false}) {
        SCOPED_TRACE(letters_whole);
        // A widget whose bottom edge is right below the letter's last row, or on it.
        struct Line : Widget {
            void Draw(lumora::Render2D*) override { font->DrawText(u"Login", screen_x, baseline); }
            lumora::Font* font = nullptr;
            int baseline = 0;
        };
        Frame& window = Window();
        Line& line = Add<Line>(window, 10, 10, 100, 0);
        line.font = &bold;
        line.baseline = line.screen_y + bold.line_height;
        line.SetHeight(static_cast<i16>(letter_row + (letters_whole ? 1 : 0)));
        std::string told;
        for (const gallery::Finding& finding : Check())
            told += finding.what + "\n";
        EXPECT_EQ(told.find("\"Login\"") != std::string::npos && told.find("is cut") != std::string::npos,
                  !letters_whole)
            << told;
        root_.RemoveAllChildren();
    }
    bold.Clear();
    bold.images.clear();
}

}  // namespace
}  // namespace gallery_test

namespace gallery_test {
namespace {

struct CentredCase {
    const char* name;
    const char16_t* caption;
    int margin_top;    // the captions', top-aligned
    int off_halves;    // how far the captions' ink stands below the buttons' middle, in half pixels
    int slack_halves;  // how far the check lets it
    // A piece of the one finding expected; null: none.
    const char* finding;
    // The caption of a second button beside the first, on one line with it; null: none.
    const char16_t* beside = nullptr;
};

class CentredCaptionTest : public WindowChecks, public testing::WithParamInterface<CentredCase> {};

// The buttons are as high as puts the middle of their captions' ink, descenders included, off their own
// middle by the case's distance.
TEST_P(CentredCaptionTest, FindsACaptionOffItsButtonsMiddle) {
    const CentredCase& c = GetParam();
    std::vector<const char16_t*> captions = {c.caption};
    if (c.beside)
        captions.push_back(c.beside);
    int ink_top = font_.line_height, ink_bottom = 0;  // rows under the captions' top margin
    for (const char16_t* caption : captions) {
        for (const char16_t* code = caption; *code; ++code) {
            const lumora::i32 index = lumora::Font::GlyphIndex(*code);
            const int top = font_.line_height - font_.glyph_metrics[index].top;
            ink_top = std::min(ink_top, top);
            ink_bottom = std::max(ink_bottom, top + font_.glyph_h[index] - 1);
        }
    }
    const int height = 2 * c.margin_top + ink_top + ink_bottom + 1 - c.off_halves;
    Frame& window = Window();
    for (size_t i = 0; i < captions.size(); ++i) {
        TextButton& button =
            Add<TextButton>(window, static_cast<i16>(10 + 70 * i), 10, 60, static_cast<i16>(height));
        button.caption.SetFont(&font_);
        button.caption.SetAlignment(Alignment::AlignCenterX | Alignment::AlignTop);
        button.caption.SetMargins(0, static_cast<i16>(c.margin_top), 0, 0);
        button.caption.SetText(lumora::WString(captions[i]));
        text_buttons_.push_back({&button, &button.caption, c.slack_halves, c.beside ? 0 : -1});
    }
    ExpectFinding(Check(), c.finding);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, CentredCaptionTest,
    testing::Values(CentredCase{"in_the_middle", u"Loot", 0, 0, 2, nullptr},
                    CentredCase{"descender_in_the_middle", u"Bag", 0, 0, 2, nullptr},
                    CentredCase{"a_pixel_above", u"Loot", 0, -2, 2, nullptr},
                    // The main menu's caption, top-aligned in a button taller than its line.
                    CentredCase{"more_than_a_pixel_above", u"Bag", 0, -3, 2,
                                "text \"Bag\" stands 1.5 pixels above the middle of its button"},
                    CentredCase{"one_and_a_half_below", u"Loot", 4, 3, 3, nullptr},
                    CentredCase{"two_below", u"Bag", 4, 4, 3,
                                "text \"Bag\" stands 2 pixels below the middle of its button (90,70 60x"},
                    // Keyboard keys: neither caption alone stands in the middle, their line does.
                    CentredCase{"line_in_the_middle", u"'", 0, 0, 2, nullptr, u","},
                    CentredCase{"line_above", u"'", 0, -3, 2,
                                "the line of 2 captions from text \"'\" stands 1.5 pixels above the middle",
                                u","}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gallery_test
