// Golden pictures of the drawing tests: the back buffer as a binary PPM, stored bzip2-compressed under
// tests/engine/render/golden/ and compared byte for byte. DM_UPDATE_GOLDEN set to a non-empty value in the
// environment rewrites the stored picture instead of comparing.
#pragma once

#include <bzlib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/render/render2d.h"
#include "tools/gamedata/bytes.h"
#include "tools/gamedata/bzip2.h"

namespace lumora::test {

// The rectangle (x, y, w, h) of the back buffer as a binary PPM, its colours widened as the screen shows
// them: RGB565 channels with their top bits repeated, or 4444 colour nibbles weighted by the alpha nibble.
inline std::string BackBufferPpm(const Render2D& render, int x, int y, int w, int h) {
    std::string out = "P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
    for (int row = y; row < y + h; ++row)
        for (int col = x; col < x + w; ++col) {
            const u32 c = render.back_buffer[row * render.width + col] & 0xFFFF;
            u32 r, g, b;
            if (render.IsDirectColor()) {
                r = c >> 11 & 31, g = c >> 5 & 63, b = c & 31;
                r = r << 3 | r >> 2, g = g << 2 | g >> 4, b = b << 3 | b >> 2;
            } else {
                const u32 a = (c >> 12) + 1;
                r = ((c >> 8 & 15) * a / 16) * 17, g = ((c >> 4 & 15) * a / 16) * 17,
                b = ((c & 15) * a / 16) * 17;
            }
            out += static_cast<char>(r), out += static_cast<char>(g), out += static_cast<char>(b);
        }
    return out;
}

// Compares the picture with the stored "<name>.ppm.bz2", or rewrites that file (and skips the test) when
// DM_UPDATE_GOLDEN is set. A mismatch leaves the drawn picture in the test's temporary directory.
inline void ExpectMatchesGolden(const std::string& name, const std::string& picture) {
    const std::string path = std::string(DM_GOLDEN_DIR) + "/" + name + ".ppm.bz2";
    const char* update = std::getenv("DM_UPDATE_GOLDEN");
    if (update && *update) {
        gamedata::Bytes packed;
        ASSERT_TRUE(
            gamedata::Bzip2Compress({reinterpret_cast<const uint8_t*>(picture.data()), picture.size()},
                                    gamedata::Bzip2Bound(picture.size()), packed));
        ASSERT_TRUE(gamedata::WriteFileBytes(path, packed));
        GTEST_SKIP() << "golden picture written: " << path;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << "missing " << path << " (DM_UPDATE_GOLDEN=1 writes it)";
    std::stringstream packed;
    packed << in.rdbuf();
    std::string stored = packed.str();
    std::string golden(picture.size() + 1, '\0');
    unsigned int length = static_cast<unsigned int>(golden.size());
    ASSERT_EQ(BZ2_bzBuffToBuffDecompress(golden.data(), &length, stored.data(),
                                         static_cast<unsigned int>(stored.size()), 0, 0),
              BZ_OK);
    golden.resize(length);
    if (golden != picture) {
        const std::string drawn = testing::TempDir() + name + ".ppm";
        std::ofstream(drawn, std::ios::binary) << picture;
        int differing = 0;
        for (size_t i = 0; i < std::min(golden.size(), picture.size()); i += 3)
            differing += golden.compare(i, 3, picture, i, 3) != 0;
        ADD_FAILURE() << name << ": " << differing << " pixels differ from " << path << "; drawn: " << drawn;
    }
}

}  // namespace lumora::test
