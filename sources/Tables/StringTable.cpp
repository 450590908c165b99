// Loading string tables from the pack and looking texts up by id.
#include "sources/Tables/StringTable.h"

#include "engine/core/text.h"
#include "engine/pack/pack_dir.h"
#include "engine/system/assert.h"
#include "engine/system/system.h"
#include "sources/Language.h"

using namespace lumora;

const char16_t StringTable::kNoString[] = u"<NO STRING>";

void StringTable::Bind(System* owner, const Language* source) {
    system = owner;
    language = source;
}

bool StringTable::LoadTable(i32 id, const char* name) {
    LM_ASSERT(system, false);
    const u16 lang_id = static_cast<u16>(id);
    LM_ASSERT(LanguageID::IsValid(LanguageID::Enum(lang_id)), false);
    LM_ASSERT(language, false);
    String file_name(name);
    file_name += "_";
    file_name += WStrToUtf8(language->GetShortName(lang_id));
    file_name += ".dat";
    return Load(file_name);
}

bool StringTable::LoadTable(const char* name) {
    LM_ASSERT(system, false);
    return Load(String(name));
}

bool StringTable::Load(const String& file_name) {
    texts.clear();
    strings.clear();
    ByteStream file;
    PackDir* pack = system->GetPackDir();
    if (!pack || !pack->LoadFile(file_name.c_str(), file))
        return false;
    Parse(file);
    return true;
}

void StringTable::Parse(ByteStream& file) {
    const u32 count = file.Size() / 2;
    texts.resize(count + 1);
    file.ReadWChars(texts.data(), count);
    texts[count] = 0;
    u32 at = 0;
    while (count - at >= 2) {
        const u32 id = texts[at] | u32{texts[at + 1]} << 16;
        at += 2;
        strings.insert(static_cast<i32>(id), texts.data() + at);
        while (at < count && texts[at] != 0)
            ++at;
        if (at < count)
            ++at;
    }
}

const char16_t* StringTable::GetString(i32 id) const {
    auto it = strings.find(id);
    if (it != strings.end())
        return it->value;
    ++missing_lookups;
    return kNoString;
}
