// Group: finding members by hero id.
#include "sources/Group/Group.h"

Group::~Group() {
    for (GroupMember* member : members)
        delete member;
    members.clear();
}

GroupMember* Group::FindMember(lumora::u32 id) const {
    const lumora::i32 index = IndexOf(id);
    return index < 0 ? nullptr : members[static_cast<lumora::u32>(index)];
}

lumora::i32 Group::IndexOf(lumora::u32 id) const {
    for (lumora::u32 i = 0; i < members.size(); ++i) {
        if (members[i]->HeroId() == id)
            return static_cast<lumora::i32>(i);
    }
    return -1;
}
