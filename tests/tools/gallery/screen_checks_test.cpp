// The checks that read the drawn screen, fed small screens: blood inside a standing hero's doll rectangle, a
// legend swatch in another colour than the map's, a legend symbol standing above or below its caption, and
// what is no finding.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/tools/gallery/gallery_fixture.h"
#include "tools/gallery/blood_check.h"
#include "tools/gallery/legend_check.h"

namespace gallery_test {
namespace {

using gallery::Finding;
using lumora::Rect;

// Colours are 0xRRGGBB words, and the swatch finding prints them as the same six hex digits:
// 0xCEEF6B is told as CEEF6B.
constexpr uint32_t kBackground = 0x213052;
constexpr uint32_t kInk = 0xFFFFFF;
constexpr uint32_t kBlood = 0xA01010;
constexpr uint32_t kGround = 0xCEEF6B;

// A 24 x 16 screen of the background colour with rectangles filled in.
struct SmallScreen {
    static constexpr int kWidth = 24;
    // The height 16 stands only here, so the screen holds 24 * 16 = 384 pixels in row order.
    std::vector<uint32_t> pixels = std::vector<uint32_t>(kWidth * 16, kBackground);

    // The rectangle's right and bottom edges are exclusive: {3, 4, 4, 5} fills the one pixel
    // (3,4). Nothing is clipped, so a rectangle must lie within the screen; an x of 24 would land
    // in the next row, and a y of 16 past the vector's end.
    SmallScreen& Fill(const Rect& rect, uint32_t colour) {
        for (int y = rect.y0; y < rect.y1; ++y)
            for (int x = rect.x0; x < rect.x1; ++x)
                pixels[static_cast<size_t>(y * kWidth + x)] = colour;
        // Returning the screen lets fills be chained, and a later fill paints over an earlier one.
        return *this;
    }
    // The view points at this screen's pixels, so the screen must outlive it. A temporary passed
    // to a helper below lives until that helper has returned.
    gallery::ScreenPixels View() const { return {&pixels, kWidth}; }
};

std::vector<Finding> Blood(const SmallScreen& screen, const Rect& doll) {
    return gallery::FindBloodOnDolls("window", screen.View(), {kBlood},
                                     {{"the world's hero 5", false, doll}});
}

std::vector<Finding> Swatch(const SmallScreen& screen) {
    return gallery::FindSwatchColours("window", screen.View(),
                                      {{"current location", Rect{2, 2, 9, 7}, kGround}});
}

// The symbol stands in columns 0-7, the caption's first letter in columns 10-13 down to its baseline row 11.
std::vector<Finding> Level(const SmallScreen& screen) {
    return gallery::FindUnlevelSymbols("window", screen.View(), kBackground,
                                       {{"Shop", Rect{0, 0, 8, 16}, Rect{10, 0, 14, 12}}});
}

// A letter from row 5 to its baseline row 11.
SmallScreen Letter() {
    // Fill returns a reference to the temporary, and returning by value copies the screen before
    // that temporary ends.
    return SmallScreen().Fill(Rect{10, 5, 14, 12}, kInk);
}

struct ScreenCheckCase {
    const char* name;
    // Called in the test's body, so the screen is drawn when the case runs and not when it is
    // registered.
    std::function<std::vector<Finding>()> check;
    const char* finding;  // a part of the one finding; null for none
};

class ScreenChecks : public testing::TestWithParam<ScreenCheckCase> {};

TEST_P(ScreenChecks, FindWhatTheScreenShowsWrong) {
    ExpectFinding(GetParam().check(), GetParam().finding);
}

// The last argument takes each test's name from its case, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenChecks,
    testing::Values(
        ScreenCheckCase{"blood_in_an_idle_doll",
                        [] {
                            return Blood(SmallScreen().Fill(Rect{3, 4, 4, 5}, kBlood), Rect{1, 1, 9, 9});
                        },
                        "the world's hero 5, idle, shows 1 pixels of the blood colour in its doll rectangle "
                        "(1,1 8x8)"},
        ScreenCheckCase{
            "blood_in_a_doll_past_the_screens_edge",
            [] {
                // The doll reaches past the screen, and only its part on the screen counts:
                // columns 16-23 and rows 8-15, told as 8x8. The blood fills 4 * 4 = 16 pixels of
                // it.
                return Blood(SmallScreen().Fill(Rect{20, 12, 24, 16}, kBlood), Rect{16, 8, 40, 30});
            },
            "shows 16 pixels of the blood colour in its doll rectangle (16,8 8x8)"},
        ScreenCheckCase{"blood_outside_the_doll",
                        [] {
                            return Blood(SmallScreen().Fill(Rect{12, 4, 14, 6}, kBlood), Rect{1, 1, 9, 9});
                        },
                        nullptr},
        ScreenCheckCase{
            "swatch_in_another_colour",
            [] {
                // The second fill must come last: it repaints the swatch's last pixel, (8,6), in a
                // colour that differs only in green, EB for EF. One such pixel is enough for a
                // finding.
                return Swatch(SmallScreen().Fill(Rect{2, 2, 9, 7}, kGround).Fill(Rect{8, 6, 9, 7}, 0xCEEB6B));
            },
            "the legend's swatch for the current location shows CEEB6B in 1 pixels where the map paints "
            "CEEF6B"},
        ScreenCheckCase{"swatch_in_the_maps_colour",
                        [] {
                            return Swatch(SmallScreen().Fill(Rect{2, 2, 9, 7}, kGround));
                        },
                        nullptr},
        ScreenCheckCase{
            "symbol_4_pixels_above",
            [] {
                // The symbol's rows 1-7 have their middle at row 4, the letter's rows 5-11 at row
                // 8: 4 pixels above.
                return Level(Letter().Fill(Rect{2, 1, 7, 8}, kGround));
            },
            "the symbol beside \"Shop\" stands 4 pixels above its caption's first letter (at most 1): "
            "its ink takes rows 1 to 7, the letter's 5 to 11"},
        ScreenCheckCase{"symbol_2_pixels_below",
                        [] {
                            return Level(Letter().Fill(Rect{2, 7, 7, 14}, kGround));
                        },
                        "stands 2 pixels below its caption's first letter"},
        ScreenCheckCase{"symbol_level",
                        [] {
                            return Level(Letter().Fill(Rect{2, 5, 7, 12}, kGround));
                        },
                        nullptr},
        ScreenCheckCase{"symbol_a_pixel_below",
                        [] {
                            // Rows 6-12 have their middle at row 9, one below the letter's, which
                            // is just within the limit of 1.
                            return Level(Letter().Fill(Rect{2, 6, 7, 13}, kGround));
                        },
                        nullptr},
        ScreenCheckCase{"taller_symbol_on_the_same_middle",
                        [] {
                            // Rows 4-12 are two more than the letter's, but the middle is row 8
                            // for both.
                            return Level(Letter().Fill(Rect{2, 4, 7, 13}, kGround));
                        },
                        nullptr},
        ScreenCheckCase{
            "descender_below_the_baseline_not_counted",
            [] {
                // The descender fills rows 12 and 13, past the caption rectangle's exclusive
                // bottom of 12, so the letter's ink still ends at row 11.
                return Level(Letter().Fill(Rect{12, 12, 14, 14}, kInk).Fill(Rect{2, 5, 7, 12}, kGround));
            },
            nullptr},
        ScreenCheckCase{"no_symbol", [] { return Level(Letter()); },
                        "the legend shows no symbol beside \"Shop\" in (0,0 8x16)"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gallery_test
