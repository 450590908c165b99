// The game server's packet types (server to client) and the record size of each.
#pragma once

#include "engine/core/types.h"

// Types 34 and 41 are unused: no packet of theirs has a handler.
enum ServerPacketType : lumora::u8 {
    SVP_SERVER_INFO = 0,
    SVP_LOGIN_DATA = 1,
    SVP_PING = 2,
    SVP_PONG = 3,
    SVP_MESSAGE = 4,
    SVP_COMMAND = 5,
    SVP_ACCOUNT_HERO = 6,
    SVP_ENTER_LOCATION = 7,
    SVP_INIT_HERO = 8,
    SVP_ADD_ENEMY_HEROES = 9,
    SVP_HERO_PERSISTENT_DATA = 10,
    SVP_HERO_APPEARANCE = 11,
    SVP_HERO_DOLL = 12,
    SVP_HERO_STATUS = 13,
    SVP_REMOVE_ACTOR = 14,
    SVP_MOVE = 15,
    SVP_CHASE = 16,
    SVP_STOP = 17,
    SVP_MOVE_TO_CORPSE = 18,
    SVP_SET_CHASE_RANGE = 19,
    SVP_USE_ACTION_MULTIEFFECTS = 20,
    SVP_EFFECT = 21,
    SVP_EFFECTS = 22,
    SVP_UPDATE_SKILLS_PROGRESS = 23,
    SVP_ADD_MONSTER = 24,
    SVP_MY_BAG_UPDATE = 25,
    SVP_DOLL_UPDATE = 26,
    SVP_KILL_ACTOR = 27,
    SVP_ADD_CORPSE = 28,
    SVP_REMOVE_CORPSE = 29,
    SVP_UPDATE_CORPSE = 30,
    SVP_CHAT_MSG = 31,
    SVP_SHOP_ENTER = 32,
    SVP_CASH_UPDATE = 33,
    SVP_QUEST_DIALOG_OPEN = 35,
    SVP_UPDATE_QUESTS_PROGRESS = 36,
    SVP_UPDATE_NPC_ROLE = 37,
    SVP_ADD_OBJECT = 38,
    SVP_REMOVE_OBJECT = 39,
    SVP_OBJECT_STATE = 40,
    SVP_UPDATE_ITEM_DURABILITY = 42,
    SVP_UPDATE_ACTOR_VISIBILITY = 43,
    SVP_UPDATE_ACTOR_MODE = 44,
    SVP_UPDATE_MY_REPUTATION = 45,
    SVP_UPDATE_ACTOR_ATTITUDE = 46,
    SVP_CONTAINER_ITEMS = 47,
    SVP_GROUP_UPDATE = 48,
    SVP_GROUP_ADD_HERO = 49,
    SVP_GROUP_REMOVE_HERO = 50,
    SVP_GROUP_MEMBER_UPDATE = 51,
    SVP_DLG_FORMATTED = 52,
    SVP_PENDING_LOOT_PRIVATE = 53,
    SVP_PENDING_LOOT_LEADER = 54,
    SVP_PENDING_LOOT_VOTE = 55,
    SVP_PENDING_LOOT_REMOVE = 56,
    SVP_SHOP_ITEMS = 57,
    SVP_FORMATTED_CHAT_MSG = 58,
    SVP_NPC_WEAPON_SET = 59,
    SVP_ROT_CORPSE = 60,
    SVP_UPDATE_RANK = 61,
    SVP_UPDATE_SPEED = 62,
    SVP_REMOVE_FOG = 63,
    SVP_ITEM_USED = 64,
    SVP_OPEN_REPAIR = 65,
    SVP_OPEN_TRADE = 66,
    SVP_TRADE_OFFER = 67,
    SVP_TRADE_COMMAND = 68,
    SVP_ARENA_STATUS = 69,
    SVP_IGNORE_ADD = 70,
    SVP_IGNORE_REMOVE = 71,
    PT_SERVER_COUNT = 72,
};

// Marks a type without a fixed record size in kServerPacketSizes: a variable record or an unused type.
constexpr lumora::u8 kVariablePacketSize = 0;

// Record size of each type in bytes, header included; kVariablePacketSize where the handler's own rule
// decides (or the type is unused).
constexpr lumora::u8 kServerPacketSizes[PT_SERVER_COUNT] = {
    6,  252, 8, 8,  6,  4,  34, 8,  48, 0,  14, 12, 18, 24, 4,  10, 12, 4, 8,  6, 8, 10, 0,  0,
    28, 8,   8, 10, 12, 4,  6,  0,  16, 12, 0,  0,  30, 6,  10, 4,  6,  0, 4,  6, 6, 8,  6,  0,
    8,  16,  4, 12, 0,  12, 28, 16, 8,  0,  0,  6,  4,  6,  8,  0,  4,  2, 12, 0, 4, 36, 14, 4,
};

// ServerMessageCode (the u16 at +4 of SVP_MESSAGE): the menu string of each code below kMessageCodeCount;
// every other code shows kUnknownMessageString.
constexpr lumora::u16 kMessageCodeCount = 5;
constexpr lumora::i32 kMessageStrings[kMessageCodeCount] = {8, 9, 89, 52, 10};
constexpr lumora::i32 kUnknownMessageString = 52;
