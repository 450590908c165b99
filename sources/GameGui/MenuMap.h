// MenuMap: the world map window.
#pragma once

#include "sources/GameGui/Button.h"
#include "sources/GameGui/MenuBase.h"
#include "sources/SchemeMap.h"

// Shows the scheme map around the hero's location: every show puts the current location in the middle
// and marks the active quest's goal. The arrow buttons and the direction keys move the view by half a
// location, Fire puts it back in the middle; the right soft key opens the legend.
class MenuMap : public MenuBase {
public:
    static constexpr lumora::i16 kUpId = 3;
    static constexpr lumora::i16 kDownId = 4;
    static constexpr lumora::i16 kLeftId = 5;
    static constexpr lumora::i16 kRightId = 6;
    static constexpr lumora::i32 kScrollStep = 14;   // pixels: half a location
    static constexpr lumora::i16 kMapOffset = 24;    // of the map from the window's top-left corner
    static constexpr lumora::i16 kFrameMargin = 40;  // the window is "fr_map" plus this each way

    MenuMap();
    ~MenuMap() override;

    // Keeps the moving marks current, draws the map, then the window's widgets over it.
    void Draw(lumora::Render2D* render) override;
    // An arrow button's Click moves the view.
    void OnCommand(lumora::u16 command_id, lumora::u16 code) override;
    // The view reset around the current location with the active quest's goal, then the common steps.
    void OnShow() override;
    void SetupWindowFrame() override;
    void SetupClientArea() override;
    void SetupLeftSoftKey() override;
    void SetupRightSoftKey() override;
    void CreateContent() override;
    void Layout() override;
    void OnKeyLeft() override;
    void OnKeyRight() override;
    void OnKeyUp() override;
    void OnKeyDown() override;
    // The view back in the middle.
    void OnKeyFire() override;
    void OnLeftSoftKey() override;
    // The legend on top of the map.
    void OnRightSoftKey() override;

    // The party marks placed again.
    void UpdateGroupMarks();
    // The quest mark taken off and the map repainted.
    void ClearQuestMark();

    Button btn_up;
    Button btn_down;
    Button btn_left;
    Button btn_right;
    SchemeMap scheme_map;
};
