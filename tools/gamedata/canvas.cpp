// ARGB drawing surface.
#include "tools/gamedata/canvas.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace gamedata {

Canvas::Canvas(int width, int height, uint32_t fill) : width_(width), height_(height) {
    if (width < 0 || height < 0)
        throw std::invalid_argument("Canvas size is negative");
    pixels_.assign(static_cast<size_t>(width) * height, fill);
}

uint32_t Canvas::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return 0;
    return pixels_[static_cast<size_t>(y) * width_ + x];
}

void Canvas::Set(int x, int y, uint32_t argb) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    pixels_[static_cast<size_t>(y) * width_ + x] = argb;
}

void Canvas::FillRect(int x, int y, int w, int h, uint32_t argb) {
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min(x + w, width_), y1 = std::min(y + h, height_);
    for (int row = y0; row < y1; ++row)
        for (int col = x0; col < x1; ++col)
            pixels_[static_cast<size_t>(row) * width_ + col] = argb;
}

void Canvas::DrawRect(int x, int y, int w, int h, uint32_t argb) {
    if (w <= 0 || h <= 0)
        return;
    FillRect(x, y, w, 1, argb);
    FillRect(x, y + h - 1, w, 1, argb);
    FillRect(x, y, 1, h, argb);
    FillRect(x + w - 1, y, 1, h, argb);
}

void Canvas::DrawLine(int x0, int y0, int x1, int y1, uint32_t argb) {
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        Set(x0, y0, argb);
        if (x0 == x1 && y0 == y1)
            break;
        int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x0 += sx;
        }
        if (twice <= dx) {
            error += dx;
            y0 += sy;
        }
    }
}

void Canvas::FillCircle(int cx, int cy, int radius, uint32_t argb) {
    // Compared in doubled coordinates so that pixel centres need no fractions.
    long long limit = 4LL * radius * radius + 4LL * radius;
    for (int y = cy - radius; y <= cy + radius; ++y)
        for (int x = cx - radius; x <= cx + radius; ++x) {
            long long dx = 2LL * (x - cx), dy = 2LL * (y - cy);
            if (dx * dx + dy * dy <= limit)
                Set(x, y, argb);
        }
}

void Canvas::VerticalGradient(int x, int y, int w, int h, uint32_t top, uint32_t bottom) {
    for (int row = 0; row < h; ++row) {
        uint32_t color = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            int a = (top >> shift) & 0xFF, b = (bottom >> shift) & 0xFF;
            int value = h == 1 ? a : a + (b - a) * row / (h - 1);
            color |= static_cast<uint32_t>(value) << shift;
        }
        FillRect(x, y + row, w, 1, color);
    }
}

void Canvas::Blit(const Canvas& source, int x, int y) {
    for (int row = 0; row < source.height_; ++row)
        for (int col = 0; col < source.width_; ++col)
            Set(x + col, y + row, source.At(col, row));
}

void Canvas::Draw(const Canvas& source, int x, int y) {
    for (int row = 0; row < source.height_; ++row)
        for (int col = 0; col < source.width_; ++col) {
            uint32_t pixel = source.At(col, row);
            if (pixel >> 24)
                Set(x + col, y + row, pixel);
        }
}

Canvas Canvas::Crop(int x, int y, int w, int h) const {
    Canvas result(w, h);
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col)
            result.Set(col, row, At(x + col, y + row));
    return result;
}

Canvas Canvas::Mirrored() const {
    Canvas result(width_, height_);
    for (int row = 0; row < height_; ++row)
        for (int col = 0; col < width_; ++col)
            result.Set(width_ - 1 - col, row, At(col, row));
    return result;
}

Canvas Canvas::Rows(const std::vector<int>& rows) const {
    Canvas result(width_, static_cast<int>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i)
        result.Blit(Crop(0, rows[i], width_, 1), 0, static_cast<int>(i));
    return result;
}

InkBox FindInk(const Canvas& canvas) {
    InkBox ink{canvas.width(), canvas.height(), -1, -1};
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (canvas.At(x, y) >> 24) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

}  // namespace gamedata
