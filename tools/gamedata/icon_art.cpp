// The demo's icons, composed from the drawings of icon_glyphs.cpp.
#include "tools/gamedata/icon_art.h"

#include <map>
#include <stdexcept>

#include "tools/gamedata/colors.h"
#include "tools/gamedata/game_tables.h"
#include "tools/gamedata/icon_glyphs.h"
#include "tools/gamedata/pixel_art.h"
#include "tools/gamedata/procedural_pictures.h"

namespace gamedata {
namespace {

// Composes icons by finding a glyph name in a table and stacking canvases: the glyph, in most
// cases outlined in this colour, is centred on an empty canvas or laid on a coloured plate. Items
// and portraits are found by numeric id, and an id without a drawing throws std::invalid_argument;
// a buff's symbol is computed from its type. The GUI and keyboard tables only list names with
// their drawings, in the glyph and badge form that ComposeIcon takes.
constexpr uint32_t kOutline = Rgb(22, 20, 30);

// A plate behind skill and bonus icons: a rounded square of `color` with a lighter top edge and a dark rim.
Canvas Plate(int size, uint32_t color) {
    // The fills go from the rim inwards and each covers part of the one before, so their order
    // decides what stays visible.
    Canvas plate(size, size);
    // This fill spares the outer columns and the next one the outer rows. At size 16 they cover
    // columns 1..14 and rows 1..14, so just the four corner pixels stay unpainted, which rounds
    // the plate.
    plate.FillRect(1, 0, size - 2, size, kOutline);
    plate.FillRect(0, 1, size, size - 2, kOutline);
    plate.FillRect(1, 1, size - 2, size - 2, ShadeColor(color, -50));
    // Smaller than the dark fill below it: at size 16 it takes columns 2..13 and rows 1..13, so
    // the darker shade still shows in columns 1 and 14 and in row 14.
    plate.FillRect(2, 1, size - 4, size - 3, color);
    plate.FillRect(2, 1, size - 4, 1, ShadeColor(color, 60));
    return plate;
}

// Callers must place the result by the size of the returned canvas, not by that of the bare glyph.
// Portraits and buff symbols do not pass through here and carry no outline.
Canvas Drawn(std::string_view glyph) {
    return Outlined(Glyph(glyph), kOutline);
}

// A skill or bonus icon: the drawing on a plate of the skill's colour.
Canvas PlatedIcon(int size, std::string_view glyph, uint32_t color) {
    Canvas icon = Plate(size, color);
    Canvas art = Drawn(glyph);
    // The halves round down, so an odd spare pixel ends up right or below: art 13 wide on a plate
    // of 16 starts at x = 1 and leaves 2 columns on the right.
    icon.Draw(art, (size - art.width()) / 2, (size - art.height()) / 2);
    return icon;
}

// The drawing of each item icon id, and of the skills and bonuses that show an icon of their own.
struct ItemArt {
    int id;
    const char* glyph;
    uint32_t plate;  // 0: an item drawn without plate
};

// ItemIcon scans this list from the top and takes the first match, so an id may stand here just
// once; a second entry for it would never be reached. Skill ids are offsets from kDemoSkillIcons
// and must not meet the literal item ids.
const std::vector<ItemArt>& ItemArts() {
    // Skills share these plate colours by group, so changing one value recolours its whole group.
    const uint32_t melee = Rgb(150, 60, 50), ranged = Rgb(60, 120, 60), magic = Rgb(90, 70, 160),
                   guard = Rgb(90, 100, 120), body = Rgb(160, 110, 40);
    // Filled on the first call; later calls return the same vector, so references to its entries
    // stay valid.
    static const std::vector<ItemArt> arts = {
        {1, "item_sword", 0},
        {2, "item_bow", 0},
        {3, "item_longbow", 0},
        {4, "item_axe", 0},
        {5, "item_dagger", 0},
        {6, "item_moon_blade", 0},
        {20, "item_jacket", 0},
        {21, "item_shield", 0},
        {22, "item_helmet", 0},
        {23, "item_cloak", 0},
        {24, "item_mail", 0},
        {25, "item_great_helm", 0},
        {40, "item_ring", 0},
        {41, "item_ring", 0},  // with its jade on top (JadeRing)
        {60, "item_letter", 0},
        {70, "item_pelt", 0},
        {80, "item_potion", 0},
        {81, "item_elixir", 0},
        {82, "item_bread", 0},
        {83, "item_return_scroll", 0},
        {84, "item_swift_potion", 0},
        // The agility bonus.
        {91, "wing_boot", body},
        // The demo skills besides the strike and the aimed shot, which show the sword and the bow.
        {kDemoSkillIcons + 9, "heart", guard},
        {kDemoSkillIcons + 13, "shield", melee},
        {kDemoSkillIcons + 15, "boot", melee},
        {kDemoSkillIcons + 16, "mountain", guard},
        {kDemoSkillIcons + 17, "flame", magic},
        {kDemoSkillIcons + 18, "snowflake", magic},
        {kDemoSkillIcons + 19, "wing_boot", ranged},
        {kDemoSkillIcons + 20, "drop", ranged},
        {kDemoSkillIcons + 21, "sword", melee},
        {kDemoSkillIcons + 22, "eye", ranged},
        {kDemoSkillIcons + 25, "anvil", guard},
        {kDemoSkillIcons + 26, "axe", melee},
        {kDemoSkillIcons + 27, "spiral", melee},
        {kDemoSkillIcons + 29, "target", ranged},
        {kDemoSkillIcons + 30, "arrow_shot", ranged},
        {kDemoSkillIcons + 31, "claws", melee},
        {kDemoSkillIcons + 32, "book", magic},
        {kDemoSkillIcons + 33, "bolt", magic},
        {kDemoSkillIcons + 34, "skull", magic},
        {kDemoSkillIcons + 35, "fist", guard},
        {kDemoSkillIcons + 36, "broken_sword", melee},
        {kDemoSkillIcons + 37, "spear", melee},
        {kDemoSkillIcons + 38, "lantern", guard},
        {kDemoSkillIcons + 44, "bow", ranged},
        {kDemoSkillIcons + 45, "hammer", magic},
        {kDemoSkillIcons + 46, "orb", magic},
        {kDemoSkillIcons + 47, "swords", ranged},
        {kDemoSkillIcons + 48, "bubble_exclaim", guard},
    };
    return arts;
}

// Buff symbols by kind; types 1..14 use them on a green rim, 15..28 on a red rim.
constexpr const char* kBuffGlyphs[14] = {"b_heart", "b_shield", "b_sword", "b_wing", "b_eye",
                                         "b_flame", "b_frost",  "b_bolt",  "b_drop", "b_star",
                                         "b_up",    "b_fist",   "b_clock", "b_skull"};

// The portraits' drawings and plates, by icon id less kDemoPortraitIcons + 1.
constexpr struct {
    const char* glyph;
    uint32_t plate;
} kPortraits[] = {
    {"face_wolf", Rgb(96, 70, 56)},   {"face_slime", Rgb(40, 80, 60)},     {"face_hunter", Rgb(60, 90, 50)},
    {"face_smith", Rgb(110, 70, 40)}, {"face_merchant", Rgb(80, 60, 110)}, {"face_guard", Rgb(120, 40, 40)},
};

}  // namespace

// The ids follow from the length of kPortraits: six entries give kDemoPortraitIcons + 1 to + 6. A
// portrait appended there shows up here by itself, while one inserted in the middle shifts the ids
// of those after it.
const std::vector<int>& DemoPortraitIconIds() {
    static const std::vector<int> ids = [] {
        std::vector<int> list;
        for (size_t i = 0; i < std::size(kPortraits); ++i)
            list.push_back(kDemoPortraitIcons + 1 + static_cast<int>(i));
        return list;
    }();
    return ids;
}

Canvas PortraitIcon(int icon_id) {
    // The subtraction may go below zero and wrap to a huge index, so the index must not be used
    // before the check below. The first portrait, kDemoPortraitIcons + 1, gives 0.
    const size_t index = static_cast<size_t>(icon_id - kDemoPortraitIcons - 1);
    // Rejects ids on both sides of the range: with six portraits, kDemoPortraitIcons + 7 gives
    // index 6 and throws.
    if (icon_id <= kDemoPortraitIcons || index >= std::size(kPortraits))
        throw std::invalid_argument("no portrait for icon id " + std::to_string(icon_id));
    Canvas icon = Plate(16, kPortraits[index].plate);
    const Canvas art = Glyph(kPortraits[index].glyph);
    // The height is rounded up, unlike the width, so an odd spare row goes above the face: art 13
    // high starts at y = 2 and leaves one row below.
    icon.Draw(art, (16 - art.width()) / 2, (16 - art.height() + 1) / 2);
    return icon;
}

// The glyph is centred on a w by h canvas and the badge, if there is one, goes into the bottom
// right corner. The badge is drawn last, so it covers the glyph where they overlap.
Canvas ComposeIcon(int w, int h, std::string_view glyph, std::string_view badge) {
    Canvas icon = Centred(Drawn(glyph), w, h);
    if (!badge.empty()) {
        Canvas mark = Drawn(badge);
        // Measured with its outline, the mark ends flush with both edges: one 7 wide on an icon of
        // 16 starts at x = 9.
        icon.Draw(mark, w - mark.width(), h - mark.height());
    }
    return icon;
}

// Each entry holds the icon's name, its glyph and its badge, empty for none. Glyphs are shared
// between entries, and some, such as "bolt" and "skull", also serve skill icons in ItemArts, so
// redrawing one changes each icon that names it.
const std::vector<IconDesign>& GuiIconDesigns() {
    static const std::vector<IconDesign> designs = {
        {"icon_ok", "check", ""},
        {"icon_back", "arrow_left", ""},
        {"icon_next", "chevrons", ""},
        {"icon_cancel", "cross", ""},
        {"icon_remove_hero", "hero", "small_cross"},
        {"icon_hotkeys", "bolt", ""},
        {"icon_menu", "list", ""},
        {"icon_set_to_hotkeys", "bolt", "plus"},
        {"icon_char", "person", ""},
        {"icon_exit", "exit", ""},
        {"icon_swap_set", "swap", ""},
        {"icon_inventory", "bag", ""},
        {"icon_skills", "book", ""},
        {"icon_quests", "scroll", ""},
        {"icon_chat", "bubble", ""},
        {"icon_map", "map", ""},
        {"icon_settings", "gear", ""},
        {"icon_attack", "sword", ""},
        {"icon_defence", "shield", ""},
        {"icon_attack_delay", "hourglass", ""},
        {"icon_attack_range", "target", ""},
        {"icon_dodge", "wing_boot", ""},
        {"icon_durability", "anvil", ""},
        {"icon_loot_all", "open_chest", "s_arrow_down"},
        {"icon_gold", "coins", ""},
        {"icon_reputation", "medal", ""},
        {"icon_reputation_s", "medal", ""},
        {"icon_quest_dialog", "bubble_exclaim", ""},
        {"icon_quest_cancel", "scroll", "small_cross"},
        {"icon_quest_progress", "checklist", ""},
        {"icon_players_oper", "two_people", ""},
        {"icon_messages_oper", "envelope", ""},
        {"icon_group_oper", "party", ""},
        {"icon_guild_oper", "banner", ""},
        {"icon_trade_oper", "scales", ""},
        {"icon_target_object", "chest", ""},
        {"icon_target_corpse", "skull", ""},
        {"icon_target_attack", "swords", ""},
        {"icon_target_talk", "bubble_dots", ""},
        {"icon_target_cast", "wand", ""},
        {"icon_target_player", "hero", ""},
        {"icon_target_loc_exit", "exit", "s_arrow_right"},
        {"icon_add_to_group", "party", "plus"},
        {"icon_rem_from_group", "party", "minus"},
        {"icon_set_group_lead", "person", "crown"},
        {"icon_crown", "crown", ""},
        {"icon_group_options", "party", "s_gear"},
        {"icon_group_members", "party", "s_list"},
        {"icon_group_loot", "open_chest", ""},
        {"icon_group_loot_mark", "chest", "exclaim"},
        {"icon_gl_take", "bag", "s_arrow_up"},
        {"icon_gl_allot", "person", "gift"},
        {"icon_gl_vote", "ballot", ""},
        {"icon_vote_yes", "thumb_up", ""},
        {"icon_vote_no", "thumb_down", ""},
        {"icon_trash", "trash", ""},
        {"icon_deal", "handshake", ""},
        {"icon_send", "plane", ""},
        {"icon_info", "info", ""},
        {"icon_equip", "hand", "small_check"},
        {"icon_to_hotkeys", "bolt", "s_arrow_down"},
        {"icon_minimize", "window_min", ""},
        {"icon_chnl_common", "globe", "s_bubble"},
        {"icon_chnl_private", "person", "s_bubble"},
        {"icon_chnl_party", "party", "s_bubble"},
        {"icon_srv_population", "globe", ""},
        {"icon_srv_heroes", "hero", ""},
        {"icon_refresh", "refresh", ""},
        {"icon_repair", "hammer", ""},
        {"icon_skill_level", "level_up", ""},
        {"icon_rarity", "gem", ""},
        {"icon_char_stats", "chart", ""},
        {"icon_arena_mark", "swords", "exclaim"},
        {"icon_arena_rate", "trophy", ""},
        {"icon_a_rate", "podium", ""},
        {"icon_a_defeat", "broken_sword", ""},
        {"icon_a_victory", "laurel", ""},
        {"icon_phone_num", "phone", ""},
        {"icon_sms", "envelope", "s_phone"},
        {"icon_sms_price", "coin", ""},
        {"icon_ignore_oper", "person", "no_sign"},
        {"icon_add_to_ignore", "two_people", "no_sign"},
        {"icon_rem_from_ignore", "two_people", "small_check"},
        {"icon_ignore_members", "list", "no_sign"},
    };
    return designs;
}

// Same form as GuiIconDesigns. A glyph is not bound to one role: "small_cross" is the main drawing
// here and a badge there.
const std::vector<IconDesign>& KeyboardIconDesigns() {
    static const std::vector<IconDesign> designs = {
        {"icon_language", "globe", ""},       {"icon_shift", "arrow_up", ""},
        {"icon_backspace", "arrow_left", ""}, {"icon_delete", "small_cross", ""},
        {"icon_home", "to_start", ""},        {"icon_end", "to_end", ""},
    };
    return designs;
}

// The jade ring: the copper ring a little lower, its stone set on top.
Canvas JadeRing() {
    const Canvas ring = Glyph("item_ring");
    // Two extra rows on top let the stone stand above the band; the ring moves down by the same 2
    // so that its lower edge still fits.
    Canvas art(ring.width(), ring.height() + 2);
    art.Draw(ring, 0, 2);
    const Canvas jade = Glyph("jade");
    art.Draw(jade, (art.width() - jade.width()) / 2, 0);
    // The outline is put on after ring and stone are joined, so it follows their common shape and
    // no dark line parts the two.
    return Outlined(art, kOutline);
}

// Gives a square icon with sides of `size`, on a plate only if the id's entry has a plate colour.
Canvas ItemIcon(int icon_id, int size) {
    // Must come before the scan, because the table's entry for 41 would give the plain ring
    // without its stone.
    if (icon_id == 41)
        return Centred(JadeRing(), size, size);
    for (const ItemArt& art : ItemArts()) {
        if (art.id != icon_id)
            continue;
        if (art.plate == 0)
            return Centred(Drawn(art.glyph), size, size);
        return PlatedIcon(size, art.glyph, art.plate);
    }
    throw std::invalid_argument("no icon drawing for icon id " + std::to_string(icon_id));
}

// The type must be at least 1, since 0 would give kind -1, an index in front of the symbol table.
Canvas BuffIcon(int type, int size) {
    // Both halves of the type range share the 14 symbols: type 1 gives kind 0, type 14 gives 13,
    // and type 15 gives 0 again, the same heart but on the red plate.
    const int kind = (type - 1) % 14;
    const bool harmful = type > 14;
    Canvas icon = Plate(size, harmful ? Rgb(110, 40, 40) : Rgb(40, 90, 50));
    Canvas art = Glyph(kBuffGlyphs[kind]);
    icon.Draw(art, (size - art.width()) / 2, (size - art.height()) / 2);
    return icon;
}

}  // namespace gamedata
