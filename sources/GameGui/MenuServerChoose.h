// MenuServerChoose: the game server list.
#pragma once

#include "engine/core/types.h"
#include "engine/core/vector.h"
#include "sources/GameGui/Frame.h"
#include "sources/GameGui/MenuBase.h"
#include "sources/GameGui/Slider.h"
#include "sources/GameGui/TextBox.h"
#include "sources/GameGui/ViewportFrame.h"

class ServerChooseBlock;

// One row per server of the master session's list, built on every show and deleted on hide. Choosing an
// available server starts the session's connect-to-game action; the right soft key reloads the list, the
// left one ends the session and returns to the main menu.
class MenuServerChoose : public MenuBase {
public:
    static constexpr lumora::i16 kScrollId = 3;
    static constexpr lumora::i16 kFirstBlockId = 4;  // row i has id 4 + i
    static constexpr lumora::i32 kStepsPerRow = 3;
    static constexpr lumora::i32 kListHeight = 208;  // the height the slider's maximum reckons with

    MenuServerChoose();
    // Deletes the rows.
    ~MenuServerChoose() override;

    // The slider scrolls the rows; a row's Click chooses its server.
    void OnCommand(lumora::u16 command_id, lumora::u16 code) override;
    // Builds the rows, the common show steps, the list at its top, the reload key only while the session is
    // idle; then the window's help page when it is due.
    void OnShow() override;
    // The common hide steps, then the rows are deleted.
    void OnHide() override;
    void SetupWindowFrame() override;
    void SetupLeftSoftKey() override;
    void SetupRightSoftKey() override;
    void CreateContent() override;
    void Layout() override;
    // Refreshes every row; the no-servers text only while there are no rows.
    void FillContent() override;
    void OnKeyUp() override;
    void OnKeyDown() override;
    // Ends the master session and returns to the main menu.
    void OnLeftSoftKey() override;
    // Reload: the list emptied and asked for again.
    void OnRightSoftKey() override;

    // While shown, refreshes every row from its server; the session calls it when a status or the hero
    // numbers of a listed server arrive.
    void RefreshBlocks();
    // The row's server, when available, becomes the chosen one and the session connects to it; an
    // unavailable server is ignored.
    void ChooseServer(lumora::u32 block_index);
    // Deletes the rows, whose servers the session is about to free; a visible list then shows its
    // no-servers text.
    void DropBlocks();

    Frame fr_fake_window_frame;  // the window picture, over the list as its border
    ViewportFrame vf_blocks;
    Widget blocks_content;  // holds the rows; moved up and down to scroll
    Slider sl_scroll;
    lumora::i16 scroll_range = 0;               // how far the rows can move up
    lumora::Vector<ServerChooseBlock*> blocks;  // owned, in the order of the session's list
    TextBox tb_no_servers;
    lumora::u32 srv_id = 0;  // the chosen server; the session sends it with the connect-to-game request

private:
    // Deletes the rows and builds one per server of the session's list, while the window is visible.
    void BuildBlocks();
    void DeleteBlocks();
    // blocks_content's y for the slider's value.
    void ScrollBlocks();
    // Steps the slider until the focused row is fully visible above the soft keys.
    void ScrollToFocused();
};
