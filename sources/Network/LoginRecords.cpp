// What the master server's and the game servers' login records share.
#include "sources/Network/LoginRecords.h"

#include "engine/core/byte_reader.h"
#include "sources/Network/Gost.h"
#include "sources/Network/MasterPacketTypes.h"

using namespace lumora;

bool IsProgramVersion(const u8* record) {
    ByteReader in(record, 6);
    u8 major = 0;
    u8 minor = 0;
    u16 build = 0;
    in.Skip(2);
    in.ReadU8(major);
    in.ReadU8(minor);
    in.ReadU16(build);
    return major == kMasterGameVersionMajor && minor == kMasterGameVersionMinor &&
           build == kMasterGameVersionBuild;
}

void AnswerChallenge(const u8* record, const u8 key[32], u8 answer[8]) {
    ByteReader in(record, kLoginDataSize);
    in.Skip(4);
    const u8* synchro = in.Take(kGostBlockSize);
    const u8* challenge = in.Take(kGostMac30Size);
    u8 plain[kGostMac30Size];
    GostGammaCrypt(challenge, synchro, plain, kGostMac30Size, key);
    GostMac30(plain, answer, key);
}
