// dm-gallery FOLDER: one PNG per window, language and screen into FOLDER, and every finding of the
// gallery's checks on the standard output; status 1 when a window could not be opened or has findings.
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/gallery/gallery.h"
#include "tools/gallery/png_file.h"

// Runs every row of the gallery's window table through one started Gallery and turns the outcome
// into files, lines of text and an exit status. Start has to succeed before the first Capture,
// which hands each finished shot to a callback that writes the picture and prints and counts its
// findings. A window that fails to open is counted and the loop goes on, so one run covers the
// whole table. A wrong argument count exits with 2, apart from the 1 that stands for a failed
// start, findings or unopened windows.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: dm-gallery FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    // Passing an error code selects the overload that reports a file system failure through it
    // instead of throwing.
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    gallery::Gallery gallery;
    std::string error;
    if (!gallery.Start(error)) {
        std::fprintf(stderr, "dm-gallery: %s\n", error.c_str());
        return 1;
    }
    int pictures = 0;
    int findings = 0;
    int failures = 0;
    const auto& rows = gallery::GalleryWindows();
    for (size_t row = 0; row < rows.size(); ++row) {
        const bool opened = gallery.Capture(
            static_cast<int>(row),
            [&](const gallery::Shot& shot) {
                const std::filesystem::path file = folder / (shot.FileStem() + ".png");
                const auto& screen = shot.screen;
                if (!gallery::WritePng(file.string(), screen.width, screen.height, shot.pixels))
                    std::fprintf(stderr, "dm-gallery: cannot write %s\n", file.c_str());
                ++pictures;
                for (const gallery::Finding& finding : shot.findings) {
                    std::printf("%s: %s: %s\n", shot.Label().c_str(), finding.window.c_str(),
                                finding.what.c_str());
                    ++findings;
                }
            },
            error);
        if (!opened) {
            std::printf("%s: cannot be opened: %s\n", rows[row].name, error.c_str());
            ++failures;
        }
    }
    std::printf("%d pictures in %s, %d findings, %d windows not opened\n", pictures, folder.c_str(), findings,
                failures);
    return findings == 0 && failures == 0 ? 0 : 1;
}
