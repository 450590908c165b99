// ServerChooseBlock: one row of the game server list.
#include "sources/GameGui/ServerChooseBlock.h"

#include "engine/core/text.h"
#include "engine/system/assert.h"
#include "sources/GameGui/MenuBase.h"
#include "sources/GlobalData.h"
#include "sources/Network/GameServerData.h"

using namespace lumora;

namespace {

// Shows one game server as a row: flag and name on the first line, population bar and hero numbers
// on the second. Setup supplies pictures and fonts, SetServer binds the record and resizes the
// flag, Refresh writes the texts, and Layout places the parts and fills the bar. Layout uses the
// flag's width and the server's status and load, so it has to run again after these change. The
// record is read through a kept pointer and must stay alive as long as the row uses it.
constexpr i16 kMargin = 6;
constexpr i16 kGap = 4;
constexpr i16 kNameHeight = 22;
constexpr i16 kSecondLineY = 25;
constexpr i16 kHeroesX = 104;
constexpr i16 kHeroesWidth = 43;
// 65536 / 5 is 13107.2, so five of these make 65535, just short of a whole; PopulationWidth makes
// up for it by rounding.
constexpr i32 kOneFifth = 13107;  // 1/5 in 16.16

// The bar's tint by load; loads outside 0..4 stay untinted.
ColorShift LoadTint(u32 load) {
    // The first component rises to 100 by load 2, then the second falls from 100 to -100 by load
    // 4, while the third stays at -100.
    static const i32 kTints[ServerChooseBlock::kMaxLoad + 1][3] = {
        {-100, 100, -100}, {0, 100, -100}, {100, 100, -100}, {100, 0, -100}, {100, -100, -100}};
    ColorShift tint;
    // The load is unsigned, so this one comparison keeps the index inside the table.
    if (load <= ServerChooseBlock::kMaxLoad)
        tint.Set(kTints[load][0], kTints[load][1], kTints[load][2]);
    return tint;
}

void SetupPart(Frame* part, const Picture* picture, i16 mode) {
    part->SetPicture(picture);
    part->SetMode(mode);
    // The size follows the picture, so the picture has to be set first. Parts that are stretched
    // get their final size in Layout.
    part->SetSize(part->picture_width, part->picture_height);
    part->SetFocusable(false);
    part->SetEnabled(false);
}

}  // namespace

ServerChooseBlock::ServerChooseBlock() {
    AddChild(&fr_flag);
    AddChild(&lb_name);
    AddChild(&fr_population_icon);
    AddChild(&fr_heroes_icon);
    AddChild(&fr_population_border);
    AddChild(&fr_population_back);
    AddChild(&fr_population);
    AddChild(&lb_heroes);
}

void ServerChooseBlock::Setup(GlobalData* data, const MenuBase* menu) {
    g_data = data;
    SetFocusable(true);
    SetMode(FrameMode::Stretched);
    SetPictures(nullptr, menu->GuiPicture(GPI_PX_BLUE_A_2));
    lb_name.SetFont(data ? data->font_7b : nullptr);
    lb_name.SetAlignment(Alignment::kTopLeft);
    lb_name.SetMargins(0, 4, 0, 0);
    lb_name.SetFocusable(false);
    lb_name.SetEnabled(false);
    lb_heroes.SetFont(data ? data->font_7 : nullptr);
    lb_heroes.SetAlignment(Alignment::AlignCenterX | Alignment::AlignTop);
    lb_heroes.SetMargins(0, 1, 0, 0);
    lb_heroes.SetFocusable(false);
    lb_heroes.SetEnabled(false);
    SetupPart(&fr_flag, nullptr, FrameMode::Single);
    SetupPart(&fr_population_icon, menu->GuiPicture(GPI_ICON_SRV_POPULATION), FrameMode::Single);
    SetupPart(&fr_heroes_icon, menu->GuiPicture(GPI_ICON_SRV_HEROES), FrameMode::Single);
    SetupPart(&fr_population_border, menu->GuiPicture(GPI_FR_POPULATION), FrameMode::Single);
    // The empty bar and the filled part share one picture; they differ by the width and tint that
    // Layout gives the filled part.
    SetupPart(&fr_population_back, menu->GuiPicture(GPI_POPULATION), FrameMode::Stretched);
    SetupPart(&fr_population, menu->GuiPicture(GPI_POPULATION), FrameMode::Stretched);
}

void ServerChooseBlock::SetServer(GameServerData* server) {
    server_data = server;
    LM_ASSERT(server_data);
    fr_flag.SetPicture(server_data->flag);
    // The new flag may have another size, and Layout starts the name after the flag's width.
    fr_flag.SetSize(fr_flag.picture_width, fr_flag.picture_height);
}

void ServerChooseBlock::Refresh() {
    // Needs a server bound by SetServer, unlike Layout, which accepts a row without one.
    LM_ASSERT(server_data);
    lb_name.SetText(server_data->name);
    if (server_data->online != 0) {
        lb_name.SetTint(-125, 0, -125);
        WString heroes = IntToWStr(server_data->heroes_first);
        heroes += u"/";
        heroes += IntToWStr(server_data->heroes_second);
        lb_heroes.SetText(heroes);
    } else {
        lb_name.SetTint(0, -125, -125);
        // Placeholders replace the numbers of an earlier online state, which would otherwise stay
        // on show.
        lb_heroes.SetText(WString(u"--/--"));
    }
}

i16 ServerChooseBlock::PopulationWidth(i32 inner_width, u32 load) {
    // The load is capped before 1 is added, so even the largest u32 cannot wrap to 0. For an inner
    // width of 50, load 2 gives 3 fifths: 50 * 3 * 13107 + 32768, shifted down by 16, is 30; load
    // 4 gives the full 50.
    const i64 fifths = (load < kMaxLoad ? load : kMaxLoad) + 1;
    return static_cast<i16>((i64{inner_width} * fifths * kOneFifth + 0x8000) >> 16);
}

void ServerChooseBlock::Layout() {
    fr_flag.SetPosition(kMargin, kMargin);
    lb_name.SetPosition(static_cast<i16>(kMargin + fr_flag.width + kGap), 0);
    lb_name.SetSize(static_cast<i16>(width - fr_flag.width), kNameHeight);
    fr_population_icon.SetPosition(kMargin, kSecondLineY);
    fr_heroes_icon.SetPosition(kHeroesX, kSecondLineY);
    // The positions that follow are worked out from the sizes of these pictures, so Setup must
    // have run.
    LM_ASSERT(fr_population_icon.Picture());
    LM_ASSERT(fr_heroes_icon.Picture());
    LM_ASSERT(fr_population_border.Picture());
    lb_heroes.SetPosition(static_cast<i16>(kHeroesX + fr_heroes_icon.width), kSecondLineY);
    lb_heroes.SetSize(kHeroesWidth, fr_heroes_icon.height);
    const i16 border_x = static_cast<i16>(kMargin + fr_population_icon.width + kGap);
    // Centres the border on the icon's height: an icon 16 tall and a border 10 tall give 25 + 3 =
    // 28.
    const i16 border_y =
        static_cast<i16>(kSecondLineY + (fr_population_icon.height - fr_population_border.height) / 2);
    fr_population_border.SetPosition(border_x, border_y);
    // Leaves 3 pixels free at the left and right and 1 at the top and bottom, matching the offsets
    // used for both bars.
    const i16 inner_width = static_cast<i16>(fr_population_border.width - 6);
    const i16 inner_height = static_cast<i16>(fr_population_border.height - 2);
    fr_population_back.SetPosition(static_cast<i16>(border_x + 3), static_cast<i16>(border_y + 1));
    fr_population_back.SetSize(inner_width, inner_height);
    fr_population.SetPosition(static_cast<i16>(border_x + 3), static_cast<i16>(border_y + 1));
    // An unbound or offline row keeps its border and empty bar but hides the filled part.
    // Returning here also avoids reading the load through a null pointer.
    if (!server_data || server_data->online == 0) {
        fr_population.Hide();
        return;
    }
    // An earlier layout may have hidden the bar while the server was offline.
    fr_population.Show();
    fr_population.SetSize(PopulationWidth(inner_width, server_data->load), inner_height);
    fr_population.SetColorShift(LoadTint(server_data->load));
}

void ServerChooseBlock::HandleEvent(InputEvent& event) {
    HandleChoiceEvent(event);
}
