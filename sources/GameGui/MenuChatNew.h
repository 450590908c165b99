// MenuChatNew: the chat window of one channel.
#pragma once

#include "engine/core/types.h"
#include "engine/core/vector.h"
#include "sources/GameGui/EditBox.h"
#include "sources/GameGui/Frame.h"
#include "sources/GameGui/IconButton.h"
#include "sources/GameGui/LabelBox.h"
#include "sources/GameGui/MenuBase.h"
#include "sources/GameGui/Slider.h"
#include "sources/GameGui/TimeBox.h"
#include "sources/GameGui/ViewportFrame.h"

class ChatBlock;

// Shows the messages the session's chat model holds for one channel, one ChatBlock each, built when the
// window shows or the channel changes and deleted on hide; nothing refreshes them while it stays open. The
// edit line sends the typed line (no echo); the right soft key opens the channel radial menu. A typed
// character anywhere in the window goes to the edit line.
class MenuChatNew : public MenuBase {
public:
    static constexpr lumora::i16 kScrollId = 3;
    static constexpr lumora::i16 kSendId = 4;
    static constexpr lumora::i16 kFirstBlockId = 5;  // block i has id 5 + i
    static constexpr lumora::u32 kDecorationCount = 14;

    MenuChatNew();
    // Deletes the blocks.
    ~MenuChatNew() override;

    // A character event first focuses the edit line.
    void HandleEvent(lumora::InputEvent& event) override;
    // The slider scrolls the blocks, the send button sends, the language switch toggles the input language.
    void OnCommand(lumora::u16 command_id, lumora::u16 code) override;
    // The blocks of the channel, the newest shown, the common show steps, the edit line focused.
    void OnShow() override;
    // The common hide steps; the blocks deleted.
    void OnHide() override;
    // No background picture.
    void SetupClientArea() override;
    void SetupLeftSoftKey() override;
    void SetupRightSoftKey() override;
    void CreateContent() override;
    void Layout() override;
    // The channel's title, the blocks' texts and places, the scroll range and the slider's maximum.
    void FillContent() override;
    void ApplyInputMode() override;
    void OnKeyUp() override;
    void OnKeyDown() override;
    // Presses the send button.
    void OnKeyFire() override;
    void OnLeftSoftKey() override;
    // The channel radial menu over this window.
    void OnRightSoftKey() override;
    void OnKeyboardKey() override;

    // Stores the channel (0 common, 1 private, 2 party); a shown window is rebuilt for it.
    void SetChannel(lumora::u32 new_channel);
    // While shown: one block per message of the channel, laid out with relayout; the edit line focused.
    void Refresh(bool relayout);
    // Sends the edit line (without line markers; nothing when empty).
    void Send();

    ViewportFrame vf_blocks;
    Widget w_blocks;  // holds the blocks; moved up and down to scroll
    Slider sl_scroll;
    lumora::i16 scroll_range = 0;
    LabelBox lb_title;
    TimeBox lb_time;
    EditBox eb_message;
    IconButton ib_send;
    lumora::u32 channel = 0;
    lumora::Vector<ChatBlock*> blocks;  // owned
    Frame decoration[kDecorationCount];

private:
    void ClearBlocks();
    void ScrollBlocks();
    void ShowFocusedBlock();
};
