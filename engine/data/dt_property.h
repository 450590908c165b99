// DtProperty: one record of a data-tree node's property list, as parsed and as exported.
#pragma once

#include "engine/core/types.h"

namespace lumora {

// How a property's value is kept; the file's type numbers 1 to 5 map to these.
enum DtValueType : u16 {
    kDtValueName = 0,  // file type 1: a name of the tree (value the name index, text its text)
    kDtValueU32 = 1,   // file type 3
    kDtValueU32B = 2,  // file type 4
    kDtValueI16 = 3,   // file type 5, sign-extended into value
    kDtValueU16 = 4,   // file type 2, zero-extended into value
};

// Parsed records belong to the tree; exported copies belong to the array the export was given and are
// what Picture::tree_link points to.
struct DtProperty {
    // Parsed: the index of the property's name in the tree's name table (0xFFFF when the tree had no name
    // table yet). Exported: the index of that name in the caller's key list, 0xFFFF when it is not there.
    u16 key = 0xFFFF;
    u16 type = kDtValueU32;  // a DtValueType
    u32 value = 0;
    const char* text = nullptr;  // kDtValueName: the name's text (held by the tree's name table), else null
    DtProperty* next = nullptr;  // the node's next record, in file order
};

}  // namespace lumora
