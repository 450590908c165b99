// A small screen for the gallery's recorder and checks: a system, a direct-colour renderer with its back
// buffer, the demo's "fonts/sorvel_7" and pictures of one colour or drawn on a canvas, under a root widget
// whose children are drawn as the GUI draws them.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "engine/pack/pack_dir.h"
#include "engine/render/font.h"
#include "engine/render/image.h"
#include "engine/render/image_frame.h"
#include "engine/render/picture.h"
#include "engine/render/render2d.h"
#include "engine/system/system.h"
#include "host/testing.h"
#include "sources/GameGui/Widget.h"
#include "tests/engine/render/sprite_fixture.h"
#include "tools/gallery/draw_record.h"
#include "tools/gallery/window_checks.h"
#include "tools/gamedata/canvas.h"
#include "tools/gamedata/fixtures.h"
#include "tools/gamedata/pack_builder.h"

namespace gallery_test {

using lumora::i16;

// Opaque colours and a colour at a third of full opacity, in the palette form of direct colour.
constexpr lumora::u32 kOpaqueWhite = 0xFF0000 | 0xFFFF;
constexpr lumora::u32 kOpaqueBlue = 0xFF0000 | 0x001F;
constexpr lumora::u32 kFaintBlue = 0x550000 | 0x001F;

// Draws one picture at an offset from its own top-left corner, whatever its size.
class PictureAt : public Widget {
public:
    void Draw(lumora::Render2D* render) override {
        lumora::Picture params;
        params.x = static_cast<i16>(screen_x + dx);
        params.y = static_cast<i16>(screen_y + dy);
        render->DrawPicture(params, picture, 0, nullptr);
        render->Flush();
        DrawChildren(render);
    }
    const lumora::Picture* picture = nullptr;
    i16 dx = 0;
    i16 dy = 0;
};

// No finding when `expected` is null; else exactly one, of the window named "window", whose text holds
// `expected`.
inline void ExpectFinding(const std::vector<gallery::Finding>& findings, const char* expected) {
    std::string told;
    for (const gallery::Finding& finding : findings)
        told += finding.window + ": " + finding.what + "\n";
    if (!expected) {
        EXPECT_TRUE(findings.empty()) << told;
        return;
    }
    ASSERT_EQ(findings.size(), 1u) << told;
    EXPECT_NE(findings[0].what.find(expected), std::string::npos) << told;
    EXPECT_EQ(findings[0].window, "window");
}

// Its helpers are public: the checks' table builds windows through them.
class GalleryScreenTest : public testing::Test {
public:
    void SetUp() override {
        host::test::ResetAll();
        host::test::SetModuleFileName((std::string(folder_.path()) + "program").c_str());
        system_.Init("Duskmere", 0x159000);
        gamedata::PackBuilder pack;
        gamedata::fixtures::AddFont(pack, "fonts/sorvel_7");
        pack.WriteTo(folder_.path(), gamedata::PackWriter::Compression::kStored);
        pack_ = std::make_unique<lumora::PackDir>(&system_);
        ASSERT_TRUE(pack_->OpenPack(lumora::WString(u"duskmere.pak")));
        system_.SetPackDir(pack_.get());
        ASSERT_TRUE(render_.Init(320, 240, 5, 6, 5));
        render_.EnableDirectColor();
        render_.SetViewport(0, 0, 320, 240);
        ASSERT_EQ(lumora::Font::Load(lumora::String("fonts/sorvel_7"), &font_, &render_), 1);
        root_.SetSize(320, 240);
    }
    void TearDown() override {
        recorder_.Stop();
        root_.RemoveAllChildren();
        font_.Clear();
        font_.images.clear();
        pictures_.clear();
        frames_.clear();
        render_.ReleaseImages();
        system_.SetPackDir(nullptr);
        pack_.reset();
        system_.Shutdown();
        host::test::ResetAll();
    }

    // A w x h picture of one palette colour (transparent where the colour's alpha is 0).
    const lumora::Picture* Solid(int w, int h, lumora::u32 colour) {
        return Drawn(gamedata::Canvas(w, h), [colour](int, int) { return colour; });
    }
    // A w x h frame of one opaque colour, `rim` pixels wide, open inside.
    const lumora::Picture* Rim(int w, int h, int rim, lumora::u32 colour) {
        return Drawn(gamedata::Canvas(w, h), [=](int x, int y) {
            return x < rim || y < rim || x >= w - rim || y >= h - rim ? colour : 0u;
        });
    }
    // The canvas's picture, its ARGB pixels as palette colours.
    const lumora::Picture* FromCanvas(const gamedata::Canvas& canvas) {
        return Drawn(canvas, [&canvas](int x, int y) {
            const lumora::u32 argb = canvas.At(x, y);
            if ((argb >> 24) == 0)
                return 0u;
            const lumora::u32 r = argb >> 19 & 31, g = argb >> 10 & 63, b = argb >> 3 & 31;
            return (argb >> 24) << 16 | r << 11 | g << 5 | b;
        });
    }

    // Draws the root's children as the GUI root draws its menus, recorded.
    const gallery::DrawRecord& Record() {
        render_.Clear();
        recorder_.Start(&render_);
        for (Widget* child : root_.Children())
            Widget::DrawObserved(child, &render_);
        render_.Flush();
        recorder_.Stop();
        return recorder_.Record();
    }

    host::test::TempProgramFolder folder_;
    lumora::System system_;
    lumora::Render2D render_;
    std::unique_ptr<lumora::PackDir> pack_;
    lumora::Font font_;
    Widget root_;
    gallery::DrawRecorder recorder_;

private:
    template <typename Colour>
    const lumora::Picture* Drawn(const gamedata::Canvas& canvas, Colour colour_at) {
        int side_w = 1, side_h = 1;
        while (side_w < canvas.width())
            side_w <<= 1;
        while (side_h < canvas.height())
            side_h <<= 1;
        std::vector<lumora::u32> palette = {0};
        std::vector<lumora::u8> indices(static_cast<size_t>(side_w * side_h), 0);
        bool blended = false;
        for (int y = 0; y < canvas.height(); ++y) {
            for (int x = 0; x < canvas.width(); ++x) {
                const lumora::u32 colour = colour_at(x, y);
                if ((colour >> 16) == 0)
                    continue;
                blended = blended || (colour >> 16) != 0xFF;
                auto found = std::find(palette.begin(), palette.end(), colour);
                if (found == palette.end())
                    found = palette.insert(palette.end(), colour);
                indices[static_cast<size_t>(y * side_w + x)] =
                    static_cast<lumora::u8>(found - palette.begin());
            }
        }
        lumora::ImageFrame& frame = frames_.emplace_back();
        lumora::test::SetFrame(
            frame,
            lumora::test::MakeIndexedImage(
                side_w, side_h, {palette},
                [&](int x, int y) { return indices[static_cast<size_t>(y * side_w + x)]; }),
            0, 0, canvas.width(), canvas.height(), 0x80000000u | (blended ? 0x40000000u : 0u));
        lumora::Picture& picture = pictures_.emplace_back();
        picture.frame = &frame;
        picture.UpdateCorners();
        return &picture;
    }

    std::deque<lumora::ImageFrame> frames_;
    std::deque<lumora::Picture> pictures_;
};

}  // namespace gallery_test
