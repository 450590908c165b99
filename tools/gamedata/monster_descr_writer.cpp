// Writer of the monster description files.
#include "tools/gamedata/monster_descr_writer.h"

#include "tools/gamedata/marked_block.h"

namespace gamedata {

Bytes WriteMonsterDescription(const MonsterDescription& description, WriteMode mode) {
    Check(mode, !description.magic || *description.magic == kMonsterDescrMagic, "magic other than 0xAAAAAAAA");
    Check(mode, !description.cut_to, "file cut short");
    Check(mode, description.group.find('\0') == std::string::npos, "group holds a zero byte");
    Bytes out;
    PutU32(out, description.magic.value_or(kMonsterDescrMagic));
    PutU32(out, description.unused);
    PutZeroText(out, description.group);
    PutU32(out, description.height);
    bool named[3] = {};
    for (const std::string& word : description.attack_kinds) {
        bool known = word == "no";
        for (size_t kind = 0; kind < 3; ++kind) {
            if (word == kMonsterKindWords[kind]) {
                named[kind] = true;
                known = true;
            }
        }
        Check(mode, known, "unknown attack kind word");
        Check(mode, word.find('\0') == std::string::npos, "kind word holds a zero byte");
        PutZeroText(out, word);
    }
    for (size_t kind = 0; kind < 3; ++kind) {
        if (!named[kind])
            continue;
        for (const MonsterStrike& strike : description.strikes[kind]) {
            PutU32(out, strike.strike_ticks);
            PutU32(out, static_cast<uint32_t>(strike.x));
            PutU32(out, static_cast<uint32_t>(strike.y));
        }
    }
    if (description.cut_to && *description.cut_to < out.size())
        out.resize(*description.cut_to);
    return out;
}

std::string MonsterDescriptionName(const std::string& tree, uint32_t id_anim) {
    std::string name = "monsters/" + tree;
    if (id_anim != 0)
        name += '-' + std::to_string(id_anim);
    return name + "_descr.dat";
}

}  // namespace gamedata
