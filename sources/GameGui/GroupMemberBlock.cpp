// GroupMemberBlock: one row of the party members window.
#include "sources/GameGui/GroupMemberBlock.h"

#include "engine/system/assert.h"
#include "sources/Actors/Player.h"
#include "sources/GameGui/MenuBase.h"
#include "sources/GameGui/RowList.h"
#include "sources/Group/GroupMember.h"

using namespace lumora;

// Presents one party member as a class icon and a name in a row that can be chosen. Init supplies
// pictures and font, Fill reads the member pointer set from outside, and Layout places the parts
// using the border picture from Init. The border is attached after the icon so that it is drawn
// over it.
GroupMemberBlock::GroupMemberBlock() {
    AddChild(&class_icon);
    AddChild(&fr_icon_border);
    AddChild(&name_label);
}

void GroupMemberBlock::Init(GlobalData* data, const MenuBase* owner) {
    g_data = data;
    menu = owner;
    SetupNamedRow(this, &name_label, data, owner);
    fr_icon_border.SetPicture(owner->GuiPicture(GPI_FR_CLASS_ICON));
    class_icon.SetFocusable(false);
    class_icon.SetEnabled(false);
    fr_icon_border.SetFocusable(false);
    fr_icon_border.SetEnabled(false);
}

void GroupMemberBlock::Fill() {
    // Cleared first, so that neither a row without a member nor a class that fails the assert
    // keeps the previous member's icon.
    class_icon.SetPicture(nullptr);
    if (!member) {
        name_label.SetText(WString());
        return;
    }
    name_label.SetText(member->Name());
    const auto class_id = static_cast<i32>(member->ClassId());
    LM_ASSERT(CharacterClasses::IsValid(class_id));
    // The class pictures lie in consecutive slots, so class 3 uses GPI_ICON_CLASS_0 + 3.
    class_icon.SetPicture(menu ? menu->GuiPicture(static_cast<GuiPictureId>(GPI_ICON_CLASS_0 + class_id))
                               : nullptr);
}

void GroupMemberBlock::Layout() {
    LM_ASSERT(fr_icon_border.Picture());
    const i16 pw = fr_icon_border.picture_width;
    const i16 ph = fr_icon_border.picture_height;
    fr_icon_border.SetSize(pw, ph);
    fr_icon_border.SetPosition(1, static_cast<i16>((kHeight - ph) / 2));
    class_icon.SetSize(pw, ph);
    class_icon.SetPosition(fr_icon_border.x, fr_icon_border.y);
    name_label.SetPosition(static_cast<i16>(class_icon.x + class_icon.width + 1), 0);
    // Leaves one pixel free at the right: with a border 18 wide the name starts at 20 and is width
    // - 21 wide, ending at width - 1.
    name_label.SetSize(static_cast<i16>(width - class_icon.width - class_icon.x - 2), kHeight);
}

void GroupMemberBlock::OnFocusChanged() {
    UpdatePicture();
    if (IsFocused())
        SendCommand(GuiCommands::FocusGained);
}

void GroupMemberBlock::HandleEvent(InputEvent& event) {
    if (event.handled || !Enabled())
        return;
    HandleChoiceEvent(event, click_on_first_tap);
}
