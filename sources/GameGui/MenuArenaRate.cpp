// MenuArenaRate: the arena rating window.
#include "sources/GameGui/MenuArenaRate.h"

#include "engine/core/little_endian.h"
#include "engine/core/text.h"
#include "engine/system/assert.h"
#include "sources/Actors/LocalPlayer.h"
#include "sources/GameGui/MenuWindow.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"

using namespace lumora;

namespace {

constexpr i32 kTitleString = 126;
// The three section headers are consecutive strings, 123 to 125, so FillContent adds the section
// number to this.
constexpr i32 kFirstHeaderString = 123;

// By section and value (rating, victories, defeats): the index of the 32-bit value in the arena block. The
// third section has no rating of its own and shows the first.
constexpr u32 kBlockValue[MenuArenaRate::kSections][MenuArenaRate::kValues] = {
    {0, 2, 3}, {1, 4, 5}, {0, 6, 7}};
constexpr GuiPictureId kIcons[MenuArenaRate::kValues] = {GPI_ICON_A_RATE, GPI_ICON_A_VICTORY,
                                                         GPI_ICON_A_DEFEAT};
// The value's x is not listed: Layout puts it 3 pixels right of its icon, so a wider icon moves
// the number too and may bring it into the next column.
constexpr i16 kIconX[MenuArenaRate::kValues] = {7, 72, 123};
constexpr i16 kValueWidth[MenuArenaRate::kValues] = {45, 31, 31};

constexpr i16 kTitleY = 10;
constexpr i16 kFirstHeaderY = 30;
constexpr i16 kSectionStep = 40;
constexpr i16 kRowHeight = 15;

}  // namespace

MenuArenaRate::MenuArenaRate() = default;

MenuArenaRate::~MenuArenaRate() = default;

void MenuArenaRate::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    // Layout centres the window by this picture and asserts that it is there.
    window_frame.SetPicture(GuiPicture(GPI_MNU_ITEM_INFO));
}

void MenuArenaRate::SetupClientArea() {
    MenuBase::SetupClientArea();
    // The base call has just given the client area its tiled background, so the removal has to
    // follow it.
    RemoveClientBackground(this);
}

void MenuArenaRate::SetupLeftSoftKey() {
    MenuBase::SetupLeftSoftKey();
    left_soft_key.SetIcon(GuiPicture(GPI_ICON_CANCEL));
}

void MenuArenaRate::CreateContent() {
    Font* bold = g_data ? g_data->font_5b : nullptr;
    // Shared set-up of the title, headers and values. They are display only, hence neither enabled
    // nor focusable. As children of the window frame they are positioned relative to it and follow
    // it when it is centred.
    auto attach_label = [this](LabelBox& label, Font* font, u16 align, i16 margin_left) {
        label.SetFont(font);
        label.SetAlignment(align);
        label.SetMargins(margin_left, 1, 0, 0);
        label.SetFocusable(false);
        label.SetEnabled(false);
        window_frame.AddChild(&label);
    };
    attach_label(arena_title, bold, Alignment::AlignTop | Alignment::AlignCenterX, 0);
    arena_title.SetTint(0, 0, -255);
    for (i32 s = 0; s < kSections; ++s) {
        attach_label(arena_headers[s], bold, Alignment::kTopLeft, 7);
        arena_headers[s].SetTint(-127, 0, 0);
        for (i32 v = 0; v < kValues; ++v) {
            Frame& icon = arena_icons[s][v];
            icon.SetPicture(GuiPicture(kIcons[v]));
            icon.SetEnabled(false);
            window_frame.AddChild(&icon);
            attach_label(arena_values[s][v], g_data ? g_data->font_5 : nullptr, Alignment::kTopLeft, 0);
        }
    }
    // This clears the stored flag, so the key also stays hidden when the menu is disabled and
    // enabled again.
    SetRightSoftKeyVisible(0);
}

void MenuArenaRate::Layout() {
    // The base layout comes first because it gives the menu the screen's size, within which the
    // window is then centred.
    MenuBase::Layout();
    LM_ASSERT(window_frame.Picture());
    CenterWindowFrame(this, window_frame.Picture());
    const Frame& fr_tw_rate = arena_icons[0][0];
    LM_ASSERT(fr_tw_rate.Picture());
    const i16 w = fr_tw_rate.picture_width;
    const i16 h = fr_tw_rate.picture_height;
    const i16 window_width = window_frame.width;
    arena_title.SetPosition(0, kTitleY);
    arena_title.SetSize(window_width, kRowHeight);
    for (i32 s = 0; s < kSections; ++s) {
        LabelBox& header = arena_headers[s];
        header.SetPosition(0, static_cast<i16>(kFirstHeaderY + kSectionStep * s));
        header.SetSize(window_width, kRowHeight);
        // The row starts 4 pixels below its header: the second section's header is at 30 + 40 = 70
        // and 15 high, so its row is at 89.
        const i16 row_y = static_cast<i16>(header.y + header.height + 4);
        for (i32 v = 0; v < kValues; ++v) {
            // Centres the icon in the 15-pixel row: one 11 pixels high is moved down by (15 - 11)
            // >> 1 = 2.
            arena_icons[s][v].SetPosition(kIconX[v], static_cast<i16>(row_y + ((kRowHeight - h) >> 1)));
            arena_icons[s][v].SetSize(w, h);
            arena_values[s][v].SetPosition(static_cast<i16>(kIconX[v] + w + 3), row_y);
            arena_values[s][v].SetSize(kValueWidth[v], kRowHeight);
        }
    }
}

void MenuArenaRate::FillContent() {
    // Init already calls this, possibly before a game session exists, so a missing session is no
    // error; OnShow fills the window again.
    if (!g_data || !g_data->game_play)
        return;
    const LocalPlayer* hero = g_data->game_play->local_player;
    LM_ASSERT(hero);
    arena_title.SetText(GuiString(g_data, kTitleString));
    for (i32 s = 0; s < kSections; ++s) {
        arena_headers[s].SetText(GuiString(g_data, kFirstHeaderString + s));
        for (i32 v = 0; v < kValues; ++v) {
            // The table holds indexes of 32-bit values, so they are scaled to bytes: the defeats
            // of the second section are value 5, at byte 20. The number is shown as signed, so a
            // block value with its top bit set appears negative.
            const u32 value = GetU32(hero->arena_block + 4 * kBlockValue[s][v]);
            arena_values[s][v].SetText(IntToWStr(static_cast<i32>(value)));
        }
    }
}

void MenuArenaRate::OnLeftSoftKey() {
    Close();
}
