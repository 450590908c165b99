// ARGB drawing surface for procedurally drawn pictures and glyphs, before they are encoded as images.
#pragma once

#include <cstdint>
#include <vector>

namespace gamedata {

// Pixels are 0xAARRGGBB, row-major; alpha 0 is transparent. Drawing outside the canvas is clipped.
class Canvas {
public:
    Canvas() = default;
    Canvas(int width, int height, uint32_t fill = 0);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint32_t>& pixels() const { return pixels_; }
    bool empty() const { return width_ == 0 || height_ == 0; }

    // The pixel at (x, y); transparent outside the canvas.
    uint32_t At(int x, int y) const;
    void Set(int x, int y, uint32_t argb);

    void FillRect(int x, int y, int w, int h, uint32_t argb);
    // A one-pixel outline of the rectangle.
    void DrawRect(int x, int y, int w, int h, uint32_t argb);
    // Both end points included.
    void DrawLine(int x0, int y0, int x1, int y1, uint32_t argb);
    // Pixels whose centre lies within `radius` of (cx, cy).
    void FillCircle(int cx, int cy, int radius, uint32_t argb);
    // Rows blend linearly from `top` to `bottom`, every channel including alpha.
    void VerticalGradient(int x, int y, int w, int h, uint32_t top, uint32_t bottom);
    // Copies every pixel of `source` to (x, y), transparent ones included.
    void Blit(const Canvas& source, int x, int y);
    // Copies the non-transparent pixels of `source` to (x, y).
    void Draw(const Canvas& source, int x, int y);
    // A copy of the rectangle; parts outside the canvas come out transparent.
    Canvas Crop(int x, int y, int w, int h) const;
    // A copy turned left to right.
    Canvas Mirrored() const;
    // The canvas of the listed rows, top to bottom in the list's order; a row may be listed more than once.
    Canvas Rows(const std::vector<int>& rows) const;

    bool operator==(const Canvas& other) const = default;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint32_t> pixels_;
};

// The bounding box of a canvas's non-transparent pixels.
struct InkBox {
    int left, top, right, bottom;  // inclusive bounds; right < left when there is no ink

    bool empty() const { return right < left; }
};

InkBox FindInk(const Canvas& canvas);

}  // namespace gamedata
