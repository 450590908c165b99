// The game server's packet types (client to server) and the record size of each.
#pragma once

#include "engine/core/types.h"

// Type 2 is never sent.
enum ClientPacketType : lumora::u8 {
    CLP_LOGIN = 0,
    CLP_LOGIN_ANSWER = 1,
    CLP_PONG = 3,
    CLP_SELECT_HERO = 4,
    CLP_REMOVE_HERO = 5,
    CLP_CACHE_REQUEST = 6,
    CLP_CHANGE_LOCATION = 7,
    CLP_MOVE = 8,
    CLP_ACTION = 9,
    CLP_CANCEL_ACTION = 10,
    CLP_USE_ITEM = 11,
    CLP_MOVE_ITEM = 12,
    CLP_DISCARD_ITEM = 13,
    CLP_RADIAL_COMMAND = 14,
    CLP_CHAT_MSG = 15,
    CLP_CHASE = 16,
    CLP_SHOP_SELL = 17,
    CLP_SHOP_BUY = 18,
    CLP_LOOT = 19,
    CLP_LOOT_TAKE = 20,
    CLP_CREATE_HERO = 21,
    CLP_DIALOG_ANSWER = 22,
    CLP_STOP = 23,
    CLP_ABANDON_QUEST = 24,
    CLP_GROUP_INVITE = 25,
    CLP_GROUP_REMOVE = 26,
    CLP_GROUP_MAKE_LEADER = 27,
    CLP_GROUP_OPTIONS = 28,
    CLP_LOOT_VOTE = 29,
    CLP_LOOT_ASSIGN = 30,
    CLP_PRIVATE_LOOT = 31,
    CLP_REPAIR = 32,
    CLP_TRADE_OFFER = 33,
    CLP_IGNORE_LIST_REQUEST = 34,
    CLP_IGNORE_ADD = 35,
    CLP_IGNORE_REMOVE = 36,
    PT_CLIENT_COUNT = 37,
};

// Record size of each type in bytes, header included; for the three variable records (cache request,
// chat line, trade offer) the size without elements. Type 2 has no record.
constexpr lumora::u8 kClientPacketSizes[PT_CLIENT_COUNT] = {
    34, 12, 0,  8, 8, 8,  4, 7, 9, 12, 2, 6, 6, 6, 2, 4, 7,  8, 6,
    10, 6,  18, 8, 7, 12, 4, 4, 4, 5,  8, 8, 8, 6, 8, 2, 12, 4,
};

// Field sizes of the records.
constexpr lumora::u32 kLoginHashSize = 32;     // CLP_LOGIN
constexpr lumora::u32 kLoginAnswerSize = 8;    // CLP_LOGIN_ANSWER
constexpr lumora::u32 kHeroNameSize = 10;      // UTF-8 hero names of every record, zero-padded
constexpr lumora::u32 kQuestNameSize = 10;     // CLP_ABANDON_QUEST, narrow, zero-padded
constexpr lumora::u32 kMaxChatChars = 60;      // CLP_CHAT_MSG, UTF-16 units
constexpr lumora::u32 kMaxCacheRequests = 20;  // CLP_CACHE_REQUEST elements
constexpr lumora::u32 kCacheRequestElementSize = 12;
constexpr lumora::u32 kTradeOfferSlots = 5;  // CLP_TRADE_OFFER

// What the local hero does to the target of CLP_ACTION.
enum ClientActionKind : lumora::u8 {
    CLIENT_ACTION_USE_SKILL = 0,  // the only kind that carries a skill id
    CLIENT_ACTION_ATTACK = 1,
    CLIENT_ACTION_TALK = 2,
    CLIENT_ACTION_INTERACT = 3,  // with an interactive object
    CLIENT_ACTION_TRADE_INVITE = 4,
};
