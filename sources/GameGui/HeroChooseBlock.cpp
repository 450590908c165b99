// HeroChooseBlock: one slot of the hero choice.
#include "sources/GameGui/HeroChooseBlock.h"

#include <cstring>

#include "engine/math/fixed.h"
#include "engine/render/render2d.h"
#include "engine/system/assert.h"
#include "sources/Actors/Player.h"
#include "sources/GameGui/MenuBase.h"
#include "sources/GlobalData.h"
#include "sources/Language.h"
#include "sources/Network/ReceivedText.h"
#include "sources/Tables/ClassData.h"
#include "sources/Tables/DataTable.h"
#include "sources/Tables/ItemsTable.h"

using namespace lumora;

namespace {

// Shows one account slot, either as a hero with an animated doll, name, class and faction, or as
// an invitation to create one. Setup comes first, because it stores the data and the window from
// which pictures and texts are taken. SetHero then copies the record, dresses or deletes the doll,
// and runs Refresh and Layout. The doll is a Player owned by the slot and not a child widget, so
// Update, Draw and OnScreenPositionChanged pass each step on to it.
constexpr i32 kEmptySlotString = 23;
constexpr i16 kDollX = 4;
constexpr i16 kFactionRightOffset = 28;  // from the slot's right edge
constexpr i16 kFactionWidth = 24;
constexpr i16 kLineHeight = 24;
constexpr i16 kTextBottomMargin = 5;
constexpr u8 kFirstFaction = 1;
constexpr u8 kLastFaction = 4;
constexpr i32 kDollOffsetX = 27;  // the doll's feet from the slot's corner
constexpr i32 kDollOffsetY = 37;
constexpr i32 kFacingDown = 3;

void SetupLabel(LabelBox& label, Font* font) {
    label.SetFont(font);
    label.SetAlignment(Alignment::kCentered);
    label.SetMargins(0, 0, 0, kTextBottomMargin);
    label.SetFocusable(false);
    label.SetEnabled(false);
}

void SetupPart(Frame& part) {
    part.SetFocusable(false);
    part.SetEnabled(false);
}

}  // namespace

HeroChooseBlock::HeroChooseBlock() {
    AddChild(&fr_doll);
    AddChild(&lb_name);
    AddChild(&lb_class);
    AddChild(&fr_faction);
    AddChild(&tb_empty);
}

void HeroChooseBlock::Setup(GlobalData* data, const MenuBase* menu) {
    g_data = data;
    owner = menu;
    SetFocusable(true);
    SetMode(FrameMode::Stretched);
    SetPictures(nullptr, menu->GuiPicture(GPI_PX_BLUE_A_2));
    SetupLabel(lb_name, data ? data->font_7b : nullptr);
    lb_name.SetTint(0, 0, -255);
    SetupLabel(lb_class, data ? data->font_7 : nullptr);
    SetupPart(fr_doll);
    SetupPart(fr_faction);
    tb_empty.SetFont(data ? data->font_7 : nullptr);
    tb_empty.SetAlignment(Alignment::kCentered);
    tb_empty.SetFocusable(false);
    tb_empty.SetEnabled(false);
}

void HeroChooseBlock::OnFocusChanged() {
    // The base call comes first, so the frame has handled the focus change before FocusGained is
    // sent.
    FocusedFrame::OnFocusChanged();
    if (IsFocused())
        SendCommand(GuiCommands::FocusGained);
}

void HeroChooseBlock::HandleEvent(InputEvent& event) {
    HandleChoiceEvent(event);
}

HeroChooseBlock::~HeroChooseBlock() {
    // An empty slot has a null player, for which delete does nothing.
    delete player;
}

void HeroChooseBlock::SetHero(const AccountHero* record) {
    if (record) {
        // The slot works on its own copy, so a later Refresh does not depend on the caller's
        // record.
        hero = *record;
        has_hero = 1;
        name = ReceivedName(hero.name, kHeroNameSize);
        DressDoll();
    } else {
        hero = AccountHero();
        has_hero = 0;
        name = WString();
        delete player;
        // Update, Draw and OnScreenPositionChanged test this pointer, and DressDoll builds a new
        // doll when it is null.
        player = nullptr;
    }
    // Refresh goes first because Layout takes the doll frame's width from the picture that Refresh
    // chooses.
    Refresh();
    Layout();
}

void HeroChooseBlock::DressDoll() {
    // An existing doll is reused for the next record, so everything below must overwrite what the
    // previous hero left.
    if (!player) {
        player = new Player;
        player->Init(g_data);
    }
    player->actor_id = hero.hero_id;
    player->gender = hero.gender;
    player->SetClass(hero.class_id);
    player->SetFaction(hero.faction);
    player->SetHairStyle(hero.hair_style);
    player->SetHairColor(hero.hair_color_id);
    player->SetDirection(kFacingDown);
    player->SetState(State_Idle, false);
    // Places the doll at once; a newly built one would otherwise have no position until the slot
    // next moves.
    OnScreenPositionChanged();
    const ItemsTable* items = g_data ? g_data->items_table : nullptr;
    // Every slot is written, also with null for item id 0, so that no equipment of the previous
    // hero remains.
    for (u32 slot = 0; slot < kDollSlots; ++slot)
        player->equipment[slot] = items && hero.items[slot] != 0 ? items->GetItem(hero.items[slot]) : nullptr;
    // Comes last, once class, looks and equipment all belong to the new record.
    player->RefreshDoll();
}

void HeroChooseBlock::OnScreenPositionChanged() {
    // Adds the offset in pixels, then converts to fixed point: a slot at (100, 50) puts the doll
    // at (127, 87), each times kFixedOne.
    if (player)
        player->SetPixelPosition(
            FixedPoint{(screen_x + kDollOffsetX) * kFixedOne, (screen_y + kDollOffsetY) * kFixedOne});
}

void HeroChooseBlock::Update() {
    // A hidden slot's doll stands still, while the frame's own update below runs regardless.
    if (player && Visible())
        player->Update();
    FocusedFrame::Update();
}

void HeroChooseBlock::Draw(Render2D* render) {
    FocusedFrame::Draw(render);
    // Drawn after the frame and its children, so the doll stands in front of the fr_doll picture.
    if (player) {
        player->DrawDoll();
        render->Flush();
    }
}

void HeroChooseBlock::Refresh() {
    if (!has_hero) {
        fr_doll.SetPicture(owner ? owner->GuiPicture(GPI_FR_NO_CHAR) : nullptr);
        lb_name.SetText(WString());
        lb_class.SetText(WString());
        fr_faction.SetPicture(nullptr);
        tb_empty.SetText(g_data && g_data->language ? g_data->language->GetGuiString(kEmptySlotString) : u"");
        tb_empty.Show();
        return;
    }
    fr_doll.SetPicture(owner ? owner->GuiPicture(GPI_FR_CHAR) : nullptr);
    lb_name.SetText(name);
    const ClassData* class_data =
        g_data && g_data->classes_table ? g_data->classes_table->Find(hero.class_id) : nullptr;
    // Also covers g_data: class_data can be found only through it, so the lines below use g_data
    // without another test.
    LM_ASSERT(class_data);
    lb_class.SetText(
        WString(g_data->language ? g_data->language->GetIngameString(class_data->name_id) : u""));
    if (hero.faction < kFirstFaction || hero.faction > kLastFaction) {
        ReportAssertFailure("CharacterFactions::IsValid(player->Faction())", __FILE__, __LINE__);
        return;
    }
    // The check above keeps the offset within 1..4; faction 2 uses GPI_FACTION_BASE + 2.
    fr_faction.SetPicture(
        owner ? owner->GuiPicture(static_cast<GuiPictureId>(GPI_FACTION_BASE + hero.faction)) : nullptr);
    tb_empty.SetText(u"");
    tb_empty.Hide();
}

void HeroChooseBlock::Layout() {
    fr_doll.SetPosition(kDollX, 0);
    fr_doll.SetSize(fr_doll.picture_width, kHeight);
    // With a slot 200 wide the faction starts at 172 and ends at 196. A doll picture 46 wide puts
    // the texts at x 50, which leaves them 172 - 50 = 122 pixels.
    const i16 faction_x = static_cast<i16>(width - kFactionRightOffset);
    fr_faction.SetPosition(faction_x, 0);
    fr_faction.SetSize(kFactionWidth, kHeight);
    const i16 text_x = static_cast<i16>(kDollX + fr_doll.width);
    const i16 text_width = static_cast<i16>(faction_x - text_x);
    lb_name.SetPosition(text_x, 0);
    lb_name.SetSize(text_width, kLineHeight);
    lb_class.SetPosition(text_x, kLineHeight);
    lb_class.SetSize(text_width, kLineHeight);
    tb_empty.SetPosition(text_x, 0);
    tb_empty.SetSize(text_width, kHeight);
    // The lines depend on the box's width, so the text is reflowed after the new size is set.
    tb_empty.Reflow();
}
