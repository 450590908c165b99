// Every window of the game, opened as a player opens it and filled with the demo's state, in both
// languages on the desktop's and the handheld's screen, and scrolled part-way where it has a scrolled view:
// each keeps to the screen, keeps its texts and pictures inside itself and inside the widgets that draw
// them, cuts none of its texts, covers none of them with what it draws after them, shows them on its own
// background, keeps its text buttons' captions in the buttons' middle, shows no word that the string
// tables do not hold, neither in a text nor drawn into a picture, and, drawn alone over a marker colour,
// lets nothing under it show outside its open areas.
#include <gtest/gtest.h>

#include <string>

#include "tools/gallery/gallery.h"

namespace gallery_test {
namespace {

TEST(WindowGallery, EveryWindowPassesTheChecksInBothLanguagesOnBothScreens) {
    gallery::Gallery gallery;
    std::string error;
    ASSERT_TRUE(gallery.Start(error)) << error;
    const std::vector<gallery::GalleryWindow>& rows = gallery::GalleryWindows();
    for (size_t row = 0; row < rows.size(); ++row) {
        const bool opened = gallery.Capture(
            static_cast<int>(row),
            [](const gallery::Shot& shot) {
                for (const gallery::Finding& finding : shot.findings)
                    ADD_FAILURE() << shot.Label() << ": " << finding.window << ": " << finding.what;
            },
            error);
        EXPECT_TRUE(opened) << rows[row].name << " cannot be opened: " << error;
    }
    EXPECT_EQ(gallery.Game().ServerFindings(), "");
}

}  // namespace
}  // namespace gallery_test
