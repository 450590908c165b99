// The HUD widgets' fixture: a renderer that keeps its draw items, the shared GUI pictures as plain test
// pictures of known sizes, item icons, a monospace font, and the global data record that joins them.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "sources/Actors/BaseActor.h"
#include "sources/GameGraphics.h"
#include "sources/GlobalData.h"
#include "sources/GuiPictureId.h"
#include "sources/Tables/IconsTable.h"
#include "tests/sources/GameGui/gui_render_fixture.h"

namespace game_test {

// Sizes of the test pictures the HUD's layouts and bars depend on; every other slot is 16 x 16.
inline const std::map<GuiPictureId, std::pair<lumora::i16, lumora::i16>>& HudPictureSizes() {
    static const std::map<GuiPictureId, std::pair<lumora::i16, lumora::i16>> sizes = {
        {GPI_FR_SLOT, {34, 34}},        {GPI_FR_SLOT_FOCUSED, {34, 34}},
        {GPI_FR_SLOT_DUR, {34, 36}},    {GPI_FR_SLOT_FOCUSED_DUR, {34, 36}},
        {GPI_BCK_ITEM, {30, 30}},       {GPI_PX_BLACK, {1, 1}},
        {GPI_DURABILITY, {1, 1}},       {GPI_ENERGY_HEALTH, {1, 3}},
        {GPI_ENERGY_MAGIC, {1, 3}},     {GPI_ENERGY_HEALTH_M, {1, 2}},
        {GPI_ENERGY_MAGIC_M, {1, 2}},   {GPI_FR_PLAYER_INFO, {90, 44}},
        {GPI_FR_ENEMY_INFO, {90, 44}},  {GPI_BCK_PLAYER_INFO, {90, 44}},
        {GPI_BCK_ENEMY_INFO, {90, 44}}, {GPI_ICON_CROWN, {8, 6}},
        {GPI_FR_MEMBER_INFO, {30, 7}},  {GPI_BUFF_ICON_1, {7, 7}},
    };
    return sizes;
}

// A stand-in monster without animation data: the panels read its values only.
class TestActor : public BaseActor {
public:
    lumora::i32 GetClassID() const override { return class_id_value; }
    lumora::i32 class_id_value = ObjectClassID::OCID_SolidMonster;
};

class HudTest : public GuiRenderTest {
protected:
    void SetUp() override {
        GuiRenderTest::SetUp();
        FillMonospaceFont(font_);
        font_.render = &render_;
        font_.line_spacing = 10;
        for (lumora::i32 slot = 0; slot < GPI_COUNT; ++slot) {
            const auto found = HudPictureSizes().find(static_cast<GuiPictureId>(slot));
            const auto wh = found == HudPictureSizes().end()
                                ? std::make_pair<lumora::i16, lumora::i16>(16, 16)
                                : found->second;
            graphics_.pictures[slot] = const_cast<lumora::Picture*>(MakePicture(wh.first, wh.second));
        }
        graphics_.g_data = &data_;
        data_.system = &system_;
        data_.render = &render_;
        data_.game_graphics = &graphics_;
        data_.icons_table = &icons_;
        data_.font_5b = &font_;
        data_.font_digits = &font_;
    }
    void TearDown() override {
        font_.Clear();
        GuiRenderTest::TearDown();
    }

    lumora::Picture* Gui(lumora::i32 slot) const { return graphics_.pictures[slot]; }
    // An item icon of that id, 20 x 20.
    lumora::Picture* AddIcon(lumora::u32 id) {
        lumora::Picture* icon = const_cast<lumora::Picture*>(MakePicture(20, 20));
        icons_.icons.insert(id, icon);
        return icon;
    }
    // The items of the last draws that show this picture, in submission order.
    std::vector<lumora::DrawItem> ItemsOf(const lumora::Picture* picture) const {
        std::vector<lumora::DrawItem> found;
        for (const lumora::DrawItem& item : Items()) {
            if (item.item_frame == picture->frame)
                found.push_back(item);
        }
        return found;
    }
    // Drawn width of the one item showing the picture, or -1 when it is not drawn once.
    lumora::i32 DrawnWidth(const lumora::Picture* picture) const {
        const std::vector<lumora::DrawItem> found = ItemsOf(picture);
        return found.size() == 1 ? PlacedOf(found[0]).w : -1;
    }

    lumora::Font font_;
    GameGraphics graphics_;
    IconsTable icons_;
    GlobalData data_;
};

}  // namespace game_test
