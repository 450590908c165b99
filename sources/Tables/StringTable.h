// StringTable: numbered UTF-16 texts of one pack file, handed out in place.
#pragma once

#include "engine/core/byte_stream.h"
#include "engine/core/map.h"
#include "engine/core/types.h"
#include "engine/core/vector.h"

namespace lumora {
class System;
}
class Language;

// The file is a sequence of records (u32 id, UTF-16LE text, 0 unit) in any order; a repeated id replaces
// the earlier text. A last record cut short is read as far as it goes: a text missing its 0 unit ends at the
// end of the file, an id of fewer than four bytes is ignored.
class StringTable {
public:
    // What every lookup of a missing id (or of a table not loaded) gives.
    static const char16_t kNoString[];

    StringTable() = default;
    StringTable(const StringTable&) = delete;
    StringTable& operator=(const StringTable&) = delete;

    // The system whose pack the table reads, and the language that gives the short names (may be null for
    // a table loaded by its exact name).
    void Bind(lumora::System* owner, const Language* source);

    // Loads name + "_" + the language's short name + ".dat". False, with the table empty, when the table is
    // not bound, the id is not a language (assertion) or the file is missing.
    bool LoadTable(lumora::i32 id, const char* name);
    // Loads the file of exactly that name.
    bool LoadTable(const char* name);
    // The text of the id, or kNoString. Valid until the next load.
    const char16_t* GetString(lumora::i32 id) const;

    lumora::System* system = nullptr;
    const Language* language = nullptr;
    lumora::Vector<char16_t> texts;  // the file as UTF-16 units, one 0 unit added behind the last
    lumora::Map<lumora::i32, const char16_t*> strings;  // into texts
    // How many lookups gave kNoString; a window showing a missing text shows up here.
    mutable lumora::u32 missing_lookups = 0;

private:
    bool Load(const lumora::String& file_name);
    void Parse(lumora::ByteStream& file);
};
