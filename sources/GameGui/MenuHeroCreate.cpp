// MenuHeroCreate: the hero creation window.
#include "sources/GameGui/MenuHeroCreate.h"

#include "engine/core/color_shift.h"
#include "engine/core/text.h"
#include "engine/math/fixed.h"
#include "engine/render/render2d.h"
#include "engine/system/assert.h"
#include "sources/Actors/Player.h"
#include "sources/GameConfig.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuConnect.h"
#include "sources/GameGui/MenuWindow.h"
#include "sources/GameGui/MessageSeverity.h"
#include "sources/GameGui/SelectorRows.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"
#include "sources/Network/ClientPackets.h"
#include "sources/Tables/DataTable.h"
#include "sources/Tables/HairColorData.h"

using namespace lumora;

namespace {

// Lets the player compose a new hero, shows the result on four preview figures and sends it to the
// server. A selector's change arrives in OnCommand, whose handler translates the selector position
// into the game's own code, refreshes the texts and marks the previews stale; the next update or
// draw dresses them. The previews live from show to hide. The confirming soft key takes the typed
// name through CheckHeroName and sends it with the stored choices, so those fields, not the
// selectors, are what the server receives.
constexpr i16 kRowHeight = 45;
// Taller than the other rows because the faction's icon stands between the label and the selector.
constexpr i16 kFactionRowHeight = 80;
constexpr i16 kRowsTop = 51;  // below the preview strip
constexpr i16 kSliderWidth = 20;
constexpr i16 kSliderOverhang = 4;
constexpr i16 kNameFieldWidth = 90;
constexpr i16 kFactionSelectorGap = 3;
constexpr i16 kValueLabelInset = 10;

constexpr i32 kNameString = 39;
constexpr i32 kFactionString = 12;
constexpr i32 kGenderString = 13;
constexpr i32 kHaircutString = 14;
constexpr i32 kHairColorString = 44;
// Factions 2 and 3 use strings 27 and 28.
constexpr i32 kFactionNameBase = 25;  // + the faction code
constexpr i32 kMaleString = 24;       // gender 1
constexpr i32 kFemaleString = 25;     // gender 0
constexpr i32 kBadNameString = 7;

// The preview strip: four heroes between 30-pixel margins, standing 38 pixels below the window's top.
constexpr i32 kPreviewCount = 4;
constexpr i32 kPreviewMargin = 30;
constexpr i32 kPreviewY = 38;

constexpr i32 kMinNameLength = 3;
constexpr i32 kMaxNameLength = 10;

// Letters outside A-Z and a-z are refused, accented ones included; the case change in
// CheckHeroName by a fixed offset of 32 is right only for these two ranges.
bool IsAsciiLetter(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

}  // namespace

// Checks everything before it writes, so each early return leaves the caller's string alone. A
// name such as "aNNa" is accepted and becomes "Anna".
u32 CheckHeroName(WString& name) {
    const u32 length = name.length();
    if (length < kMinNameLength)
        return kHeroNameTooShort;
    if (length > kMaxNameLength)
        return kHeroNameTooLong;
    for (u32 i = 0; i < length; ++i) {
        if (!IsAsciiLetter(name[i]))
            return kHeroNameNotALetter;
    }
    // One element more than the longest name, all zero, so the text is terminated whatever its
    // length.
    char16_t rewritten[kMaxNameLength + 1] = {};
    for (u32 i = 0; i < length; ++i) {
        const char16_t c = name[i];
        rewritten[i] = c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
    }
    // The loop has made every character lower case and the name has at least three of them, so
    // subtracting 32 here gives a capital: 'a' is 97 and becomes 65, 'A'.
    rewritten[0] = static_cast<char16_t>(rewritten[0] - 32);
    name = rewritten;
    return kHeroNameAccepted;
}

MenuHeroCreate::MenuHeroCreate() = default;

MenuHeroCreate::~MenuHeroCreate() {
    DeletePreviews();
}

void MenuHeroCreate::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    window_frame.SetFocusable(true);
    window_frame.SetEnabled(true);
    SetupFakeWindowFrame(&fr_fake_window_frame, GuiPicture(GPI_MNU_HERO_CREATE));
}

void MenuHeroCreate::SetupLeftSoftKey() {
    MenuBase::SetupLeftSoftKey();
    left_soft_key.SetIcon(GuiPicture(GPI_ICON_CANCEL));
}

void MenuHeroCreate::SetupRightSoftKey() {
    MenuBase::SetupRightSoftKey();
    right_soft_key.SetIcon(GuiPicture(GPI_ICON_OK));
}

void MenuHeroCreate::CreateContent() {
    // Only colours with a creation flag of 0 are offered. The colour selector's value is an index
    // into this list, not a colour id, so the list must be filled before the selector's maximum is
    // computed below.
    if (g_data && g_data->hair_colors_table) {
        for (const auto& entry : g_data->hair_colors_table->Records()) {
            if (entry.value->creation_flag == 0)
                free_hair_colors.push_back(static_cast<u16>(entry.key));
        }
    }
    Font* font_7b = g_data ? g_data->font_7b : nullptr;
    Font* font_5 = g_data ? g_data->font_5 : nullptr;
    window_frame.AddChild(&fr_fake_window_frame);
    window_frame.AddChild(&vf_rows);
    window_frame.AddChild(&sl_rows);
    vf_rows.SetFocusable(true);
    vf_rows.AddChild(&w_rows);
    w_rows.SetFocusable(true);
    SetupScrollSlider(&sl_rows, this, kScrollId);
    sl_rows.SetMax(kScrollMax);
    sl_rows.SetValue(0);

    // The two arrays run in parallel, and their order is also the tab order, 1 to 5. Layout stacks
    // the rows in the same order, so Up and Down follow what is on the screen; a new row has to be
    // added in both places.
    FocusedFrame* rows[5] = {&ff_name, &ff_faction, &ff_gender, &ff_haircut, &ff_hair_color};
    LabelBox* labels[5] = {&lb_name, &lb_faction, &lb_gender, &lb_haircut, &lb_hair_color};
    for (i32 i = 0; i < 5; ++i) {
        SetupFocusRow(rows[i], this, static_cast<i16>(i + 1));
        w_rows.AddChild(rows[i]);
        SetupRowLabel(labels[i], font_7b, 7);
        rows[i]->AddChild(labels[i]);
    }

    fr_name.SetPicture(GuiPicture(GPI_FR_EDITOR));
    fr_name.SetFocusable(false);
    fr_name.SetEnabled(false);
    eb_name.font = font_5;
    eb_name.SetMargins(0, 3, 0);
    // The same limit as kMaxNameLength in CheckHeroName; the two constants are separate and have
    // to be changed together.
    eb_name.SetMaxLength(kNameLength);
    eb_name.SetKbdMapper(g_data ? g_data->kbd_mapper : nullptr);
    eb_name.SetFocusable(true);
    ff_name.AddChild(&fr_name);
    ff_name.AddChild(&eb_name);

    is_faction.SetFocusable(false);
    is_faction.SetEnabled(false);
    // An empty list needs its own case, since its size minus one would become 65535 in a u16.
    const u16 hair_color_max = static_cast<u16>(free_hair_colors.empty() ? 0 : free_hair_colors.size() - 1);
    struct SelectorRow {
        FocusedFrame* row;
        Selector* selector;
        LabelBox* value;
        i16 id;
        u16 max;
    };
    // The last number is the highest selector position, so there are two factions, two genders and
    // four haircuts, the same limits the change handlers assert. The hair colour has no text label
    // because a tinted frame shows its value.
    const SelectorRow selectors[4] = {
        {&ff_faction, &sel_faction, &lb_faction_name, kFactionId, 1},
        {&ff_gender, &sel_gender, &lb_gender_name, kGenderId, 1},
        {&ff_haircut, &sel_haircut, &lb_haircut_name, kHaircutId, 3},
        {&ff_hair_color, &sel_hair_color, nullptr, kHairColorId, hair_color_max}};
    ff_faction.AddChild(&is_faction);
    for (const SelectorRow& row : selectors) {
        SetupRowSelector(row.selector, this, row.id, row.max);
        row.row->AddChild(row.selector);
        if (row.value) {
            SetupRowLabel(row.value, font_5, 5);
            row.row->AddChild(row.value);
        }
    }
    lb_faction_name.SetMode(LabelMode::Scroll);
    fr_hair_color.SetPicture(GuiPicture(GPI_PX_GRAY));
    fr_hair_color.SetMode(FrameMode::Stretched);
    fr_hair_color.SetFocusable(false);
    fr_hair_color.SetEnabled(false);
    ff_hair_color.AddChild(&fr_hair_color);

    soft_key_visible[2] = 1;
    ApplySoftKeys();
    SetLayoutVariant(1);
    DisableDrag();
}

// The rows end where the slider's track begins. Layout calls this after laying out the slider, so
// the track's width belongs to the current layout.
i16 MenuHeroCreate::RowWidth() const {
    return static_cast<i16>(window_frame.width - sl_rows.track.width);
}

void MenuHeroCreate::Layout() {
    MenuBase::Layout();
    CenterWindowFrame(this, GuiPicture(GPI_MNU_HERO_CREATE));
    PlaceFakeWindowFrame(&fr_fake_window_frame, this);
    LM_ASSERT(fr_fake_window_frame.Picture());

    sl_rows.SetSize(kSliderWidth, static_cast<i16>(HeightAboveSoftKey(this) - kRowsTop));
    // The slider sticks out 4 pixels past the window's right edge: its left side is at the width
    // minus 16 and it is 20 wide.
    sl_rows.SetPosition(static_cast<i16>(window_frame.width - kSliderWidth + kSliderOverhang), kRowsTop);
    sl_rows.Layout();
    vf_rows.SetPosition(0, kRowsTop);
    // The view runs to the bottom of the window, behind the soft keys, which is why their height
    // goes into the scroll range below.
    vf_rows.SetSize(window_frame.width, static_cast<i16>(window_frame.height - kRowsTop));

    const i16 row_width = RowWidth();
    lb_name.SetPosition(0, 0);
    lb_name.SetSize(row_width, kRowLabelHeight);
    fr_name.SetPosition(0, kRowLabelHeight);
    fr_name.SetSize(lb_name.width, kRowLabelHeight);
    eb_name.SetSize(kNameFieldWidth, kRowLabelHeight);
    eb_name.SetPosition(static_cast<i16>((row_width - kNameFieldWidth) >> 1), kRowLabelHeight);

    // The icon is sized and placed first because the faction selector's position is measured from
    // its lower edge.
    is_faction.SetSize(is_faction.picture_width, is_faction.picture_height);
    is_faction.SetPosition(static_cast<i16>((row_width - is_faction.width) >> 1), kRowLabelHeight);
    PlaceSelectorRow(&lb_faction, &sel_faction, &lb_faction_name, row_width,
                     static_cast<i16>(is_faction.y + is_faction.height + kFactionSelectorGap),
                     kValueLabelInset);
    PlaceSelectorRow(&lb_gender, &sel_gender, &lb_gender_name, row_width, kRowLabelHeight, kValueLabelInset);
    PlaceSelectorRow(&lb_haircut, &sel_haircut, &lb_haircut_name, row_width, kRowLabelHeight,
                     kValueLabelInset);
    PlaceSelectorRow(&lb_hair_color, &sel_hair_color, nullptr, row_width);
    // The colour patch is a little smaller than the selector's value frame and centred on the
    // selector: with a selector 25 high it is 16 high and starts 4 pixels down.
    fr_hair_color.SetSize(static_cast<i16>(sel_hair_color.value_frame.width - 2),
                          static_cast<i16>(sel_hair_color.height - 9));
    fr_hair_color.SetPosition(
        static_cast<i16>(sel_hair_color.x + ((sel_hair_color.width - fr_hair_color.width) >> 1)),
        static_cast<i16>(sel_hair_color.y + ((sel_hair_color.height - fr_hair_color.height) >> 1)));

    // Each row starts where the one before ends, giving tops of 0, 45, 125, 170 and 215 and a
    // content height of 260.
    i16 top = 0;
    for (FocusedFrame* row : {&ff_name, &ff_faction, &ff_gender, &ff_haircut, &ff_hair_color}) {
        row->SetPosition(0, top);
        row->SetSize(row_width, row == &ff_faction ? kFactionRowHeight : kRowHeight);
        top = static_cast<i16>(top + row->height);
    }
    w_rows.SetSize(vf_rows.width, top);
    // The range depends on the content height just set, and the scroll position on the range, so
    // these steps keep this order.
    scroll_range = ScrollRange(w_rows.height, vf_rows.height, right_soft_key.height);
    ScrollRows();
    PlaceKeyboardAboveSoftKeys(this);
}

void MenuHeroCreate::ScrollRows() {
    w_rows.SetPosition(0, ScrolledY(scroll_range, sl_rows.value, sl_rows.max_value));
}

void MenuHeroCreate::FillContent() {
    lb_name.SetText(GuiString(g_data, kNameString));
    lb_faction.SetText(GuiString(g_data, kFactionString));
    lb_gender.SetText(GuiString(g_data, kGenderString));
    lb_haircut.SetText(GuiString(g_data, kHaircutString));
    lb_hair_color.SetText(GuiString(g_data, kHairColorString));
    lb_faction_name.SetText(GuiString(g_data, kFactionNameBase + faction));
    // Faction 0, the state before the first choice, has no icon and leaves the picture as it is.
    // Faction 2 takes the picture one after GPI_ICON_FACTION_CHOSEN.
    if (faction >= 1 && faction <= 4) {
        is_faction.SetPicture(GuiPicture(static_cast<GuiPictureId>(GPI_ICON_FACTION_CHOSEN + faction - 1)));
        is_faction.SetSize(is_faction.picture_width, is_faction.picture_height);
    }
    lb_gender_name.SetText(GuiString(g_data, gender == 1 ? kMaleString : kFemaleString));
    // The value reuses the row label's word followed by a number counted from 1, so selector
    // position 0 reads as haircut 1.
    WString haircut = GuiString(g_data, kHaircutString);
    haircut += u" ";
    haircut += IntToWStr(sel_haircut.value + 1);
    lb_haircut_name.SetText(haircut);
    if (gender < 0)
        return;  // not shown yet: no colour chosen
    const HairColorData* hair_color_data =
        g_data && g_data->hair_colors_table ? g_data->hair_colors_table->Find(hair_color) : nullptr;
    LM_ASSERT(hair_color_data);
    ColorShift tint;
    // Each colour channel becomes a signed shift around 128, from -128 to 127. A colour of
    // 0xC08040 gives 64, 0 and -64.
    tint.Set(static_cast<i32>((hair_color_data->color >> 16) & 0xFF) - 128,
             static_cast<i32>((hair_color_data->color >> 8) & 0xFF) - 128,
             static_cast<i32>(hair_color_data->color & 0xFF) - 128);
    fr_hair_color.SetColorShift(tint);
}

void MenuHeroCreate::ApplyInputMode() {
    // Multi-tap stays off when there is no configuration to read.
    eb_name.SetMultiTap(g_data && g_data->game_config && g_data->game_config->input_mode != 0);
}

void MenuHeroCreate::OnShow() {
    // Clears figures left from an earlier show that had no hide in between, which would otherwise
    // leak or stand beside the new four.
    DeletePreviews();
    for (i32 i = 0; i < kPreviewCount; ++i) {
        Player* preview = new Player;
        preview->Init(g_data);
        // Gives the directions 1, 2, 3 and 0 from left to right.
        preview->SetDirection((i + 1) % kPreviewCount);
        preview->SetState(State_Idle, false);
        previews.push_back(preview);
    }
    // The new figures carry none of the choices yet, so they need dressing even if no choice
    // differs from the last show.
    previews_changed = 1;
    // The slider's maximum is the top of the rows, as in the hero choice.
    sl_rows.SetValue(sl_rows.max_value);
    eb_name.SetText(u"");
    for (Selector* selector : {&sel_faction, &sel_gender, &sel_haircut, &sel_hair_color})
        selector->SetValue(0);
    MenuBase::OnShow();
}

void MenuHeroCreate::OnHide() {
    DeletePreviews();
    MenuBase::OnHide();
}

void MenuHeroCreate::DeletePreviews() {
    for (Player* preview : previews)
        delete preview;
    // Emptying the list lets this run again without harm, as it does when the destructor follows
    // OnHide.
    previews.clear();
}

// Called from both Update and Draw, so the figures are dressed before whichever comes first; the
// flag makes the second call cost nothing.
void MenuHeroCreate::ApplyChoicesToPreviews() {
    if (!previews_changed)
        return;
    previews_changed = 0;
    for (Player* preview : previews) {
        preview->gender = gender;
        preview->SetFaction(faction);
        preview->SetHairStyle(hair_style);
        preview->SetHairColor(hair_color);
        // The figure is rebuilt once, after gender, faction and hair are all set.
        preview->RefreshDoll();
    }
}

void MenuHeroCreate::Update() {
    ApplyChoicesToPreviews();
    for (Player* preview : previews)
        preview->Update();
    MenuBase::Update();
}

// The figures are drawn after the window's own content and so appear on top of it.
void MenuHeroCreate::Draw(Render2D* render) {
    MenuBase::Draw(render);
    ApplyChoicesToPreviews();
    // The width between the margins is split into four equal cells with a figure at the middle of
    // each. A window 180 wide gives a step of 30 and figures at 45, 75, 105 and 135 from its left
    // edge. The positions are taken anew at each draw, so the figures follow the window.
    const i32 step = (window_frame.width - 2 * kPreviewMargin) / kPreviewCount;
    for (u32 i = 0; i < previews.size(); ++i) {
        const i32 x = window_frame.screen_x + kPreviewMargin + step / 2 + static_cast<i32>(i) * step;
        const i32 y = window_frame.screen_y + kPreviewY;
        previews[i]->SetPixelPosition(FixedPoint{x * kFixedOne, y * kFixedOne});
        previews[i]->DrawDoll();
        render->Flush();
    }
}

// Only a flag is set for the figures, so several changes before the next update or draw cost a
// single dressing.
void MenuHeroCreate::OnChoiceChanged() {
    previews_changed = 1;
    FillContent();
}

void MenuHeroCreate::OnCommand(u16 command_id, u16 code) {
    // The input language switch is recognised by its code alone, so it is tried before the widget
    // ids are looked at.
    if (TakeInputLanguageSwitch(this, code))
        return;
    if (code == GuiCommands::Changed) {
        switch (command_id) {
            case kScrollId:
                ScrollRows();
                return;
            case kFactionId:
                OnFactionChanged();
                return;
            case kGenderId:
                OnGenderChanged();
                return;
            case kHaircutId:
                OnHaircutChanged();
                return;
            case kHairColorId:
                OnHairColorChanged();
                return;
            default:
                break;
        }
    }
    MenuBase::OnCommand(command_id, code);
}

void MenuHeroCreate::OnFactionChanged() {
    LM_ASSERT(sel_faction.value < 2);
    // Position 0 is faction 2 and position 1 is faction 3.
    faction = sel_faction.value == 0 ? 2 : 3;
    OnChoiceChanged();
}

void MenuHeroCreate::OnGenderChanged() {
    LM_ASSERT(sel_gender.value < 2);
    // The order is reversed: position 0 is gender 1 and position 1 is gender 0.
    gender = sel_gender.value == 0 ? 1 : 0;
    // The hair style number contains the gender, so it has to be computed again; that call also
    // refreshes the texts and marks the previews.
    OnHaircutChanged();
}

void MenuHeroCreate::OnHaircutChanged() {
    LM_ASSERT(sel_haircut.value < 4);
    // The lowest bit is the gender and the rest the haircut, giving 0 to 7: gender 1 with haircut
    // position 2 is style 5, and the same haircut for gender 0 is style 4.
    hair_style = static_cast<u8>((gender != 0 ? 1 : 0) + 2 * sel_haircut.value);
    OnChoiceChanged();
}

void MenuHeroCreate::OnHairColorChanged() {
    // With no colours on offer even position 0 fails here, so the table must supply at least one.
    LM_ASSERT(sel_hair_color.value < free_hair_colors.size());
    hair_color = free_hair_colors[sel_hair_color.value];
    OnChoiceChanged();
}

void MenuHeroCreate::OnKeyUp() {
    FocusPrev();
    ScrollToFocused();
}

void MenuHeroCreate::OnKeyDown() {
    FocusNext();
    ScrollToFocused();
}

void MenuHeroCreate::ScrollToFocused() {
    // The soft keys' height is taken off the view, so a row hidden behind them counts as out of
    // sight.
    const bool focused_block =
        ScrollRowsToFocused(w_rows, scroll_range, vf_rows.height - right_soft_key.height, sl_rows);
    LM_ASSERT(focused_block);
}

void MenuHeroCreate::OnLeftSoftKey() {
    LM_ASSERT(g_data && g_data->game_gui);
    g_data->game_gui->ShowHeroChoose();
    // Visibility is asked only after the hero choice has been opened, so a window that is already
    // hidden by then is not closed a second time.
    if (Visible())
        Close();
}

void MenuHeroCreate::OnRightSoftKey() {
    CreateHero();
}

void MenuHeroCreate::CreateHero() {
    LM_ASSERT(g_data && g_data->game_gui);
    // The check rewrites this copy, so the server gets the normalised name while the field keeps
    // what the player typed.
    WString name = eb_name.text;
    if (CheckHeroName(name) != kHeroNameAccepted) {
        g_data->game_gui->ShowError(static_cast<i32>(MessageSeverity::Warning), kBadNameString);
        return;
    }
    GamePlay* game_play = GameSessionOrMainMenu(g_data);
    // Without a session there is no connection to send on, and the connection window must not open
    // to wait for an answer that cannot come.
    if (!game_play)
        return;
    // The narrowing casts lose nothing once the window has been shown: the faction is then 2 or 3
    // and the gender 0 or 1.
    SendCreateHero(game_play->net_client, hair_color, name, static_cast<u8>(faction), static_cast<u8>(gender),
                   hair_style);
    ShowForm(g_data->game_gui->menu_connect);
}

void MenuHeroCreate::OnKeyboardKey() {
    if (!g_data || !g_data->game_gui)
        return;
    g_data->game_gui->ToggleKeyboard(this);
    // The keyboard is placed again after the toggle, since Layout placed it for the earlier state.
    PlaceKeyboardAboveSoftKeys(this);
}
