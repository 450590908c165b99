// MenuRadialIgnoreOperations: the radial menu of the ignore list.
#pragma once

#include "sources/GameGui/MenuRadial.h"

// Up opens the window that takes a hero's name to ignore; down and the centre ask the server for the list
// (once per session) and open the list window to remove a hero or only to look at it. Nothing beneath is
// darkened.
class MenuRadialIgnoreOperations : public MenuRadial {
public:
    MenuRadialIgnoreOperations();
    ~MenuRadialIgnoreOperations() override;

    // Left and right empty and disabled; up "icon_add_to_ignore", down "icon_rem_from_ignore", centre
    // "icon_ignore_members"; the right soft key hidden.
    void CreateContent() override;
    void OnUpButton() override;
    void OnDownButton() override;
    // Without a game session, an assertion and nothing more.
    void OnCenterButton() override;

private:
    // The list window in that mode on the root, after the session's list request; then the menu closes.
    void OpenList(lumora::u32 mode);
};
