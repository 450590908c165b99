// ObjectClassID: the kind of a world object as GetClassID answers it, and the tests on kinds.
#pragma once

#include "engine/core/types.h"

struct ObjectClassID {
    enum Value : lumora::i32 {
        OCID_BaseObject = 0,  // the base and every visual effect
        OCID_BaseActor = 1,
        OCID_Player = 2,  // heroes shown in menus, non-player characters drawn with a hero doll
        OCID_RemotePlayer = 3,
        OCID_LocalPlayer = 4,
        OCID_SolidMonster = 5,
        OCID_BaseCorpse = 6,
        OCID_PlayerCorpseFresh = 7,
        OCID_PlayerCorpseStale = 8,
        OCID_SolidCorpse = 9,
        OCID_DartBase = 10,
        OCID_DartSprite = 11,
        OCID_DartAnimation = 12,
        OCID_Cursor = 13,
        OCID_IAObject = 14,
    };

    // The hero classes.
    static bool IsCollected(lumora::i32 id) {
        return id == OCID_Player || id == OCID_RemotePlayer || id == OCID_LocalPlayer;
    }
    // Monsters.
    static bool IsSolid(lumora::i32 id) { return id == OCID_SolidMonster; }
    // What a loot request may name.
    static bool IsLootable(lumora::i32 id) {
        return id == OCID_Player || id == OCID_PlayerCorpseFresh || id == OCID_PlayerCorpseStale ||
               id == OCID_SolidCorpse;
    }
};
