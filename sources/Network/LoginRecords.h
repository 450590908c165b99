// What the master server's and the game servers' login records share: the game version at +2 and the
// challenge of the login data.
#pragma once

#include "engine/core/types.h"

// Bytes of a login data record: header, two unread bytes, the synchro at +4 and the challenge at +12.
constexpr lumora::u32 kLoginDataSize = 252;

// Whether the version record (u8 major at +2, u8 minor at +3, u16 build at +4) names this program's 0.4.4.
// The record must hold at least 6 bytes.
bool IsProgramVersion(const lumora::u8* record);
// The 8-byte answer to a login data record: its challenge deciphered with its synchro under the 32-byte
// key, then the check value of that under the same key. The record must hold kLoginDataSize bytes.
void AnswerChallenge(const lumora::u8* record, const lumora::u8 key[32], lumora::u8 answer[8]);
