// MenuTrade: the trade window.
#include "sources/GameGui/MenuTrade.h"

#include "engine/core/byte_reader.h"
#include "engine/core/color_shift.h"
#include "engine/core/text.h"
#include "engine/system/assert.h"
#include "sources/Actors/LocalPlayer.h"
#include "sources/GameConfig.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuContainerCrack.h"
#include "sources/GameGui/MenuCountSelect.h"
#include "sources/GameGui/MenuItemInfo.h"
#include "sources/GameGui/MenuRankInfo.h"
#include "sources/GameGui/MenuSkillInfo.h"
#include "sources/GameGui/MenuTradeItems.h"
#include "sources/GameGui/MenuWindow.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"
#include "sources/Network/ClientPackets.h"
#include "sources/Tables/ItemData.h"
#include "sources/Tables/ItemsTable.h"

using namespace lumora;

namespace {

// The durability shown for an unstackable item whose durability does not apply.
constexpr u8 kFullDurability = 100;
// The size of one element of the offer record.
constexpr u32 kOfferElementSize = 4;
// Passed to SetItem as the smallest count that is printed: a stack of 2 shows its number, a single
// item does not.
constexpr u16 kCountThreshold = 2;

constexpr i16 kTitleSideRoom = 14;
constexpr i16 kTitleHeight = 22;
constexpr i16 kPartnerNameX = 20;
constexpr i16 kPartnerNameY = 25;
constexpr i16 kPartnerNameHeight = 19;
constexpr i16 kSlotsY = 49;
constexpr i16 kSlotsHeight = 77;
constexpr i16 kMyRowY = 45;
constexpr i16 kFirstSlotX = 4;
constexpr i16 kSlotGap = 2;
constexpr i16 kAmountWidth = 54;
constexpr i16 kAmountHeight = 14;
constexpr i16 kPartnerGoldX = 113;
constexpr i16 kPartnerGoldY = 28;
constexpr i16 kGoldLeftX = 29;
constexpr i16 kGoldLeftY = 134;
constexpr i16 kGoldGivenX = 110;
constexpr i16 kGoldGivenY = 131;
constexpr i16 kGoldGivenWidth = 56;
constexpr i16 kGoldGivenHeight = 19;

const ColorShift kNoTint{0, 0, 0};
const ColorShift kStandingTint{-30, 30, -30};
const ColorShift kEndedTint{30, -30, -30};

// The pointer is used unchecked, so callers must pass a menu that exists.
void CloseIfShown(Form* menu) {
    if (menu->Visible())
        menu->Close();
}

// The one test for a filled slot, shared by sending, drawing and the information window, so an
// item with count 0 is treated as empty in all three.
bool TakesPart(const InventorySlot& entry) {
    return entry.item && entry.count != 0;
}

void SetupAmountLabel(LabelBox* label, GlobalData* g_data) {
    label->SetFont(g_data ? g_data->font_5b : nullptr);
    label->SetAlignment(Alignment::AlignCenterX | Alignment::AlignCenterY);
    label->SetMargins(0, 0, 0, 4);
}

// The parameter is a reference to an array of exactly TOTAL_TRADE_SLOTS slots, so a row of another
// length does not compile.
void TintRow(ItemSlot (&row)[TOTAL_TRADE_SLOTS], const ColorShift& tint) {
    for (ItemSlot& slot : row)
        slot.slot_border.SetColorShift(tint);
}

// The gold field's text as a number: an empty text reads as 0.
bool ParseGold(const WString& text, i64& value) {
    // Set before the test because an empty text returns true without reaching the parser.
    value = 0;
    return text.empty() || WStrToInt64(text, value);
}

}  // namespace

MenuTrade::MenuTrade() = default;

MenuTrade::~MenuTrade() = default;

void MenuTrade::OnCommand(u16 command_id, u16 code) {
    // Read as signed to match the i16 id constants; an id above 32767 turns negative and so
    // matches no slot range.
    const i32 id = static_cast<i16>(command_id);
    if (id >= SLOT_MY_SLOT_FIRST && id <= SLOT_MY_SLOT_LAST && code == GuiCommands::Click) {
        // Ids 8 to 12 become indices 0 to 4, so id 10 is the player's third slot.
        OnMySlotClicked(static_cast<u32>(id - SLOT_MY_SLOT_FIRST));
        return;
    }
    // Commands of the gold field end in this block. A code that is none of the three handled ones
    // is offered to the language switch first and reaches the base class if that does not take it.
    if (id == kGoldGivenId) {
        if (code == GuiCommands::Changed)
            OnGoldGivenChanged();
        else if (code == GuiCommands::FocusLost)
            OnGoldGivenFocusLost();
        else if (code == GuiCommands::FocusGained)
            OnGoldGivenFocusGained();
        else if (!TakeInputLanguageSwitch(this, code))
            MenuBase::OnCommand(command_id, code);
        return;
    }
    if (id >= kPartnerSlotFirst && id <= kPartnerSlotLast && code == GuiCommands::Click) {
        OnPartnerSlotClicked(static_cast<u32>(id - kPartnerSlotFirst));
        return;
    }
    if (TakeInputLanguageSwitch(this, code))
        return;
    MenuBase::OnCommand(command_id, code);
}

// Clears what an earlier trade left behind. RefreshSlots does nothing in a hidden window, so the
// form must already count as visible when this runs. ApplyState then undoes the tints and the
// locked gold field of the last trade.
void MenuTrade::OnShow() {
    gold_given = 0;
    partner_gold = 0;
    trade_state = TradeStates::Editing;
    tb_gold_given.SetText(u"0");
    for (u32 k = 0; k < TOTAL_TRADE_SLOTS; ++k) {
        my_offer[k].Clear();
        partner_offer[k].Clear();
    }
    RefreshSlots();
    ApplyState();
    MenuBase::OnShow();
}

void MenuTrade::OnHide() {
    // Without a GUI there are no side windows to close, and the base class still does its hide
    // steps.
    if (GameGui* gui = g_data ? g_data->game_gui : nullptr) {
        CloseIfShown(gui->menu_count_select);
        CloseIfShown(gui->menu_skill_info);
        CloseIfShown(gui->menu_rank_info);
        CloseIfShown(gui->menu_item_info);
        CloseIfShown(gui->menu_trade_items);
    }
    MenuBase::OnHide();
}

void MenuTrade::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    window_frame.SetPicture(GuiPicture(GPI_MNU_TRADE));
}

void MenuTrade::SetupLeftSoftKey() {
    MenuBase::SetupLeftSoftKey();
    left_soft_key.SetIcon(GuiPicture(GPI_ICON_CANCEL));
}

void MenuTrade::SetupRightSoftKey() {
    MenuBase::SetupRightSoftKey();
    right_soft_key.SetIcon(GuiPicture(GPI_ICON_OK));
}

void MenuTrade::CreateContent() {
    lb_title.SetFont(g_data ? g_data->font_7 : nullptr);
    lb_title.SetAlignment(Alignment::AlignCenterX | Alignment::AlignTop);
    lb_title.SetMargins(0, 4, 0, 0);
    lb_title.SetTint(0, 0, -255);
    lb_title.SetMode(LabelMode::Scroll);
    lb_partner_name.SetFont(g_data ? g_data->font_5b : nullptr);
    lb_partner_name.SetAlignment(Alignment::kTopLeft);
    lb_partner_name.SetMargins(0, 3, 0, 0);
    SetupAmountLabel(&lb_partner_gold, g_data);
    SetupAmountLabel(&lb_gold_left, g_data);
    // None of the labels can take the focus. The key handlers rely on this: they expect the
    // frame's focused child to be w_slots or the gold field.
    for (LabelBox* label : {&lb_title, &lb_partner_name, &lb_partner_gold, &lb_gold_left}) {
        label->SetFocusable(false);
        label->SetEnabled(false);
        window_frame.AddChild(label);
    }
    w_slots.tab_order = 1;
    w_slots.SetFocusable(true);
    window_frame.AddChild(&w_slots);
    for (u32 k = 0; k < TOTAL_TRADE_SLOTS; ++k) {
        ItemSlot* rows[] = {&my_slots[k], &partner_slots[k]};
        const i16 ids[] = {static_cast<i16>(SLOT_MY_SLOT_FIRST + k), static_cast<i16>(kPartnerSlotFirst + k)};
        // The player's slots take tab orders 1 to 5 and the partner's 6 to 10, one unbroken
        // sequence inside w_slots. That is why MoveInRow has to stop at a row's ends itself.
        const i16 tab_orders[] = {static_cast<i16>(1 + k), static_cast<i16>(1 + TOTAL_TRADE_SLOTS + k)};
        for (u32 row = 0; row < 2; ++row) {
            ItemSlot* slot = rows[row];
            slot->Init(g_data);
            slot->id = ids[row];
            slot->tab_order = tab_orders[row];
            slot->SetClickOnFirstTap()->SetEmptyBackground(0);
            // Slots start out empty; ShowEntry later calls SetItem with 1 as the last argument,
            // which turns the background on.
            slot->SetItem(nullptr, kCountThreshold, 0);
            w_slots.AddChild(slot);
        }
    }
    tb_gold_given.id = kGoldGivenId;
    tb_gold_given.tab_order = 2;
    tb_gold_given.SetFont(g_data ? g_data->font_5 : nullptr);
    tb_gold_given.SetAlignment(Alignment::AlignCenterX | Alignment::AlignTop);
    tb_gold_given.SetMargins(3, 0, 3, 0);
    tb_gold_given.SetSingleLine();
    // Digits only means no minus sign can be typed, which the assertion in OnGoldGivenChanged
    // counts on. Eight characters give at most 99999999, which fits the u32 gold_given.
    tb_gold_given.SetDigitsOnly();
    tb_gold_given.SetMaxLength(kGoldDigits);
    tb_gold_given.SetKbdMapper(g_data ? g_data->kbd_mapper : nullptr);
    tb_gold_given.SetFocusable(true);
    window_frame.AddChild(&tb_gold_given);
    ShowKeyboardKey();
    DisableDrag();
}

void MenuTrade::Layout() {
    MenuBase::Layout();
    LM_ASSERT(window_frame.Picture());
    CenterWindowFrame(this, window_frame.Picture());
    const i16 w = window_frame.width;
    lb_title.SetSize(static_cast<i16>(w - kTitleSideRoom), kTitleHeight);
    // Centred: in a frame 176 wide the title is 162 wide and starts at 7.
    lb_title.SetPosition(static_cast<i16>((w - lb_title.width) / 2), 0);
    lb_partner_name.SetPosition(kPartnerNameX, kPartnerNameY);
    // The name ends at the middle of the frame: with a width of 176 it gets 88 - 20 = 68.
    lb_partner_name.SetSize(static_cast<i16>(w / 2 - kPartnerNameX), kPartnerNameHeight);
    lb_partner_gold.SetPosition(kPartnerGoldX, kPartnerGoldY);
    lb_partner_gold.SetSize(kAmountWidth, kAmountHeight);
    w_slots.SetPosition(0, kSlotsY);
    w_slots.SetSize(w, kSlotsHeight);
    // Both rows share one x per column, so Up and Down move straight between them. The step comes
    // from the partner slot's width after FitToBorder: slots 30 wide would stand at 4, 36, 68, 100
    // and 132.
    i16 x = kFirstSlotX;
    for (u32 k = 0; k < TOTAL_TRADE_SLOTS; ++k) {
        partner_slots[k].FitToBorder();
        partner_slots[k].SetPosition(x, 0);
        my_slots[k].FitToBorder();
        // Relative to w_slots, which itself starts at 49, so the player's row is at 94 in the
        // frame.
        my_slots[k].SetPosition(x, kMyRowY);
        x = static_cast<i16>(x + partner_slots[k].width + kSlotGap);
    }
    tb_gold_given.SetPosition(kGoldGivenX, kGoldGivenY);
    tb_gold_given.SetSize(kGoldGivenWidth, kGoldGivenHeight);
    tb_gold_given.Reflow();
    lb_gold_left.SetPosition(kGoldLeftX, kGoldLeftY);
    lb_gold_left.SetSize(kAmountWidth, kAmountHeight);
    // A keyboard open over this window is laid out again along with it; one shown in another form
    // is left alone.
    if (g_data && g_data->game_gui) {
        VirtualKbd& keyboard = g_data->game_gui->virtual_kbd;
        if (keyboard.Visible() && keyboard.IsShownIn(this))
            keyboard.Layout();
    }
}

void MenuTrade::FillContent() {
    lb_title.SetText(GuiString(g_data, kTitleString));
    lb_partner_name.SetText(partner_name);
    // HeroGold returns 0 when there is no hero, and taking that for a real amount would wipe the
    // gold typed so far. The amounts that depend on it are therefore skipped.
    if (g_data && g_data->game_play && g_data->game_play->local_player) {
        const u32 gold = HeroGold();
        // A cash update may leave less gold than typed: an offer still edited gives what is left.
        if (gold < gold_given && trade_state == TradeStates::Editing) {
            gold_given = gold;
            tb_gold_given.SetText(UIntToWStr(gold_given));
        }
        // Both values are unsigned. With 500 gold left and an already sent offer of 800, a plain
        // subtraction would wrap to 4294966996, so the label shows 0.
        lb_gold_left.SetText(UIntToWStr(gold > gold_given ? gold - gold_given : 0));
    }
    lb_partner_gold.SetText(UIntToWStr(partner_gold));
}

void MenuTrade::ApplyInputMode() {
    // A configured input mode other than 0 turns multi-tap on; without a configuration it is off.
    tb_gold_given.SetMultiTap(g_data && g_data->game_config && g_data->game_config->input_mode != 0);
}

void MenuTrade::OnKeyLeft() {
    MoveInRow(false);
}

void MenuTrade::OnKeyRight() {
    MoveInRow(true);
}

// From the gold field the focus goes to w_slots, and from a player's slot to the partner's slot in
// the same column: id 10 leads to partner_slots[2]. A partner's slot is already the top, so
// nothing happens there.
void MenuTrade::OnKeyUp() {
    Widget* focused_widget = window_frame.FocusedChild();
    LM_ASSERT(focused_widget);
    if (focused_widget == &w_slots) {
        focused_widget = w_slots.FocusedChild();
        LM_ASSERT(focused_widget);
        const i32 id = focused_widget->id;
        if (id >= SLOT_MY_SLOT_FIRST && id <= SLOT_MY_SLOT_LAST)
            partner_slots[id - SLOT_MY_SLOT_FIRST].SetFocus();
        return;
    }
    LM_ASSERT(focused_widget == &tb_gold_given);
    w_slots.SetFocus();
}

// The reverse of OnKeyUp: id 5 leads to my_slots[2], a player's slot leads to the gold field, and
// the gold field is the bottom.
void MenuTrade::OnKeyDown() {
    Widget* focused_widget = window_frame.FocusedChild();
    LM_ASSERT(focused_widget);
    if (focused_widget != &w_slots)
        return;
    focused_widget = w_slots.FocusedChild();
    LM_ASSERT(focused_widget);
    const i32 id = focused_widget->id;
    if (id >= kPartnerSlotFirst && id <= kPartnerSlotLast) {
        my_slots[id - kPartnerSlotFirst].SetFocus();
        return;
    }
    if (id < SLOT_MY_SLOT_FIRST || id > SLOT_MY_SLOT_LAST) {
        ReportAssertFailure("is_in_range<Word>(SLOT_MY_SLOT_FIRST, focused_widget->Id(), SLOT_MY_SLOT_LAST)",
                            __FILE__, __LINE__);
        return;
    }
    tb_gold_given.SetFocus();
}

void MenuTrade::OnLeftSoftKey() {
    // The answer goes out before the window closes. Outside a game session there is no connection
    // to answer on, and the window just closes.
    if (g_data && g_data->game_play)
        SendDialogAnswer(g_data->game_play->net_client, 0);
    Close();
}

void MenuTrade::OnRightSoftKey() {
    LM_ASSERT(g_data && g_data->game_play);
    GamePlay* play = g_data->game_play;
    switch (trade_state) {
        case TradeStates::Editing: {
            TradeOfferSlot offer[kTradeOfferSlots];
            for (u32 k = 0; k < TOTAL_TRADE_SLOTS; ++k) {
                // An offer entry keeps the index of its slot, so gaps between filled slots are not
                // closed up.
                if (TakesPart(my_offer[k]))
                    offer[k] = {my_offer[k].item->id, my_offer[k].count};
            }
            // Sends the last accepted number, not the field's text; an entry that could not be
            // read never reached gold_given.
            SendTradeOffer(play->net_client, gold_given, offer);
            // Changing the state right after sending hides this key and locks the gold field, so
            // the same offer is not sent twice.
            trade_state = TradeStates::OfferSent;
            ApplyState();
            return;
        }
        case TradeStates::Confirm:
            // The state stays Confirm after accepting; the window shown next covers this one.
            SendDialogAnswer(play->net_client, 1);
            LM_ASSERT(g_data->game_gui);
            g_data->game_gui->root_form->ShowForm(g_data->game_gui->menu_container_crack);
            return;
        // ApplyState hides the right soft key in OfferSent and Ended, so a press is not expected
        // in those states.
        default:
            ReportAssertFailure("false", __FILE__, __LINE__);
            return;
    }
}

void MenuTrade::OnKeyboardKey() {
    if (g_data && g_data->game_gui)
        g_data->game_gui->ToggleKeyboard(this);
}

void MenuTrade::SetPartnerOffer(const u8* packet) {
    if (!Visible())
        return;
    LM_ASSERT(packet);
    LM_ASSERT(g_data->items_table);
    // All five entries are emptied first, because the record may hold fewer elements than the
    // previous one and its loop stops early.
    for (InventorySlot& entry : partner_offer)
        entry.Clear();
    // The first byte is the record's length and bounds the reading. A length of 16 is 4 bytes
    // skipped, 4 of gold and two elements; the third pass finds 0 bytes remaining and stops.
    ByteReader in(packet, packet[0]);
    in.Skip(4);  // the header and two bytes not used
    partner_gold = 0;
    in.ReadU32(partner_gold);
    for (InventorySlot& entry : partner_offer) {
        if (in.Remaining() < kOfferElementSize)
            break;
        u16 item_id = 0;
        u8 value = 0;
        in.ReadU16(item_id);
        in.ReadU8(value);
        in.Skip(1);
        const ItemData* item = g_data->items_table->GetItem(item_id);
        // The entry was cleared above and nothing is stored before this test, so this slot and the
        // ones after it stay empty while the earlier ones are still shown.
        if (!item) {
            ReportAssertFailure("item", __FILE__, __LINE__);
            break;
        }
        entry.item = item;
        // The same byte has two meanings. A value of 40 is a durability of 40 for an item that
        // does not stack, or 100 is shown if durability does not apply to it, and its count is 1.
        // For a stackable item it is a count of 40.
        if (item->MaxPerSlot() <= 1) {
            entry.count = 1;
            entry.durability = item->DurabilityApplies() ? value : kFullDurability;
        } else {
            entry.count = value;
            entry.durability = 0;
        }
    }
    RefreshSlots();
    FillContent();
}

// Needs the global data and the GUI to exist. The state is set even if this window is hidden,
// which does no lasting harm to the next trade because OnShow returns to Editing.
void MenuTrade::CloseTrade() {
    GameGui* gui = g_data->game_gui;
    CloseIfShown(gui->menu_container_crack);
    // The count, skill and rank windows are closed just when the trade item window is open, and
    // before it; otherwise they are left as they are.
    if (gui->menu_trade_items->Visible()) {
        CloseIfShown(gui->menu_count_select);
        CloseIfShown(gui->menu_skill_info);
        CloseIfShown(gui->menu_rank_info);
        gui->menu_trade_items->Close();
    }
    trade_state = TradeStates::Ended;
    ApplyState();
}

// Changes nothing in the offers. After OfferSent the player's row keeps its tint, so with the
// partner's row tinted as well both sides show as standing.
void MenuTrade::EnterConfirmState() {
    trade_state = TradeStates::Confirm;
    ApplyState();
}

void MenuTrade::ResetToEditing() {
    trade_state = TradeStates::Editing;
    ApplyState();
    // Has to follow the change of state, since FillContent lowers the typed amount in Editing
    // alone. Gold lost while the offer was locked is taken into account here.
    FillContent();
}

void MenuTrade::ApplyState() {
    // Starts from the field's present setting because Confirm does not decide it: coming from
    // OfferSent, the field stays locked.
    bool field_enabled = tb_gold_given.Enabled();
    switch (trade_state) {
        case TradeStates::Editing:
            SetRightSoftKeyVisible(1);
            right_soft_key.SetIcon(GuiPicture(GPI_ICON_OK));
            TintRow(my_slots, kNoTint);
            TintRow(partner_slots, kNoTint);
            field_enabled = true;
            break;
        case TradeStates::OfferSent:
            SetRightSoftKeyVisible(0);
            // Just the player's row changes; the partner's keeps the tint it had. Editing is the
            // one state that resets both rows.
            TintRow(my_slots, kStandingTint);
            field_enabled = false;
            break;
        case TradeStates::Confirm:
            SetRightSoftKeyVisible(1);
            right_soft_key.SetIcon(GuiPicture(GPI_ICON_DEAL));
            TintRow(partner_slots, kStandingTint);
            break;
        case TradeStates::Ended:
            SetRightSoftKeyVisible(0);
            TintRow(partner_slots, kEndedTint);
            field_enabled = false;
            break;
        default:
            ReportAssertFailure("false", __FILE__, __LINE__);
            return;
    }
    // The focus moves away before the field is disabled, so that it does not stay on a locked
    // control and the arrow keys still start from the slots.
    if (!field_enabled && tb_gold_given.IsFocused())
        w_slots.SetFocus();
    tb_gold_given.SetEnabled(field_enabled);
}

void MenuTrade::RefreshSlots() {
    // Offers changed while hidden are not drawn; showing the window clears them and draws the
    // slots again.
    if (!Visible())
        return;
    for (u32 k = 0; k < TOTAL_TRADE_SLOTS; ++k) {
        ShowEntry(my_slots[k], my_offer[k]);
        ShowEntry(partner_slots[k], partner_offer[k]);
    }
}

void MenuTrade::OnGoldChanged() {
    if (Visible())
        FillContent();
}

// While editing, an empty slot reacts too, since the tap is how it gets filled; the index tells
// the item window which slot to fill. In the other states a tap can just show information about an
// item already offered.
void MenuTrade::OnMySlotClicked(u32 slot_index) {
    if (trade_state == TradeStates::Editing) {
        LM_ASSERT(g_data->game_gui);
        g_data->game_gui->ShowTradeItems(static_cast<i32>(slot_index));
        return;
    }
    LM_ASSERT(slot_index < TOTAL_TRADE_SLOTS);
    LM_ASSERT(g_data->game_gui);
    if (TakesPart(my_offer[slot_index]))
        g_data->game_gui->ShowItemInfo(my_offer[slot_index]);
}

void MenuTrade::OnPartnerSlotClicked(u32 slot_index) {
    LM_ASSERT(slot_index < TOTAL_TRADE_SLOTS);
    LM_ASSERT(g_data->game_gui);
    // The partner's slots look the same in every state: a filled one opens the item's information,
    // an empty one does nothing.
    if (TakesPart(partner_offer[slot_index]))
        g_data->game_gui->ShowItemInfo(partner_offer[slot_index]);
}

void MenuTrade::OnGoldGivenFocusGained() {
    i64 value = 0;
    // A lone 0 is removed so that typing 5 gives 5 and not 05. The amount is unaffected, as an
    // empty text also reads as 0.
    if (ParseGold(tb_gold_given.text, value) && value == 0 && !tb_gold_given.text.empty())
        tb_gold_given.SetText(u"");
}

void MenuTrade::OnGoldGivenChanged() {
    i64 value = 0;
    // A text that is not a number is ignored: gold_given and the labels keep the last good amount.
    if (!ParseGold(tb_gold_given.text, value))
        return;
    LM_ASSERT(value >= 0);
    // Zero is accepted before the hero is looked at, so clearing the field passes even without
    // one, where the assertions below would fail.
    if (value == 0) {
        gold_given = 0;
        FillContent();
        return;
    }
    LM_ASSERT(g_data && g_data->game_play);
    LM_ASSERT(g_data->game_play->local_player);
    // Compared as i64, before the narrowing to u32 below, so a large number cannot wrap into an
    // affordable one.
    if (value > static_cast<i64>(HeroGold())) {
        // Refused: the amount typed before comes back.
        tb_gold_given.SetText(UIntToWStr(gold_given));
        return;
    }
    gold_given = static_cast<u32>(value);
    // Refreshes the gold left: with 500 owned and 200 typed the label shows 300.
    FillContent();
}

// Tidies the text when the field is left: 007 becomes 7 and an empty field becomes 0 again. A text
// that is unreadable or above the hero's gold changes nothing.
void MenuTrade::OnGoldGivenFocusLost() {
    i64 value = 0;
    if (!ParseGold(tb_gold_given.text, value) || value < 0 || value > static_cast<i64>(HeroGold()))
        return;
    gold_given = static_cast<u32>(value);
    tb_gold_given.SetText(UIntToWStr(gold_given));
    FillContent();
}

void MenuTrade::MoveInRow(bool forward) {
    Widget* focused_widget = window_frame.FocusedChild();
    LM_ASSERT(focused_widget);
    if (focused_widget != &w_slots)
        return;
    focused_widget = w_slots.FocusedChild();
    LM_ASSERT(focused_widget);
    // The ends depend on the direction: going right they are ids 7 and 12, going left 3 and 8.
    // Without this stop, Right on the player's last slot, tab order 5, would go on to the
    // partner's first, tab order 6.
    const i16 partner_edge = forward ? kPartnerSlotLast : kPartnerSlotFirst;
    const i16 my_edge = forward ? SLOT_MY_SLOT_LAST : SLOT_MY_SLOT_FIRST;
    if (focused_widget->id == partner_edge || focused_widget->id == my_edge)
        return;
    if (forward)
        w_slots.FocusNext();
    else
        w_slots.FocusPrev();
}

void MenuTrade::ShowEntry(ItemSlot& slot, const InventorySlot& entry) {
    // An entry that takes no part is drawn as null, so an item left with count 0 shows as an empty
    // slot.
    slot.SetItem(TakesPart(entry) ? &entry : nullptr, kCountThreshold, 1);
}

// Read anew on each call and not stored, so the checks on typed gold use the hero's current
// amount.
u32 MenuTrade::HeroGold() const {
    const GamePlay* play = g_data ? g_data->game_play : nullptr;
    return play && play->local_player ? play->local_player->gold : 0;
}
