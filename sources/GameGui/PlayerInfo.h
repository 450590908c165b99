// PlayerInfo: the actor panel of the in-game screen: portrait, name, health and energy bars, status mark.
#pragma once

class BaseActor;

// The in-game screen's own_info and target_info. The refreshes are the ones the actors' setters push;
// they redraw nothing until the panel's widgets exist.
class PlayerInfo {
public:
    void UpdateHealthBar() {}
    void UpdateEnergyBar() {}
    void UpdatePortrait() {}
    void UpdateStatusMark() {}
    void UpdateNameColour() {}
    void UpdateRankIcon() {}

    BaseActor* actor = nullptr;  // the actor shown, or null
};
