// ReceivedText: the cleaning every text from the game server gets before the game keeps or shows it.
#pragma once

#include "engine/core/string.h"

// Takes out every code unit below U+0020, zeros included: a received name, parameter or chat text then
// holds nothing that would end it early, split it or pass for a line marker.
void DropControlUnits(lumora::WString& text);
// The same for a finished chat line, which keeps its own markers: a U+001E at index 0 and its first
// U+001F.
void DropChatLineControlUnits(lumora::WString& text);
