// MenuRadialGroupOperations: the radial menu of the party.
#pragma once

#include "sources/GameGui/MenuRadial.h"

// Left lists the members, right hands the lead on, up invites a hero (the game screen waits for the tap),
// down removes a member (the leader) or leaves the party at once (a member), the centre opens the party
// settings (the leader) or the party information (a member). Which buttons act follows the session's party
// while the menu is shown. Nothing beneath is darkened.
class MenuRadialGroupOperations : public MenuRadial {
public:
    static constexpr lumora::i32 kHelpTopic = 11;

    MenuRadialGroupOperations();
    ~MenuRadialGroupOperations() override;

    // Left "icon_group_members", right "icon_set_group_lead", up "icon_add_to_group", down
    // "icon_rem_from_group", centre "icon_group_options"; the right soft key hidden.
    void CreateContent() override;
    // The buttons follow the party; then the menu's show and help topic 11.
    void OnShow() override;
    // Nothing while hidden. Else: list, leave or remove, and the centre need another member; handing the
    // lead on needs the hero to lead; inviting needs the hero to lead or to have no party, and room in it.
    void UpdateButtons();

    void OnLeftButton() override;
    void OnRightButton() override;
    void OnUpButton() override;
    void OnDownButton() override;
    void OnCenterButton() override;

private:
    // The session's party exists and the local hero leads it; false without a session.
    bool HeroLeads() const;
};
