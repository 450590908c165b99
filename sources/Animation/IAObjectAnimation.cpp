// IAObjectAnimation: reading an interactive object kind's tree and finding its state animations.
#include "sources/Animation/IAObjectAnimation.h"

#include "engine/core/string.h"
#include "engine/core/text.h"
#include "engine/data/dt_resource.h"
#include "engine/system/assert.h"
#include "sources/GlobalData.h"

using lumora::i32;
using lumora::u32;

namespace {

// The order must follow the values of IAObjectStates, because BindStates uses the state as the
// index into this list.
const char* const kStateNames[IAObjectStates::Count] = {"idle", "activate", "idle_activated", "disabled"};

}  // namespace

IAObjectAnimation::IAObjectAnimation(GlobalData* data) : g_data(data) {}

IAObjectAnimation::~IAObjectAnimation() {
    delete resource;
    animation_palette.clear();
}

i32 IAObjectAnimation::Load(u32 id_dt, u32 id_anim) {
    lumora::WString path = u"ia_objects/object";
    path += lumora::UIntToWStr(id_dt);
    const lumora::String str = lumora::WStrToUtf8(path);

    // Everything from an earlier Load goes before the first step that can fail, so a failed Load
    // leaves no slot pointing into the old runs.
    delete resource;
    resource = new lumora::DtResource;
    animation_palette.clear();
    for (lumora::Picture**& slot : states)
        slot = nullptr;
    LM_ASSERT(resource->Init(g_data, str.c_str()), 0);

    lumora::String node_path = "animation";
    // With id_anim 3 the node is "animation3", with 0 it is "animation". Only the low 16 bits are
    // tested, but the whole number is appended.
    if ((id_anim & 0xFFFF) != 0)
        node_path += lumora::UIntToStr(id_anim);
    lumora::Palette* animation = &animation_palette;
    LM_ASSERT(resource->ExportAnimation(node_path.c_str(), animation), 0);
    BindStates();
    // The tree is needed only for the export. The resource itself stays, since the bound runs use
    // its pictures.
    resource->FreeTree();
    return 1;
}

void IAObjectAnimation::BindStates() {
    for (i32 state = 0; state < IAObjectStates::Count; ++state)
        states[state] = animation_palette.FindByName(kStateNames[state]);
}
