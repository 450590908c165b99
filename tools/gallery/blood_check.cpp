// The heroes' blood: the blood pictures' colours looked for in the doll rectangles of the shown heroes.
#include "tools/gallery/blood_check.h"

#include <iterator>
#include <set>

#include "engine/core/color.h"
#include "engine/render/image.h"
#include "engine/render/render2d.h"
#include "sources/Actors/Player.h"
#include "sources/Animation/DrawDollLayers.h"
#include "sources/Animation/HeroAnimationDB.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/HeroChooseBlock.h"
#include "sources/GameGui/MenuChar.h"
#include "sources/GameGui/MenuHeroChoose.h"
#include "sources/GameGui/MenuHeroCreate.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"
#include "tools/gallery/gallery_game.h"
#include "tools/gallery/picture_words.h"

namespace gallery {
namespace {

// Takes the colours of one layer's pictures out of the hero animation table, turns them into
// screen pixel values and counts them inside the rectangles of the heroes' dolls in a screenshot.
// CheckHeroBlood leads: it builds the colour set, gathers the dolls of the visible windows and the
// world, keeps the idle and moving heroes and hands their rectangles to FindBloodOnDolls. That
// last step works on its arguments alone, so it can run on a hand-made screen and colour set
// without a game.
constexpr lumora::u8 kBloodLayer = 17;
// Compared with an alpha byte of 0 to 255: a texel of alpha 127 is left out, one of 128 counts.
constexpr uint32_t kOpaqueAlpha = 128;

// A hero's doll as drawn, its feet at (x, y) on the screen.
struct ShownDoll {
    // Borrowed from a window or the world's actors, so the list holds only while the game stays
    // unchanged.
    const Player* hero;
    int x, y;
    std::string what;
};

// The colours of the blood layer's pictures as the screenshot shows them when drawn untinted.
std::set<uint32_t> BloodColours(const HeroAnimationDB& db) {
    std::set<uint32_t> colours;
    for (const HeroFrameEntry& entry : db.frame_table.entries) {
        const lumora::Image* image = entry.frame.image.Get();
        if (entry.sprite_layer != kBloodLayer || !image)
            continue;
        const Texels texels = FrameTexels(entry.frame);
        for (const uint32_t word : texels.words) {
            // The alpha lies in bits 16 to 23, above the colour: 0x7F0F00 has alpha 0x7F, which is
            // 127, and is skipped.
            if ((word >> 16 & 0xFF) < kOpaqueAlpha)
                continue;
            // With indices the low 16 bits are already the colour; without them the low 12 bits
            // hold four per channel and are widened to 565 first. Both then pass through
            // ScreenPixel, so they can be compared directly with the screenshot's words.
            colours.insert(GalleryGame::ScreenPixel(image->indices ? word & 0xFFFF
                                                                   : lumora::Color444To565(word & 0x0FFF)));
        }
    }
    return colours;
}

void AddMenuDoll(std::vector<ShownDoll>& dolls, const Player* hero, const std::string& what) {
    if (!hero)
        return;
    const FixedPoint& feet = hero->PixelPosition();
    // The position has 16 fraction bits, which the shift drops: 0x00648000, or 100.5, becomes 100.
    // A menu's doll already stands in screen coordinates, so no camera is subtracted.
    dolls.push_back({hero, feet.x >> 16, feet.y >> 16, what});
}

// Every hero doll the shown windows and the world draw.
std::vector<ShownDoll> ShownDolls(GalleryGame& game) {
    std::vector<ShownDoll> dolls;
    GameGui& gui = game.Gui();
    if (const MenuHeroChoose* menu = gui.menu_hero_choose; menu && menu->Visible()) {
        for (size_t i = 0; i < std::size(menu->hero_blocks); ++i) {
            const HeroChooseBlock& block = menu->hero_blocks[i];
            if (block.Visible())
                AddMenuDoll(dolls, block.player, "the hero choice's doll " + std::to_string(i + 1));
        }
    }
    if (const MenuHeroCreate* menu = gui.menu_hero_create; menu && menu->Visible()) {
        for (size_t i = 0; i < menu->previews.size(); ++i)
            AddMenuDoll(dolls, menu->previews[i], "the hero creation's preview " + std::to_string(i + 1));
    }
    if (const MenuChar* menu = gui.menu_char; menu && menu->Visible())
        AddMenuDoll(dolls, &menu->preview, "the character window's doll");
    const GamePlay* play = game.Play();
    if (play && play->state == GamePlayState::InGame) {
        for (auto it = play->actors.begin(); it != play->actors.end(); ++it) {
            const Player* hero = AsPlayer(it->value);
            if (!hero)
                continue;
            const FixedPoint& feet = hero->PixelPosition();
            // The world's positions are moved by the camera, which is in whole pixels: a hero at x
            // 1000 with the camera at 700 is drawn at 300.
            dolls.push_back({hero, (feet.x >> 16) - play->camera.x, (feet.y >> 16) - play->camera.y,
                             "the world's hero " + std::to_string(it->key)});
        }
    }
    return dolls;
}

}  // namespace

std::vector<Finding> FindBloodOnDolls(const std::string& window, const ScreenPixels& screen,
                                      const std::set<uint32_t>& blood,
                                      const std::vector<DollOnScreen>& dolls) {
    std::vector<Finding> findings;
    for (const DollOnScreen& doll : dolls) {
        // Cut to the screen before the loops, so that At is asked only for pixels the screenshot
        // has; x1 and y1 are exclusive.
        const lumora::Rect rect = screen.Cut(doll.rect);
        int shown = 0;
        for (int y = rect.y0; y < rect.y1; ++y) {
            for (int x = rect.x0; x < rect.x1; ++x)
                shown += blood.count(screen.At(x, y)) ? 1 : 0;
        }
        // One matching pixel is enough, and a doll gives one finding however many it shows.
        if (shown > 0)
            findings.push_back({window, doll.what + ", " + (doll.walking ? "walking" : "idle") + ", shows " +
                                            std::to_string(shown) +
                                            " pixels of the blood colour in its doll rectangle " +
                                            RectText(rect)});
    }
    return findings;
}

std::vector<Finding> CheckHeroBlood(GalleryGame& game, const std::string& window,
                                    const std::vector<uint32_t>& pixels) {
    const GlobalData& data = game.Data();
    if (!data.hero_animation_db || !data.render)
        return {};
    const std::set<uint32_t> blood = BloodColours(*data.hero_animation_db);
    const int w = data.render->width, h = data.render->height;
    // ScreenPixels is given only the width, so a pixel count that doesn't fit the render size
    // would put rows in the wrong place. An empty result therefore also stands for a check that
    // couldn't be made.
    if (blood.empty() || pixels.size() != static_cast<size_t>(w) * static_cast<size_t>(h))
        return {};
    std::vector<DollOnScreen> standing;
    for (const ShownDoll& doll : ShownDolls(game)) {
        // A hero in any other state is passed over, as only standing and walking ones are expected
        // to look whole.
        const lumora::i32 state = doll.hero->c_actor.state;
        if (state != State_Idle && state != State_Move)
            continue;
        standing.push_back({doll.what, state == State_Move,
                            HeldRect(doll.x - kDollHalfWidth, doll.y - kDollAbove, doll.x + kDollHalfWidth,
                                     doll.y + kDollBelow)});
    }
    return FindBloodOnDolls(window, ScreenPixels{&pixels, w}, blood, standing);
}

}  // namespace gallery
