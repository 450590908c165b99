// The scrolled views of the gallery's windows, and where each is drawn.
#include "tools/gallery/scrolled_views.h"

#include <cstdlib>
#include <functional>

#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuChat.h"
#include "sources/GameGui/MenuChatNew.h"
#include "sources/GameGui/MenuGroupLoot.h"
#include "sources/GameGui/MenuGroupMembers.h"
#include "sources/GameGui/MenuHelp.h"
#include "sources/GameGui/MenuHeroChoose.h"
#include "sources/GameGui/MenuHeroCreate.h"
#include "sources/GameGui/MenuIgnoreList.h"
#include "sources/GameGui/MenuInventory.h"
#include "sources/GameGui/MenuItems.h"
#include "sources/GameGui/MenuLicense.h"
#include "sources/GameGui/MenuLoot.h"
#include "sources/GameGui/MenuQuestDialog.h"
#include "sources/GameGui/MenuQuestProgress.h"
#include "sources/GameGui/MenuQuestsList.h"
#include "sources/GameGui/MenuRepair.h"
#include "sources/GameGui/MenuServerChoose.h"
#include "sources/GameGui/MenuSettings.h"
#include "sources/GameGui/MenuShop.h"
#include "sources/GameGui/MenuSkillInfo.h"
#include "sources/GameGui/MenuSkills.h"
#include "sources/GameGui/MenuSmsChoose.h"
#include "sources/GameGui/MenuSmsConfirm.h"
#include "sources/GameGui/MenuTargets.h"
#include "sources/GameGui/MenuTradeItems.h"
#include "sources/GameGui/Selector.h"
#include "sources/GameGui/Slider.h"
#include "sources/GameGui/ViewportFrame.h"

namespace gallery {
namespace {

// Ties the gallery's window names to the views that scroll in them, and moves those views to their
// stops. Each row of the table holds a function that picks the view and its control out of a
// GameGui, so the table itself refers to no particular GUI. ScrolledViewsOf runs the functions of
// the matching rows, and each ScrolledView notes its control's value at that moment as the place
// to return to. It must therefore be made after the window has opened and before anything scrolls
// it; MoveTo then goes from stop to stop, and Restore goes back.
struct ScrolledRow {
    const char* window;  // the gallery's name of the window
    std::function<ScrolledView(GameGui&)> view;
};

// A pointer to a GameGui member that is itself a pointer to the menu, so using it takes two steps:
// the GUI's member first, then the menu's.
template <typename Menu>
using MenuOf = Menu* GameGui::*;

// A view scrolled by a scroll bar, both members of the menu.
template <typename Menu>
std::function<ScrolledView(GameGui&)> Bar(MenuOf<Menu> menu, ViewportFrame Menu::*view,
                                          Slider Menu::*slider) {
    // The operators .* and ->* bind equally and from the left, so this reads (gui.*menu)->*view.
    return [=](GameGui& gui) { return ScrolledView(&(gui.*menu->*view), &(gui.*menu->*slider), nullptr); };
}

// A strip of slots scrolled by its selector.
template <typename Menu>
std::function<ScrolledView(GameGui&)> Strip(MenuOf<Menu> menu, ViewportFrame Menu::*view,
                                            Selector Menu::*selector) {
    return [=](GameGui& gui) { return ScrolledView(&(gui.*menu->*view), nullptr, &(gui.*menu->*selector)); };
}

// A grid of slots with its own view and scroll bar.
template <typename Menu>
std::function<ScrolledView(GameGui&)> Grid(MenuOf<Menu> menu) {
    return [=](GameGui& gui) {
        // The parentheses are needed here: a plain -> binds tighter than .* and would be applied
        // to the member pointer itself.
        auto& grid = (gui.*menu)->grid;
        return ScrolledView(&grid.vf_slots, &grid.sl_scroll, nullptr);
    };
}

const std::vector<ScrolledRow>& Rows() {
    static const std::vector<ScrolledRow> rows = {
        {"terms-of-use", Bar(&GameGui::menu_license, &MenuLicense::vf_text, &MenuLicense::sl_text)},
        {"settings", Bar(&GameGui::menu_settings, &MenuSettings::vf_rows, &MenuSettings::sl_rows)},
        {"help", Bar(&GameGui::menu_help, &MenuHelp::viewport, &MenuHelp::slider)},
        {"server-list",
         Bar(&GameGui::menu_server_choose, &MenuServerChoose::vf_blocks, &MenuServerChoose::sl_scroll)},
        {"sms-offers", Bar(&GameGui::menu_sms_choose, &MenuSmsChoose::vf_blocks, &MenuSmsChoose::sl_scroll)},
        {"sms-offer",
         Bar(&GameGui::menu_sms_confirm, &MenuSmsConfirm::vf_content, &MenuSmsConfirm::sl_scroll)},
        {"hero-choice",
         Bar(&GameGui::menu_hero_choose, &MenuHeroChoose::vf_blocks, &MenuHeroChoose::sl_scroll)},
        {"hero-creation",
         Bar(&GameGui::menu_hero_create, &MenuHeroCreate::vf_rows, &MenuHeroCreate::sl_rows)},
        {"item-choice", Strip(&GameGui::menu_items, &MenuItems::vf_slots, &MenuItems::sel_selector)},
        {"party-members", Bar(&GameGui::menu_group_members, &MenuGroupMembers::slot_viewport,
                              &MenuGroupMembers::scroll_slider)},
        {"ignore-list",
         Bar(&GameGui::menu_ignore_list, &MenuIgnoreList::vf_rows, &MenuIgnoreList::sl_scroll)},
        {"skills", Grid(&GameGui::menu_skills)},
        {"skill-information",
         Bar(&GameGui::menu_skill_info, &MenuSkillInfo::info_view, &MenuSkillInfo::info_slider)},
        {"bag", Grid(&GameGui::menu_inventory)},
        {"chat", Bar(&GameGui::menu_chat, &MenuChat::vf_history, &MenuChat::sl_scroll)},
        {"chat-channels", Bar(&GameGui::menu_chat_new, &MenuChatNew::vf_blocks, &MenuChatNew::sl_scroll)},
        {"quest-dialog",
         Bar(&GameGui::menu_quest_dialog, &MenuQuestDialog::viewport, &MenuQuestDialog::slider)},
        {"quest-list", Bar(&GameGui::menu_quests_list, &MenuQuestsList::viewport, &MenuQuestsList::slider)},
        {"quest-progress",
         Bar(&GameGui::menu_quest_progress, &MenuQuestProgress::viewport, &MenuQuestProgress::slider)},
        {"shop", Grid(&GameGui::menu_shop)},
        {"repair", Grid(&GameGui::menu_repair)},
        {"targets", Bar(&GameGui::menu_targets, &MenuTargets::vf_rows, &MenuTargets::sl_scroll)},
        {"loot", Strip(&GameGui::menu_loot, &MenuLoot::slot_viewport, &MenuLoot::sel_selector)},
        {"party-loot", Grid(&GameGui::menu_group_loot)},
        {"trade-items",
         Strip(&GameGui::menu_trade_items, &MenuTradeItems::vf_slots, &MenuTradeItems::sel_selector)},
    };
    return rows;
}

}  // namespace

const char* StopName(ScrollStop stop) {
    switch (stop) {
        case ScrollStop::kOneStep:
            return "one-step";
        case ScrollStop::kHalfPage:
            return "half-page";
        case ScrollStop::kEnd:
            break;
    }
    // Returning after the switch gives a value outside the enumeration a name too.
    return "end";
}

// One of slider and selector is null, and which one decides the direction throughout: a slider
// scrolls down the screen, a selector across it. Value() reads both pointers, so they must stay
// declared before start_ and drawn_.
ScrolledView::ScrolledView(ViewportFrame* view, Slider* slider, Selector* selector)
    : view_(view), slider_(slider), selector_(selector), start_(Value()), drawn_(start_) {}

int ScrolledView::Value() const {
    return slider_ ? slider_->value : selector_->value;
}

int ScrolledView::Max() const {
    return slider_ ? slider_->max_value : selector_->max_value;
}

void ScrolledView::Set(int value) {
    if (slider_)
        slider_->SetValue(static_cast<lumora::u16>(value));
    else
        selector_->SetValue(static_cast<lumora::u16>(value));
}

// This is the first child's position on the screen, not its distance from the view's edge, so only
// the difference between two calls means anything. MoveTo reads it right after Set and so relies
// on the content having moved by then.
int ScrolledView::Offset() const {
    const Widget* content = view_->Children().empty() ? nullptr : view_->Children()[0];
    if (!content)
        return 0;
    return slider_ ? content->screen_y : content->screen_x;
}

int ScrolledView::Page() const {
    return slider_ ? view_->height : view_->width;
}

bool ScrolledView::Scrolls() const {
    const Widget* content = view_->Children().empty() ? nullptr : view_->Children()[0];
    // A control whose maximum is 0 has nowhere to go, however long the content is.
    if (!content || Max() == 0)
        return false;
    return slider_ ? content->height > view_->height : content->width > view_->width;
}

// Meant for a view that Scrolls(): with a maximum above 0 and a start within the range, the end
// differs from the start, so a single step stays in range. With a maximum of 10, a start of 3 goes
// towards 10 and a start of 5 towards 0.
bool ScrolledView::MoveTo(ScrollStop stop) {
    const int max = Max();
    // Towards the end farther from where the view was opened.
    const int end = start_ * 2 >= max ? 0 : max;
    const int step = end > start_ ? 1 : -1;
    int target = end;
    if (stop == ScrollStop::kOneStep) {
        target = start_ + step;
    } else if (stop == ScrollStop::kHalfPage) {
        // An earlier stop may have left the control elsewhere, and the distance has to be measured
        // from the start.
        Set(start_);
        const int origin = Offset();
        // How far one value moves the content is not known here, so the values are tried in turn.
        // With a page of 100 and 20 pixels a value, the third is taken, as 2 * 60 reaches 100 and
        // 2 * 40 does not. Content that never gets that far ends at the end.
        for (target = start_ + step; target != end; target += step) {
            Set(target);
            if (2 * std::abs(Offset() - origin) >= Page())
                break;
        }
    }
    // The search above can run out with the control one value short of the end, so it is set again
    // even though the stop is not new. Only the last stop is compared, which suffices when the
    // stops are asked for in the order of kScrollStops.
    if (target == drawn_) {
        Set(drawn_);
        return false;
    }
    Set(target);
    drawn_ = target;
    return true;
}

void ScrolledView::Restore() {
    Set(start_);
    // Forgetting the last stop lets another round of stops start afresh.
    drawn_ = start_;
}

std::vector<ScrolledView> ScrolledViewsOf(GameGui& gui, const std::string& window) {
    std::vector<ScrolledView> views;
    // A row is taken whether or not its content is longer than the view; Scrolls() answers that.
    for (const ScrolledRow& row : Rows()) {
        if (window == row.window)
            views.push_back(row.view(gui));
    }
    return views;
}

}  // namespace gallery
