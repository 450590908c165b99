// ReceivedText: the cleaning every text from the game server gets before the game keeps or shows it.
#pragma once

#include "engine/core/string.h"
#include "engine/core/types.h"

// Takes out every code unit below U+0020, zeros included: a received name, parameter or chat text then
// holds nothing that would end it early, split it or pass for a line marker.
void DropControlUnits(lumora::WString& text);
// The same for a finished chat line, which keeps its own markers: a U+001E at index 0 and its first
// U+001F.
void DropChatLineControlUnits(lumora::WString& text);

// A UTF-8 name field's length: up to its first zero byte, never past size, and without a last character
// that the field cuts.
lumora::u32 ReceivedNameLength(const lumora::u8* field, lumora::u32 size);
// The one reading of every name a server sends in UTF-8 (and of each value of a parameter block): the
// field's ReceivedNameLength bytes decoded, without the units below U+0020. An overlong form ("C0 80",
// "E0 80 80"), a stray continuation ("80 80") or a sequence cut short by a plain byte ("C0 40") thus
// never leaves a zero, and no control unit reaches a label, a bar or a line marker.
lumora::WString ReceivedName(const lumora::u8* field, lumora::u32 size);
