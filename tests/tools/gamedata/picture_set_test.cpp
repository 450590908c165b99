// PictureSet: the tree it writes for pictures and animations, and the pages the pieces are cut from.
#include "tools/gamedata/picture_set.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/tools/gamedata/output_readers.h"
#include "tools/gamedata/colors.h"

namespace gamedata {
namespace {

using test::Child;
using test::Tree;
using test::TreeNode;

Canvas Filled(int w, int h, uint32_t color) {
    return Canvas(w, h, color);
}

int32_t ImageRefOf(const TreeNode& node) {
    EXPECT_EQ(node.children.size(), 1u);
    EXPECT_EQ(node.children.at(0).type, kDtImageRef);
    return static_cast<int32_t>(test::U32At(node.children.at(0).fixed, 0));
}

// The pixels of image-list entry `index` as palette colours, read back from the page it was cut from.
std::vector<uint32_t> EntryColors(const Tree& tree, const std::vector<NamedFile>& files, int index) {
    const DtImage& entry = tree.images.at(index);
    ImgpImage page = test::ReadImgp(files.at(1 + entry.image_number).bytes);
    std::vector<uint32_t> colors;
    for (int y = entry.y; y < entry.y + entry.h; ++y)
        for (int x = entry.x; x < entry.x + entry.w; ++x)
            colors.push_back(page.palettes[0].at(page.indices.at(y * page.width + x)));
    return colors;
}

std::vector<uint32_t> PaletteColors(const Canvas& canvas) {
    std::vector<uint32_t> colors;
    for (uint32_t pixel : canvas.pixels())
        colors.push_back(ToPaletteColor(pixel));
    return colors;
}

TEST(PictureSet, NamesFilesInLowerCase) {
    PictureSet set("Ingame/GUI");
    set.AddPicture("palette", "px", Filled(1, 1, 0xFFFFFFFF));
    std::vector<NamedFile> files = set.Build();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].name, "ingame/gui.dt");
    EXPECT_EQ(files[1].name, "ingame/gui0.imgp");

    PictureSet tiles("sets/set1-2", "sets/set1");
    tiles.AddPicture("tiles", "t", Filled(1, 1, 0xFFFFFFFF));
    EXPECT_EQ(tiles.Build(ImageFormat::kLmi)[1].name, "sets/set10.lmi");
}

TEST(PictureSet, PicturesBecomeBlocksOrGroupsUnderTheirPath) {
    PictureSet set("ingame/gui");
    Canvas ok = Filled(8, 6, 0xFF00FF00);
    set.AddPicture("palette/common/buttons", "btn_ok", ok);
    DtBlock shifted;
    shifted.x = 5;
    shifted.depth = 1;
    set.AddPicture("palette/common/buttons", "btn_two",
                   {{Filled(4, 4, 0xFFFF0000), DtBlock{}}, {Filled(2, 2, 0xFF0000FF), shifted}});
    set.AddPicture("palette/icons", "icon_ok", ok);
    std::vector<NamedFile> files = set.Build();
    Tree tree = test::ReadTree(files[0].bytes);

    const TreeNode& palette = Child(tree, tree.root, "palette");
    const TreeNode& buttons = Child(tree, Child(tree, palette, "common"), "buttons");
    ASSERT_EQ(buttons.children.size(), 2u);
    const TreeNode& button = buttons.children[0];
    EXPECT_EQ(button.type, kDtBlock);
    EXPECT_EQ(tree.NameOf(button), "btn_ok");
    int32_t ok_entry = ImageRefOf(button);
    EXPECT_EQ(EntryColors(tree, files, ok_entry), PaletteColors(ok));

    const TreeNode& two = buttons.children[1];
    EXPECT_EQ(two.type, kDtGroup);
    ASSERT_EQ(two.children.size(), 2u);
    EXPECT_EQ(two.children[1].type, kDtBlock);
    EXPECT_EQ(test::U16At(two.children[1].fixed, 12 + 24), 5);  // the second piece's x
    EXPECT_EQ(test::U32At(two.children[1].fixed, 12), 1u);      // and depth

    // The same pixels are stored once.
    EXPECT_EQ(ImageRefOf(Child(tree, Child(tree, palette, "icons"), "icon_ok")), ok_entry);
    EXPECT_EQ(tree.images.size(), 3u);
}

TEST(PictureSet, AnimationsHoldOneFrameSetPerFrame) {
    PictureSet set("monsters/wolf");
    std::vector<AnimationFrame> frames = {
        {4, {{Filled(3, 3, 0xFFFFFFFF), DtBlock{}}}},
        {6, {{Filled(3, 3, 0xFF000000), DtBlock{}}, {Filled(1, 1, 0xFFFFFFFF), DtBlock{}}}}};
    set.AddAnimation("animation", "walk-left", frames);
    std::vector<NamedFile> files = set.Build();
    Tree tree = test::ReadTree(files[0].bytes);
    const TreeNode& walk = Child(tree, Child(tree, tree.root, "animation"), "walk-left");
    EXPECT_EQ(walk.type, kDtAnimation);
    ASSERT_EQ(walk.children.size(), 2u);
    EXPECT_EQ(walk.children[0].type, kDtFrameSet);
    EXPECT_EQ(test::U32At(walk.children[0].fixed, 8), 4u);
    EXPECT_EQ(test::U32At(walk.children[1].fixed, 8), 6u);
    ASSERT_EQ(walk.children[1].children.size(), 2u);
    EXPECT_EQ(EntryColors(tree, files, ImageRefOf(walk.children[1].children[1])),
              (std::vector<uint32_t>{0x00FFFFFF}));
}

TEST(PictureSet, PartlyTransparentPiecesAreDrawnBlended) {
    PictureSet set("fxs/effects");
    set.AddPicture("palette/pixels", "px_white", Filled(2, 2, 0xFFFFFFFF));
    set.AddPicture("palette/particles", "pt_shiny", Filled(2, 2, 0x80FFFFFF));
    std::vector<NamedFile> files = set.Build();
    Tree tree = test::ReadTree(files[0].bytes);
    ImgpImage page = test::ReadImgp(files[1].bytes);
    ASSERT_EQ(page.records.size(), 1u);
    EXPECT_EQ(page.records[0].id, 1);  // the image-list entry of pt_shiny
    EXPECT_EQ(page.records[0].palette, 0);
    EXPECT_EQ(page.records[0].blend, 1);
    EXPECT_TRUE(std::is_sorted(page.palettes[0].begin(), page.palettes[0].end()));
}

// The renderer filters a piece drawn scaled, sampling a pixel beyond its edge: every piece is surrounded
// on its page by a repeat of its own edge pixels, never by a neighbour's or the transparent page.
TEST(PictureSet, PiecesCarryABorderOfTheirOwnEdgePixels) {
    PictureSet set("ingame/gui");
    Canvas stripes(3, 2);
    stripes.FillRect(0, 0, 3, 1, 0xFFFF0000);
    stripes.FillRect(0, 1, 3, 1, 0xFF0000FF);
    set.AddPicture("p", "stripes", stripes);
    set.AddPicture("p", "green", Filled(2, 2, 0xFF00FF00));
    std::vector<NamedFile> files = set.Build();
    Tree tree = test::ReadTree(files[0].bytes);
    ImgpImage page = test::ReadImgp(files[1].bytes);
    const auto color = [&](int x, int y) { return page.palettes[0].at(page.indices.at(y * page.width + x)); };
    for (const DtImage& entry : tree.images) {
        SCOPED_TRACE(entry.w);
        ASSERT_GE(entry.x, 1);
        ASSERT_GE(entry.y, 1);
        for (int x = entry.x; x < entry.x + entry.w; ++x) {
            EXPECT_EQ(color(x, entry.y - 1), color(x, entry.y));
            EXPECT_EQ(color(x, entry.y + entry.h), color(x, entry.y + entry.h - 1));
        }
        for (int y = entry.y - 1; y <= entry.y + entry.h; ++y) {
            EXPECT_EQ(color(entry.x - 1, y),
                      color(entry.x, std::clamp<int>(y, entry.y, entry.y + entry.h - 1)));
            EXPECT_EQ(color(entry.x + entry.w, y),
                      color(entry.x + entry.w - 1, std::clamp<int>(y, entry.y, entry.y + entry.h - 1)));
        }
    }
    EXPECT_EQ(EntryColors(tree, files, 0), PaletteColors(stripes));
}

// A picture read back whole, its pieces placed by their blocks; an animation by its first frame.
TEST(PictureSet, FlattensAPictureByItsPieces) {
    PictureSet set("ingame/gui");
    DtBlock right;
    right.x = 3;
    right.y = -1;
    set.AddPicture("palette/windows", "two",
                   {{Filled(2, 2, 0xFF000000), DtBlock{}}, {Filled(1, 1, 0xFFFFFFFF), right}});
    set.AddAnimation("palette/markers", "blink", {{4, {{Filled(1, 2, 0xFF00FF00), DtBlock{}}}}});
    const PictureSet::Flat two = set.Flatten("palette/windows", "two");
    EXPECT_EQ(two.left, 0);
    EXPECT_EQ(two.top, -1);
    EXPECT_EQ(two.canvas.width(), 4);
    EXPECT_EQ(two.canvas.height(), 3);
    EXPECT_EQ(two.canvas.At(0, 1), 0xFF000000u);
    EXPECT_EQ(two.canvas.At(3, 0), 0xFFFFFFFFu);
    EXPECT_EQ(two.canvas.At(2, 1), 0u);
    EXPECT_EQ(set.Flatten("palette/markers", "blink").canvas.height(), 2);
    EXPECT_TRUE(set.Flatten("palette/windows", "none").canvas.empty());
    EXPECT_EQ(set.Names(), (std::vector<std::pair<std::string, std::string>>{{"palette/windows", "two"},
                                                                             {"palette/markers", "blink"}}));
}

TEST(PictureSet, StartsANewPageWhenColoursRunOut) {
    PictureSet set("many");
    for (int picture = 0; picture < 3; ++picture) {
        Canvas canvas(10, 10);
        for (int i = 0; i < 100; ++i) {
            uint32_t n = picture * 100 + i;  // 300 distinct RGB565 colours in all
            canvas.Set(i % 10, i / 10, 0xFF000000 | (n & 31) << 3 | (n >> 5) << 10);
        }
        set.AddPicture("p", "c" + std::to_string(picture), canvas);
    }
    std::vector<NamedFile> files = set.Build();
    ASSERT_EQ(files.size(), 3u);
    Tree tree = test::ReadTree(files[0].bytes);
    EXPECT_EQ(tree.images[0].image_number, 0);
    EXPECT_EQ(tree.images[1].image_number, 0);
    EXPECT_EQ(tree.images[2].image_number, 1);
    for (int entry = 0; entry < 3; ++entry)
        EXPECT_EQ(EntryColors(tree, files, entry).size(), 100u);
}

TEST(PictureSet, RefusesWhatTheClientCannotLoad) {
    PictureSet set("s");
    EXPECT_THROW(set.AddPicture("palette", "Btn", Filled(1, 1, 0xFFFFFFFF)), std::invalid_argument);
    EXPECT_THROW(set.AddPicture("Palette", "btn", Filled(1, 1, 0xFFFFFFFF)), std::invalid_argument);
    EXPECT_THROW(set.AddPicture("palette//x", "btn", Filled(1, 1, 0xFFFFFFFF)), std::invalid_argument);
    EXPECT_THROW(set.AddPicture("palette", std::string(24, 'n'), Filled(1, 1, 0xFFFFFFFF)),
                 std::invalid_argument);
    EXPECT_THROW(set.AddAnimation("a", "idle", {{40000, {{Filled(1, 1, 0xFFFFFFFF), DtBlock{}}}}}),
                 std::invalid_argument);
    set.AddPicture("palette", "wide", Filled(256, 1, 0xFFFFFFFF));
    EXPECT_THROW(set.Build(), std::invalid_argument);
}

}  // namespace
}  // namespace gamedata
