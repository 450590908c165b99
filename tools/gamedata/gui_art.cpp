// The shared pictures of the demo data, drawn in code from a small theme palette.
#include "tools/gamedata/gui_art.h"

#include <algorithm>
#include <set>
#include <string_view>

#include "tools/gamedata/alphabet.h"
#include "tools/gamedata/colors.h"
#include "tools/gamedata/game_tables.h"
#include "tools/gamedata/procedural_pictures.h"

namespace gamedata {
namespace {

// The theme: a few panel shades and twelve accents, so that pages stay far below 256 colours.
constexpr uint32_t kPanelFill = Rgb(40, 52, 84);
constexpr uint32_t kPanelBorder = Rgb(150, 170, 210);
constexpr uint32_t kTitleFill = Rgb(24, 32, 60);
constexpr uint32_t kButtonFill = Rgb(70, 90, 140);
constexpr uint32_t kButtonBorder = Rgb(200, 210, 240);
constexpr uint32_t kFocusFill = Rgb(110, 130, 190);
constexpr uint32_t kFocusBorder = Rgb(250, 220, 90);
// The height of a slot of the hero choice.
constexpr int kHeroSlotHeight = 49;
// Side of the item panel's value icons (damage types, attack, defence and the bottom row).
constexpr int kValueIconSize = 10;
constexpr uint32_t kSlotFill = Rgb(28, 36, 56);
constexpr uint32_t kBlack = Rgb(0, 0, 0);
constexpr uint32_t kWhite = Rgb(255, 255, 255);
constexpr uint32_t kAccents[] = {
    Rgb(200, 60, 60),  Rgb(60, 160, 70),  Rgb(60, 100, 200), Rgb(210, 170, 40),
    Rgb(150, 70, 190), Rgb(40, 160, 170), Rgb(220, 120, 40), Rgb(120, 120, 130),
    Rgb(170, 90, 60),  Rgb(90, 170, 220), Rgb(200, 80, 150), Rgb(110, 150, 60),
};

std::u16string Wide(std::string_view text) {
    return std::u16string(text.begin(), text.end());
}

uint32_t AccentOf(std::string_view name) {
    uint32_t hash = 2166136261u;
    for (char c : name)
        hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
    return kAccents[hash % std::size(kAccents)];
}

// The letter an icon shows: the first letter after the "icon_" prefix, upper-cased.
std::u16string IconLetter(std::string_view name) {
    std::string_view rest = name.substr(name.rfind("icon_", 0) == 0 ? 5 : 0);
    char c = rest.empty() ? '?' : rest[0];
    if (c >= 'a' && c <= 'z')
        c = static_cast<char>(c - 'a' + 'A');
    return std::u16string(1, static_cast<char16_t>(c));
}

// text centred on a w x h canvas in white ink (cut where it does not fit).
void Label(Canvas& canvas, std::u16string_view text) {
    int x = std::max(1, (canvas.width() - AlphabetTextWidth(text)) / 2);
    int baseline = (canvas.height() - 1 - kBaselineRow) / 2 + kBaselineRow;
    DrawAlphabetText(canvas, x, baseline, text, kInkColor);
}

Canvas Button(int w, int h, uint32_t fill, std::u16string_view label = {}) {
    Canvas canvas = MakePanel(w, h, fill, kButtonBorder);
    if (!label.empty())
        Label(canvas, label);
    return canvas;
}

// An arrow head pointing up, down, left or right inside a button.
Canvas ArrowButton(int w, int h, char direction, uint32_t fill) {
    Canvas canvas = MakePanel(w, h, fill, kButtonBorder);
    int cx = w / 2, cy = h / 2;
    for (int i = 0; i < 3; ++i) {
        switch (direction) {
            case 'u':
                canvas.DrawLine(cx - i, cy - 1 + i, cx + i, cy - 1 + i, kWhite);
                break;
            case 'd':
                canvas.DrawLine(cx - i, cy + 1 - i, cx + i, cy + 1 - i, kWhite);
                break;
            case 'l':
                canvas.DrawLine(cx - 1 + i, cy - i, cx - 1 + i, cy + i, kWhite);
                break;
            default:
                canvas.DrawLine(cx + 1 - i, cy - i, cx + 1 - i, cy + i, kWhite);
                break;
        }
    }
    return canvas;
}

// The 20 x 20 frame of a slot: a rim `thickness` pixels wide around a transparent inside.
Canvas SlotFrame(uint32_t rim, int thickness) {
    constexpr int kSize = 20;
    Canvas canvas(kSize, kSize);
    for (int i = 0; i < thickness; ++i)
        canvas.DrawRect(i, i, kSize - 2 * i, kSize - 2 * i, rim);
    return canvas;
}

Canvas Bar(int w, int h, uint32_t color) {
    Canvas canvas(w, h, color);
    if (h > 2)
        canvas.FillRect(0, 0, w, 1, ShadeColor(color, 60));
    return canvas;
}

// A frame that its window draws over its content: the panel's rim, open inside.
Canvas Rim(int w, int h) {
    Canvas rim = MakePanel(w, h, kPanelFill, kPanelBorder);
    rim.FillRect(2, 2, w - 4, h - 4, 0);
    return rim;
}

// A window picture: the body panel of its size (shared by every window of that size) and its title on a
// strip drawn over the top edge as a second piece; a window without a title bar is the panel alone.
std::vector<PicturePiece> Window(int w, int h, std::string_view title, bool title_bar) {
    Canvas body = MakePanel(w, h, kPanelFill, kPanelBorder);
    if (!title_bar)
        return {{body, DtBlock{}}};
    body.FillRect(2, 2, w - 4, 11, kTitleFill);
    std::u16string text = Wide(title);
    Canvas strip(std::min(w - 8, AlphabetTextWidth(text) + 4), 11, kTitleFill);
    DrawAlphabetText(strip, 2, 1 + kBaselineRow, text, kInkColor);
    DtBlock at;
    at.x = 4;
    at.y = 2;
    return {{body, DtBlock{}}, {strip, at}};
}

// A round marker with a symbol, drawn in two frames that pulse.
std::vector<AnimationFrame> Pulse(int size, uint32_t color, std::u16string_view symbol, uint32_t ticks) {
    std::vector<AnimationFrame> frames;
    for (int f = 0; f < 2; ++f) {
        Canvas canvas = MakeIcon(size, f == 0 ? color : ShadeColor(color, 50), symbol);
        frames.push_back({ticks, {{canvas, DtBlock{}}}});
    }
    return frames;
}

// Rings growing over four frames, shown three ticks each.
std::vector<AnimationFrame> Burst(int size, uint32_t color) {
    std::vector<AnimationFrame> frames;
    for (int f = 0; f < 4; ++f) {
        Canvas canvas(size, size);
        int radius = 2 + f * (size / 2 - 2) / 3;
        canvas.FillCircle(size / 2, size / 2, radius, color);
        if (radius > 2)
            canvas.FillCircle(size / 2, size / 2, radius - 2, ShadeColor(color, 80));
        frames.push_back({3, {{canvas, DtBlock{}}}});
    }
    return frames;
}

// A semi-transparent ellipse on the ground.
Canvas Ellipse(int w, int h, uint32_t argb, bool outline) {
    Canvas canvas(w, h);
    double rx = w / 2.0, ry = h / 2.0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double dx = (x + 0.5 - rx) / rx, dy = (y + 0.5 - ry) / ry;
            double d = dx * dx + dy * dy;
            if (d <= 1.0 && (!outline || d >= 0.55))
                canvas.Set(x, y, argb);
        }
    return canvas;
}

void AddIcons(PictureSet& set, std::string_view path, const std::vector<std::string>& names, int size = 16) {
    for (const std::string& name : names)
        set.AddPicture(path, name, MakeIcon(size, AccentOf(name), IconLetter(name)));
}

void AddButtons(PictureSet& set) {
    const char* path = "palette/common/buttons";
    set.AddPicture(path, "btn_soft", Button(40, 24, kButtonFill));
    set.AddPicture(path, "btn_text", Button(80, 18, kButtonFill));
    set.AddPicture(path, "btn_text_press", Button(80, 18, ShadeColor(kButtonFill, -30)));
    set.AddPicture(path, "btn_send", Button(24, 16, kButtonFill, u">"));
    set.AddPicture(path, "btn_slider", Button(8, 16, kFocusFill));
    struct Arrow {
        const char* name;
        int w, h;
        char direction;
    };
    const Arrow arrows[] = {
        {"btn_sl_up", 8, 8, 'u'},      {"btn_sl_down", 8, 8, 'd'},         {"btn_sel_right", 10, 16, 'r'},
        {"btn_sel_left", 10, 16, 'l'}, {"btn_sel_big_right", 14, 22, 'r'}, {"btn_sel_big_left", 14, 22, 'l'},
        {"btn_map_u", 16, 16, 'u'},    {"btn_map_d", 16, 16, 'd'},         {"btn_map_l", 16, 16, 'l'},
        {"btn_map_r", 16, 16, 'r'},
    };
    for (const Arrow& arrow : arrows) {
        std::string name = arrow.name;
        set.AddPicture(path, name, ArrowButton(arrow.w, arrow.h, arrow.direction, kButtonFill));
        // The big selectors' pressed pictures carry a name cut to fit the 20 characters of the slot table.
        std::string pressed = name.find("_big_") != std::string::npos ? name + "_pr" : name + "_press";
        set.AddPicture(path, pressed,
                       ArrowButton(arrow.w, arrow.h, arrow.direction, ShadeColor(kButtonFill, -30)));
    }
    set.AddPicture(path, "btn_keyboard", Button(32, 20, kButtonFill, u"Kb"));
}

void AddBackgroundsAndFrames(PictureSet& set) {
    const char* backgrounds = "palette/common/backgrounds";
    set.AddPicture(backgrounds, "bck_main", MakePanel(16, 16, kPanelFill, kPanelFill));
    set.AddPicture(backgrounds, "bck_slider_v", Canvas(8, 16, kSlotFill));
    set.AddPicture(backgrounds, "bck_item", MakePanel(20, 20, kSlotFill, kPanelBorder));
    // The actor panels: 56-pixel strips from x 29 (or 3) and a portrait need 88 pixels.
    set.AddPicture(backgrounds, "bck_player_info", MakePanel(88, 30, kTitleFill, kPanelBorder));
    set.AddPicture(backgrounds, "bck_enemy_info",
                   MakePanel(88, 30, ShadeColor(kTitleFill, 20), kPanelBorder));
    set.AddPicture(backgrounds, "bck_quest_dialog", MakePanel(160, 40, kTitleFill, kPanelBorder));
    set.AddPicture(backgrounds, "bck_quest_dialog_req", MakePanel(160, 24, kTitleFill, kAccents[3]));

    const char* frames = "palette/common/frames";
    set.AddPicture(frames, "fr_menu", MakePanel(kMenuWidth, kMenuHeight, kPanelFill, kPanelBorder));
    // The list windows draw this one over their rows as their border: open inside.
    Canvas cut = Rim(kMenuWidth, kMenuHeight);
    cut.FillRect(1, kMenuHeight - 26, kMenuWidth - 2, 1, kPanelBorder);
    set.AddPicture(frames, "fr_menu_cut_2", cut);
    struct Sized {
        const char* name;
        int w, h;
        uint32_t fill;
    };
    const Sized sized[] = {
        {"fr_editor", 120, 16, kSlotFill},
        {"fr_selector", 120, 20, kButtonFill},
        // Behind the hero choice's dolls: no taller than a slot, which shows it centred.
        {"fr_char", 48, kHeroSlotHeight, kSlotFill},
        {"fr_no_char", 48, kHeroSlotHeight, ShadeColor(kSlotFill, 16)},
        {"fr_item", 22, 22, kSlotFill},
        {"fr_player_info", 88, 30, 0},  // outlines drawn over the panels' contents
        {"fr_enemy_info", 88, 30, 0},
        {"fr_target_icon", 16, 16, 0},  // a rim drawn over a target row's 16-pixel action icon
        {"fr_progress", 42, 10, kSlotFill},
        {"fr_map", 136, 136, 0},                // a rim around the map picture it encloses
        {"fr_member_info", 30, 8, kTitleFill},  // under a party bar's name: its two 27-pixel strips
        {"fr_class_icon", 18, 18, kSlotFill},
        {"fr_population", 30, 8, kSlotFill},
    };
    for (const Sized& frame : sized)
        set.AddPicture(frames, frame.name, MakePanel(frame.w, frame.h, frame.fill, kPanelBorder));
    // A slot draws its frame over the icon: only the rim is painted.
    set.AddPicture(frames, "fr_slot", SlotFrame(kPanelBorder, 1));
    set.AddPicture(frames, "fr_slot_focused", SlotFrame(kFocusBorder, 2));
    set.AddPicture(frames, "fr_slot_dur", SlotFrame(ShadeColor(kAccents[0], -40), 1));
    set.AddPicture(frames, "fr_slot_focused_dur", SlotFrame(kFocusBorder, 2));
}

void AddSmallParts(PictureSet& set) {
    const char* pixels = "palette/common/pixels";
    set.AddPicture(pixels, "px_blue_a", Canvas(2, 2, Argb(160, 40, 60, 160)));
    set.AddPicture(pixels, "px_blue_a_2", Canvas(2, 2, Argb(110, 40, 60, 160)));
    set.AddPicture(pixels, "px_blue_a_3", Canvas(2, 2, Argb(60, 40, 60, 160)));
    set.AddPicture(pixels, "px_gray", Canvas(2, 2, Rgb(128, 128, 128)));
    // One pixel, stretched to the 20 x 3 back of a slot's bar.
    set.AddPicture(pixels, "px_black", Canvas(1, 1, kBlack));

    const char* checkboxes = "palette/common/checkboxes";
    Canvas checked = MakePanel(12, 12, kSlotFill, kButtonBorder);
    checked.DrawLine(3, 6, 5, 8, kWhite);
    checked.DrawLine(5, 8, 9, 3, kWhite);
    set.AddPicture(checkboxes, "chk_large_chk", checked);
    set.AddPicture(checkboxes, "chk_large_unchk", MakePanel(12, 12, kSlotFill, kButtonBorder));

    const char* misc = "palette/common/misc";
    set.AddPicture(misc, "progress_vesk", Bar(40, 8, kAccents[3]));
    // Strips one pixel wide, stretched to their value (56 and 27 pixels when full).
    set.AddPicture(misc, "energy_health", Bar(1, 4, kAccents[0]));
    set.AddPicture(misc, "energy_magic", Bar(1, 4, kAccents[2]));
    set.AddPicture(misc, "energy_health_m", Bar(1, 3, kAccents[0]));
    set.AddPicture(misc, "energy_magic_m", Bar(1, 3, kAccents[2]));
    // Black, so that the slot's fill tint alone gives the bar its colour; stretched to the durability.
    set.AddPicture(misc, "durability", Canvas(1, 3, kBlack));
    // Grey, so that the load colours tint the filled bar and the empty bar stays neutral.
    set.AddPicture(misc, "population", Bar(28, 6, kAccents[7]));
    set.AddPicture(misc, "map_mark_hero", MakeIcon(7, kAccents[3], u""));
    set.AddPicture(misc, "map_mark_quest", MakeIcon(7, kAccents[4], u""));
    set.AddPicture(misc, "map_mark_resp", MakeIcon(7, kAccents[1], u""));
    for (int i = 2; i <= 8; ++i)
        set.AddPicture(misc, "map_mark_gm_" + std::to_string(i), MakeIcon(7, kAccents[i], u""));
    set.AddPicture(misc, "map_mark_house", MakePanel(7, 7, kAccents[8], kWhite));

    const char* chat = "palette/common/chat";
    for (const char* corner : {"corner_main_tl", "corner_main_tr", "corner_main_bl", "corner_edit_tl",
                               "corner_edit_tr", "corner_edit_bl", "corner_edit_br"})
        set.AddPicture(chat, corner, MakePanel(4, 4, kTitleFill, kPanelBorder));
    set.AddPicture(chat, "frame_title_top", Bar(16, 4, kPanelBorder));
    set.AddPicture(chat, "frame_title_left", Canvas(4, 16, kPanelBorder));
    set.AddPicture(chat, "frame_title_right", Canvas(4, 16, kPanelBorder));
    set.AddPicture(chat, "frame_slim_left", Canvas(1, 16, kPanelBorder));
    set.AddPicture(chat, "frame_slim_right", Canvas(1, 16, kPanelBorder));
    set.AddPicture(chat, "frame_slim_top", Canvas(16, 1, kPanelBorder));
    set.AddPicture(chat, "frame_slim_bottom", Canvas(16, 1, ShadeColor(kPanelBorder, -40)));
    set.AddPicture(chat, "bck_chat_title", Canvas(16, 10, kTitleFill));
    set.AddPicture(chat, "bck_chat_main", Canvas(16, 16, Argb(170, 24, 32, 60)));

    const char* keyboard = "palette/common/keyboard";
    set.AddPicture(keyboard, "bck_key", Button(18, 18, kButtonFill));
    set.AddPicture(keyboard, "bck_key_big", Button(24, 24, kButtonFill));
    set.AddPicture(keyboard, "bck_space", Button(54, 18, kButtonFill));
    set.AddPicture(keyboard, "bck_space_big", Button(72, 24, kButtonFill));
    AddIcons(set, keyboard,
             {"icon_language", "icon_shift", "icon_backspace", "icon_delete", "icon_home", "icon_end"}, 14);
}

void AddWindows(PictureSet& set) {
    struct WindowArt {
        const char* name;
        const char* title;
        int w = kMenuWidth;
        int h = kMenuHeight;
        bool title_bar = true;
    };
    const WindowArt windows[] = {
        {"mnu_login", "Login", 150, 130},
        {"mnu_connect", "Connecting", kMenuWidth, 70},
        {"mnu_error", "Message", 160, 100},
        // Shared by the hero removal and the picture code, whose prompt starts at the top: no title bar,
        // and just the height of the prompt, the code and the answer.
        {"mnu_hero_remove", "", kMenuWidth, kCodeWindowHeight, false},
        {"mnu_hero_create", "New hero"},
        {"mnu_radial", "Menu"},
        {"mnu_inventory", "Inventory"},
        // The item panel writes the item's icon and name across its top itself.
        {"mnu_item_info", "", kMenuWidth, kMenuHeight, false},
        {"mnu_loot", "Loot"},
        {"mnu_char", "Character"},
        // The target rows start at the top of the window.
        {"mnu_targets", "", kMenuWidth, kMenuHeight, false},
        {"mnu_group_members", "Party"},
        {"mnu_group_loot", "Party loot"},
        {"mnu_shop", "", kMenuWidth, kMenuHeight, false},  // the page selector is its title
        {"mnu_map_legend", "Map legend"},
        {"mnu_repair", "Repair"},
        {"mnu_trade", "Trade"},
        {"mnu_help", ""},  // the help window writes its own title
    };
    for (const WindowArt& window : windows)
        set.AddPicture("palette/windows", window.name,
                       Window(window.w, window.h, window.title, window.title_bar));
    // The quest and skills windows draw these over their content.
    for (const char* name : {"mnu_quest_dialog", "mnu_skills"})
        set.AddPicture("palette/windows", name, Rim(kMenuWidth, kMenuHeight));
}

// The four factions' emblems, each a shield of its own colour with its own sign: the Chosen's sun, the
// Clans' crossed axes, the Guard's cross and the Dark's crescent.
void AddFactionIcons(PictureSet& set, const char* path) {
    constexpr int kSize = 20;
    const auto shield = [](uint32_t color) {
        Canvas canvas(kSize, kSize);
        canvas.FillRect(2, 1, kSize - 4, 11, kBlack);
        canvas.FillCircle(kSize / 2, 10, 8, kBlack);
        canvas.FillRect(3, 2, kSize - 6, 10, color);
        canvas.FillCircle(kSize / 2, 10, 7, color);
        return canvas;
    };
    Canvas chosen = shield(kAccents[3]);
    chosen.FillCircle(10, 9, 4, kWhite);
    Canvas clans = shield(kAccents[0]);
    clans.DrawLine(5, 4, 14, 13, kWhite);
    clans.DrawLine(14, 4, 5, 13, kWhite);
    clans.DrawLine(6, 4, 15, 13, kWhite);
    clans.DrawLine(13, 4, 4, 13, kWhite);
    Canvas guard = shield(kAccents[2]);
    guard.FillRect(9, 4, 2, 12, kWhite);
    guard.FillRect(5, 7, 10, 2, kWhite);
    Canvas dark = shield(kAccents[4]);
    dark.FillCircle(10, 9, 5, kWhite);
    dark.FillCircle(12, 8, 4, kAccents[4]);
    set.AddPicture(path, "icon_faction_chosen", chosen);
    set.AddPicture(path, "icon_faction_clans", clans);
    set.AddPicture(path, "icon_faction_guard", guard);
    set.AddPicture(path, "icon_faction_dark", dark);
}

void AddIconPalette(PictureSet& set) {
    const char* path = "palette/icons";
    AddIcons(set, path,
             {"icon_ok",          "icon_back",           "icon_next",          "icon_cancel",
              "icon_remove_hero", "icon_hotkeys",        "icon_menu",          "icon_set_to_hotkeys",
              "icon_char",        "icon_exit",           "icon_swap_set",      "icon_inventory",
              "icon_skills",      "icon_quests",         "icon_chat",          "icon_map",
              "icon_settings"});
    AddFactionIcons(set, path);
    for (int i = 0; i <= 12; ++i)
        set.AddPicture(path, "icon_class_" + std::to_string(i),
                       MakeIcon(16, kAccents[i % std::size(kAccents)], Wide(std::to_string(i))));
    // The item panel's value icons: a row of five damage types with a 20-pixel value beside each must fit
    // its 176 pixels.
    for (int i = 0; i <= 4; ++i)
        set.AddPicture(path, "icon_damage_" + std::to_string(i),
                       MakeIcon(kValueIconSize, kAccents[i], Wide(std::to_string(i))));
    AddIcons(set, path,
             {"icon_attack", "icon_defence", "icon_attack_delay", "icon_attack_range", "icon_dodge",
              "icon_durability"},
             kValueIconSize);
    AddIcons(set, path,
             {"icon_loot_all",
              "icon_gold",
              "icon_reputation",
              "icon_reputation_s",
              "icon_quest_dialog",
              "icon_quest_cancel",
              "icon_quest_progress",
              "icon_players_oper",
              "icon_messages_oper",
              "icon_group_oper",
              "icon_guild_oper",
              "icon_trade_oper",
              "icon_target_object",
              "icon_target_corpse",
              "icon_target_attack",
              "icon_target_talk",
              "icon_target_cast",
              "icon_target_player",
              "icon_target_loc_exit",
              "icon_add_to_group",
              "icon_rem_from_group",
              "icon_set_group_lead",
              "icon_crown",
              "icon_group_options",
              "icon_group_members",
              "icon_group_loot",
              "icon_group_loot_mark",
              "icon_gl_take",
              "icon_gl_allot",
              "icon_gl_vote",
              "icon_vote_yes",
              "icon_vote_no",
              "icon_trash",
              "icon_deal",
              "icon_send",
              "icon_info"});
    set.AddPicture(path, "icon_rank_no", MakeIcon(16, kAccents[7], u"-"));
    // Ranks of alliance 1 ("_p") in blue, of alliance 0 ("_n") in red; the big set is 20 x 20.
    for (const char* prefix : {"icon_rank_", "icon_b_rank_"}) {
        int size = prefix[5] == 'b' ? 20 : 16;
        for (const char* suffix : {"_p", "_n"})
            for (int rank = 1; rank <= 11; ++rank)
                set.AddPicture(
                    path, prefix + std::to_string(rank) + suffix,
                    MakeIcon(size, suffix[1] == 'p' ? kAccents[2] : kAccents[0], Wide(std::to_string(rank))));
    }
    AddIcons(set, path,
             {"icon_equip",         "icon_to_hotkeys",  "icon_minimize",       "icon_chnl_common",
              "icon_chnl_private",  "icon_chnl_party",  "icon_srv_population", "icon_srv_heroes",
              "icon_refresh",       "icon_repair",      "icon_skill_level",    "icon_rarity",
              "icon_char_stats",    "icon_arena_mark",  "icon_arena_rate",     "icon_a_rate",
              "icon_a_defeat",      "icon_a_victory",   "icon_phone_num",      "icon_sms",
              "icon_sms_price",     "icon_ignore_oper", "icon_add_to_ignore",  "icon_rem_from_ignore",
              "icon_ignore_members"});
}

void AddMarkers(PictureSet& set) {
    struct Marker {
        const char* name;
        const char16_t* symbol;
        uint32_t color;
    };
    const Marker markers[] = {
        {"quest_giver", u"!", kAccents[3]},        {"quest_giver_day", u"!", kAccents[1]},
        {"quest_giver_d", u"!", kAccents[7]},      {"quest_acceptor", u"?", kAccents[3]},
        {"quest_acceptor_day", u"?", kAccents[1]}, {"quest_acceptor_d", u"?", kAccents[7]},
        {"repairer", u"R", kAccents[8]},           {"arena_master", u"A", kAccents[0]},
    };
    for (const Marker& marker : markers)
        set.AddAnimation("palette/markers", marker.name, Pulse(10, marker.color, marker.symbol, 8));
}

// The pictures the help pages name: two narrower than 58 pixels (text beside them) and two wider (text
// below them).
void AddHelpPictures(PictureSet& set) {
    const char* path = "palette/help";
    Canvas keys = MakePanel(40, 30, kSlotFill, kPanelBorder);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            keys.FillRect(5 + column * 11, 4 + row * 8, 8, 6, kButtonFill);
    }
    keys.FillRect(16, 12, 8, 6, kAccents[3]);
    set.AddPicture(path, "help_keys", keys);

    Canvas radial(40, 40);
    radial.FillCircle(19, 19, 18, kPanelFill);
    const int spots[5][2] = {{19, 6}, {6, 19}, {32, 19}, {19, 32}, {19, 19}};
    for (int i = 0; i < 5; ++i)
        radial.FillCircle(spots[i][0], spots[i][1], 4, kAccents[i]);
    set.AddPicture(path, "help_radial", radial);

    Canvas window = MakePanel(64, 40, kPanelFill, kPanelBorder);
    window.FillRect(2, 2, 60, 8, kTitleFill);
    window.FillRect(2, 31, 14, 7, kAccents[0]);
    window.FillRect(48, 31, 14, 7, kAccents[1]);
    set.AddPicture(path, "help_window", window);

    Canvas list = MakePanel(80, 36, kSlotFill, kPanelBorder);
    for (int row = 0; row < 3; ++row) {
        list.FillRect(4, 4 + row * 10, 60, 8, row == 0 ? kFocusFill : kButtonFill);
        list.FillRect(66, 5 + row * 10, 8, 6, kAccents[(row * 4 + 1) % std::size(kAccents)]);
    }
    set.AddPicture(path, "help_list", list);
}

}  // namespace

const std::vector<std::string>& DemoFlagCodes() {
    static const std::vector<std::string> codes = {"nw", "sm", "er"};
    return codes;
}

const std::vector<int>& DemoItemIconIds() {
    static const std::vector<int> ids = [] {
        std::set<int> unique;
        const GameTables& tables = DemoGameTables();
        for (const auto& file : tables.items)
            for (const ItemRecord& item : file)
                unique.insert(static_cast<int>(item.icon_id));
        for (const SkillRecord& skill : tables.skills)
            unique.insert(static_cast<int>(skill.icon_id));
        for (const BonusRecord& bonus : tables.bonuses)
            unique.insert(static_cast<int>(bonus.icon_id));
        unique.erase(0);
        return std::vector<int>(unique.begin(), unique.end());
    }();
    return ids;
}

PictureSet GuiArt(bool with_help_pictures) {
    PictureSet set("ingame/gui");
    AddButtons(set);
    AddBackgroundsAndFrames(set);
    AddSmallParts(set);
    AddWindows(set);
    AddIconPalette(set);
    if (with_help_pictures)
        AddHelpPictures(set);
    else
        set.AddGroup("palette/help");
    AddMarkers(set);
    return set;
}

PictureSet FlagsArt() {
    PictureSet set("ingame/flags");
    size_t i = 0;
    for (const std::string& code : DemoFlagCodes()) {
        Canvas flag(16, 11, kAccents[(i * 5) % std::size(kAccents)]);
        flag.FillRect(0, 4, 16, 3, kWhite);
        flag.FillRect(0, 0, 5, 11, kAccents[(i * 5 + 2) % std::size(kAccents)]);
        set.AddPicture("flags", code, flag);
        ++i;
    }
    return set;
}

PictureSet MainWndArt() {
    PictureSet set("ingame/main_wnd");
    Canvas back = MakePanel(220, 224, kPanelFill, kPanelBorder);
    back.VerticalGradient(2, 2, 216, 40, kTitleFill, kPanelFill);
    DrawAlphabetText(back, (220 - AlphabetTextWidth(u"DUSKMERE")) / 2, 20, u"DUSKMERE", kInkColor);
    set.AddPicture("palette", "main_back", back);
    set.AddPicture("palette", "btn_main", Button(140, 22, kButtonFill));
    set.AddPicture("palette", "btn_main_focused", Button(140, 22, kFocusFill));
    return set;
}

PictureSet InGameArt() {
    PictureSet set("ingame/ingame");
    const char* cursors[] = {"cursor_talk",        "cursor_nothing",       "cursor_exit_u", "cursor_exit_d",
                             "cursor_exit_l",      "cursor_exit_r",        "cursor_walk",   "cursor_cast",
                             "cursor_interactive", "cursor_select_player", "cursor_attack"};
    for (const char* name : cursors) {
        Canvas cursor(16, 16);
        cursor.DrawRect(0, 0, 16, 16, AccentOf(name));
        cursor.DrawRect(1, 1, 14, 14, kBlack);
        std::string_view rest = std::string_view(name).substr(7);
        Label(cursor, Wide(rest.substr(0, 1)));
        set.AddPicture("palette/cursors", name, cursor);
    }
    // Lying heroes, shadows and selection markers are drawn at an actor's feet: each is placed with its
    // middle there.
    const auto centred = [](const Canvas& image) {
        DtBlock block;
        block.x = static_cast<int16_t>(-image.width() / 2);
        block.y = static_cast<int16_t>(-image.height() / 2);
        return std::vector<PicturePiece>{{image, block}};
    };
    for (const char* name : {"player_corpse_l", "player_corpse_r", "player_corpse_u", "player_corpse_d"}) {
        Canvas corpse(24, 12);
        corpse.FillRect(2, 4, 20, 5, Rgb(120, 40, 40));
        corpse.FillCircle(name[14] == 'l' ? 4 : 19, 6, 3, Rgb(200, 160, 130));
        set.AddPicture("palette/corpses", name, centred(corpse));
    }
    for (int size = 1; size <= 6; ++size) {
        set.AddPicture("palette/shadows", 's' + std::to_string(size),
                       centred(Ellipse(8 + 4 * size, 4 + 2 * size, Argb(110, 0, 0, 0), false)));
        set.AddPicture("palette/b_markers", 'm' + std::to_string(size),
                       centred(Ellipse(10 + 4 * size, 6 + 2 * size, kAccents[3], true)));
    }
    Canvas arrow(12, 3);
    arrow.DrawLine(0, 1, 11, 1, Rgb(180, 140, 90));
    arrow.Set(10, 0, kWhite);
    arrow.Set(10, 2, kWhite);
    set.AddPicture("palette/darts", "arrow_bow", arrow);
    const char* missiles[] = {"arrow_chaos",  "arrow_death", "arrow_life",
                              "arrow_nature", "arrow_fire",  "arrow_ice"};
    for (size_t i = 0; i < std::size(missiles); ++i)
        set.AddAnimation("palette/darts", missiles[i],
                         Pulse(8, kAccents[(i * 2) % std::size(kAccents)], u"", 2));
    return set;
}

PictureSet EffectsArt() {
    PictureSet set("fxs/effects");
    struct Particle {
        const char* name;
        uint32_t color;
    };
    const Particle particles[] = {{"pt_red", kAccents[0]},   {"pt_blue", kAccents[2]},
                                  {"pt_green", kAccents[1]}, {"pt_yellow", kAccents[3]},
                                  {"pt_shiny", kWhite},      {"pt_bee", Rgb(230, 200, 0)},
                                  {"pt_charge", kAccents[9]}};
    for (const Particle& particle : particles) {
        Canvas dot(4, 4);
        dot.FillCircle(2, 2, 2, particle.color);
        set.AddPicture("palette/particles", particle.name, dot);
    }
    const Particle pixels[] = {{"px_red", Rgb(230, 40, 40)},   {"px_dark_red", Rgb(120, 20, 20)},
                               {"px_blue", Rgb(60, 90, 230)},  {"px_dark_blue", Rgb(20, 30, 120)},
                               {"px_cyan", Rgb(40, 220, 230)}, {"px_white", kWhite}};
    for (const Particle& pixel : pixels)
        set.AddPicture("palette/pixels", pixel.name, Canvas(2, 2, pixel.color));
    for (int n = 0; n <= 33; ++n)
        set.AddAnimation("effects", std::to_string(n), Burst(16, kAccents[n % std::size(kAccents)]));
    return set;
}

PictureSet BuffIconsArt() {
    PictureSet set("icons/BuffIcons");
    for (int n = 1; n <= 28; ++n)
        set.AddPicture("palette", std::to_string(n),
                       MakeIcon(14, kAccents[n % std::size(kAccents)], Wide(std::to_string(n))));
    return set;
}

PictureSet ItemIconsArt() {
    PictureSet set("icons/item_icons");
    set.AddGroup("icons");
    for (int id : DemoItemIconIds()) {
        Canvas icon = MakePanel(16, 16, kSlotFill, AccentOf(std::to_string(id)));
        Label(icon, Wide(std::to_string(id)));
        set.AddPicture("icons", std::to_string(id), icon);
    }
    return set;
}

}  // namespace gamedata
