// MenuRadial: the radial menus' buttons, their placement, the keys and clicks that choose them, and the
// cancel key.
#include "sources/GameGui/MenuRadial.h"

#include "engine/system/assert.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuGame.h"
#include "sources/GameGui/MenuWindow.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"
#include "sources/HelpManager.h"

using namespace lumora;

namespace {

// Gives the radial menus five icon buttons in a plus sign and turns keys and clicks into one
// virtual action per button. A direction key or Fire clicks its button through ClickButton, and
// OnCommand picks the action by the id of the clicked button, so keys and pen end in the same
// overrides. The ids follow the order of the buttons array, which Button, CreateContent and Layout
// rely on. Subclasses assign or remove functions with SetButtonIcon and DisableButton once the
// base CreateContent has set the buttons up.
constexpr ColorShift kDisabledTint{-50, -50, -50};

}  // namespace

MenuRadial::MenuRadial() = default;

MenuRadial::~MenuRadial() = default;

IconSlot* MenuRadial::Button(i16 btn_id) {
    // Unsigned: ids below BTN_LEFT wrap to large values and fail like those above.
    const u32 index = static_cast<u16>(btn_id - BTN_LEFT);
    // Id 7 gives index 4, the last valid one; id 2 gives 65535 and is refused.
    if (index >= kButtonCount) {
        ReportAssertFailure("(btn_id - BTN_LEFT) < buttons.size()", __FILE__, __LINE__);
        return nullptr;
    }
    return &buttons[index];
}

void MenuRadial::OnCommand(u16 command_id, u16 code) {
    if (code == GuiCommands::Click) {
        switch (static_cast<i16>(command_id)) {
            case BTN_LEFT:
                OnLeftButton();
                return;
            case BTN_RIGHT:
                OnRightButton();
                return;
            case BTN_UP:
                OnUpButton();
                return;
            case BTN_DOWN:
                OnDownButton();
                return;
            case BTN_CENTER:
                OnCenterButton();
                return;
            default:
                break;
        }
    }
    // Clicks with other ids, and codes other than Click, are left to the common menu handling.
    MenuBase::OnCommand(command_id, code);
}

void MenuRadial::SetupClientArea() {
    MenuBase::SetupClientArea();
    RemoveClientBackground(this);
}

void MenuRadial::SetupLeftSoftKey() {
    MenuBase::SetupLeftSoftKey();
    left_soft_key.SetIcon(GuiPicture(GPI_ICON_CANCEL));
}

void MenuRadial::OnLeftSoftKey() {
    Close();
}

void MenuRadial::CreateContent() {
    for (u32 i = 0; i < kButtonCount; ++i) {
        IconSlot& button = buttons[i];
        window_frame.AddChild(&button);
        button.Init(g_data);
        // The buttons take no focus, because the direction keys click them directly instead of
        // moving between them.
        button.SetFocusable(false);
        button.slot_border.SetFocusable(false);
        button.SetClickOnFirstTap();
        button.Enable();
        button.SetDisabledTint(kDisabledTint);
        button.id = static_cast<i16>(BTN_LEFT + static_cast<i16>(i));
    }
    if (layout_variant != 1)
        SetLayoutVariant(1);
    DisableDrag();
}

void MenuRadial::Layout() {
    MenuBase::Layout();
    for (IconSlot& button : buttons)
        button.FitToBorder();
    // Read only after FitToBorder, which settles the button's size; every cell of the grid is this
    // wide and this high.
    const i16 s = buttons[0].width;
    const i16 side = static_cast<i16>(3 * s);
    window_frame.SetSize(side, side);
    // A menu 240 wide with buttons of 40 has a side of 120, so the frame starts at x = 60.
    window_frame.SetPosition(static_cast<i16>((width - side) >> 1), static_cast<i16>((height - side) >> 1));
    // The frame's screen position is renewed before those of the buttons, which lie inside it.
    window_frame.UpdateScreenPosition();
    struct Cell {
        i16 column;
        i16 row;
    };
    // Listed in the order of the button ids. The third entry, up, is column 1 and row 0, which
    // puts a button of 40 at (40, 0).
    constexpr Cell kCells[kButtonCount] = {{0, 1}, {2, 1}, {1, 0}, {1, 2}, {1, 1}};
    for (u32 i = 0; i < kButtonCount; ++i) {
        buttons[i].SetPosition(static_cast<i16>(kCells[i].column * s), static_cast<i16>(kCells[i].row * s));
        buttons[i].UpdateScreenPosition();
    }
}

void MenuRadial::ClickButton(i16 btn_id) {
    if (IconSlot* button = Button(btn_id))
        button->Click();
}

void MenuRadial::OnKeyLeft() {
    ClickButton(BTN_LEFT);
}

void MenuRadial::OnKeyRight() {
    ClickButton(BTN_RIGHT);
}

void MenuRadial::OnKeyUp() {
    ClickButton(BTN_UP);
}

void MenuRadial::OnKeyDown() {
    ClickButton(BTN_DOWN);
}

void MenuRadial::OnKeyFire() {
    ClickButton(BTN_CENTER);
}

void MenuRadial::SetButtonIcon(i16 btn_id, GuiPictureId icon) {
    IconSlot* button = Button(btn_id);
    if (!button)
        return;
    button->SetIcon(GuiPicture(icon), 0, 1);
    // Enabling here lets a button emptied by DisableButton get a function again later.
    button->SetEnabled(true);
}

void MenuRadial::DisableButton(i16 btn_id) {
    IconSlot* button = Button(btn_id);
    if (!button)
        return;
    button->SetIcon(nullptr, 0, 1);
    button->SetEnabled(false);
}

void MenuRadial::HideRightSoftKey() {
    SetRightSoftKeyVisible(0);
}

void MenuRadial::ShowNextPageIcon() {
    right_soft_key.SetIcon(GuiPicture(GPI_ICON_NEXT));
}

void MenuRadial::OpenInstead(Form* menu) {
    ShowForm(menu);
    Close();
}

void MenuRadial::ShowHelpTopic(i32 topic) {
    if (g_data && g_data->help_manager)
        g_data->help_manager->ShowTopic(topic);
}

void MenuRadial::DropSelectedSkill() {
    GamePlay* game_play = g_data ? g_data->game_play : nullptr;
    if (!game_play)
        return;
    SkillsManager& skills = game_play->skills_manager;
    // With no skill selected the icon on the game screen is left alone as well.
    if (!skills.SkillSelected())
        return;
    // The selection is dropped even when there is no game screen whose icon could be cleared.
    skills.selected_skill = SkillTypes::BadSkill;
    if (g_data->game_gui && g_data->game_gui->menu_game)
        g_data->game_gui->menu_game->ClearSelectedIcon();
}
