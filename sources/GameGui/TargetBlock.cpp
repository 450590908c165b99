// TargetBlock: one row of the targets window.
#include "sources/GameGui/TargetBlock.h"

#include "engine/system/assert.h"
#include "sources/Actors/BaseActor.h"
#include "sources/Actors/BaseCorpse.h"
#include "sources/GameGui/MenuBase.h"
#include "sources/GameGui/MenuWindow.h"
#include "sources/GameGui/RowList.h"
#include "sources/GlobalData.h"
#include "sources/InteractiveObjects/InteractiveObject.h"

using namespace lumora;

namespace {

// Fills one row of the target list from a copied cursor entry: the object supplies the name and
// the action supplies the icon. Init must run before the other steps, as it sets the border
// picture that Layout measures and the menu that UpdateContent takes icons from. UpdateContent is
// to be called again whenever entry changes, followed by Layout, which restores the icon size an
// empty row sets to zero. Focus changes and choices are reported to the window as commands.
constexpr i32 kExitString = 83;

}  // namespace

TargetBlock::TargetBlock() {
    // The icon is added before its border so that the border is drawn over it.
    AddChild(&fr_icon);
    AddChild(&fr_icon_border);
    AddChild(&lb_name);
}

void TargetBlock::Init(GlobalData* data, const MenuBase* owner) {
    g_data = data;
    menu = owner;
    SetupNamedRow(this, &lb_name, data, owner);
    fr_icon_border.SetPicture(owner->GuiPicture(GPI_FR_TARGET_ICON));
    fr_icon.SetFocusable(false);
    fr_icon.SetEnabled(false);
    fr_icon_border.SetFocusable(false);
    fr_icon_border.SetEnabled(false);
}

void TargetBlock::UpdateContent() {
    // The object is borrowed and its name is read here, so it must still exist when this runs.
    BaseObject* object = entry.object;
    // An empty row returns before the action switch, because its default action Reset has no icon
    // there and would assert.
    if (!object) {
        lb_name.SetText(WString());
        fr_icon.SetPicture(nullptr);
        fr_icon.SetSize(0, 0);
        return;
    }
    const i32 class_id = object->GetClassID();
    // The class id decides which type the pointer is cast to. A new class has to join the group
    // whose type it really derives from, or name would be read from the wrong place in memory.
    switch (class_id) {
        case ObjectClassID::OCID_Player:
        case ObjectClassID::OCID_RemotePlayer:
        case ObjectClassID::OCID_LocalPlayer:
        case ObjectClassID::OCID_SolidMonster:
            lb_name.SetText(static_cast<BaseActor*>(object)->name);
            break;
        case ObjectClassID::OCID_PlayerCorpseFresh:
        case ObjectClassID::OCID_PlayerCorpseStale:
        case ObjectClassID::OCID_SolidCorpse:
            lb_name.SetText(static_cast<BaseCorpse*>(object)->name);
            break;
        case ObjectClassID::OCID_IAObject:
            lb_name.SetText(static_cast<IAObject*>(object)->name);
            break;
        default:
            // Reached only by classes without a case above, so an exit whose object is an IAObject
            // shows that object's own name instead of the general text.
            if (IsExitAction(entry.action))
                lb_name.SetText(GuiString(g_data, kExitString));
            break;
    }
    GuiPictureId icon = GPI_ICON_TARGET_CAST;
    // The action alone decides the icon, not the class: a corpse targeted with UseSkill shows the
    // cast icon, with Loot the corpse icon.
    switch (entry.action) {
        case CursorActions::UseSkill:
            icon = GPI_ICON_TARGET_CAST;
            break;
        case CursorActions::ExitDown:
        case CursorActions::ExitUp:
        case CursorActions::ExitLeft:
        case CursorActions::ExitRight:
            icon = GPI_ICON_TARGET_LOC_EXIT;
            break;
        case CursorActions::Attack:
            icon = GPI_ICON_TARGET_ATTACK;
            break;
        case CursorActions::Talk:
            icon = GPI_ICON_TARGET_TALK;
            break;
        case CursorActions::Interact:
            icon = GPI_ICON_TARGET_OBJECT;
            break;
        case CursorActions::Loot:
            icon = GPI_ICON_TARGET_CORPSE;
            break;
        case CursorActions::GroupInvite:
        case CursorActions::TradeInvite:
            icon = GPI_ICON_TARGET_PLAYER;
            break;
        default:
            LM_ASSERT(false);
    }
    fr_icon.SetPicture(menu ? menu->GuiPicture(icon) : nullptr);
}

void TargetBlock::Layout() {
    LM_ASSERT(fr_icon_border.Picture());
    const i16 pw = fr_icon_border.picture_width;
    const i16 ph = fr_icon_border.picture_height;
    fr_icon_border.SetSize(pw, ph);
    // The picture's height serves as the left gap and for centring in the row: a height of 15
    // gives x = 15 and y = (17 - 15) / 2 = 1.
    fr_icon_border.SetPosition(ph, static_cast<i16>((kHeight - ph) / 2));
    fr_icon.SetSize(pw, ph);
    // Copies the border's place, so the border has to be positioned first.
    fr_icon.SetPosition(fr_icon_border.x, fr_icon_border.y);
    lb_name.SetPosition(static_cast<i16>(fr_icon.x + fr_icon.width + ph), 0);
    lb_name.SetSize(static_cast<i16>(width - fr_icon.width - fr_icon.x - 2), height);
}

void TargetBlock::OnFocusChanged() {
    // The picture follows both gain and loss of focus, while the command goes out only on a gain,
    // so the window hears just from the row that now has it.
    UpdatePicture();
    if (IsFocused())
        SendCommand(GuiCommands::FocusGained);
}

void TargetBlock::HandleEvent(InputEvent& event) {
    // An event already taken by another widget must not also choose this row.
    if (event.handled || !Enabled())
        return;
    HandleChoiceEvent(event, click_on_touch);
}
