// ServerChooseBlock: one row of the game server list: name, country flag, population bar and hero numbers.
#pragma once

#include "engine/core/types.h"
#include "sources/GameGui/FocusedFrame.h"
#include "sources/GameGui/Frame.h"
#include "sources/GameGui/LabelBox.h"

struct GameServerData;
struct GlobalData;
class MenuBase;

// Highlighted while focused (and while its disabled window remembers it as the selected row). A first tap
// focuses the row; a tap on the focused row or Fire sends Click with the row's id.
class ServerChooseBlock : public FocusedFrame {
public:
    static constexpr lumora::i16 kHeight = 46;
    static constexpr lumora::u32 kMaxLoad = 4;  // the bar's fifths run 1..5 for loads 0..4

    ServerChooseBlock();

    void HandleEvent(lumora::InputEvent& event) override;

    // Builds the parts with the pictures and fonts of the window's record.
    void Setup(GlobalData* data, const MenuBase* menu);
    // Binds the row to its server (not owned) and shows its flag; null is an assertion.
    void SetServer(GameServerData* server);
    // Name, its tint by the online status, and the hero numbers.
    void Refresh();
    // Places the parts for the row's size and sets the population bar by the load.
    void Layout();
    // The filled bar's width for the load: (load + 1) fifths of the inner border, rounded; loads above 4
    // count as 4 so that the bar stays inside its border.
    static lumora::i16 PopulationWidth(lumora::i32 inner_width, lumora::u32 load);

    GlobalData* g_data = nullptr;
    GameServerData* server_data = nullptr;  // the row's entry of the session's server list
    LabelBox lb_name;
    Frame fr_flag;
    Frame fr_population_icon;
    Frame fr_heroes_icon;
    Frame fr_population_border;
    Frame fr_population_back;  // the empty bar
    Frame fr_population;       // the filled part, tinted by the load
    LabelBox lb_heroes;
};
