// Data trees with their image pages: images named after the tree or the
// graphics name, frames cut from them, corners of exported pieces, and the
// images given back when the tree is cleared.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/dt_resource.h"
#include "engine/data/palette.h"
#include "engine/render/image.h"
#include "tests/engine/data/dt_fixture.h"
#include "tools/gamedata/canvas.h"
#include "tools/gamedata/picture_set.h"

namespace lumora::dt_test {
namespace {

using gamedata::AnimationFrame;
using gamedata::Canvas;
using gamedata::PicturePiece;
using gamedata::PictureSet;

// What the game's global data record offers the two-argument Init.
struct DataRecord {
    // The Init calls in these tests take the address of such a record or of the renderer itself.
    Render2D* render;
};

// A missing frame and a frame without an image give the same text, so a failed comparison prints a
// name instead of reading through a null pointer.
std::string ImageName(const ImageFrame* frame) {
    return frame && frame->image ? frame->image->name.c_str() : "(none)";
}

using DtImagesTest = DtTest;

TEST_F(DtImagesTest, FramesAreCutFromTheTreesImages) {
    PictureSet set("Ingame/GUI");
    set.AddPicture("palette/buttons", "ok", Canvas(8, 6, 0xFF00FF00));
    DtBlock shifted;
    shifted.x = 20;
    shifted.y = 10;
    shifted.pivot_x = 2;
    set.AddPicture("palette/buttons", "two",
                   {{Canvas(4, 4, 0xFFFF0000), DtBlock{}}, {Canvas(2, 2, 0xFF0000FF), shifted}});
    set.AddPicture("palette/pixels", "shiny", Canvas(2, 2, 0x80FFFFFF));
    Mount(set.Build());

    DataRecord data{&render_};
    // Without a graphics name the images are looked up under the tree's name, lower-cased and
    // followed by the page number. That is why the frames' images are called ingame/gui0.
    ASSERT_TRUE(resource_.Init(&data, "Ingame/GUI"));
    EXPECT_TRUE(ErrorLines().empty());
    // One frame for each canvas: one in ok, two in two, one in shiny. They all fit on page 0.
    ASSERT_EQ(resource_.frame_count, 4u);
    for (u32 i = 0; i < resource_.frame_count; ++i) {
        EXPECT_EQ(ImageName(&resource_.frames[i]), "ingame/gui0") << i;
        EXPECT_EQ(resource_.frames[i].palette_id, static_cast<i16>(i));
    }

    Palette palette;
    ASSERT_TRUE(resource_.ExportNode("palette/buttons", &palette));
    // Appends to the same palette, so shiny lands at index 2 behind ok and two.
    ASSERT_TRUE(resource_.ExportNode("palette/pixels", &palette));
    ASSERT_EQ(palette.size(), 3u);
    const Picture& ok = *palette[0];
    EXPECT_EQ(ok.frame->w, 8);
    EXPECT_EQ(ok.frame->h, 6);
    EXPECT_EQ(ok.bounds.x0, 0);
    EXPECT_EQ(ok.bounds.y0, 0);
    EXPECT_EQ(ok.bounds.x1, 8);
    EXPECT_EQ(ok.bounds.y1, 6);
    const Picture& second = *palette[1]->next;
    // The left corner is 20 - 2 = 18, and the canvas is 2 pixels wide, so the right corner is 20.
    // The vertical pivot was left alone, so y runs from 10 to 12.
    EXPECT_EQ(second.bounds.x0, 18);  // at x 20 with its pivot 2 pixels in
    EXPECT_EQ(second.bounds.y0, 10);
    EXPECT_EQ(second.bounds.x1, 20);
    EXPECT_EQ(second.bounds.y1, 12);
    // The page's palette record for the partly transparent entry makes its frame
    // blended.
    EXPECT_NE(palette[2]->frame->flags & 0x40000000u, 0u);
    EXPECT_EQ(ok.frame->flags & 0x40000000u, 0u);
}

TEST_F(DtImagesTest, GraphicsNameGivesTheImages) {
    PictureSet set("sets/set1-2", "sets/set1");
    set.AddPicture("palette", "grass", Canvas(4, 4, 0xFF00FF00));
    Mount(set.Build());
    DataRecord data{&render_};
    std::string dt_name = "sets/set1-2", gr_name = "Sets/Set1";
    // The graphics name replaces the tree's name for the images and is lower-cased as well. The
    // trailing 0 in sets/set10 is the page number added to sets/set1.
    ASSERT_TRUE(resource_.Init(&data, dt_name.c_str(), gr_name.c_str()));
    ASSERT_EQ(resource_.frame_count, 1u);
    EXPECT_EQ(ImageName(&resource_.frames[0]), "sets/set10");
    // The graphics name applies to this one Init: afterwards the resource holds neither the
    // override nor the name.
    EXPECT_EQ(resource_.graphics_override, 0u);
    EXPECT_TRUE(resource_.graphics_name.empty());
}

TEST_F(DtImagesTest, AnimationFramesCarryTheirDisplayTimes) {
    PictureSet set("monsters/wolf");
    set.AddAnimation("animation", "walk",
                     {AnimationFrame{4, {PicturePiece{Canvas(3, 3, 0xFFFFFFFF), DtBlock{}}}},
                      AnimationFrame{6,
                                     {PicturePiece{Canvas(3, 3, 0xFF000000), DtBlock{}},
                                      PicturePiece{Canvas(1, 1, 0xFFFFFFFF), DtBlock{}}}}});
    Mount(set.Build());
    ASSERT_TRUE(resource_.Init(&render_, "monsters/wolf"));
    Palette animation;
    ASSERT_TRUE(resource_.ExportAnimation("animation", &animation));
    // Done before anything is read, to show that an exported animation does not need the nodes it
    // came from.
    resource_.FreeTree();
    Picture** walk = animation.FindByName("walk");
    // These checks stop the test at once, because the lines after them read through the pointers.
    ASSERT_NE(walk, nullptr);
    ASSERT_NE(walk[1], nullptr);
    ASSERT_NE(walk[2], nullptr);
    EXPECT_EQ(walk[3], nullptr);
    EXPECT_EQ(FrameDisplayTime(*walk[1]), 4);
    EXPECT_EQ(FrameDisplayTime(*walk[2]), 6);
    // Every piece of a frame carries the frame's time, not just the first one in the chain.
    EXPECT_EQ(FrameDisplayTime(*walk[2]->next), 6);
    EXPECT_EQ(ImageName(walk[2]->next->frame), "monsters/wolf0");
}

TEST_F(DtImagesTest, MissingPagesLeaveFramesWithoutImages) {
    PictureSet set("fxs/effects");
    set.AddPicture("palette", "a", Canvas(4, 4, 0xFF00FF00));
    std::vector<gamedata::NamedFile> files = set.Build();
    // Takes away the last file of the set, which is the image page, and leaves the tree in the
    // pack.
    files.pop_back();
    Mount(files);
    // A missing page is logged but does not fail Init. The frame keeps the size read from the
    // tree, here 4 wide, and has no image.
    ASSERT_TRUE(resource_.Init(&render_, "fxs/effects"));
    EXPECT_EQ(ErrorLines(),
              (std::vector<std::string>{"ERROR: Can't find file `fxs/effects0.imgp` in packfile."}));
    ASSERT_EQ(resource_.frame_count, 1u);
    EXPECT_EQ(resource_.frames[0].image.Get(), nullptr);
    EXPECT_EQ(resource_.frames[0].w, 4);
}

TEST_F(DtImagesTest, ClearGivesTheImagesBack) {
    PictureSet set("icons/buff");
    set.AddPicture("palette", "a", Canvas(4, 4, 0xFF00FF00));
    set.AddPicture("palette", "b", Canvas(4, 4, 0xFFFF0000));
    Mount(set.Build());
    ASSERT_TRUE(resource_.Init(&render_, "icons/buff"));
    Palette palette;
    ASSERT_TRUE(resource_.ExportNode("palette", &palette));
    Picture* darker = resource_.CopyPicture(palette[0]);
    EXPECT_EQ(darker->bounds.x1, palette[0]->bounds.x1);
    // Both pictures were placed on one page, and the darker copy loads nothing more.
    EXPECT_EQ(render_.images.size(), 1u);
    // The renderer's list has to be empty afterwards, although exported pieces and a copy had been
    // made from these frames.
    resource_.Clear();
    EXPECT_EQ(render_.images.size(), 0u);
}

}  // namespace
}  // namespace lumora::dt_test
