// PNG files of the back buffer: 8-bit RGB, no interlace.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gallery {

// The PNG of a width x height picture of 0x00RRGGBB pixels, row-major.
std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint32_t>& pixels);
// False when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels);

}  // namespace gallery
