// The demo quests: one sectioned text file per quest with its title, its stages (text, marker, counters)
// and its dialogs in both demo languages.
#pragma once

#include <vector>

#include "tools/gamedata/named_file.h"

namespace gamedata {

// A quest given by the old hunter (kDemoNpcType) in the start location: stage 1 counts wolves (one
// counter), stage 2 sends the hero back to him; both stages mark the start location. Dialog 1 is the
// offer, 2 the word on the finished task, 3 the closing one that pays.
inline constexpr const char* kDemoQuestWolves = "wolf_hunt";
// A special quest (its name holds "_dg_") of exactly ten bytes: stage 1 has two counters and a marker,
// stage 2 neither.
inline constexpr const char* kDemoQuestLetters = "mail_dg_01";

// A quest given by the road warden (kDemoWardenType) in the start location: stage 1 counts wolves (one
// counter), stage 2 sends the hero back to him; its dialogs are those of the wolf hunt, the first running
// longer than the dialog window.
inline constexpr const char* kDemoQuestRoad = "old_road";

// "quests/<name>.dmq" of every demo quest.
std::vector<NamedFile> QuestFiles();

}  // namespace gamedata
