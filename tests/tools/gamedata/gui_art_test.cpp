// The demo art against the windows that place it: slot frames leave their bar inside, frames drawn over
// content are open, backgrounds cover their windows, strips and panels fit the screen, icons differ.
#include "tools/gamedata/gui_art.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "tools/gamedata/colors.h"
#include "tools/gamedata/icon_art.h"

namespace gamedata {
namespace {

struct Rect {
    int x, y, w, h;
};

class GuiArtTest : public testing::Test {
protected:
    static const PictureSet& Gui() {
        static const PictureSet set = GuiArt(true);
        return set;
    }
    // The picture of that name in any node of the GUI tree, as the client draws it at (0, 0).
    static PictureSet::Flat Picture(const std::string& name) {
        for (const auto& [path, picture] : Gui().Names())
            if (picture == name)
                return Gui().Flatten(path, name);
        ADD_FAILURE() << "no picture " << name;
        return {};
    }
    static Rect Size(const std::string& name) {
        const PictureSet::Flat flat = Picture(name);
        return {flat.left, flat.top, flat.canvas.width(), flat.canvas.height()};
    }
    // Pixels of the rectangle (in the picture's own coordinates) of that alpha.
    static int WithAlpha(const PictureSet::Flat& flat, const Rect& r, uint8_t alpha) {
        int count = 0;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x)
                count += AlphaOf(flat.canvas.At(x - flat.left, y - flat.top)) == alpha;
        return count;
    }
    static int Transparent(const PictureSet::Flat& flat, const Rect& r) { return WithAlpha(flat, r, 0); }
    static int Opaque(const PictureSet::Flat& flat, const Rect& r) { return WithAlpha(flat, r, 255); }
};

// The windows put a slot's durability bar, 20 x 3, at (+6, +28): inside the slot, and seen through the
// frame of a slot with a bar; every frame lets the icon in the middle show through, over a ground that
// fills the slot.
TEST_F(GuiArtTest, SlotFramesHoldTheirBarAndAreOpenOverTheIcon) {
    for (const char* frame : {"fr_slot", "fr_slot_focused", "fr_slot_dur", "fr_slot_focused_dur"}) {
        SCOPED_TRACE(frame);
        const Rect size = Size(frame);
        EXPECT_EQ(size.w, 32);
        EXPECT_EQ(size.h, 32);
        EXPECT_EQ(Transparent(Picture(frame), {4, 4, 24, 23}), 24 * 23);
    }
    for (const char* frame : {"fr_slot_dur", "fr_slot_focused_dur"}) {
        SCOPED_TRACE(frame);
        const Rect bar{6, 28, 20, 3};
        EXPECT_LE(bar.x + bar.w, 32 - 1);
        EXPECT_LE(bar.y + bar.h, 32 - 1);
        EXPECT_EQ(Transparent(Picture(frame), bar), bar.w * bar.h);
    }
    const PictureSet::Flat ground = Picture("bck_item");
    EXPECT_EQ(ground.canvas.width(), 32);
    EXPECT_EQ(Opaque(ground, {0, 0, 32, 32}), 32 * 32);
}

// A frame its window draws over the content is a rim; a picture a window draws under content that no
// background of its own covers is opaque within its rim.
TEST_F(GuiArtTest, FramesOverContentAreOpenAndLoneBackgroundsAreOpaque) {
    for (const char* rim :
         {"fr_menu", "fr_menu_cut_2", "mnu_hero_create", "mnu_quest_dialog", "mnu_skills"}) {
        SCOPED_TRACE(rim);
        const Rect size = Size(rim);
        EXPECT_EQ(size.w, kMenuWidth);
        EXPECT_EQ(size.h, kMenuHeight);
        const Rect inside{3, 22, size.w - 6, size.h - 25};
        EXPECT_EQ(Transparent(Picture(rim), inside), inside.w * inside.h);
    }
    for (const char* panel : {"mnu_item_info", "mnu_loot", "mnu_map_legend", "mnu_help", "fr_progress"}) {
        SCOPED_TRACE(panel);
        const Rect size = Size(panel);
        EXPECT_EQ(Opaque(Picture(panel), {3, 3, size.w - 6, size.h - 6}), (size.w - 6) * (size.h - 6));
    }
    // The quest dialog's background covers the whole window of its frame, title row included.
    for (const char* background : {"bck_quest_dialog", "bck_quest_dialog_req"}) {
        SCOPED_TRACE(background);
        const Rect window = Size("mnu_quest_dialog");
        const PictureSet::Flat flat = Picture(background);
        EXPECT_EQ(flat.canvas.width(), window.w);
        EXPECT_EQ(flat.canvas.height(), window.h);
        EXPECT_EQ(Opaque(flat, {0, 0, window.w, window.h}), window.w * window.h);
    }
}

// The loot, item choice and trade item windows are the strip over the item panel in the 176 x 208 of a
// window, whose five 32-pixel slots leave the strip's arrows the rest.
TEST_F(GuiArtTest, TheStripAndThePanelFitAWindowOfTheScreen) {
    const Rect strip = Size("mnu_loot"), panel = Size("mnu_item_info");
    EXPECT_EQ(strip.w, kMenuWidth);
    EXPECT_EQ(panel.w, kMenuWidth);
    EXPECT_EQ(strip.h + panel.h, kMenuHeight);
    for (const char* arrow :
         {"btn_sel_big_left", "btn_sel_big_right", "btn_sel_big_left_pr", "btn_sel_big_right_pr"}) {
        SCOPED_TRACE(arrow);
        EXPECT_EQ(kMenuWidth - 2 * Size(arrow).w, 5 * 32);
        EXPECT_LE(Size(arrow).h, 32);
    }
    // The soft keys and the keyboard key stand below a window of 208 rows centred on the 240 rows of the
    // desktop's screen, and below the chat overlay that ends 18 rows above the bottom.
    for (const char* key : {"btn_soft", "btn_keyboard"}) {
        SCOPED_TRACE(key);
        EXPECT_LE(Size(key).h, (240 - kMenuHeight) / 2);
    }
    // Every window picture keeps inside the handheld's 240 columns and the desktop's 240 rows.
    for (const auto& [path, name] : Gui().Names()) {
        if (path != "palette/windows")
            continue;
        SCOPED_TRACE(name);
        EXPECT_LE(Size(name).w, 240);
        EXPECT_LE(Size(name).h, kMenuHeight);
    }
}

// The container window's waiting bar slides its picture through a 108 x 20 area at (19, 2) of the window:
// the window's track holds the area, and the picture is as high as it.
TEST_F(GuiArtTest, TheWaitingBarRunsInsideItsTrack) {
    const PictureSet::Flat window = Picture("fr_progress");
    EXPECT_GE(window.canvas.width(), 19 + 108 + 3);
    EXPECT_GE(window.canvas.height(), 2 + 20 + 2);
    const uint32_t track = window.canvas.At(19 + 54, 2 + 10);
    EXPECT_EQ(AlphaOf(track), 255);
    EXPECT_NE(track, window.canvas.At(10, 12));  // the track differs from the window around it
    EXPECT_EQ(Size("progress_vesk").h, 20);
    EXPECT_LE(Size("progress_vesk").w, 108);
}

// The map draws its 128 x 128 picture at (24, 24) of a window 40 larger than "fr_map" each way, which the
// window centres: the frame's middle is open over the map.
TEST_F(GuiArtTest, TheMapFrameIsOpenOverTheMap) {
    const PictureSet::Flat map = Picture("fr_map");
    const int side = map.canvas.width();
    EXPECT_EQ(map.canvas.height(), side);
    const int map_at = 24 - 20;  // the frame is drawn 20 pixels in from the window's corner
    EXPECT_EQ(Transparent(map, {map_at, map_at, 128, 128}), 128 * 128);
    EXPECT_EQ(side, 128 + 2 * map_at);
}

// The item panel's value rows: labels as high as their icon hold a line of the 14-row bold font, and five
// damage icons with a label twice their width beside each fit the panel's width.
TEST_F(GuiArtTest, ValueIconsHoldALineAndTheirRowsFitThePanel) {
    for (const char* icon : {"icon_attack", "icon_defence", "icon_attack_delay", "icon_attack_range",
                             "icon_dodge", "icon_durability"}) {
        SCOPED_TRACE(icon);
        EXPECT_EQ(Size(icon).h, 14);
    }
    const int w = Size("icon_attack").w;
    EXPECT_EQ(Size("icon_damage_0").w, w);
    // The first value 4 pixels right of the icon at (32 / 2 - 12), each next one 2w + 7 further.
    EXPECT_LE(32 / 2 - 12 + w + 4 + 4 * (2 * w + 7) + 2 * w, kMenuWidth);
}

// Every icon of a radial menu, soft key or row is a drawing of its own: no two GUI icons look alike, and
// the three quest operations differ.
TEST_F(GuiArtTest, IconsDifferFromEachOther) {
    std::map<std::vector<uint32_t>, std::string> seen;
    for (const IconDesign& design : GuiIconDesigns()) {
        SCOPED_TRACE(design.name);
        const PictureSet::Flat flat = Picture(design.name);
        ASSERT_FALSE(flat.canvas.empty());
        const auto [it, added] = seen.emplace(flat.canvas.pixels(), design.name);
        EXPECT_TRUE(added) << "looks like " << it->second;
    }
    EXPECT_NE(Picture("icon_quest_dialog").canvas, Picture("icon_quest_progress").canvas);
    EXPECT_NE(Picture("icon_quest_dialog").canvas, Picture("icon_quest_cancel").canvas);
    EXPECT_NE(Picture("icon_quest_progress").canvas, Picture("icon_quest_cancel").canvas);
    // The item icons and the portraits too: one drawing per item, skill, bonus and creature.
    std::set<std::vector<uint32_t>> items;
    const PictureSet icons = ItemIconsArt();
    std::vector<int> ids = DemoItemIconIds();
    ids.insert(ids.end(), DemoPortraitIconIds().begin(), DemoPortraitIconIds().end());
    for (int id : ids)
        EXPECT_TRUE(items.insert(icons.Flatten("icons", std::to_string(id)).canvas.pixels()).second) << id;
}

// A disabled slot is drawn darkened by 50 in each channel: its ground then still differs from black, so
// a disabled radial button reads as a dimmed button rather than a hole.
TEST_F(GuiArtTest, ADimmedSlotGroundStaysAboveBlack) {
    const uint32_t ground = Picture("bck_item").canvas.At(16, 16);
    EXPECT_GT(RedOf(ground) + GreenOf(ground) + BlueOf(ground), 3 * 50 + 3 * 16);
}

}  // namespace
}  // namespace gamedata
