// The shared pictures of the demo data, drawn in code from a small theme palette and the icon drawings.
#include "tools/gamedata/gui_art.h"

#include <algorithm>
#include <set>
#include <string_view>
#include <tuple>

#include "tools/gamedata/colors.h"
#include "tools/gamedata/game_tables.h"
#include "tools/gamedata/icon_art.h"
#include "tools/gamedata/icon_glyphs.h"
#include "tools/gamedata/pixel_art.h"
#include "tools/gamedata/procedural_pictures.h"

namespace gamedata {
namespace {

// The theme: a deep blue panel inside a light rim, darker wells for fields, values and lists, raised
// buttons and gold for the focus.
constexpr uint32_t kPanelFill = Rgb(38, 48, 80);
constexpr uint32_t kRimOuter = Rgb(12, 14, 26);
constexpr uint32_t kRimLight = Rgb(150, 170, 210);
constexpr uint32_t kRimInner = Rgb(24, 30, 52);
constexpr uint32_t kBandFill = Rgb(28, 36, 64);
constexpr uint32_t kBandLine = Rgb(92, 112, 162);
constexpr uint32_t kWellFill = Rgb(20, 26, 44);
constexpr uint32_t kWellShadow = Rgb(10, 12, 22);
constexpr uint32_t kWellLight = Rgb(72, 88, 128);
constexpr uint32_t kButtonFill = Rgb(70, 90, 140);
constexpr uint32_t kFocusFill = Rgb(110, 130, 190);
constexpr uint32_t kKeyFill = Rgb(196, 204, 222);
constexpr uint32_t kFocusBorder = Rgb(250, 220, 90);
constexpr uint32_t kTitleFill = Rgb(24, 32, 60);
constexpr uint32_t kSlotFill = Rgb(76, 88, 122);
constexpr uint32_t kSlotShadow = Rgb(54, 64, 94);
constexpr uint32_t kSlotLight = Rgb(104, 116, 150);
constexpr uint32_t kBlack = Rgb(0, 0, 0);
constexpr uint32_t kWhite = Rgb(255, 255, 255);
constexpr uint32_t kGold = Rgb(250, 212, 84);
constexpr uint32_t kAccents[] = {
    Rgb(200, 60, 60),  Rgb(60, 160, 70),  Rgb(60, 100, 200), Rgb(210, 170, 40),
    Rgb(150, 70, 190), Rgb(40, 160, 170), Rgb(220, 120, 40), Rgb(120, 120, 130),
    Rgb(170, 90, 60),  Rgb(90, 170, 220), Rgb(200, 80, 150), Rgb(110, 150, 60),
};

// Side of the slot frames: the windows put a slot's durability bar at (+6, +28), 20 x 3, inside it.
constexpr int kSlotSize = 32;
// The item panel's value icons: the values beside them are lines of the 14-row bold font; a row of five
// damage icons with a value twice their width beside each fits the panel's 176 pixels.
constexpr int kValueIconWidth = 12;
constexpr int kValueIconHeight = 14;
// The height of a slot of the hero choice.
constexpr int kHeroSlotHeight = 49;
// The loot strip above the item panel, and the panel: together the 208 rows of a window.
constexpr int kLootStripHeight = 33;
constexpr int kItemPanelHeight = kMenuHeight - kLootStripHeight;
// Arrows of the strips of five slots: the strip's 176 pixels less five slots of 32, halved.
constexpr int kStripArrowWidth = (kMenuWidth - 5 * kSlotSize) / 2;
// The container and connection windows' waiting bar: the track (108 x 20 at (19, 2)) and the picture
// that slides through it.
constexpr int kProgressTrackWidth = 108;
constexpr int kProgressTrackHeight = 20;
constexpr int kProgressX = 19;
constexpr int kProgressY = 2;
// The world map picture (128 x 128) inside its 4-pixel rim.
constexpr int kMapRim = 4;
constexpr int kMapSide = 128 + 2 * kMapRim;
// The soft keys' height, and the icons they show.
constexpr int kSoftKeyHeight = 16;
constexpr int kIconWidth = 20;
// Width of a window's rim.
constexpr int kRim = 3;
// Side of the blocks a window's background is laid from.
constexpr int kFillBlock = 64;

PicturePiece At(const Canvas& image, int x, int y) {
    DtBlock block;
    block.x = static_cast<int16_t>(x);
    block.y = static_cast<int16_t>(y);
    return {image, block};
}

// A window picture built from pieces, so that windows of one look share their images: the background
// (for a window whose client area shows none), then the wells, bands and drawings, then the rim: `rim`
// pixels wide (a dark edge, a light line and, from three on, a dark inner line), square at the corners so
// that nothing under the window shows through it.
class WindowPicture {
public:
    WindowPicture(int w, int h, bool opaque, int rim = kRim) : w_(w), h_(h), rim_(rim) {
        if (!opaque)
            return;
        const int bw = std::min(kFillBlock, w - 2 * rim), bh = std::min(kFillBlock, h - 2 * rim);
        const Canvas block(bw, bh, kPanelFill);
        for (int y = rim; y < h - rim; y += bh)
            for (int x = rim; x < w - rim; x += bw)
                pieces_.push_back(At(block, std::min(x, w - rim - bw), std::min(y, h - rim - bh)));
    }

    int width() const { return w_; }
    int height() const { return h_; }

    // A recessed area for a field, a value or a list: dark inside, shadowed at the top and left.
    WindowPicture& Well(int x, int y, int w, int h) {
        Canvas well(w, h, kWellFill);
        well.FillRect(0, 0, w, 1, kWellShadow);
        well.FillRect(0, 0, 1, h, kWellShadow);
        well.FillRect(0, h - 1, w, 1, kWellLight);
        well.FillRect(w - 1, 0, 1, h, kWellLight);
        pieces_.push_back(At(well, x, y));
        return *this;
    }
    // A darker band across the window from its top down to row y, closed by a line below.
    WindowPicture& Band(int y) {
        Canvas band(w_ - 2 * rim_, y - rim_ + 2, kBandFill);
        band.FillRect(0, y - rim_, band.width(), 1, kBandLine);
        band.FillRect(0, y - rim_ + 1, band.width(), 1, kRimInner);
        pieces_.push_back(At(band, rim_, rim_));
        return *this;
    }
    // A darker strip across the window from its top down to row y - 1, without a line: for a title strip
    // whose window shows a scrolled view right below it.
    WindowPicture& TitleStrip(int y) {
        pieces_.push_back(At(Canvas(w_ - 2 * rim_, y - rim_, kBandFill), rim_, rim_));
        return *this;
    }
    // A line across the window between two parts of its content, at rows y and y + 1.
    WindowPicture& Separator(int y) {
        Canvas line(w_ - 2 * rim_, 2, kRimInner);
        line.FillRect(0, 1, line.width(), 1, kBandLine);
        pieces_.push_back(At(line, rim_, y));
        return *this;
    }
    // A drawing outlined in black at (x, y): the caption of a value, instead of a word.
    WindowPicture& Caption(int x, int y, std::string_view glyph) {
        pieces_.push_back(At(Outlined(Glyph(glyph), kRimOuter), x, y));
        return *this;
    }
    // Two amounts at row y, in wells from x 29 and 109, each captioned by its drawing at the well's left.
    WindowPicture& Amounts(int y, std::string_view first, std::string_view second) {
        for (const auto& [x, glyph] : {std::pair{29, first}, std::pair{109, second}}) {
            const Canvas art = Outlined(Glyph(glyph), kRimOuter);
            Well(x, y, 56, 16);
            Image(art, x - 3 - art.width(), y + (16 - art.height()) / 2);
        }
        return *this;
    }
    WindowPicture& Image(const Canvas& image, int x, int y) {
        pieces_.push_back(At(image, x, y));
        return *this;
    }
    // The pieces with the window's rim on top; `open_bottom` leaves the bottom edge to a picture joined
    // below.
    std::vector<PicturePiece> Pieces(bool open_bottom = false) const {
        std::vector<PicturePiece> pieces = pieces_;
        Canvas top(w_, rim_);
        Canvas side(rim_, h_ - 2 * rim_ + (open_bottom ? rim_ : 0));
        for (int i = 0; i < rim_; ++i) {
            const uint32_t colour = i == 0 ? kRimOuter : (i == 1 ? kRimLight : kRimInner);
            top.FillRect(i, i, w_ - 2 * i, 1, colour);
            top.FillRect(i, i, 1, rim_ - i, colour);
            top.FillRect(w_ - 1 - i, i, 1, rim_ - i, colour);
            side.FillRect(i, 0, 1, side.height(), colour);
        }
        Canvas bottom(w_, rim_);
        for (int y = 0; y < rim_; ++y)
            for (int x = 0; x < w_; ++x)
                bottom.Set(x, y, top.At(x, rim_ - 1 - y));
        const Canvas right = side.Mirrored();
        pieces.push_back(At(top, 0, 0));
        pieces.push_back(At(side, 0, rim_));
        pieces.push_back(At(right, w_ - rim_, rim_));
        if (!open_bottom)
            pieces.push_back(At(bottom, 0, h_ - rim_));
        return pieces;
    }

private:
    int w_;
    int h_;
    int rim_;
    std::vector<PicturePiece> pieces_;
};

// A recessed area drawn onto a canvas.
void DrawWell(Canvas& canvas, int x, int y, int w, int h) {
    canvas.FillRect(x, y, w, h, kWellFill);
    canvas.FillRect(x, y, w, 1, kWellShadow);
    canvas.FillRect(x, y, 1, h, kWellShadow);
    canvas.FillRect(x, y + h - 1, w, 1, kWellLight);
    canvas.FillRect(x + w - 1, y, 1, h, kWellLight);
}

// A raised button: the fill with a light top edge and a dark bottom edge in a dark outline.
Canvas Button(int w, int h, uint32_t fill) {
    Canvas canvas(w, h, fill);
    canvas.FillRect(1, 1, w - 2, 1, ShadeColor(fill, 56));
    canvas.FillRect(1, 1, 1, h - 2, ShadeColor(fill, 32));
    canvas.FillRect(1, h - 2, w - 2, 1, ShadeColor(fill, -32));
    canvas.FillRect(w - 2, 1, 1, h - 2, ShadeColor(fill, -32));
    canvas.DrawRect(0, 0, w, h, kRimOuter);
    for (int cx : {0, w - 1})
        for (int cy : {0, h - 1})
            canvas.Set(cx, cy, 0);
    return canvas;
}

// A button with a drawing in its middle.
Canvas GlyphButton(int w, int h, uint32_t fill, std::string_view glyph) {
    Canvas canvas = Button(w, h, fill);
    Canvas art = Outlined(Glyph(glyph), kRimOuter);
    canvas.Draw(art, (w - art.width()) / 2, (h - art.height()) / 2);
    return canvas;
}

// A small arrow head pointing up, down, left or right inside a button.
Canvas ArrowButton(int w, int h, char direction, uint32_t fill) {
    Canvas canvas = Button(w, h, fill);
    int cx = w / 2, cy = h / 2;
    for (int i = 0; i < 3; ++i) {
        switch (direction) {
            case 'u':
                canvas.DrawLine(cx - i, cy - 1 + i, cx + i, cy - 1 + i, kWhite);
                break;
            case 'd':
                canvas.DrawLine(cx - i, cy + 1 - i, cx + i, cy + 1 - i, kWhite);
                break;
            case 'l':
                canvas.DrawLine(cx - 1 + i, cy - i, cx - 1 + i, cy + i, kWhite);
                break;
            default:
                canvas.DrawLine(cx + 1 - i, cy - i, cx + 1 - i, cy + i, kWhite);
                break;
        }
    }
    return canvas;
}

// The frame of a slot, drawn over its icon: a rim of `rim` around a transparent inside; `thickness` 2
// gives the focused look. A frame of a slot with a bar frames the bar's groove (the bar covers x 6..25,
// rows 28..30) in dark and leaves the groove open.
Canvas SlotFrame(uint32_t rim, int thickness, bool with_bar) {
    Canvas canvas(kSlotSize, kSlotSize);
    canvas.DrawRect(0, 0, kSlotSize, kSlotSize, kRimOuter);
    for (int i = 1; i <= thickness; ++i)
        canvas.DrawRect(i, i, kSlotSize - 2 * i, kSlotSize - 2 * i, rim);
    if (with_bar) {
        canvas.DrawRect(5, 27, 22, 5, kRimOuter);
        canvas.FillRect(6, 28, 20, 3, 0);
    }
    return canvas;
}

// The ground of a slot: a recessed tile lighter than the window, so that a slot darkened as disabled
// fades into the window around it.
Canvas SlotWell() {
    Canvas canvas(kSlotSize, kSlotSize, kSlotFill);
    canvas.FillRect(2, 2, kSlotSize - 4, 1, kSlotShadow);
    canvas.FillRect(2, 2, 1, kSlotSize - 4, kSlotShadow);
    canvas.FillRect(2, kSlotSize - 3, kSlotSize - 4, 1, kSlotLight);
    canvas.FillRect(kSlotSize - 3, 2, 1, kSlotSize - 4, kSlotLight);
    return canvas;
}

Canvas Bar(int w, int h, uint32_t color) {
    Canvas canvas(w, h, color);
    if (h > 2)
        canvas.FillRect(0, 0, w, 1, ShadeColor(color, 60));
    return canvas;
}

// A round marker with a symbol, drawn in two frames that pulse.
std::vector<AnimationFrame> Pulse(int size, uint32_t color, std::string_view glyph, uint32_t ticks) {
    std::vector<AnimationFrame> frames;
    for (int f = 0; f < 2; ++f) {
        Canvas canvas(size, size);
        int radius = (size - 1) / 2;
        canvas.FillCircle(size / 2, size / 2, radius, kRimOuter);
        canvas.FillCircle(size / 2, size / 2, radius - 1, f == 0 ? color : ShadeColor(color, 50));
        if (!glyph.empty()) {
            Canvas art = Glyph(glyph);
            canvas.Draw(art, (size - art.width() + 1) / 2, (size - art.height() + 1) / 2);
        }
        frames.push_back({ticks, {{canvas, DtBlock{}}}});
    }
    return frames;
}

// Rings growing over four frames, shown three ticks each.
std::vector<AnimationFrame> Burst(int size, uint32_t color) {
    std::vector<AnimationFrame> frames;
    for (int f = 0; f < 4; ++f) {
        Canvas canvas(size, size);
        int radius = 2 + f * (size / 2 - 2) / 3;
        canvas.FillCircle(size / 2, size / 2, radius, color);
        if (radius > 2)
            canvas.FillCircle(size / 2, size / 2, radius - 2, ShadeColor(color, 80));
        frames.push_back({3, {{canvas, DtBlock{}}}});
    }
    return frames;
}

// A semi-transparent ellipse on the ground.
Canvas Ellipse(int w, int h, uint32_t argb, bool outline) {
    Canvas canvas(w, h);
    double rx = w / 2.0, ry = h / 2.0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double dx = (x + 0.5 - rx) / rx, dy = (y + 0.5 - ry) / ry;
            double d = dx * dx + dy * dy;
            if (d <= 1.0 && (!outline || d >= 0.55))
                canvas.Set(x, y, argb);
        }
    return canvas;
}

// A corner of the chat windows' edit strip, drawn over the strip: the corner square, joined to the strip's
// top line (the upper corners, at the strip's top) or to the window's side and bottom lines (the lower
// corners, down to the window's bottom), so that the window's edge closes beside and below the typed
// line, where the side lines end above the strip and the bottom line stops short of the corners. Open
// inside, over the typed text.
Canvas EditStripCorner(const Canvas& square, bool right, bool bottom) {
    constexpr int kWidth = 13;  // to where the strip's top and bottom lines begin
    constexpr int kLowerHeight = 16;
    Canvas corner(kWidth, bottom ? kLowerHeight : square.height());
    if (bottom) {
        corner.FillRect(0, 0, 1, kLowerHeight, kRimLight);
        corner.FillRect(1, 0, 1, kLowerHeight, kRimInner);
        corner.FillRect(0, kLowerHeight - 2, kWidth, 1, kRimInner);
        corner.FillRect(0, kLowerHeight - 1, kWidth, 1, kRimLight);
        corner.Draw(square, 0, kLowerHeight - square.height());
    } else {
        corner.FillRect(0, 0, kWidth, 1, kRimLight);
        corner.FillRect(0, 1, kWidth, 1, kRimInner);
        corner.Draw(square, 0, 0);
    }
    return right ? corner.Mirrored() : corner;
}

void AddButtons(PictureSet& set) {
    const char* path = "palette/common/buttons";
    // The soft keys stand below the windows of 208 rows centred on the 240-row screen, and below the chat
    // overlay that ends 18 rows above the screen's bottom.
    set.AddPicture(path, "btn_soft", Button(40, kSoftKeyHeight, kButtonFill));
    set.AddPicture(path, "btn_text", Button(80, 18, kButtonFill));
    set.AddPicture(path, "btn_text_press", Button(80, 18, ShadeColor(kButtonFill, -30)));
    set.AddPicture(path, "btn_send", GlyphButton(24, 16, kButtonFill, "plane"));
    Canvas thumb = Button(8, 16, kFocusFill);
    thumb.FillRect(2, 6, 4, 1, ShadeColor(kFocusFill, -48));
    thumb.FillRect(2, 9, 4, 1, ShadeColor(kFocusFill, -48));
    set.AddPicture(path, "btn_slider", thumb);
    struct Arrow {
        const char* name;
        int w, h;
        char direction;
    };
    const Arrow arrows[] = {
        {"btn_sl_up", 8, 8, 'u'},
        {"btn_sl_down", 8, 8, 'd'},
        {"btn_sel_right", 10, 16, 'r'},
        {"btn_sel_left", 10, 16, 'l'},
        // The strips of five slots leave this much on each side for their arrows.
        {"btn_sel_big_right", kStripArrowWidth, 30, 'r'},
        {"btn_sel_big_left", kStripArrowWidth, 30, 'l'},
        {"btn_map_u", 16, 16, 'u'},
        {"btn_map_d", 16, 16, 'd'},
        {"btn_map_l", 16, 16, 'l'},
        {"btn_map_r", 16, 16, 'r'},
    };
    for (const Arrow& arrow : arrows) {
        std::string name = arrow.name;
        set.AddPicture(path, name, ArrowButton(arrow.w, arrow.h, arrow.direction, kButtonFill));
        // The big selectors' pressed pictures carry a name cut to fit the 20 characters of the slot table.
        std::string pressed = name.find("_big_") != std::string::npos ? name + "_pr" : name + "_press";
        set.AddPicture(path, pressed,
                       ArrowButton(arrow.w, arrow.h, arrow.direction, ShadeColor(kButtonFill, -30)));
    }
    set.AddPicture(path, "btn_keyboard", GlyphButton(32, kSoftKeyHeight, kButtonFill, "keypad"));
}

void AddBackgroundsAndFrames(PictureSet& set) {
    const char* backgrounds = "palette/common/backgrounds";
    set.AddPicture(backgrounds, "bck_main", Canvas(16, 16, kPanelFill));
    // The scroll bars' track: a well 8 pixels wide in a picture 12 wide. The windows give their texts the
    // width left of the track's picture, and a track centred in a bar of 20 at 16 from the window's edge
    // shows its well 2 pixels right of where those texts end.
    Canvas track(12, 16);
    DrawWell(track, 2, 0, 8, 16);
    track.FillRect(2, 0, 8, 1, kWellFill);
    track.FillRect(2, 15, 8, 1, kWellFill);
    set.AddPicture(backgrounds, "bck_slider_v", track);
    set.AddPicture(backgrounds, "bck_item", SlotWell());
    // The actor panels: the name row, then a 16-pixel portrait beside the strips and the rank icon, and a
    // row of buff icons under the strips.
    set.AddPicture(backgrounds, "bck_player_info", Canvas(88, 36, Argb(200, 20, 26, 46)));
    set.AddPicture(backgrounds, "bck_enemy_info", Canvas(88, 36, Argb(200, 46, 22, 26)));
    // The quest dialog's background covers its window: the title row and the text below it; a saved
    // dialog's text stands on a greyer ground.
    for (const auto& [name, text_ground] : {std::pair{"bck_quest_dialog", Rgb(30, 38, 62)},
                                            std::pair{"bck_quest_dialog_req", Rgb(40, 44, 54)}}) {
        std::vector<PicturePiece> pieces;
        const Canvas title(kMenuWidth / 2, 21, kBandFill);
        pieces.push_back(At(title, 0, 0));
        pieces.push_back(At(title, kMenuWidth / 2, 0));
        const Canvas block(kFillBlock, kFillBlock, text_ground);
        for (int y = 21; y < kMenuHeight; y += kFillBlock)
            for (int x = 0; x < kMenuWidth; x += kFillBlock)
                pieces.push_back(
                    At(block, std::min(x, kMenuWidth - kFillBlock), std::min(y, kMenuHeight - kFillBlock)));
        set.AddPicture(backgrounds, name, pieces);
    }

    const char* frames = "palette/common/frames";
    // Drawn over their windows' content (and under it in a few windows whose client area has the
    // background): rims, open inside.
    set.AddPicture(frames, "fr_menu", WindowPicture(kMenuWidth, kMenuHeight, false).Pieces());
    set.AddPicture(frames, "fr_menu_cut_2", WindowPicture(kMenuWidth, kMenuHeight, false).Pieces());
    Canvas editor(120, 16);
    DrawWell(editor, 0, 0, 120, 16);
    set.AddPicture(frames, "fr_editor", editor);
    set.AddPicture(frames, "fr_selector", Button(120, 20, kButtonFill));
    // Behind the hero choice's dolls: no taller than a slot, which shows it centred.
    Canvas doll_stage(48, kHeroSlotHeight);
    DrawWell(doll_stage, 0, 0, 48, kHeroSlotHeight);
    set.AddPicture(frames, "fr_char", doll_stage);
    Canvas no_doll = doll_stage;
    no_doll.FillRect(1, 1, 46, kHeroSlotHeight - 2, ShadeColor(kWellFill, 12));
    set.AddPicture(frames, "fr_no_char", no_doll);
    set.AddPicture(frames, "fr_item", SlotFrame(kRimLight, 1, false));
    // Outlines drawn over the actor panels' contents.
    Canvas outline(88, 36);
    outline.DrawRect(0, 0, 88, 36, kRimLight);
    outline.DrawRect(1, 1, 86, 34, kRimOuter);
    set.AddPicture(frames, "fr_player_info", outline);
    set.AddPicture(frames, "fr_enemy_info", outline);
    // A rim drawn over a target row's 16-pixel action icon.
    Canvas target(16, 16);
    target.DrawRect(0, 0, 16, 16, kRimLight);
    for (int cx : {0, 15})
        for (int cy : {0, 15})
            target.Set(cx, cy, 0);
    set.AddPicture(frames, "fr_target_icon", target);
    // The waiting window: the track the sliding picture runs through.
    set.AddPicture(
        frames, "fr_progress",
        WindowPicture(kProgressTrackWidth + 2 * kProgressX, kProgressTrackHeight + 2 * kProgressY, true)
            .Well(kProgressX - 1, kProgressY, kProgressTrackWidth + 2, kProgressTrackHeight)
            .Pieces());
    // A rim around the map picture it encloses.
    Canvas map(kMapSide, kMapSide);
    for (int i = 0; i < kMapRim; ++i)
        map.DrawRect(i, i, kMapSide - 2 * i, kMapSide - 2 * i,
                     i == 0 || i == kMapRim - 1 ? kRimOuter : (i == 1 ? kRimLight : kRimInner));
    set.AddPicture(frames, "fr_map", map);
    // Under a party bar's name: its two 27-pixel strips at (1, 2) and (1, 5).
    Canvas member(29, 8, kWellFill);
    member.DrawRect(0, 0, 29, 8, kRimOuter);
    set.AddPicture(frames, "fr_member_info", member);
    Canvas class_frame(18, 18);
    class_frame.DrawRect(0, 0, 18, 18, kRimLight);
    set.AddPicture(frames, "fr_class_icon", class_frame);
    // Around a server's population bar, which fills it less three columns and one row on each side.
    Canvas population(34, 8, kWellFill);
    population.DrawRect(0, 0, 34, 8, kRimOuter);
    population.DrawRect(1, 0, 32, 8, kWellLight);
    population.DrawRect(2, 1, 30, 6, kWellShadow);
    set.AddPicture(frames, "fr_population", population);
    // A slot draws its frame over the icon: only the rim is painted.
    set.AddPicture(frames, "fr_slot", SlotFrame(kRimLight, 1, false));
    set.AddPicture(frames, "fr_slot_focused", SlotFrame(kFocusBorder, 2, false));
    set.AddPicture(frames, "fr_slot_dur", SlotFrame(kRimLight, 1, true));
    set.AddPicture(frames, "fr_slot_focused_dur", SlotFrame(kFocusBorder, 2, true));
}

void AddSmallParts(PictureSet& set) {
    const char* pixels = "palette/common/pixels";
    set.AddPicture(pixels, "px_blue_a", Canvas(2, 2, Argb(160, 60, 90, 200)));
    set.AddPicture(pixels, "px_blue_a_2", Canvas(2, 2, Argb(110, 80, 120, 230)));
    set.AddPicture(pixels, "px_blue_a_3", Canvas(2, 2, Argb(60, 80, 120, 230)));
    set.AddPicture(pixels, "px_gray", Canvas(2, 2, Rgb(128, 128, 128)));
    // One pixel, stretched to the 20 x 3 back of a slot's bar.
    set.AddPicture(pixels, "px_black", Canvas(1, 1, kBlack));

    const char* checkboxes = "palette/common/checkboxes";
    Canvas unchecked(12, 12);
    DrawWell(unchecked, 0, 0, 12, 12);
    Canvas checked = unchecked;
    checked.Draw(Glyph("small_check"), 3, 3);
    set.AddPicture(checkboxes, "chk_large_chk", checked);
    set.AddPicture(checkboxes, "chk_large_unchk", unchecked);

    const char* misc = "palette/common/misc";
    // The waiting bar's moving part: a bright head with a fading tail, as high as the track.
    Canvas comet(40, kProgressTrackHeight);
    for (int x = 0; x < 40; ++x)
        comet.FillRect(x, 6, 1, 8, Argb(static_cast<uint8_t>(40 + x * 5), 250, 212, 84));
    comet.FillRect(36, 5, 3, 10, kGold);
    comet.FillRect(37, 7, 3, 6, kWhite);
    set.AddPicture(misc, "progress_vesk", comet);
    // Strips one pixel wide, stretched to their value (56 and 27 pixels when full).
    set.AddPicture(misc, "energy_health", Bar(1, 4, kAccents[0]));
    set.AddPicture(misc, "energy_magic", Bar(1, 4, kAccents[2]));
    set.AddPicture(misc, "energy_health_m", Bar(1, 3, kAccents[0]));
    set.AddPicture(misc, "energy_magic_m", Bar(1, 3, kAccents[2]));
    // Black, so that the slot's fill tint alone gives the bar its colour; stretched to the durability.
    set.AddPicture(misc, "durability", Canvas(1, 3, kBlack));
    // Grey, so that the load colours tint the filled bar and the empty bar stays neutral.
    set.AddPicture(misc, "population", Bar(28, 6, kAccents[7]));
    // The map's marks, each drawn with its middle on its cell.
    const auto mark = [](const Canvas& art) {
        DtBlock block;
        block.x = static_cast<int16_t>(-art.width() / 2);
        block.y = static_cast<int16_t>(-art.height() / 2);
        return std::vector<PicturePiece>{{art, block}};
    };
    set.AddPicture(misc, "map_mark_hero", mark(Outlined(Glyph("mark_hero"), kRimOuter)));
    set.AddPicture(misc, "map_mark_quest", mark(Outlined(Glyph("mark_quest"), kRimOuter)));
    set.AddPicture(misc, "map_mark_resp", mark(Outlined(Glyph("mark_respawn"), kRimOuter)));
    for (int i = 2; i <= 8; ++i) {
        Canvas dot(5, 5, kRimOuter);
        dot.FillRect(1, 1, 3, 3, kAccents[i]);
        set.AddPicture(misc, "map_mark_gm_" + std::to_string(i), mark(dot));
    }
    // White, so that the building kind's tint gives it its colour; drawn from its cell down and right.
    set.AddPicture(misc, "map_mark_house",
                   Outlined(FromRows({"..w..", ".www.", "wwwww", ".wkw.", ".wkw."}), kRimOuter));

    const char* chat = "palette/common/chat";
    Canvas square(4, 4, kRimLight);
    square.DrawRect(0, 0, 4, 4, kRimOuter);
    for (const char* corner : {"corner_main_tl", "corner_main_tr", "corner_main_bl"})
        set.AddPicture(chat, corner, square);
    for (const auto& [name, right, bottom] :
         {std::tuple{"corner_edit_tl", false, false}, std::tuple{"corner_edit_tr", true, false},
          std::tuple{"corner_edit_bl", false, true}, std::tuple{"corner_edit_br", true, true}})
        set.AddPicture(chat, name, EditStripCorner(square, right, bottom));
    // Around the title strip (4 to 20): four pixels thick, the strip's own background inside them.
    Canvas title_top(16, 4, kRimOuter);
    title_top.FillRect(0, 1, 16, 1, kRimLight);
    title_top.FillRect(0, 2, 16, 2, kRimInner);
    Canvas title_left(4, 16, kRimOuter);
    title_left.FillRect(1, 0, 1, 16, kRimLight);
    title_left.FillRect(2, 0, 2, 16, kRimInner);
    Canvas title_right(4, 16, kRimOuter);
    title_right.FillRect(2, 0, 1, 16, kRimLight);
    title_right.FillRect(0, 0, 2, 16, kRimInner);
    set.AddPicture(chat, "frame_title_top", title_top);
    set.AddPicture(chat, "frame_title_left", title_left);
    set.AddPicture(chat, "frame_title_right", title_right);
    // Two pixels thick: the chat and terms windows put them against their edges and between the title
    // strip (ending at row 20) and the text (from row 22).
    Canvas slim_left(2, 16, kRimLight);
    slim_left.FillRect(1, 0, 1, 16, kRimInner);
    Canvas slim_right(2, 16, kRimLight);
    slim_right.FillRect(0, 0, 1, 16, kRimInner);
    Canvas slim_top(16, 2, kRimLight);
    slim_top.FillRect(0, 1, 16, 1, kRimInner);
    Canvas slim_bottom(16, 2, kRimLight);
    slim_bottom.FillRect(0, 0, 16, 1, kRimInner);
    set.AddPicture(chat, "frame_slim_left", slim_left);
    set.AddPicture(chat, "frame_slim_right", slim_right);
    set.AddPicture(chat, "frame_slim_top", slim_top);
    set.AddPicture(chat, "frame_slim_bottom", slim_bottom);
    // Sixteen rows, as many as the title strip: stretched to the strip it fills every row of it.
    set.AddPicture(chat, "bck_chat_title", Canvas(16, 16, kTitleFill));
    // Opaque: the game screen's chat lines must not show through the chat windows.
    set.AddPicture(chat, "bck_chat_main", Canvas(16, 16, kWellFill));

    const char* keyboard = "palette/common/keyboard";
    // Light keys: the keyboard darkens its captions.
    set.AddPicture(keyboard, "bck_key", Button(18, 18, kKeyFill));
    set.AddPicture(keyboard, "bck_key_big", Button(24, 24, kKeyFill));
    set.AddPicture(keyboard, "bck_space", Button(54, 18, kKeyFill));
    set.AddPicture(keyboard, "bck_space_big", Button(72, 24, kKeyFill));
    for (const IconDesign& design : KeyboardIconDesigns())
        set.AddPicture(keyboard, design.name, ComposeIcon(14, 14, design.glyph, design.badge));
}

// The world map's colours, 0xAABBGGRR, by cell kind 0..11 and then for a blocked cell without a mark, as
// the client's overview map paints its cells.
constexpr uint32_t kMapColors[13] = {
    0xFF70C4D0, 0xFFB38C77, 0xFF55A555, 0xFFF77BB7, 0xFF7F5804, 0xFF7F5804, 0xFF7F5804,
    0xFF7F5804, 0xFF7F5804, 0xFF55A555, 0xFF55A555, 0xFF0066FF, 0xFF3E5D77,
};
constexpr int kMapFreeGround = 0;
constexpr int kMapBlockedCell = 12;
// ORed into the quest location's colour: greener.
constexpr uint16_t kMapQuestTint = 0x0070;

// A map colour as the map writes it: the high nibbles of alpha, red, green and blue, alpha on top.
uint16_t Map4444(uint32_t rgba) {
    return static_cast<uint16_t>((rgba >> 28 & 0xF) << 12 | (rgba >> 4 & 0xF) << 8 | (rgba >> 12 & 0xF) << 4 |
                                 (rgba >> 20 & 0xF));
}

// The map's colour of every location but the current one: the red, green and blue nibbles times 14/15.
uint16_t MapDimmed(uint16_t color) {
    const auto dim = [color](int shift) { return ((color >> shift & 0xFu) * 14 / 15) << shift; };
    return static_cast<uint16_t>((color & 0xF000) | dim(8) | dim(4) | dim(0));
}

// A map pixel as the screen shows it: the 4444 colour's 5-6-5 form as the map converts it, each channel
// widened to 8 bits so that the pack's conversion to 5-6-5 gives the same value back.
uint32_t MapOnScreen(uint16_t color) {
    const auto channel = [color](int shift, uint32_t top, int bits) {
        const uint32_t nibble = color >> shift & 0xF;
        const uint32_t value = nibble ? ((nibble + 1) * top) >> 4 : 0;
        return static_cast<uint8_t>(value << (8 - bits) | value >> (2 * bits - 8));
    };
    return Rgb(channel(8, 31, 5), channel(4, 63, 6), channel(0, 31, 5));
}

// A small square of a colour in a dark outline: a legend row's swatch of the map's colours.
Canvas Swatch(uint32_t colour) {
    Canvas swatch(9, 7, kRimOuter);
    swatch.FillRect(1, 1, 7, 5, colour);
    return swatch;
}

// The window pictures of "palette/windows", each made to its window's layout: no title is written on
// them (the windows write their own titles); wells stand under fields and values, small drawings caption
// the numbers that have no label of their own. Windows whose client area shows the background get their
// rim and marks alone; the others are opaque.
void AddWindows(PictureSet& set) {
    const char* path = "palette/windows";
    // Account and password fields at (20, 28) and (20, 66), 96 x 15.
    set.AddPicture(path, "mnu_login",
                   WindowPicture(150, 130, false).Well(18, 27, 100, 17).Well(18, 65, 100, 17).Pieces());
    // The caption at 15, the waiting bar's track at (34, 39).
    set.AddPicture(path, "mnu_connect",
                   WindowPicture(kMenuWidth, 70, false)
                       .Well(33, 39, kProgressTrackWidth + 2, kProgressTrackHeight)
                       .Pieces());
    set.AddPicture(path, "mnu_error", WindowPicture(160, 100, false).Pieces());
    // The prompt (35 rows), the code (17) and the answer field at 52 with a little room below.
    set.AddPicture(path, "mnu_hero_remove",
                   WindowPicture(kMenuWidth, kCodeWindowHeight, false).Well(48, 52, 80, 17).Pieces());
    // Drawn over the creation rows.
    set.AddPicture(path, "mnu_hero_create", WindowPicture(kMenuWidth, kMenuHeight, false).Pieces());
    set.AddPicture(path, "mnu_radial", WindowPicture(kMenuWidth, kMenuHeight, false).Pieces());
    // The money at (30, 12) and (110, 12) in the top band, the grid from 39, the item's name at 181.
    set.AddPicture(path, "mnu_inventory",
                   WindowPicture(kMenuWidth, kMenuHeight, false)
                       .Band(35)
                       .Amounts(11, "coin", "gem")
                       .Well(2, 180, 172, 16)
                       .Pieces());
    // The item panel, and the statistics, rank, skill and arena windows that show their content on it: the
    // skill window's view lies two pixels inside it, so the rim is two pixels wide.
    set.AddPicture(path, "mnu_item_info", WindowPicture(kMenuWidth, kItemPanelHeight, true, 2).Pieces());
    // The strip of five slots above the item panel, which closes it below. The strip's view ends at row 31
    // and cuts the slots' last row (their dark edge), which the window's row 32 draws in its place.
    {
        Canvas strip_bottom(kMenuWidth - 2 * kRim, kRim, kPanelFill);
        strip_bottom.FillRect(0, kRim - 1, strip_bottom.width(), 1, kRimOuter);
        set.AddPicture(path, "mnu_loot",
                       WindowPicture(kMenuWidth, kLootStripHeight, true)
                           .Image(strip_bottom, kRim, kLootStripHeight - kRim)
                           .Pieces(true));
    }
    // Drawn over the dialog's text: the title row (21) closed by a line.
    set.AddPicture(path, "mnu_quest_dialog",
                   WindowPicture(kMenuWidth, kMenuHeight, false).Separator(19).Pieces());
    // The doll's stage at the top left, the name and class beside it; the vitals at 44 with their
    // drawings; the powers and resistances beside the slots under their columns' drawings, with each
    // row's damage type between them; the two statistics below.
    {
        WindowPicture c(kMenuWidth, kMenuHeight, false);
        c.Well(4, 4, 36, 38).Well(40, 5, 92, 16).Well(40, 23, 92, 16);
        c.Caption(3, 45, "heart").Caption(70, 44, "energy_drop").Caption(124, 45, "medal");
        c.Caption(108, 61, "sword_small").Caption(151, 61, "shield_small");
        static const char* const kDamageGlyphs[5] = {"b_sword", "b_flame", "b_frost", "b_bolt", "b_drop"};
        for (int n = 0; n < 5; ++n) {
            c.Well(100, 77 + 15 * n, 28, 13).Well(140, 77 + 15 * n, 34, 13);
            c.Caption(129, 78 + 15 * n, kDamageGlyphs[n]);
        }
        c.Caption(108, 158, "pip_one").Caption(108, 173, "pip_two");
        c.Well(120, 156, 28, 13).Well(120, 171, 28, 13);
        set.AddPicture(path, "mnu_char", c.Pieces());
    }
    // Drawn over the skill slots.
    set.AddPicture(path, "mnu_skills", WindowPicture(kMenuWidth, kMenuHeight, false).Pieces());
    // The target rows from the top, six rows of 17.
    set.AddPicture(path, "mnu_targets", WindowPicture(150, 106, false).Pieces());
    // The title (17), then rows of 20, five at a time.
    set.AddPicture(path, "mnu_group_members", WindowPicture(160, 120, false).Band(15).Pieces());
    // The page selector in the top band, the grid from 39, the item's name at 181.
    set.AddPicture(path, "mnu_group_loot",
                   WindowPicture(kMenuWidth, kMenuHeight, false).Band(36).Well(2, 180, 172, 16).Pieces());
    // The shop's tab selector at the top, the grid from 27, the name at 158, the gold and the price at 174.
    set.AddPicture(path, "mnu_shop",
                   WindowPicture(kMenuWidth, 192, false)
                       .Band(24)
                       .Well(2, 157, 172, 16)
                       .Amounts(173, "coins", "scales")
                       .Pieces());
    // The legend rows at 4, 18, 33, ... 138 from x 20, their text 5 to 11 rows below a row's top: the
    // map's marks and colours each centred on its row's text and on x 13, the middle of the shop's and
    // arena's house marks (which the window draws itself), 9 pixels wide at most so that two stay free
    // before the text.
    {
        WindowPicture legend(kMenuWidth, 158, true);
        const auto mark = [&legend](int row, const Canvas& art) {
            legend.Image(art, 13 - art.width() / 2, row + 8 - art.height() / 2);
        };
        mark(4, Outlined(Glyph("mark_hero"), kRimOuter));
        mark(18, Outlined(Glyph("party_dots"), kRimOuter));
        mark(33, Outlined(Glyph("mark_quest"), kRimOuter));
        // The colour swatches as the map paints their meanings: the free ground of an uncovered quest
        // location other than the current one, of the current location, and unexplored land.
        const uint16_t ground = Map4444(kMapColors[kMapFreeGround]);
        mark(48, Swatch(MapOnScreen(MapDimmed(ground | kMapQuestTint))));
        mark(63, Outlined(Glyph("mark_respawn"), kRimOuter));
        mark(108, Swatch(MapOnScreen(ground)));
        mark(123, Swatch(MapOnScreen(MapDimmed(Map4444(kMapColors[kMapBlockedCell])))));
        mark(138, Outlined(Glyph("cross_arrows"), kRimOuter));
        set.AddPicture(path, "mnu_map_legend", legend.Pieces());
    }
    // The title (21), the grid from 22, the name at 156, the gold and the cost at 174.
    set.AddPicture(path, "mnu_repair",
                   WindowPicture(kMenuWidth, 192, false)
                       .Band(19)
                       .Well(2, 155, 172, 16)
                       .Amounts(173, "coins", "hammer")
                       .Pieces());
    // The title (22), the partner's name and gold, the two rows of slots at 49 and 94, the gold left and
    // the gold given at 131.
    set.AddPicture(path, "mnu_trade",
                   WindowPicture(kMenuWidth, 156, false)
                       .Band(21)
                       .Caption(96, 28, "coins")
                       .Well(112, 27, 56, 16)
                       .Separator(86)
                       .Caption(12, 133, "coins")
                       .Well(28, 133, 56, 16)
                       .Caption(92, 132, "hand")
                       .Well(109, 130, 58, 21)
                       .Pieces());
    // The help window writes its own title in rows 0 to 15; its scrolled page starts at row 16, right
    // below the strip.
    set.AddPicture(path, "mnu_help", WindowPicture(kMenuWidth, kMenuHeight, true).TitleStrip(16).Pieces());
}

// The four factions' emblems, each a shield of its own colour with its own sign: the Chosen's sun, the
// Clans' crossed axes, the Guard's cross and the Dark's crescent.
void AddFactionIcons(PictureSet& set, const char* path) {
    constexpr int kSize = 20;
    const auto shield = [](uint32_t color) {
        Canvas canvas(kSize, kSize);
        canvas.FillRect(2, 1, kSize - 4, 11, kRimOuter);
        canvas.FillCircle(kSize / 2, 10, 8, kRimOuter);
        canvas.FillRect(3, 2, kSize - 6, 10, color);
        canvas.FillCircle(kSize / 2, 10, 7, color);
        canvas.FillRect(3, 2, kSize - 6, 1, ShadeColor(color, 60));
        return canvas;
    };
    Canvas chosen = shield(kAccents[3]);
    chosen.FillCircle(10, 9, 4, kWhite);
    Canvas clans = shield(kAccents[0]);
    clans.DrawLine(5, 4, 14, 13, kWhite);
    clans.DrawLine(14, 4, 5, 13, kWhite);
    clans.DrawLine(6, 4, 15, 13, kWhite);
    clans.DrawLine(13, 4, 4, 13, kWhite);
    Canvas guard = shield(kAccents[2]);
    guard.FillRect(9, 4, 2, 12, kWhite);
    guard.FillRect(5, 7, 10, 2, kWhite);
    Canvas dark = shield(kAccents[4]);
    dark.FillCircle(10, 9, 5, kWhite);
    dark.FillCircle(12, 8, 4, kAccents[4]);
    set.AddPicture(path, "icon_faction_chosen", chosen);
    set.AddPicture(path, "icon_faction_clans", clans);
    set.AddPicture(path, "icon_faction_guard", guard);
    set.AddPicture(path, "icon_faction_dark", dark);
}

// The 16-pixel portrait of a class: the drawing of its calling on the calling's colour. The demo's classes
// are the warrior, the ranger, the mystic and the beast (the monsters' class); the classes beyond them
// take the three callings in turn.
Canvas ClassIcon(int class_id) {
    struct Calling {
        const char* glyph;
        uint32_t colour;
    };
    static const Calling kCallings[4] = {
        {"sword", kAccents[0]}, {"bow_small", kAccents[1]}, {"wand", kAccents[4]}, {"claws", kAccents[8]}};
    const Calling& calling = kCallings[class_id == 3 ? 3 : class_id % 3];
    Canvas icon(16, 16);
    icon.FillRect(1, 0, 14, 16, kRimOuter);
    icon.FillRect(0, 1, 16, 14, kRimOuter);
    icon.FillRect(1, 1, 14, 14, ShadeColor(calling.colour, -70));
    icon.FillRect(2, 1, 12, 1, ShadeColor(calling.colour, -20));
    icon.Draw(Centred(Outlined(Glyph(calling.glyph), kRimOuter), 16, 16), 0, 0);
    return icon;
}

// A rank insignia: chevrons for the lower ranks, pips over them for the middle ranks, a crown for the
// highest, on the alliance's colour.
Canvas RankIcon(int rank, bool alliance_one, int size) {
    const uint32_t colour = alliance_one ? kAccents[2] : kAccents[0];
    Canvas icon(size, size, kRimOuter);
    icon.FillRect(1, 1, size - 2, size - 2, ShadeColor(colour, -40));
    icon.FillRect(1, 1, size - 2, 1, ShadeColor(colour, 40));
    const int chevrons = rank <= 4 ? rank : (rank <= 8 ? rank - 4 : 0);
    const int step = size >= 20 ? 3 : 2;
    const int half = size / 2 - 2;
    int y = size - 3 - step * (chevrons - 1);
    for (int i = 0; i < chevrons; ++i, y += step) {
        icon.DrawLine(size / 2 - half, y - half / 2, size / 2 - 1, y, kGold);
        icon.DrawLine(size / 2, y, size / 2 + half - 1, y - half / 2, kGold);
    }
    if (rank >= 5 && rank <= 10) {
        const int pips = rank <= 8 ? 1 : rank - 7;
        for (int p = 0; p < pips; ++p)
            icon.FillRect(size / 2 - 1 - (pips - 1) * 2 + p * 4, 2, 2, 2, kWhite);
    }
    if (rank == 11) {
        Canvas crown = Glyph("crown");
        icon.Draw(crown, (size - crown.width()) / 2, (size - crown.height()) / 2);
    }
    return icon;
}

void AddIconPalette(PictureSet& set) {
    const char* path = "palette/icons";
    const auto add = [&](const IconDesign& design) {
        // The target rows hold 16-pixel icons; the crown marks a panel's or a bar's leader in a corner;
        // the item panel's value icons caption lines of the 14-row bold font; the rank, arena and quest
        // award windows' small icons stand in lines of 15; the chat's send button holds a 14-row icon; the
        // others are the icons of soft keys, radial buttons and rows.
        const std::string& name = design.name;
        if (name.rfind("icon_target_", 0) == 0)
            set.AddPicture(path, name, ComposeIcon(16, 16, design.glyph, design.badge));
        else if (name == "icon_crown")
            set.AddPicture(path, name, Outlined(Glyph(design.glyph), kRimOuter));
        else if (name == "icon_attack" || name == "icon_defence" || name == "icon_attack_delay" ||
                 name == "icon_attack_range" || name == "icon_dodge" || name == "icon_durability")
            set.AddPicture(path, name,
                           Centred(Outlined(Glyph(design.glyph + "_small"), kRimOuter), kValueIconWidth,
                                   kValueIconHeight));
        else if (name == "icon_reputation_s" || name == "icon_a_rate" || name == "icon_a_victory" ||
                 name == "icon_a_defeat" || name == "icon_rarity" || name == "icon_skill_level")
            set.AddPicture(path, name, ComposeIcon(14, 14, design.glyph, design.badge));
        else if (name.rfind("icon_chnl_", 0) == 0)
            // The chat channel radial draws these from its slots' top-left corners: slot-sized, the icon
            // in the middle as the other radials place theirs.
            set.AddPicture(path, name,
                           Centred(ComposeIcon(kIconWidth, kSoftKeyHeight, design.glyph, design.badge),
                                   kSlotSize, kSlotSize));
        else if (name == "icon_send")
            set.AddPicture(path, name, ComposeIcon(kIconWidth, 14, design.glyph, design.badge));
        else
            set.AddPicture(path, name, ComposeIcon(kIconWidth, kSoftKeyHeight, design.glyph, design.badge));
    };
    const std::vector<IconDesign>& designs = GuiIconDesigns();
    // In the table's order: the soft key and menu icons, the factions, classes and damage types, the
    // value and operation icons, the ranks, then the rest.
    auto design = designs.begin();
    for (; design != designs.end() && design->name != "icon_attack"; ++design)
        add(*design);
    AddFactionIcons(set, path);
    for (int i = 0; i <= 12; ++i)
        set.AddPicture(path, "icon_class_" + std::to_string(i), ClassIcon(i));
    // The five damage types, each its own colour and sign, under the item panel's values.
    static const char* const kDamageGlyphs[5] = {"dmg_blade", "dmg_fire", "dmg_frost", "dmg_storm",
                                                 "dmg_venom"};
    for (int i = 0; i <= 4; ++i)
        set.AddPicture(
            path, "icon_damage_" + std::to_string(i),
            Centred(Outlined(Glyph(kDamageGlyphs[i]), kRimOuter), kValueIconWidth, kValueIconWidth));
    for (; design != designs.end() && design->name != "icon_equip"; ++design)
        add(*design);
    // No rank shows nothing: a clear picture of the small ranks' size, which the actor panels take.
    set.AddPicture(path, "icon_rank_no", Canvas(10, 10));
    // Ranks of alliance 1 ("_p") in blue, of alliance 0 ("_n") in red; the small set stands beside the
    // strips of the actor panels and over the heroes' names, the big set fills a slot.
    for (const char* prefix : {"icon_rank_", "icon_b_rank_"}) {
        const int size = prefix[5] == 'b' ? 20 : 10;
        for (const char* suffix : {"_p", "_n"})
            for (int rank = 1; rank <= 11; ++rank)
                set.AddPicture(path, prefix + std::to_string(rank) + suffix,
                               RankIcon(rank, suffix[1] == 'p', size));
    }
    for (; design != designs.end(); ++design)
        add(*design);
}

void AddMarkers(PictureSet& set) {
    struct Marker {
        const char* name;
        const char* glyph;
        uint32_t color;
    };
    const Marker markers[] = {
        {"quest_giver", "mark_exclaim", kAccents[3]},    {"quest_giver_day", "mark_exclaim", kAccents[1]},
        {"quest_giver_d", "mark_exclaim", kAccents[7]},  {"quest_acceptor", "mark_ask", kAccents[3]},
        {"quest_acceptor_day", "mark_ask", kAccents[1]}, {"quest_acceptor_d", "mark_ask", kAccents[7]},
        {"repairer", "mark_hammer", kAccents[8]},        {"arena_master", "mark_cup", kAccents[4]},
    };
    for (const Marker& marker : markers)
        set.AddAnimation("palette/markers", marker.name, Pulse(11, marker.color, marker.glyph, 8));
}

// The pictures the help pages name: two narrower than 58 pixels (text beside them) and two wider (text
// below them).
void AddHelpPictures(PictureSet& set) {
    const char* path = "palette/help";
    Canvas keys(40, 30);
    DrawWell(keys, 0, 0, 40, 30);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            keys.FillRect(5 + column * 11, 4 + row * 8, 8, 6, kButtonFill);
    }
    keys.FillRect(16, 12, 8, 6, kAccents[3]);
    set.AddPicture(path, "help_keys", keys);

    Canvas radial(40, 40);
    radial.FillCircle(19, 19, 18, kPanelFill);
    const int spots[5][2] = {{19, 6}, {6, 19}, {32, 19}, {19, 32}, {19, 19}};
    for (int i = 0; i < 5; ++i)
        radial.FillCircle(spots[i][0], spots[i][1], 4, kAccents[i]);
    set.AddPicture(path, "help_radial", radial);

    Canvas window(64, 40, kPanelFill);
    window.DrawRect(0, 0, 64, 40, kRimLight);
    window.FillRect(1, 1, 62, 8, kBandFill);
    window.FillRect(3, 30, 14, 7, kAccents[0]);
    window.FillRect(47, 30, 14, 7, kAccents[1]);
    set.AddPicture(path, "help_window", window);

    Canvas list(80, 36);
    DrawWell(list, 0, 0, 80, 36);
    for (int row = 0; row < 3; ++row) {
        list.FillRect(4, 4 + row * 10, 60, 8, row == 0 ? kFocusFill : kButtonFill);
        list.FillRect(66, 5 + row * 10, 8, 6, kAccents[(row * 4 + 1) % std::size(kAccents)]);
    }
    set.AddPicture(path, "help_list", list);
}

// The game's emblem: a crescent moon in its halo over the waves of a mere, two crossed blades behind it
// and a few stars around.
Canvas Emblem() {
    constexpr int kSide = 80;
    Canvas emblem(kSide, kSide);
    const uint32_t steel = Rgb(206, 216, 230), steel_shade = Rgb(136, 148, 170), hilt = Rgb(196, 136, 40),
                   grip = Rgb(94, 60, 36);
    // Each blade from its grip at a bottom corner to its point beyond the halo's top.
    for (int side = 0; side < 2; ++side) {
        const int dir = side == 0 ? 1 : -1;
        const int x0 = side == 0 ? 12 : kSide - 13, y0 = kSide - 10;
        const int x1 = x0 + dir * 54, y1 = 8;
        emblem.DrawLine(x0, y0, x1, y1, steel);
        emblem.DrawLine(x0 + dir, y0, x1 + dir, y1, steel);
        emblem.DrawLine(x0 + 2 * dir, y0, x1 + 2 * dir, y1, steel_shade);
        emblem.DrawLine(x0 - 4 + dir, y0 - 8, x0 + 6 + dir, y0 - 2, hilt);
        emblem.DrawLine(x0 - 4 + dir, y0 - 7, x0 + 6 + dir, y0 - 1, hilt);
        emblem.DrawLine(x0 - dir * 3, y0 + 5, x0, y0 - 3, grip);
        emblem.DrawLine(x0 - dir * 2, y0 + 5, x0 + dir, y0 - 3, grip);
    }
    const int cx = kSide / 2, cy = 34;
    emblem.FillCircle(cx, cy, 25, Rgb(34, 46, 86));
    emblem.FillCircle(cx, cy, 22, Rgb(44, 60, 108));
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const int dx = x - cx, dy = y - cy, ex = x - (cx + 8), ey = y - (cy - 6);
            if (dx * dx + dy * dy <= 18 * 18 && ex * ex + ey * ey > 15 * 15)
                emblem.Set(x, y,
                           dx + dy < -10 ? Rgb(252, 236, 150) : (dx + dy > 12 ? Rgb(222, 176, 60) : kGold));
        }
    const uint32_t water[3] = {Rgb(116, 212, 232), Rgb(84, 142, 232), Rgb(40, 70, 150)};
    for (int row = 0; row < 3; ++row) {
        const int y = 58 + row * 5;
        for (int x = 14 + row * 5; x < kSide - 14 - row * 5; ++x)
            emblem.Set(x, y + ((x + row * 3) % 8 < 4 ? 0 : 1), water[row]);
    }
    for (const auto& [x, y] : {std::pair{8, 20}, std::pair{70, 14}, std::pair{66, 40}, std::pair{14, 44}}) {
        emblem.Set(x, y, kWhite);
        emblem.Set(x - 1, y, Rgb(150, 170, 210));
        emblem.Set(x + 1, y, Rgb(150, 170, 210));
        emblem.Set(x, y - 1, Rgb(150, 170, 210));
        emblem.Set(x, y + 1, Rgb(150, 170, 210));
    }
    return emblem;
}

}  // namespace

const std::vector<std::string>& DemoFlagCodes() {
    static const std::vector<std::string> codes = {"nw", "sm", "er"};
    return codes;
}

const std::vector<int>& DemoItemIconIds() {
    static const std::vector<int> ids = [] {
        std::set<int> unique;
        const GameTables& tables = DemoGameTables();
        for (const auto& file : tables.items)
            for (const ItemRecord& item : file)
                unique.insert(static_cast<int>(item.icon_id));
        for (const SkillRecord& skill : tables.skills)
            unique.insert(static_cast<int>(skill.icon_id));
        for (const BonusRecord& bonus : tables.bonuses)
            unique.insert(static_cast<int>(bonus.icon_id));
        unique.erase(0);
        return std::vector<int>(unique.begin(), unique.end());
    }();
    return ids;
}

PictureSet GuiArt(bool with_help_pictures) {
    PictureSet set("ingame/gui");
    AddButtons(set);
    AddBackgroundsAndFrames(set);
    AddSmallParts(set);
    AddWindows(set);
    AddIconPalette(set);
    if (with_help_pictures)
        AddHelpPictures(set);
    else
        set.AddGroup("palette/help");
    AddMarkers(set);
    return set;
}

PictureSet FlagsArt() {
    PictureSet set("ingame/flags");
    size_t i = 0;
    for (const std::string& code : DemoFlagCodes()) {
        Canvas flag(16, 11, kAccents[(i * 5) % std::size(kAccents)]);
        flag.FillRect(0, 4, 16, 3, kWhite);
        flag.FillRect(0, 0, 5, 11, kAccents[(i * 5 + 2) % std::size(kAccents)]);
        flag.DrawRect(0, 0, 16, 11, kRimOuter);
        set.AddPicture("flags", code, flag);
        ++i;
    }
    return set;
}

PictureSet MainWndArt() {
    PictureSet set("ingame/main_wnd");
    // The main menu: a tall panel whose upper part shows the emblem above the four buttons from row 102.
    Canvas back(220, 224, kPanelFill);
    back.VerticalGradient(3, 3, 214, 92, Rgb(18, 24, 48), kPanelFill);
    const Canvas emblem = Outlined(Emblem(), kRimOuter);
    back.Draw(emblem, (220 - emblem.width()) / 2, 10);
    back.FillRect(3, 94, 214, 1, kRimInner);
    back.FillRect(3, 95, 214, 1, kBandLine);
    std::vector<PicturePiece> pieces = {At(back, 0, 0)};
    for (PicturePiece& piece : WindowPicture(220, 224, false).Pieces())
        pieces.push_back(std::move(piece));
    set.AddPicture("palette", "main_back", pieces);
    // The buttons are as high as puts the small bold font's line, top-aligned two rows down, in their
    // middle.
    constexpr int kMainButtonHeight = 17;
    set.AddPicture("palette", "btn_main", Button(140, kMainButtonHeight, kButtonFill));
    Canvas focused = Button(140, kMainButtonHeight, kFocusFill);
    focused.DrawRect(1, 1, 138, kMainButtonHeight - 2, kFocusBorder);
    set.AddPicture("palette", "btn_main_focused", focused);
    return set;
}

PictureSet InGameArt() {
    PictureSet set("ingame/ingame");
    // The world cursor frames the cell it stands on with its corners and shows in its middle what a
    // command there would do.
    struct Cursor {
        const char* name;
        uint32_t colour;
        const char* glyph;
    };
    const Cursor cursors[] = {
        {"cursor_talk", kAccents[3], "cur_talk"},
        {"cursor_nothing", kAccents[7], ""},
        {"cursor_exit_u", kAccents[1], "cur_up"},
        {"cursor_exit_d", kAccents[1], "cur_down"},
        {"cursor_exit_l", kAccents[1], "cur_left"},
        {"cursor_exit_r", kAccents[1], "cur_right"},
        {"cursor_walk", kWhite, ""},
        {"cursor_cast", kAccents[4], "cur_cast"},
        {"cursor_interactive", kAccents[9], "cur_hand"},
        {"cursor_select_player", kAccents[2], "cur_person"},
        {"cursor_attack", kAccents[0], "cur_sword"},
    };
    for (const Cursor& cursor : cursors) {
        Canvas corners(14, 14);
        for (int i = 0; i < 4; ++i)
            for (int c : {0, 13}) {
                corners.Set(i, c, cursor.colour);
                corners.Set(13 - i, c, cursor.colour);
                corners.Set(c, i, cursor.colour);
                corners.Set(c, 13 - i, cursor.colour);
            }
        Canvas canvas = Outlined(corners, kRimOuter);
        if (cursor.glyph[0] != 0) {
            Canvas art = Outlined(Glyph(cursor.glyph), kRimOuter);
            canvas.Draw(art, (16 - art.width()) / 2, (16 - art.height()) / 2);
        }
        set.AddPicture("palette/cursors", cursor.name, canvas);
    }
    // Lying heroes, shadows and selection markers are drawn at an actor's feet: each is placed with its
    // middle there.
    const auto centred = [](const Canvas& image) {
        DtBlock block;
        block.x = static_cast<int16_t>(-image.width() / 2);
        block.y = static_cast<int16_t>(-image.height() / 2);
        return std::vector<PicturePiece>{{image, block}};
    };
    for (const char* name : {"player_corpse_l", "player_corpse_r", "player_corpse_u", "player_corpse_d"}) {
        Canvas corpse(24, 12);
        corpse.FillRect(2, 4, 20, 5, Rgb(120, 40, 40));
        corpse.FillCircle(name[14] == 'l' ? 4 : 19, 6, 3, Rgb(200, 160, 130));
        set.AddPicture("palette/corpses", name, centred(corpse));
    }
    for (int size = 1; size <= 6; ++size) {
        set.AddPicture("palette/shadows", 's' + std::to_string(size),
                       centred(Ellipse(8 + 4 * size, 4 + 2 * size, Argb(110, 0, 0, 0), false)));
        set.AddPicture("palette/b_markers", 'm' + std::to_string(size),
                       centred(Ellipse(10 + 4 * size, 6 + 2 * size, kAccents[3], true)));
    }
    Canvas arrow(12, 3);
    arrow.DrawLine(0, 1, 11, 1, Rgb(180, 140, 90));
    arrow.Set(10, 0, kWhite);
    arrow.Set(10, 2, kWhite);
    set.AddPicture("palette/darts", "arrow_bow", arrow);
    const char* missiles[] = {"arrow_chaos",  "arrow_death", "arrow_life",
                              "arrow_nature", "arrow_fire",  "arrow_ice"};
    for (size_t i = 0; i < std::size(missiles); ++i)
        set.AddAnimation("palette/darts", missiles[i],
                         Pulse(8, kAccents[(i * 2) % std::size(kAccents)], "", 2));
    return set;
}

PictureSet EffectsArt() {
    PictureSet set("fxs/effects");
    struct Particle {
        const char* name;
        uint32_t color;
    };
    const Particle particles[] = {{"pt_red", kAccents[0]},   {"pt_blue", kAccents[2]},
                                  {"pt_green", kAccents[1]}, {"pt_yellow", kAccents[3]},
                                  {"pt_shiny", kWhite},      {"pt_bee", Rgb(230, 200, 0)},
                                  {"pt_charge", kAccents[9]}};
    for (const Particle& particle : particles) {
        Canvas dot(4, 4);
        dot.FillCircle(2, 2, 2, particle.color);
        set.AddPicture("palette/particles", particle.name, dot);
    }
    const Particle pixels[] = {{"px_red", Rgb(230, 40, 40)},   {"px_dark_red", Rgb(120, 20, 20)},
                               {"px_blue", Rgb(60, 90, 230)},  {"px_dark_blue", Rgb(20, 30, 120)},
                               {"px_cyan", Rgb(40, 220, 230)}, {"px_white", kWhite}};
    for (const Particle& pixel : pixels)
        set.AddPicture("palette/pixels", pixel.name, Canvas(2, 2, pixel.color));
    for (int n = 0; n <= 33; ++n)
        set.AddAnimation("effects", std::to_string(n), Burst(16, kAccents[n % std::size(kAccents)]));
    return set;
}

PictureSet BuffIconsArt() {
    PictureSet set("icons/BuffIcons");
    for (int n = 1; n <= 28; ++n)
        set.AddPicture("palette", std::to_string(n), BuffIcon(n, 10));
    return set;
}

PictureSet ItemIconsArt() {
    PictureSet set("icons/item_icons");
    set.AddGroup("icons");
    for (int id : DemoItemIconIds())
        set.AddPicture("icons", std::to_string(id), ItemIcon(id, 24));
    for (int id : DemoPortraitIconIds())
        set.AddPicture("icons", std::to_string(id), PortraitIcon(id));
    return set;
}

}  // namespace gamedata
