// SocialViews: the windows that show the party, the party loot and the quest log, as the social models
// tell them of changes; GuiSocialViews reaches the GUI's windows.
#pragma once

#include "engine/core/string.h"
#include "engine/core/types.h"

class GroupMember;
struct GlobalData;

// The models call these after each change. The base class stands for a session without windows: its
// queries answer "not shown" and its refreshes do nothing. A test puts a recording one in place of the
// GUI's.
class SocialViews {
public:
    virtual ~SocialViews() = default;

    // --- The party ---
    // The party radial menu enables the buttons the party allows.
    virtual void UpdateGroupButtons() {}
    // The world map places its party marks again while it is shown.
    virtual void UpdateMapGroupMarks() {}
    // The options window closes when shown; the same for the information window.
    virtual void CloseGroupOptions() {}
    virtual void CloseGroupInfo() {}
    // The information window fills its lines again, shown or not.
    virtual void RefillGroupInfo() {}
    // The members window closes when shown: in any mode, or only in one of the leader's modes (remove,
    // make leader, allot).
    virtual void CloseGroupMembers() {}
    virtual void CloseLeaderGroupMembers() {}
    // The members window drops the member's row while shown (it may close itself).
    virtual void RemoveListedMember(const GroupMember* /*member*/) {}

    // --- The party loot ---
    // While the loot window is shown, leaving slots are emptied in place and new ones reuse empty places.
    virtual bool IsLootWindowShown() const { return false; }
    // The loot window rebuilds its page.
    virtual void RefreshLootWindow() {}
    // The loot window shows the seconds (or the vote) of the slot at that position of its list again.
    virtual void UpdatePrivateLootSlot(lumora::i32 /*index*/) {}
    virtual void UpdateVoteLootSlot(lumora::i32 /*index*/) {}
    virtual void UpdateLeaderLootSlot(lumora::i32 /*index*/) {}
    // The loot window's right soft key follows the leadership.
    virtual void UpdateLootRightSoftKey() {}
    // The vote radial menu closes when shown for that loot id.
    virtual void CloseVoteRadial(lumora::u32 /*loot_id*/) {}
    // The members window closes when shown in its allot mode: for any item, or for that loot id.
    virtual void CloseAllotMembers() {}
    virtual void CloseAllotMembersFor(lumora::u32 /*loot_id*/) {}

    // --- The quest log ---
    // The quest list rebuilds its rows.
    virtual void RefreshQuestList() {}
    // The progress window finds its quest again and refills (it closes when the quest is gone).
    virtual void RefreshQuestProgress() {}
    // The quest the progress window is set to; empty when none.
    virtual lumora::String ProgressQuestName() const { return lumora::String(); }
    // The quest radial menu closes when shown for that quest.
    virtual void CloseQuestOperations(const lumora::String& /*name*/) {}
    // Every window but the game screen closes and the quest dialog window shows the record as the
    // server's live dialog.
    virtual void OpenQuestDialog(const lumora::u8 (&/*record*/)[96]) {}
    // The world map takes the quest mark off while it is shown.
    virtual void ClearMapQuestMark() {}
};

class GuiSocialViews : public SocialViews {
public:
    // The windows of g_data's GUI; calls without a GUI do nothing.
    explicit GuiSocialViews(GlobalData* const* data) : g_data(data) {}

    void UpdateGroupButtons() override;
    void UpdateMapGroupMarks() override;
    void CloseGroupOptions() override;
    void CloseGroupInfo() override;
    void RefillGroupInfo() override;
    void CloseGroupMembers() override;
    void CloseLeaderGroupMembers() override;
    void RemoveListedMember(const GroupMember* member) override;

    bool IsLootWindowShown() const override;
    void RefreshLootWindow() override;
    void UpdatePrivateLootSlot(lumora::i32 index) override;
    void UpdateVoteLootSlot(lumora::i32 index) override;
    void UpdateLeaderLootSlot(lumora::i32 index) override;
    void UpdateLootRightSoftKey() override;
    void CloseVoteRadial(lumora::u32 loot_id) override;
    void CloseAllotMembers() override;
    void CloseAllotMembersFor(lumora::u32 loot_id) override;

    void RefreshQuestList() override;
    void RefreshQuestProgress() override;
    lumora::String ProgressQuestName() const override;
    void CloseQuestOperations(const lumora::String& name) override;
    void OpenQuestDialog(const lumora::u8 (&record)[96]) override;
    void ClearMapQuestMark() override;

private:
    GlobalData* const* g_data;  // the owner's record pointer, set after construction
};

// The views of g_data's game session; a session-less stand-in (nothing shown) without one.
SocialViews& SessionViews(const GlobalData* g_data);
