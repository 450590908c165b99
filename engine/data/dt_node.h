// DtNode: one node of a parsed data tree, linked to its relatives by 16-bit indices.
#pragma once

#include "engine/core/types.h"
#include "engine/math/fixed.h"

namespace lumora {

struct DtProperty;

// Node kinds: the chunk types that make nodes.
enum DtNodeKind : u32 {
    kDtNodeGroup = 10,
    kDtNodeBlock = 11,
    kDtNodeImageRef = 12,
    kDtNodeAnimation = 13,
    kDtNodeFrameSet = 14,
    kDtNodeGrid = 15,
};

// The link value of a missing relative.
constexpr u16 kDtNone = 0xFFFF;
// 16-bit links address nodes 0 to 0xFFFE, so a tree holds at most this many.
constexpr u32 kDtMaxNodes = 0xFFFF;

// Blocks (and animations) carry every field of their 32-byte block; groups only their visible word; a
// block chunk too short for its block keeps the defaults below (hidden, black mask).
struct DtNode {
    u32 kind = kDtNodeGroup;     // a DtNodeKind
    const char* name = nullptr;  // held by the tree's name table; null for image references and frame sets
    // Image reference: its image-list index as stored (negative: no image); frame set: its value (the
    // display time of its frame); group, block, animation: the depth.
    u32 value = 0;
    i16 alpha = 255;   // clamped to 0..255 on export
    i16 offset_x = 0;  // the pivot
    i16 offset_y = 0;
    u16 visible = 0;  // nonzero: exported pieces are drawn
    Fixed angle = 0;  // degrees
    Fixed scale_x = kFixedOne;
    Fixed scale_y = kFixedOne;
    i16 x = 0;
    i16 y = 0;
    u8 red = 0;  // colour mask bytes
    u8 green = 0;
    u8 blue = 0;
    // Grid: grid_rows rows of grid_columns tile indices, row by row (the tile of column c in row r at
    // r * grid_columns + c); the cells belong to the tree.
    u16 grid_rows = 0;
    u16 grid_columns = 0;
    u16* grid_cells_by_row = nullptr;
    u16 first_child = kDtNone;
    u16 next_sibling = kDtNone;
    u16 parent = kDtNone;
    u16 prev_sibling = kDtNone;
    DtProperty* properties = nullptr;  // the first record, in file order; null for none

    // The block's depth; 0 for the kinds without a block.
    i32 depth() const {
        return kind == kDtNodeGroup || kind == kDtNodeBlock || kind == kDtNodeAnimation
                   ? static_cast<i32>(value)
                   : 0;
    }
};

}  // namespace lumora
