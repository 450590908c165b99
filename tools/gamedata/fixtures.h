// Compositions of the demo data: packs of growing scope built from the writers and the demo content, and
// the adders they are made of, so that a test can take only the entries it exercises.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tools/gamedata/bytes.h"
#include "tools/gamedata/language_files.h"
#include "tools/gamedata/pack_builder.h"

namespace gamedata::fixtures {

// What the game reads from start-up up to its first screen: the six fonts, the languages with their
// keyboard layouts and four string tables each, the six item files, the seven record tables, the monster
// tree names and the two sound description files (empty: no environment sounds yet), plus the start-up
// pictures (AddStartupPictures).
PackBuilder StartupPack();
// StartupPack and what the main menu and the terms of use need: the terms of use of every language, the
// channel file of registrations and the main window's pictures (AddMainMenuPictures). No help topics.
PackBuilder MainMenuPack();
// The demo pack the programs run with ("duskmere.pak" in the build folder): MainMenuPack, the world's
// shared pictures (AddWorldGraphics), the hero doll (AddHeroAnimations), the monsters and the object
// (AddMonsterAnimations), the help pages (AddHelp), the demo world (AddWorld), the quest texts (AddQuests)
// and the sounds (AddSounds).
PackBuilder DemoPack();

// The six fonts: "fonts/<font>.fnt" and their glyph images "fonts/<font>0.imgp", ...
void AddFonts(PackBuilder& pack);
// One of them by its name without extension, such as "fonts/sorvel_5"; throws std::invalid_argument for
// a name that is not a game font.
void AddFont(PackBuilder& pack, std::string_view name);
// "local/languages.dat" ("eng English", "rus Русский") and "local/kbd_eng.dat", "local/kbd_rus.dat".
void AddLanguages(PackBuilder& pack);
// The menu, in-game, formatted and chat tables of both languages (DemoTexts()).
void AddStringTables(PackBuilder& pack);
// The six item files, the seven record tables and "monsters_dt.dat" (DemoGameTables()).
void AddTables(PackBuilder& pack);
void AddItemTables(PackBuilder& pack);
void AddDataTables(PackBuilder& pack);
void AddMonsterTrees(PackBuilder& pack);
// "sounds/env_locations.dat" and "sounds/env_buildings.dat", both without sounds (0 bytes).
void AddSoundDescriptions(PackBuilder& pack);
// The demo's sounds (demo_sounds.h): their two description files, in place of empty ones the pack may
// hold, and "sounds/<name>.wav" of each.
void AddSounds(PackBuilder& pack);
// "license/license_<s>.lic" of both languages.
void AddLicenses(PackBuilder& pack);
// The 13 help topic files "help/<stem>.top", and "ingame/gui" with the help pictures they name in place of
// the tree without them, which the pack must hold (AddGuiGraphics).
// The demo quests' texts (quest_texts.h).
void AddQuests(PackBuilder& pack);
void AddHelp(PackBuilder& pack);

// The distribution channel the demo data registers accounts under: "channel.ini", section "channel" with
// "channel_id" and "event_id".
constexpr uint32_t kDemoChannelId = 3;
constexpr uint32_t kDemoEventId = 12;
void AddChannelFile(PackBuilder& pack);

// The shared pictures in the compositions: what start-up loads (AddGuiGraphics, AddCountryFlags,
// AddItemIcons) and the main window's pictures (AddMainWndGraphics).
void AddStartupPictures(PackBuilder& pack);
void AddMainMenuPictures(PackBuilder& pack);
// "ingame/gui" with its images.
void AddGuiGraphics(PackBuilder& pack);
// "ingame/flags" with its images.
void AddCountryFlags(PackBuilder& pack);
// "icons/item_icons" with its images.
void AddItemIcons(PackBuilder& pack);
// "ingame/main_wnd" with its images.
void AddMainWndGraphics(PackBuilder& pack);
// What the first game session loads: "ingame/ingame", "fxs/effects" and "icons/bufficons" with their
// images.
void AddWorldGraphics(PackBuilder& pack);
// The hero doll's data under "man/": the 17 animation trees, their sprite trees with images,
// "man/description.dat" and "man/skin_plt.dat".
void AddHeroAnimations(PackBuilder& pack);
// The demo monsters' animation trees, descriptions and colour sets under "monsters/", and the demo
// interactive object's tree under "ia_objects/".
void AddMonsterAnimations(PackBuilder& pack);
// The demo world (DemoWorld()): its layer files "world/world_<z>.dat", location files
// "world/<x>x<y>x<z>.map" and tile sets "sets/set<g>-<s>" with their images "sets/set<g><n>.imgp".
void AddWorld(PackBuilder& pack);

// The on-screen keyboard layouts: 48 keys in 4 rows of 12, then the same keys shifted.
KbdCodes EnglishKeyboard();
KbdCodes RussianKeyboard();
// The terms of use of a language (index into kDemoLanguages): section "general" with "title" and a
// "text" of several paragraphs joined by "%n", longer than one screen.
Bytes LicenseFile(size_t language);

}  // namespace gamedata::fixtures
