// A started system and renderer whose flushes keep the draw items instead of painting them, so that
// widget drawing can be checked item by item.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "engine/render/draw_item.h"
#include "engine/render/font.h"
#include "engine/render/image.h"
#include "engine/render/image_frame.h"
#include "engine/render/picture.h"
#include "engine/render/render2d.h"
#include "engine/system/system.h"
#include "host/testing.h"

namespace game_test {

// Every ASCII glyph is 5 pixels wide and 8 tall, its ink filling the frame; one pixel between glyphs.
// "..." is 17 wide.
inline void FillMonospaceFont(lumora::Font& font) {
    lumora::RefPtr<lumora::Image> image = lumora::Image::Create();
    font.glyph_frames[0].resize(95);
    for (lumora::i32 index = 0; index < 95; ++index) {
        lumora::ImageFrame& frame = font.glyph_frames[0][index];
        frame.image = image;
        frame.w = 5;
        frame.h = 8;
        font.glyph_w[index] = 5;
        font.glyph_h[index] = 8;
        font.glyph_metrics[index].left = 0;
        font.glyph_metrics[index].right = 4;
        font.glyph_metrics[index].top = 7;
    }
    font.line_height = 8;
    font.char_spacing = 1;
    font.file_char_spacing = 1;
}

class GuiRenderTest : public testing::Test {
protected:
    static constexpr lumora::i32 kPoolSize = 0x159000;

    void SetUp() override {
        system_.Init("Duskmere", kPoolSize);
        ASSERT_TRUE(render_.Init(5, 6, 5));
        // Without a back buffer a flush sorts and empties the list without painting.
        back_buffer_ = render_.back_buffer;
        render_.back_buffer = nullptr;
        ClearItems();
    }
    void TearDown() override {
        render_.back_buffer = back_buffer_;
        system_.Shutdown();
        host::test::ResetAll();
    }

    // Marks every item slot unused.
    void ClearItems() {
        for (lumora::i32 i = 0; i < lumora::Render2D::kMaxItems; ++i)
            render_.items[i].kind = 0;
    }

    // The items of the last flush (or still queued), in submission order.
    std::vector<lumora::DrawItem> Items() const {
        std::vector<lumora::DrawItem> items;
        for (lumora::i32 i = 0; i < lumora::Render2D::kMaxItems && render_.items[i].kind != 0; ++i)
            items.push_back(render_.items[i]);
        return items;
    }

    // A one-piece picture of a w x h frame, its pivot at its top-left corner.
    const lumora::Picture* MakePicture(lumora::i16 w, lumora::i16 h) {
        lumora::ImageFrame& frame = frames_.emplace_back();
        frame.w = w;
        frame.h = h;
        lumora::Picture& picture = pictures_.emplace_back();
        picture.frame = &frame;
        picture.UpdateCorners();
        return &picture;
    }

    host::test::TempProgramFolder folder_;
    lumora::System system_;
    lumora::Render2D render_;
    lumora::u32* back_buffer_ = nullptr;
    std::deque<lumora::ImageFrame> frames_;
    std::deque<lumora::Picture> pictures_;
};

// Top-left corner and size of a drawn upright item.
struct Placed {
    lumora::i16 x, y, w, h;
    bool operator==(const Placed& other) const {
        return x == other.x && y == other.y && w == other.w && h == other.h;
    }
};

inline Placed PlacedOf(const lumora::DrawItem& item) {
    const lumora::i16* c = item.item_corners;
    return Placed{c[0], c[1], static_cast<lumora::i16>(c[4] - c[0]), static_cast<lumora::i16>(c[5] - c[1])};
}

inline std::ostream& operator<<(std::ostream& out, const Placed& placed) {
    return out << "(" << placed.x << "," << placed.y << " " << placed.w << "x" << placed.h << ")";
}

}  // namespace game_test
