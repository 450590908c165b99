// IAObject: the state queue of an interactive object and its drawing.
#include "sources/InteractiveObjects/InteractiveObject.h"

#include "engine/core/text.h"
#include "engine/system/assert.h"
#include "engine/system/system.h"
#include "sources/Animation/DrawAnimationFrame.h"
#include "sources/GlobalData.h"

using lumora::i32;

void IAObject::Init(GlobalData* data) {
    g_data = data;
    alive = 1;
}

void IAObject::SetAnimation(IAObjectAnimation* new_animation) {
    animation = new_animation;
    PlayState();
}

void IAObject::SetState(i32 new_state) {
    if (new_state == IAObjectStates::Bad) {
        lumora::ReportAssertFailure("state != IAObjectStates::Bad", __FILE__, __LINE__);
        return;
    }
    if (!IAObjectStates::IsValid(new_state)) {
        if (g_data && g_data->system) {
            lumora::String line = "ERROR: Unexpected interactive object state: ";
            line += lumora::IntToStr(new_state);
            g_data->system->Log(line);
        }
        return;
    }
    queued_states.push_back(new_state);
}

void IAObject::PlayState() {
    if (animation && state != IAObjectStates::Bad)
        picture.Set(animation->GetAnimation(state), 1);
}

i32 IAObject::Update() {
    if (!queued_states.empty() && picture.elapsed == picture.duration) {
        state = queued_states[0];
        PlayState();
        queued_states.erase(queued_states.begin(), queued_states.begin() + 1);
    }
    picture.Advance(1);
    return alive;
}

void IAObject::Draw() {
    depth = TakeObjectDepth(g_data, pixel);
    if (!picture.current_frame)
        return;
    DrawAnimationFrame(g_data, picture.current_frame, static_cast<lumora::i16>(pixel.x >> 16),
                       static_cast<lumora::i16>(pixel.y >> 16), scale_x, scale_y, 0, 0, 0, depth, tint, alpha,
                       color_mask, nullptr);
}
