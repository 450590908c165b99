// The see-through check on a small window: the hole of a rim with nothing inside it is found with its
// place, an area listed as open is not, and neither is a window of one opaque or faint picture.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sources/GameGui/Frame.h"
#include "tests/tools/gallery/gallery_fixture.h"
#include "tools/gallery/see_through.h"

namespace gallery_test {
namespace {

struct SeeThroughCase {
    const char* name;
    // The window's picture, 160 x 100 at (80, 60).
    std::function<const lumora::Picture*(GalleryScreenTest&)> picture;
    std::vector<gallery::OpenArea> open;
    // The finding expected; null: none.
    const char* finding;
};

class SeeThroughTest : public GalleryScreenTest, public testing::WithParamInterface<SeeThroughCase> {};

TEST_P(SeeThroughTest, FindsWhatShowsThroughTheWindow) {
    Frame window;
    window.SetSize(160, 100);
    window.SetPosition(80, 60);
    window.SetPicture(GetParam().picture(*this));
    root_.AddChild(&window);
    const std::vector<gallery::Finding> findings = gallery::FindSeeThrough(
        render_, {&window}, {{"window", gallery::WidgetRect(window)}}, GetParam().open);
    root_.RemoveAllChildren();
    ExpectFinding(findings, GetParam().finding);
}

const lumora::Rect kHole{84, 64, 236, 156};

INSTANTIATE_TEST_SUITE_P(
    Windows, SeeThroughTest,
    testing::Values(
        SeeThroughCase{
            "opaque", [](GalleryScreenTest& t) { return t.Solid(160, 100, kOpaqueBlue); }, {}, nullptr},
        // A translucent panel shows what lies under it blended, never as it is.
        SeeThroughCase{
            "faint", [](GalleryScreenTest& t) { return t.Solid(160, 100, kFaintBlue); }, {}, nullptr},
        // The chat windows' decoration frames leaving the typing row's ends open.
        SeeThroughCase{"rim_with_nothing_inside",
                       [](GalleryScreenTest& t) { return t.Rim(160, 100, 4, kOpaqueBlue); },
                       {},
                       "the window (80,60 160x100) is see-through at 13984 pixels, where what lies under it "
                       "shows: (84,64 152x92) (13984)"},
        SeeThroughCase{"rim_with_its_inside_open",
                       [](GalleryScreenTest& t) { return t.Rim(160, 100, 4, kOpaqueBlue); },
                       {{kHole, "the inside"}},
                       nullptr},
        // A picture with two holes, the left one larger: both told, largest first.
        SeeThroughCase{"two_holes",
                       [](GalleryScreenTest& t) {
                           gamedata::Canvas canvas(160, 100, 0xFF0000FF);
                           canvas.FillRect(10, 10, 30, 20, 0);
                           canvas.FillRect(100, 50, 5, 5, 0);
                           return t.FromCanvas(canvas);
                       },
                       {},
                       "the window (80,60 160x100) is see-through at 625 pixels, where what lies under it "
                       "shows: (90,70 30x20) (600), (180,110 5x5) (25)"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gallery_test
