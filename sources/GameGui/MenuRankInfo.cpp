// MenuRankInfo: the information window of one actor rank.
#include "sources/GameGui/MenuRankInfo.h"

#include "engine/system/assert.h"
#include "sources/GameGui/MenuWindow.h"

MenuRankInfo::MenuRankInfo() = default;

MenuRankInfo::~MenuRankInfo() = default;

void MenuRankInfo::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    window_frame.SetPicture(GuiPicture(GPI_MNU_ITEM_INFO));
}

void MenuRankInfo::SetupClientArea() {
    MenuBase::SetupClientArea();
    RemoveClientBackground(this);
}

void MenuRankInfo::Layout() {
    MenuBase::Layout();
    CenterWindowFrame(this, window_frame.Picture());
}

void MenuRankInfo::SetRank(lumora::i32 new_rank, lumora::i32 new_alliance) {
    if (new_rank < 1 || new_rank > kRankCount) {
        lumora::ReportAssertFailure("ActorRanks::IsValid(rank)", __FILE__, __LINE__);
        return;
    }
    if (new_alliance < 0 || new_alliance > 1) {
        lumora::ReportAssertFailure("ActorAlliances::IsValid(alliance)", __FILE__, __LINE__);
        return;
    }
    rank = new_rank;
    alliance = new_alliance;
}
