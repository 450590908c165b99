// MenuMap: the world map window.
#include "sources/GameGui/MenuMap.h"

#include "engine/render/render2d.h"
#include "engine/system/assert.h"
#include "sources/Actors/BaseActor.h"
#include "sources/Actors/LocalPlayer.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuMapLegend.h"
#include "sources/GameGui/MenuWindow.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"
#include "sources/Group/GroupMember.h"

using namespace lumora;

namespace {

// Shows the scheme map in a framed window and lets the player move the view. OnShow hands the
// current location and the quest goal to scheme_map; Draw then refreshes the marks of moving
// characters, paints the map and puts the widgets over it. A direction key presses the matching
// arrow button, and the button's Click comes to OnCommand, which does the scrolling. The centre
// and the quest goal are read at show time, while the hero and party marks follow movement at draw
// time.
constexpr i16 kButtonEdge = 22;  // the arrows lie outside this margin of the window

void SetupArrow(Button& button, i16 id, const lumora::Picture* normal, const lumora::Picture* pressed) {
    button.id = id;
    button.SetPictures(normal, normal, pressed, normal);
    button.ApplyState();
    // The size comes from the button's picture, so the pictures must be given first; Layout later
    // positions the arrow by this size.
    button.SetSize(button.picture_width, button.picture_height);
    button.SetFocusable(false);
    button.EnableDragPress();
}

// A null actor counts as standing still, so a party member without a player object needs no check
// in Draw.
bool IsMoving(const BaseActor* actor) {
    return actor && actor->state == BaseActorState::State_Move;
}

}  // namespace

MenuMap::MenuMap() = default;

MenuMap::~MenuMap() = default;

void MenuMap::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    window_frame.SetPicture(GuiPicture(GPI_FR_MAP));
}

void MenuMap::SetupClientArea() {
    MenuBase::SetupClientArea();
    RemoveClientBackground(this);
}

void MenuMap::SetupLeftSoftKey() {
    MenuBase::SetupLeftSoftKey();
    left_soft_key.SetIcon(GuiPicture(GPI_ICON_CANCEL));
}

void MenuMap::SetupRightSoftKey() {
    MenuBase::SetupRightSoftKey();
    right_soft_key.SetIcon(GuiPicture(GPI_ICON_INFO));
}

void MenuMap::CreateContent() {
    SetupArrow(btn_up, kUpId, GuiPicture(GPI_BTN_MAP_U), GuiPicture(GPI_BTN_MAP_U_PRESS));
    SetupArrow(btn_down, kDownId, GuiPicture(GPI_BTN_MAP_D), GuiPicture(GPI_BTN_MAP_D_PRESS));
    SetupArrow(btn_left, kLeftId, GuiPicture(GPI_BTN_MAP_L), GuiPicture(GPI_BTN_MAP_L_PRESS));
    SetupArrow(btn_right, kRightId, GuiPicture(GPI_BTN_MAP_R), GuiPicture(GPI_BTN_MAP_R_PRESS));
    window_frame.AddChild(&btn_up);
    window_frame.AddChild(&btn_down);
    window_frame.AddChild(&btn_left);
    window_frame.AddChild(&btn_right);
    scheme_map.Init(g_data);
    SetLayoutVariant(0);
    DisableDrag();
}

void MenuMap::Layout() {
    MenuBase::Layout();
    LM_ASSERT(window_frame.Picture());
    CenterWindowFrame(this, window_frame.Picture(), kFrameMargin, kFrameMargin);
    client_area.SetSize(0, 0);
    // Read after CenterWindowFrame, which sizes the frame from its picture and the margins. An up
    // arrow 16 high gets y = 22 - 16 = 6 and ends at 22; in a frame 300 high the down arrow starts
    // at 278.
    const i16 w = window_frame.width;
    const i16 h = window_frame.height;
    btn_up.SetPosition(static_cast<i16>((w - btn_up.width) / 2),
                       static_cast<i16>(kButtonEdge - btn_up.height));
    btn_down.SetPosition(static_cast<i16>((w - btn_down.width) / 2), static_cast<i16>(h - kButtonEdge));
    btn_left.SetPosition(static_cast<i16>(kButtonEdge - btn_left.width),
                         static_cast<i16>((h - btn_left.height) / 2));
    btn_right.SetPosition(static_cast<i16>(w - kButtonEdge), static_cast<i16>((h - btn_right.height) / 2));
}

void MenuMap::OnShow() {
    scheme_map.ResetView();
    // The centre and the quest goal are handed over before the Update calls, so these work from
    // this show's values. The else branch matters because scheme_map lives on between shows and
    // would keep an earlier quest's mark.
    if (const GamePlay* play = g_data ? g_data->game_play : nullptr) {
        scheme_map.SetCentre(play->location.world_pos);
        const Quest* quest = play->quests_manager.ActiveQuest();
        if (quest && quest->has_marker)
            scheme_map.SetQuestMark(quest->marker);
        else
            scheme_map.ClearQuestMark();
    }
    scheme_map.UpdateHeroMark();
    scheme_map.UpdateGroupMarks();
    scheme_map.UpdateQuestMark();
    scheme_map.UpdateVisibleLocations();
    MenuBase::OnShow();
}

void MenuMap::Draw(Render2D* render) {
    if (const GamePlay* play = g_data ? g_data->game_play : nullptr) {
        if (IsMoving(play->local_player))
            scheme_map.UpdateHeroMark();
        // UpdateGroupMarks takes no member, so one call per draw is enough and the loop stops at
        // the first moving one.
        for (const GroupMember* member : play->group.members) {
            if (IsMoving(member->player)) {
                scheme_map.UpdateGroupMarks();
                break;
            }
        }
    }
    // The offset is added to the frame's screen position: a frame at 10, 20 puts the map at 34,
    // 44.
    scheme_map.Draw(Point{static_cast<i16>(window_frame.screen_x + kMapOffset),
                          static_cast<i16>(window_frame.screen_y + kMapOffset)});
    // The map lies under every widget of the window, whatever their depths.
    render->Flush();
    MenuBase::Draw(render);
    dirty = 0;
}

void MenuMap::OnCommand(u16 command_id, u16 code) {
    if (code == GuiCommands::Click && command_id >= kUpId && command_id <= kRightId) {
        static constexpr i32 kMoves[4][2] = {
            {0, -kScrollStep}, {0, kScrollStep}, {-kScrollStep, 0}, {kScrollStep, 0}};
        // The ids must stay consecutive and in the order of the rows: kLeftId 5 gives row 2, a
        // move of -14, 0.
        const i32* move = kMoves[command_id - kUpId];
        scheme_map.Scroll(move[0], move[1]);
        return;
    }
    MenuBase::OnCommand(command_id, code);
}

void MenuMap::OnKeyLeft() {
    btn_left.Press();
}

void MenuMap::OnKeyRight() {
    btn_right.Press();
}

void MenuMap::OnKeyUp() {
    btn_up.Press();
}

void MenuMap::OnKeyDown() {
    btn_down.Press();
}

// Unlike OnShow, this hands over no new centre or quest goal.
void MenuMap::OnKeyFire() {
    scheme_map.ResetView();
    scheme_map.UpdateVisibleLocations();
}

void MenuMap::OnLeftSoftKey() {
    Close();
}

void MenuMap::OnRightSoftKey() {
    ShowForm(g_data->game_gui->menu_map_legend);
}

// Draw places the party marks again only while a member moves; a change in a party that stands
// still needs this call.
void MenuMap::UpdateGroupMarks() {
    scheme_map.UpdateGroupMarks();
}

// The quest itself is untouched: if it is still active and has a marker, the next OnShow sets the
// mark again.
void MenuMap::ClearQuestMark() {
    scheme_map.ClearQuestMark();
    scheme_map.UpdateVisibleLocations();
}
