// The checks of a drawn frame, over the record of its elements.
#include "tools/gallery/window_checks.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>

#include "engine/render/draw_item.h"
#include "engine/render/image_frame.h"
#include "tools/gallery/caption_words.h"
#include "tools/gallery/cover_painter.h"
#include "tools/gallery/picture_words.h"

namespace gallery {
namespace {

// Checks one drawn frame and words what it finds. The frame lists its elements and, under the same
// index, the place of each: its window and the rectangle it has to stay in. FrameChecker first
// compares rectangles, then gathers glyphs into texts and compares masks of their pixels with
// masks of what is painted before or after them; last it looks for words inside pictures. The free
// functions at the top supply the rectangle arithmetic, the texel tests and the UTF-8 for the
// messages. CheckFrame makes a new checker for each frame.
std::string Utf8(std::u16string_view text) {
    std::string out;
    for (char16_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            // Six bits go into the second byte and the rest into the first: 0x416 gives 0xC0 |
            // 0x10 = 0xD0 and 0x80 | 0x16 = 0x96.
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | c >> 12);
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

bool Empty(const lumora::Rect& r) {
    return r.x1 <= r.x0 || r.y1 <= r.y0;
}

// Shared edges count as inside, so an element may fill its window exactly.
bool Inside(const lumora::Rect& inner, const lumora::Rect& outer) {
    return inner.x0 >= outer.x0 && inner.y0 >= outer.y0 && inner.x1 <= outer.x1 && inner.y1 <= outer.y1;
}

// An empty side is left out whole, so a running union can start from an empty rectangle without
// being stretched to where that one lies.
lumora::Rect Union(const lumora::Rect& a, const lumora::Rect& b) {
    if (Empty(a))
        return b;
    if (Empty(b))
        return a;
    return lumora::Rect{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1),
                        std::max(a.y1, b.y1)};
}

// A glyph texel of the letter itself: opaque and light (a font's white), not its dark outline.
bool IsLetterTexel(uint32_t word) {
    // Each colour has to reach half its range, 16 of 31 or 32 of 63: white 0xFFFF passes, while
    // pure red 0xF800 fails on its green.
    return ((word >> 16) & 0xFF) >= 128 && (word >> 11 & 31) >= 16 && (word >> 5 & 63) >= 32 &&
           (word & 31) >= 16;
}

// A glyph texel of its ink: the letter or its outline, drawn at half opacity or more.
bool IsInkTexel(uint32_t word) {
    return ((word >> 16) & 0xFF) >= 128;
}

// The pixels both masks (over the same area) hold.
int Both(const CoverMask& a, const CoverMask& b) {
    // The masks are matched by index, so they have to be laid out over the same rectangle; the
    // shorter one ends the count.
    int count = 0;
    for (size_t i = 0; i < a.covered.size() && i < b.covered.size(); ++i)
        count += a.covered[i] && b.covered[i];
    return count;
}

// One text as its window shows it: its visible glyphs.
struct ShownText {
    int text;
    int window;
    // These point into the record's elements, which must not change while the checker runs.
    std::vector<const DrawnElement*> glyphs;
    lumora::Rect area;  // the glyphs' visible rectangles together
    int first_order = 0;
};

// Holds references to all it is given, so the frame, its record, the painter and the word cache
// must outlive it. Run moves the findings out, so a checker serves for one run.
class FrameChecker {
public:
    FrameChecker(const FrameUnderCheck& frame, CoverPainter& painter, PictureWordCache& words)
        : frame_(frame), record_(*frame.record), painter_(painter), words_(words) {}

    std::vector<Finding> Run() {
        CheckWindowsOnScreen();
        CheckElementsInsideTheirWindows();
        CheckElementsInsideTheirWidgets();
        // The checks in the loop below see only what is collected here.
        CollectTexts();
        for (const ShownText& text : texts_) {
            CheckCut(text);
            CheckCovered(text);
            CheckBackground(text);
            CheckCaption(text);
            CheckCentredCaption(text);
        }
        // A line of captions can be judged only once all its captions have been measured, hence
        // after the loop over the texts.
        for (const auto& [key, line] : lines_)
            CheckCentred(line);
        CheckPictureWords();
        return std::move(findings_);
    }

private:
    // The window is an index into the frame's windows; elements that belong to none carry a
    // negative one and have to be skipped before this.
    void Add(int window, std::string what) {
        findings_.push_back({frame_.windows[static_cast<size_t>(window)].name, std::move(what)});
    }

    std::string TextName(int text) const {
        return "text \"" + Utf8(record_.texts[static_cast<size_t>(text)].text) + "\"";
    }
    // The element without its place: the text, the picture's name.
    std::string KindName(const DrawnElement& element) const {
        // Glyphs are drawn from image frames too, so the text is asked for first; otherwise a
        // letter would be named as a picture. Leaving the place out gives repeated elements the
        // same name, by which the checks group them.
        if (element.text >= 0)
            return TextName(element.text);
        if (element.IsLine())
            return "a line";
        const std::string name = frame_.picture_name ? frame_.picture_name(element.item.item_frame) : "";
        return "picture " + (name.empty() ? std::string("?") : "\"" + name + "\"");
    }
    std::string ElementName(const DrawnElement& element) const {
        if (element.text >= 0)
            return TextName(element.text);
        if (element.IsLine())
            return "line " + RectText(element.bounds);
        const std::string name = frame_.picture_name ? frame_.picture_name(element.item.item_frame) : "";
        return "picture " + (name.empty() ? std::string("?") : "\"" + name + "\"") + " " +
               RectText(element.bounds);
    }

    void CheckWindowsOnScreen() {
        for (size_t w = 0; w < frame_.windows.size(); ++w) {
            const CheckedWindow& window = frame_.windows[w];
            if (!Empty(window.rect) && !Inside(window.rect, frame_.screen))
                Add(static_cast<int>(w), "the window " + RectText(window.rect) + " runs outside the screen " +
                                             RectText(frame_.screen));
        }
    }

    // An element that runs out is told with the first place it shows at and how many more of its kind
    // (the same picture, the glyphs of one text) run out of the same window.
    void CheckElementsInsideTheirWindows() {
        struct Outside {
            int window;
            std::string what;
            size_t count;
        };
        // The vector keeps the groups in the order they were first met, while the map only finds a
        // group again by window and name.
        std::vector<Outside> outside;
        std::map<std::pair<int, std::string>, size_t> index;
        for (size_t i = 0; i < record_.elements.size(); ++i) {
            const DrawnElement& element = record_.elements[i];
            const ElementPlace& place = frame_.places[i];
            const lumora::Rect shown = element.Shown();
            if (place.window < 0 || Empty(shown) || Inside(shown, place.limit))
                continue;
            const std::string kind = KindName(element);
            // The size is the index the new group is about to get. If the key is already there,
            // insert changes nothing and returns the earlier entry, whose count then goes up.
            auto [at, added] = index.insert({{place.window, kind}, outside.size()});
            if (!added) {
                ++outside[at->second].count;
                continue;
            }
            // An element's limit can be the screen itself, and the message then names the screen
            // instead of the window.
            const bool screen = place.limit.x0 == frame_.screen.x0 && place.limit.y0 == frame_.screen.y0 &&
                                place.limit.x1 == frame_.screen.x1 && place.limit.y1 == frame_.screen.y1;
            outside.push_back({place.window,
                               kind + " runs outside " + (screen ? "the screen " : "its window ") +
                                   RectText(place.limit) + ": shown at " + RectText(shown),
                               1});
        }
        // The count includes the place already told, so three places read as one and "2 more
        // places".
        for (const Outside& out : outside)
            Add(out.window,
                out.what + (out.count > 1 ? " and " + std::to_string(out.count - 1) + " more places" : ""));
    }

    void CheckElementsInsideTheirWidgets() {
        std::map<std::pair<int, std::string>, std::pair<std::string, size_t>> outside;
        for (size_t i = 0; i < record_.elements.size(); ++i) {
            const DrawnElement& element = record_.elements[i];
            const ElementPlace& place = frame_.places[i];
            const Widget* owner = element.owner;
            const lumora::Rect shown = element.Shown();
            // A widget without a size gives no rectangle to stay inside, so what it draws is not
            // judged here.
            if (place.window < 0 || !owner || owner->width <= 0 || owner->height <= 0 || Empty(shown))
                continue;
            const lumora::Rect widget = WidgetRect(*owner);
            if (Inside(shown, widget))
                continue;
            const std::string kind = KindName(element);
            // The message is kept from the first element of a kind only. The count starts at 0
            // because the line after this raises it for the first element as well as for the
            // repeats.
            auto [at, added] = outside.insert({{place.window, kind},
                                               {kind + " runs outside the widget " + RectText(widget) +
                                                    " that draws it: shown at " + RectText(shown),
                                                0}});
            ++at->second.second;
        }
        for (const auto& [key, out] : outside)
            Add(key.first,
                out.first +
                    (out.second > 1 ? " and " + std::to_string(out.second - 1) + " more places" : ""));
    }

    void CollectTexts() {
        // Keyed by window and text, so a text with glyphs in two windows becomes two entries, each
        // checked against its own window.
        std::map<std::pair<int, int>, size_t> index;
        for (size_t i = 0; i < record_.elements.size(); ++i) {
            const DrawnElement& element = record_.elements[i];
            const int window = frame_.places[i].window;
            if (element.text < 0 || window < 0 || Empty(element.Shown()))
                continue;
            auto [at, added] = index.insert({{window, element.text}, texts_.size()});
            if (added)
                texts_.push_back({element.text, window, {}, {}, element.order});
            // The reference is taken after the push, which may move the vector's contents.
            ShownText& text = texts_[at->second];
            text.glyphs.push_back(&element);
            text.area = Union(text.area, element.Shown());
            text.first_order = std::min(text.first_order, element.order);
        }
    }

    // The elements of the text's window, other than its own glyphs, that overlap its area and are drawn
    // after it (later) or before it.
    std::vector<const DrawnElement*> Neighbours(const ShownText& text, bool later) const {
        std::vector<const DrawnElement*> found;
        for (size_t i = 0; i < record_.elements.size(); ++i) {
            const DrawnElement& element = record_.elements[i];
            if (frame_.places[i].window != text.window || element.text == text.text)
                continue;
            // Everything is measured against the text's first glyph: an element drawn between two
            // of its glyphs counts as later, and one with the same order as earlier.
            if (later != (element.order > text.first_order))
                continue;
            const lumora::Rect shown = element.Shown();
            if (!Empty(shown) && shown.Intersects(text.area))
                found.push_back(&element);
        }
        return found;
    }

    // The text's letters: the light texels of its glyphs (the white a font colours), not the dark outline
    // a bold font draws around them, where the glyph items stand, under the visible area each was drawn
    // with unless `uncut`. A glyph drawn scaled, turned or mirrored counts all it covers.
    CoverMask Letters(const ShownText& text, const lumora::Rect& area, bool uncut) {
        return Glyphs(text, area, uncut, IsLetterTexel);
    }
    // The texels of the text's glyphs that `counts`, placed as Letters places them.
    CoverMask Glyphs(const ShownText& text, const lumora::Rect& area, bool uncut, bool (*counts)(uint32_t)) {
        std::vector<const DrawnElement*> others;
        CoverMask mask;
        mask.area = area;
        // What lies off the screen is not in the mask, so no check counts it. The sizes below are
        // held at 0 or more in case the rectangle left over is inverted.
        mask.area.Intersect(frame_.screen);
        const int w = mask.area.x1 - mask.area.x0;
        mask.covered.assign(static_cast<size_t>(std::max(w, 0) * std::max(mask.area.y1 - mask.area.y0, 0)),
                            0);
        for (const DrawnElement* glyph : text.glyphs) {
            const lumora::DrawItem& item = glyph->item;
            const lumora::ImageFrame* frame = item.item_frame;
            const int x0 = item.item_corners[0], y0 = item.item_corners[1];
            // Texels can be copied one to one only when the glyph is upright, unmirrored and as
            // large as its frame. For a frame 8 x 12 at (100,50), corner values 4 and 5 must be
            // 108 and 62; with 116 the glyph is stretched and goes to the painter with the others.
            if (item.kind != lumora::kItemUprightPiece || !frame || item.item_corners[4] - x0 != frame->w ||
                item.item_corners[5] - y0 != frame->h ||
                (item.item_flags & (lumora::kItemMirrorX | lumora::kItemMirrorY)) != 0) {
                others.push_back(glyph);
                continue;
            }
            // The same letter comes back many times in a frame's texts, so each image is decoded
            // once and kept for the rest of the run.
            auto texels = texels_.find(frame);
            if (texels == texels_.end())
                texels = texels_.emplace(frame, FrameTexels(*frame)).first;
            const lumora::Rect keep = uncut ? frame_.screen : glyph->clip;
            for (int ty = 0; ty < texels->second.height; ++ty) {
                for (int tx = 0; tx < texels->second.width; ++tx) {
                    const int x = x0 + tx, y = y0 + ty;
                    // Testing the area first keeps the index within the mask: with an area 30 wide
                    // from (10,20), pixel (12,21) goes to 1 * 30 + 2 = 32.
                    if (counts(texels->second.At(tx, ty)) && keep.Contains(x, y) && mask.area.Contains(x, y))
                        mask.covered[static_cast<size_t>((y - mask.area.y0) * w + x - mask.area.x0)] = 1;
                }
            }
        }
        if (!others.empty()) {
            // Painted over the mask's own rectangle, already cut to the screen, so that equal
            // indices mean equal pixels.
            const CoverMask painted = painter_.Paint(others, mask.area, uncut);
            for (size_t i = 0; i < mask.covered.size() && i < painted.covered.size(); ++i)
                mask.covered[i] |= painted.covered[i];
        }
        return mask;
    }

    // A text of a scrolled view (a widget that an ancestor of the text's widget runs out of), scrolled in
    // part under what its window draws over the view's top or bottom edge across the whole text, as a band
    // that does not reach the view's other edge (the window's frame over a list): the band stands for the
    // view's edge there.
    bool ScrolledUnder(const ShownText& text, const DrawnElement& over) const {
        const lumora::Rect band = over.Shown();
        // A band that leaves part of the text's width free is not an edge of the view, so what it
        // covers is still reported.
        if (band.x0 > text.area.x0 || band.x1 < text.area.x1)
            return false;
        // Climbs from the widget that draws the text. Each parent that its child does not fit into
        // is taken as a scrolled view, and a root without a parent ends the climb.
        for (const Widget* widget = record_.texts[static_cast<size_t>(text.text)].owner;
             widget && widget->Parent(); widget = widget->Parent()) {
            const lumora::Rect view = WidgetRect(*widget->Parent());
            if (Inside(WidgetRect(*widget), view))
                continue;
            // For a view on rows 40 to 200, a band from 30 to 50 covers the top edge and one from
            // 190 to 210 the bottom edge. A band from 30 to 210 hides the view altogether and
            // passes neither test, so the text under it is still reported.
            const bool top = band.y0 <= view.y0 && view.y0 < band.y1 && band.y1 < view.y1;
            const bool bottom = band.y0 > view.y0 && band.y0 < view.y1 && view.y1 <= band.y1;
            if (top || bottom)
                return true;
        }
        return false;
    }

    void CheckCovered(const ShownText& text) {
        const std::vector<const DrawnElement*> later = Neighbours(text, true);
        if (later.empty())
            return;
        const CoverMask ink = Letters(text, text.area, false);
        // All later elements are painted at once first, and only if they hide something are they
        // painted one by one to find which.
        if (Both(ink, painter_.Paint(later, text.area)) == 0)
            return;
        for (const DrawnElement* element : later) {
            // Each element is measured alone, so a pixel under two of them counts in both
            // findings.
            const int covered = Both(ink, painter_.Paint({element}, text.area));
            if (covered > 0 && !ScrolledUnder(text, *element))
                Add(text.window, TextName(text.text) + " at " + RectText(text.area) + " is covered by " +
                                     ElementName(*element) + " drawn after it (" + std::to_string(covered) +
                                     " of its " + std::to_string(ink.Count()) + " pixels)");
        }
    }

    // A line of text is as tall as its font's line: one that shows only in part above or below the widget
    // drawing it has its letters cut (a scrolled view may cut its lines at its own edges: those lie inside
    // the text's widget).
    void CheckCut(const ShownText& text) {
        const Widget* owner = record_.texts[static_cast<size_t>(text.text)].owner;
        if (!owner || owner->width <= 0 || owner->height <= 0)
            return;
        // Built from the full bounds of the glyphs, not their visible parts: the pixels that
        // clipping removed are the very ones to be counted.
        lumora::Rect area;
        for (const DrawnElement* glyph : text.glyphs)
            area = Union(area, glyph->bounds);
        const CoverMask ink = Letters(text, area, true);
        int cut = 0;
        for (int y = ink.area.y0; y < ink.area.y1; ++y) {
            // Only rows are compared, so letters that run out to the left or right are not counted
            // as cut. With a widget at row 100 and 10 high, rows 100 to 109 are passed over and a
            // letter pixel on row 110 counts.
            if (y >= owner->screen_y && y < owner->screen_y + owner->height)
                continue;
            for (int x = ink.area.x0; x < ink.area.x1; ++x)
                cut += ink.At(x, y);
        }
        if (cut > 0)
            Add(text.window, TextName(text.text) + " at " + RectText(area) + " is cut: " +
                                 std::to_string(cut) + " of its " + std::to_string(ink.Count()) +
                                 " letter pixels lie above or below the widget " +
                                 RectText(WidgetRect(*owner)) + " that draws it");
    }

    void CheckBackground(const ShownText& text) {
        const CoverMask ink = Letters(text, text.area, false);
        // Only elements of the same window count as background; what another window draws
        // underneath does not support the text. A single letter pixel without background is enough
        // for a finding.
        const CoverMask below = painter_.Paint(Neighbours(text, false), text.area);
        int bare = 0;
        for (size_t i = 0; i < ink.covered.size(); ++i)
            bare += ink.covered[i] && !below.covered[i];
        if (bare > 0)
            Add(text.window, TextName(text.text) + " at " + RectText(text.area) +
                                 " stands on nothing of its window at " + std::to_string(bare) + " of its " +
                                 std::to_string(ink.Count()) +
                                 " pixels: what lies under the window shows through");
    }

    void CheckCaption(const ShownText& text) {
        // Without a set of caption words there is nothing to compare with, and chat texts are
        // exempt because they may hold any words.
        if (!frame_.captions)
            return;
        if (frame_.shows_chat && frame_.shows_chat(record_.texts[static_cast<size_t>(text.text)].owner))
            return;
        const std::vector<std::u16string> foreign =
            frame_.captions->Foreign(record_.texts[static_cast<size_t>(text.text)].text);
        if (foreign.empty())
            return;
        std::string words;
        for (const std::u16string& word : foreign)
            words += (words.empty() ? "\"" : ", \"") + Utf8(word) + "\"";
        Add(text.window, TextName(text.text) + " at " + RectText(text.area) +
                             " shows words no string table holds: " + words);
    }

    // The ink rows of the captions of one line (or of one caption), from their buttons' tops.
    struct CaptionLine {
        int window;
        int first_text;
        int captions;
        // Both are rows that hold ink, the bottom one included, counted from the top of the
        // caption's own button; that makes captions comparable even if their buttons stand at
        // different heights.
        int top, bottom;
        // Stands for the whole line: its height and slack are the ones the line is judged by.
        const TextButtonUnderCheck* first_button;
    };

    // A text button's caption: its ink, outline and descenders included, stands in the middle of the
    // button's height within the button's slack; the captions of a line are measured together.
    void CheckCentredCaption(const ShownText& text) {
        const Widget* owner = record_.texts[static_cast<size_t>(text.text)].owner;
        // The button is found through the widget that draws the text; a text whose widget is no
        // button's caption is not checked for its place.
        const auto button =
            std::find_if(frame_.text_buttons.begin(), frame_.text_buttons.end(),
                         [owner](const TextButtonUnderCheck& button) { return button.caption == owner; });
        if (button == frame_.text_buttons.end())
            return;
        lumora::Rect area;
        for (const DrawnElement* glyph : text.glyphs)
            area = Union(area, glyph->bounds);
        // Measured uncut, since a clipped caption would otherwise seem to have its middle
        // elsewhere.
        const CoverMask ink = Glyphs(text, area, true, IsInkTexel);
        CaptionLine caption{text.window, text.text, 1, -1, -1, &*button};
        for (int y = ink.area.y0; y < ink.area.y1; ++y) {
            for (int x = ink.area.x0; x < ink.area.x1; ++x) {
                if (!ink.At(x, y))
                    continue;
                caption.top = caption.top < 0 ? y - button->button->screen_y : caption.top;
                caption.bottom = y - button->button->screen_y;
                // One inked pixel settles a row; as the rows run downwards, the last one that has
                // any stays as the bottom.
                break;
            }
        }
        if (caption.top < 0)
            return;
        // A negative line marks a button that stands by itself, so its caption is judged at once.
        if (button->line < 0) {
            CheckCentred(caption);
            return;
        }
        // The first caption opens the line and later ones only widen its rows: ink on rows 6 to 14
        // and on rows 8 to 17 makes 6 to 17. A caption without descenders is thus not blamed for
        // standing higher than its neighbours.
        auto [at, added] = lines_.insert({{text.window, button->line}, caption});
        if (added)
            return;
        ++at->second.captions;
        at->second.top = std::min(at->second.top, caption.top);
        at->second.bottom = std::max(at->second.bottom, caption.bottom);
    }

    void CheckCentred(const CaptionLine& line) {
        const Widget& button = *line.first_button->button;
        // Twice the distance of the ink's middle below the button's: whole half pixels.
        const int off = line.top + line.bottom + 1 - button.height;
        // The slack is in half pixels as well, so the two compare directly. Ink on rows 5 to 12 of
        // a button 20 high gives 5 + 12 + 1 - 20 = -2, which is 1 pixel above the middle; rows 6
        // to 14 give 1, half a pixel below.
        const int slack = line.first_button->slack_halves;
        if (std::abs(off) <= slack)
            return;
        const bool one = line.captions == 1;
        Add(line.window,
            (one ? TextName(line.first_text)
                 : "the line of " + std::to_string(line.captions) + " captions from " +
                       TextName(line.first_text)) +
                " stands " + HalfPixels(std::abs(off)) + " pixels " + (off < 0 ? "above" : "below") +
                (one ? " the middle of its button " : " the middle of their buttons, the first ") +
                RectText(WidgetRect(button)) + " (at most " + HalfPixels(slack) + "): its ink takes rows " +
                std::to_string(line.top) + " to " + std::to_string(line.bottom) + " of the " +
                (one ? "button's " : "buttons' ") + std::to_string(button.height));
    }

    void CheckPictureWords() {
        std::set<std::pair<int, const lumora::ImageFrame*>> told;
        for (size_t i = 0; i < record_.elements.size(); ++i) {
            const DrawnElement& element = record_.elements[i];
            const int window = frame_.places[i].window;
            // The picture is noted as told in the last condition, so an element skipped by an
            // earlier one does not use up its picture's turn. A picture drawn several times in one
            // window is read once there.
            if (window < 0 || element.text >= 0 || element.IsLine() || !element.item.item_frame ||
                Empty(element.Shown()) || !told.insert({window, element.item.item_frame}).second)
                continue;
            for (const PictureWord& word : words_.Words(*element.item.item_frame)) {
                const std::vector<std::u16string> parts = WordsOf(word.text);
                // A drawn word cannot change with the language, so it passes only if every
                // language holds each of its parts. A word that yields no parts is reported, and
                // with no languages to ask, any other word passes.
                const bool everywhere =
                    !parts.empty() && std::all_of(frame_.all_captions.begin(), frame_.all_captions.end(),
                                                  [&](const CaptionWords* language) {
                                                      return std::all_of(parts.begin(), parts.end(),
                                                                         [&](const std::u16string& part) {
                                                                             return language->Holds(part);
                                                                         });
                                                  });
                if (!everywhere)
                    Add(window, ElementName(element) + " has the word \"" + Utf8(word.text) +
                                    "\" drawn into it at (" + std::to_string(word.x) + "," +
                                    std::to_string(word.y) + ") of the picture");
            }
        }
    }

    const FrameUnderCheck& frame_;
    const DrawRecord& record_;
    CoverPainter& painter_;
    PictureWordCache& words_;
    std::vector<ShownText> texts_;
    std::vector<Finding> findings_;
    std::map<std::pair<int, int>, CaptionLine> lines_;  // by window and line
    // Keyed by the frame's address, which is enough because the map lasts no longer than the check
    // of one drawn frame.
    std::map<const lumora::ImageFrame*, Texels> texels_;
};

}  // namespace

// The place is followed by the size, not by the far corner: edges 10, 20, 50 and 35 read "(10,20
// 40x15)".
std::string RectText(const lumora::Rect& rect) {
    std::string text = "(";
    text += std::to_string(rect.x0);
    text += ',';
    text += std::to_string(rect.y0);
    text += ' ';
    text += std::to_string(rect.x1 - rect.x0);
    text += 'x';
    text += std::to_string(rect.y1 - rect.y0);
    text += ')';
    return text;
}

// Takes a distance without a sign: 3 reads "1.5" and 4 reads "2", but -1 would read "0.5".
// CheckCentred therefore passes the absolute value and says "above" or "below" in words.
std::string HalfPixels(int halves) {
    return std::to_string(halves / 2) + (halves % 2 != 0 ? ".5" : "");
}

// Values beyond 16 bits are held at the limit instead of wrapping: 40000 becomes 32767, where a
// bare cast would give -25536 and turn the rectangle inside out.
lumora::Rect HeldRect(int x0, int y0, int x1, int y1) {
    const auto held = [](int value) {
        return static_cast<lumora::i16>(std::clamp<int>(value, INT16_MIN, INT16_MAX));
    };
    return lumora::Rect{held(x0), held(y0), held(x1), held(y1)};
}

// The rectangle comes by value, so the caller's own stays uncut.
lumora::Rect ScreenPixels::Cut(lumora::Rect rect) const {
    rect.Intersect(lumora::Rect{0, 0, static_cast<lumora::i16>(width), static_cast<lumora::i16>(Height())});
    return rect;
}

// The painter and the word cache belong to the caller, so pictures already read for one frame need
// not be read again for the next.
std::vector<Finding> CheckFrame(const FrameUnderCheck& frame, CoverPainter& painter,
                                PictureWordCache& words) {
    return FrameChecker(frame, painter, words).Run();
}

}  // namespace gallery
