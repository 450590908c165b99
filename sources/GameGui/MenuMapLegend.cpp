// MenuMapLegend: the legend of the world map.
#include "sources/GameGui/MenuMapLegend.h"

#include "engine/render/font.h"
#include "engine/render/picture.h"
#include "engine/system/assert.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuMap.h"
#include "sources/GameGui/MenuWindow.h"
#include "sources/GlobalData.h"

using namespace lumora;

namespace {

constexpr i16 kLabelWidth = 150;
constexpr i16 kLabelHeight = 15;
constexpr i16 kLabelX = 20;
constexpr i16 kIconX = 10;
// By label in member order: its GUI string and its y.
constexpr i32 kStrings[MenuMapLegend::kLabels] = {15, 16, 18, 17, 19, 122, 31, 32, 30, 81};
constexpr i16 kLabelY[MenuMapLegend::kLabels] = {4, 18, 33, 48, 63, 78, 93, 108, 123, 138};
// The labels of the shop's and the arena's rows.
constexpr i32 kShopLabel = 5;
constexpr i32 kArenaLabel = 6;
// A capital with a flat top: where the captions' capitals start.
constexpr char16_t kCapital = u'H';
// The map's building kinds whose colours tint the icons.
constexpr i32 kShopKind = 4;
constexpr i32 kArenaKind = 11;

// The y that puts a mark's first ink row level with the first ink row of the capitals of a label whose top
// is at label_y: its top margin and its font's ink top below it, less the mark's own rows above its ink.
i16 LevelWithCapitals(const LabelBox& label, i16 label_y, const Picture* mark) {
    const i32 capital = label.font ? label.font->InkTop(kCapital) : -1;
    i32 ink = 0;
    GetPictureInkTop(mark, ink);
    return static_cast<i16>(label_y + label.margin_top + (capital < 0 ? 0 : capital) - ink);
}

}  // namespace

MenuMapLegend::MenuMapLegend() = default;

MenuMapLegend::~MenuMapLegend() = default;

LabelBox* MenuMapLegend::Label(i32 index) {
    LabelBox* labels[kLabels] = {&lb_legend_1, &lb_legend_2, &lb_legend_3, &lb_legend_4, &lb_legend_5,
                                 &lb_legend_6, &lb_legend_7, &lb_legend_8, &lb_legend_9, &lb_legend_10};
    return labels[index];
}

void MenuMapLegend::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    window_frame.SetPicture(GuiPicture(GPI_MNU_MAP_LEGEND));
}

void MenuMapLegend::SetupClientArea() {
    MenuBase::SetupClientArea();
    RemoveClientBackground(this);
}

void MenuMapLegend::SetupLeftSoftKey() {
    MenuBase::SetupLeftSoftKey();
    left_soft_key.SetIcon(GuiPicture(GPI_ICON_CANCEL));
}

void MenuMapLegend::CreateContent() {
    for (i32 i = 0; i < kLabels; ++i) {
        LabelBox* label = Label(i);
        label->SetFont(g_data ? g_data->font_5 : nullptr);
        label->SetAlignment(Alignment::kTopLeft);
        label->SetMargins(0, 1, 0, 0);
        label->SetFocusable(false);
        label->SetEnabled(false);
    }
    for (Frame* icon : {&fr_shop, &fr_arena}) {
        icon->SetPicture(GuiPicture(GPI_MAP_MARK_HOUSE));
        icon->SetAlignment(Alignment::kTopLeft);
        icon->SetFocusable(false);
        icon->SetEnabled(false);
    }
    Widget* order[] = {&lb_legend_1, &lb_legend_2, &lb_legend_3, &fr_shop,     &lb_legend_5, &fr_arena,
                       &lb_legend_6, &lb_legend_4, &lb_legend_7, &lb_legend_8, &lb_legend_9, &lb_legend_10};
    for (Widget* child : order)
        window_frame.AddChild(child);
    SetRightSoftKeyVisible(0);
    DisableDrag();
}

void MenuMapLegend::Layout() {
    MenuBase::Layout();
    LM_ASSERT(window_frame.Picture());
    LM_ASSERT(fr_shop.Picture());
    LM_ASSERT(fr_arena.Picture());
    CenterWindowFrame(this, window_frame.Picture());
    client_area.SetSize(0, 0);
    for (i32 i = 0; i < kLabels; ++i) {
        Label(i)->SetSize(kLabelWidth, kLabelHeight);
        Label(i)->SetPosition(kLabelX, kLabelY[i]);
    }
    fr_shop.SetSize(fr_shop.picture_width, fr_shop.picture_height);
    fr_shop.SetPosition(kIconX,
                        LevelWithCapitals(*Label(kShopLabel), kLabelY[kShopLabel], fr_shop.Picture()));
    fr_arena.SetSize(fr_arena.picture_width, fr_arena.picture_height);
    fr_arena.SetPosition(kIconX,
                         LevelWithCapitals(*Label(kArenaLabel), kLabelY[kArenaLabel], fr_arena.Picture()));
    const MenuMap* map = g_data && g_data->game_gui ? g_data->game_gui->menu_map : nullptr;
    if (map) {
        fr_shop.SetColorShift(map->scheme_map.HouseTint(kShopKind));
        fr_arena.SetColorShift(map->scheme_map.HouseTint(kArenaKind));
    }
}

void MenuMapLegend::FillContent() {
    for (i32 i = 0; i < kLabels; ++i)
        Label(i)->SetText(GuiString(g_data, kStrings[i]));
}

void MenuMapLegend::OnLeftSoftKey() {
    Close();
}
