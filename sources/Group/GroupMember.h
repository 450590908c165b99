// GroupMember: what the client knows of one party member: the live hero while in view, else a stored copy.
#pragma once

#include "engine/core/string.h"
#include "engine/core/types.h"

class BaseActor;
struct GlobalData;

// Owned by the Group. Every read prefers the live hero; the setters refresh the member's party bar.
class GroupMember {
public:
    GroupMember() = default;

    lumora::u32 HeroId() const;
    const lumora::WString& Name() const;
    // 0..100: from the live hero the current value over the maximum rounded half up, else the stored one.
    lumora::u32 HealthPercent() const;
    lumora::u32 EnergyPercent() const;

    // Store the value, then refresh the member's party bar on the game screen.
    void SetName(const lumora::WString& new_name);
    void SetHealthPercent(lumora::u8 percent);
    void SetEnergyPercent(lumora::u8 percent);
    void SetInactive(lumora::u32 flag);
    void SetHeroId(lumora::u32 id) { hero_id = id; }

    GlobalData* g_data = nullptr;
    lumora::u32 hero_id = 0xFFFFFFFFu;  // -1 until set
    lumora::WString name;
    lumora::u32 level = 0;
    lumora::u8 health_percent = 0;
    lumora::u32 energy_percent = 0;
    BaseActor* player = nullptr;  // the live hero while in view; not owned
    lumora::u32 inactive = 1;     // the bar greys the name while set
};
