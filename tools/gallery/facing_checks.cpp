// The hero's facings: dolls drawn alone in each direction into a cleared box of the back buffer and
// compared.
#include "tools/gallery/facing_checks.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>

#include "engine/render/picture.h"
#include "engine/render/render2d.h"
#include "sources/Actors/Player.h"
#include "sources/Animation/DrawDollLayers.h"
#include "sources/Animation/HeroAnimationDB.h"
#include "sources/Animation/HeroDoll.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuHeroCreate.h"
#include "sources/GlobalData.h"
#include "tools/gallery/gallery_game.h"

namespace gallery {
namespace {

using lumora::i16;
using lumora::Picture;
using lumora::u8;

constexpr const char* kDirectionNames[4] = {"left", "right", "up", "down"};
constexpr const char* kLayerNames[kHeroLayerCount] = {"body",
                                                      "shield",
                                                      "cloak",
                                                      "helmet",
                                                      "head",
                                                      "hair",
                                                      "ears",
                                                      "hands",
                                                      "legs",
                                                      "one-handed weapon",
                                                      "right-hand weapon",
                                                      "left-hand weapon",
                                                      "two-handed weapon",
                                                      "bow",
                                                      "bow effect",
                                                      "crossbow",
                                                      "shadow",
                                                      "blood"};
// The shadow lies under the feet alike from every side.
constexpr u8 kShadowLayer = 16;

// The animations compared, as the doll's state keys: idle, walking and the main hand's strike.
constexpr struct {
    u8 state;
    const char* name;
} kStates[] = {{0, "idle"}, {1, "walking"}, {2, "strike"}};

// The hand context a layer is worn in: the weapon layers their own, the shield's, empty hands else.
u8 ContextOf(u8 layer) {
    switch (layer) {
        case 1:
            return AniContext::Shield;
        case 10:
            return AniContext::Right;
        case 11:
            return AniContext::Left;
        case 12:
            return AniContext::Both;
        case 13:
        case 14:
            return AniContext::Bow;
        case 15:
            return AniContext::Crossbow;
        default:
            return AniContext::Empty;
    }
}

// Draws a doll at a fixed place of the back buffer, over a cleared box that holds the whole doll, and reads
// the box back. The renderer's visible area is the whole screen meanwhile and put back afterwards.
class DollCamera {
public:
    static constexpr i16 kX = kDollHalfWidth;
    static constexpr i16 kY = kDollAbove;
    static constexpr int kWidth = 2 * kDollHalfWidth;
    static constexpr int kHeight = kDollAbove + kDollBelow;
    static constexpr uint32_t kBackground = 0xF81F;  // magenta: no doll is drawn in it

    explicit DollCamera(lumora::Render2D& render)
        : render_(render),
          saved_{render.viewport_x, render.viewport_y, render.viewport_w, render.viewport_h} {
        render_.SetViewport(0, 0, render_.width, render_.height);
    }
    ~DollCamera() { render_.SetViewport(saved_[0], saved_[1], saved_[2], saved_[3]); }
    DollCamera(const DollCamera&) = delete;
    DollCamera& operator=(const DollCamera&) = delete;

    // The box's pixels after draw put its doll at (kX, kY); empty when the doll drew nothing.
    std::vector<uint32_t> Shoot(const std::function<void()>& draw) {
        for (int y = 0; y < kHeight; ++y)
            std::fill_n(render_.back_buffer + static_cast<size_t>(y) * render_.width, kWidth, kBackground);
        draw();
        render_.Flush();
        std::vector<uint32_t> box;
        bool drawn = false;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const uint32_t pixel =
                    render_.back_buffer[static_cast<size_t>(y) * render_.width + x] & 0xFFFF;
                drawn = drawn || pixel != kBackground;
                box.push_back(pixel);
            }
        }
        return drawn ? box : std::vector<uint32_t>{};
    }

private:
    lumora::Render2D& render_;
    lumora::i32 saved_[4];
};

// "left and right, up and down".
std::string PairsText(const std::set<std::pair<int, int>>& pairs) {
    std::string text;
    size_t i = 0;
    for (const auto& [a, b] : pairs) {
        text += i == 0 ? "" : (i + 1 == pairs.size() ? " and " : ", ");
        text += std::string(kDirectionNames[a]) + "/" + kDirectionNames[b];
        ++i;
    }
    return text;
}

// Adds the pairs of directions whose pictures are alike (both drawn); true when there is one.
bool AddAlike(const std::vector<uint32_t> (&shots)[4], std::set<std::pair<int, int>>& alike) {
    bool found = false;
    for (int a = 0; a < 4; ++a) {
        for (int b = a + 1; b < 4; ++b) {
            if (!shots[a].empty() && shots[a] == shots[b]) {
                alike.insert({a, b});
                found = true;
            }
        }
    }
    return found;
}

// Every item graphic of every layer but the shadow, in each direction and animation frame by frame.
void CheckLayers(GlobalData& data, DollCamera& camera, const std::string& window,
                 std::vector<Finding>& findings) {
    HeroAnimationDB& db = *data.hero_animation_db;
    std::set<std::pair<u8, i16>> graphics;  // (layer, item graphic id)
    for (const HeroFrameEntry& entry : db.frame_table.entries) {
        const u8 layer = entry.sprite_layer == kHeroOneHandedSpriteLayer ? 10 : entry.sprite_layer;
        if (layer != kShadowLayer)
            graphics.insert({layer, entry.item_graphic_id});
    }
    for (const auto& [layer, id] : graphics) {
        std::set<std::pair<int, int>> alike;
        std::set<std::string> where;
        for (const auto& state : kStates) {
            Picture** runs[4] = {};
            for (u8 direction = 0; direction < 4; ++direction)
                runs[direction] = db.FindFrames(layer, direction, state.state, ContextOf(layer));
            for (int frame = 1;; ++frame) {
                std::vector<uint32_t> shots[4];
                bool any = false;
                for (u8 direction = 0; direction < 4; ++direction) {
                    Picture** run = runs[direction];
                    if (!run || std::find(run + 1, run + frame + 1, nullptr) != run + frame + 1)
                        continue;
                    any = true;
                    HeroDoll doll;
                    doll.Bind(&db, data.render);
                    doll.SetFaction(1);
                    doll.SetLayer(id, layer, HeroDoll::kNoTint);
                    doll.layers[layer].Set(run, 0);
                    doll.layers[layer].current_frame = run[frame];
                    shots[direction] = camera.Shoot([&] {
                        DrawDollLayers(&data, doll, DollCamera::kX, DollCamera::kY, 0, -1, lumora::kFixedOne,
                                       lumora::kFixedOne, 0, 0, lumora::ColorShift{}, lumora::ColorShift{},
                                       255, 0xFFFF);
                    });
                }
                if (!any)
                    break;
                if (AddAlike(shots, alike))
                    where.insert(state.name);
            }
        }
        if (alike.empty())
            continue;
        std::string states;
        for (const std::string& name : where)
            states += (states.empty() ? "" : ", ") + name;
        findings.push_back({window, "item graphic " + std::to_string(id) + " of the doll's " +
                                        kLayerNames[layer] + " is drawn alike facing " + PairsText(alike) +
                                        " (" + states + ")"});
    }
}

// The previews as the window shows them, each facing its own way.
void CheckPreviews(MenuHeroCreate& menu, DollCamera& camera, const std::string& window,
                   std::vector<Finding>& findings) {
    std::vector<uint32_t> shots[4];
    for (Player* preview : menu.previews) {
        const lumora::i32 direction = preview->direction;
        if (direction < 0 || direction > 3)
            continue;
        const FixedPoint place = preview->PixelPosition();
        preview->SetPixelPosition(
            FixedPoint{DollCamera::kX * lumora::kFixedOne, DollCamera::kY * lumora::kFixedOne});
        shots[direction] = camera.Shoot([preview] { preview->DrawDoll(); });
        preview->SetPixelPosition(place);
    }
    std::set<std::pair<int, int>> alike;
    if (AddAlike(shots, alike))
        findings.push_back({window, "the previews are drawn alike facing " + PairsText(alike)});
}

}  // namespace

std::vector<Finding> CheckHeroFacings(GalleryGame& game, const std::string& window) {
    std::vector<Finding> findings;
    MenuHeroCreate* menu = game.Gui().menu_hero_create;
    GlobalData& data = game.Data();
    if (!menu || !menu->Visible() || !data.hero_animation_db || !data.render || !data.render->back_buffer)
        return findings;
    DollCamera camera(*data.render);
    CheckPreviews(*menu, camera, window, findings);
    CheckLayers(data, camera, window, findings);
    return findings;
}

}  // namespace gallery
