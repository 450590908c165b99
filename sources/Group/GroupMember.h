// GroupMember: what the client knows of one party member: the live hero while in view, else a stored copy.
#pragma once

#include "engine/core/geometry.h"
#include "engine/core/string.h"
#include "engine/core/types.h"

class BaseActor;
struct GlobalData;

// Owned by the Group. Every read prefers the live hero; the setters refresh the member's party bar or the
// world map's marks.
class GroupMember {
public:
    GroupMember() = default;

    lumora::u32 HeroId() const;
    const lumora::WString& Name() const;
    // Heroes in view carry no level: always the stored one.
    lumora::u32 Level() const { return level; }
    lumora::u32 ClassId() const;
    // 0..100: from the live hero the current value over the maximum rounded half up, else the stored one.
    lumora::u32 HealthPercent() const;
    lumora::u32 EnergyPercent() const;
    // The cell inside the member's location.
    lumora::Point CellPosition() const;
    // The live hero's location is the session's current one, where the local hero is.
    lumora::Vector3s Location() const;

    // Store the value, then refresh the member's party bar on the game screen.
    void SetName(const lumora::WString& new_name);
    void SetHealthPercent(lumora::u8 percent);
    void SetEnergyPercent(lumora::u8 percent);
    void SetInactive(lumora::u32 flag);
    // Store the value, then the world map's party marks follow while it is shown.
    void SetLocation(lumora::u16 x, lumora::u16 y, lumora::u16 z);
    void SetCellPosition(lumora::u16 x, lumora::u16 y);
    void SetLevel(lumora::u32 value) { level = value; }
    void SetHeroId(lumora::u32 id) { hero_id = id; }
    void SetClassId(lumora::u32 value) { class_id = value; }

    // The member reads the hero from now on (asserts player); a hero other than the local one refreshes
    // its bar and the map's marks.
    void AttachPlayer(BaseActor* new_player);
    // Keeps a copy of the live hero's id, name, class, percents and cell, refreshing the bar after each,
    // and lets it go. The location stays the one of the last member update. Nothing without a hero.
    void DetachPlayer();

    GlobalData* g_data = nullptr;
    lumora::u32 hero_id = 0xFFFFFFFFu;  // -1 until set
    lumora::WString name;
    lumora::u32 level = 0;
    lumora::u32 class_id = 0;  // CharacterClasses
    lumora::u8 health_percent = 0;
    lumora::u32 energy_percent = 0;
    lumora::Point cell;           // inside the member's location
    lumora::Vector3s location;    // grid position and layer of the member's location
    BaseActor* player = nullptr;  // the live hero while in view; not owned
    lumora::u32 inactive = 1;     // the bar greys the name while set
};
