// SchemeMap: the world overview map, one pixel per cell, with marks for the hero, the group, the quest,
// respawn points and buildings.
#pragma once

#include "engine/core/color_shift.h"
#include "engine/core/geometry.h"
#include "engine/core/ref_ptr.h"
#include "engine/core/types.h"
#include "engine/core/vector.h"
#include "engine/render/image.h"
#include "engine/render/image_frame.h"
#include "engine/render/picture.h"
#include "sources/Location.h"

struct GlobalData;

// A building's mark: where it lies on the map image and the tint of its cell's colour.
struct HouseMark {
    lumora::Point pos;
    lumora::ColorShift tint;
};

// Member slots of the group that have a mark.
constexpr lumora::i32 kGroupMarkSlots = 7;
// Side of the map image in pixels.
constexpr lumora::i32 kSchemeMapSide = 128;

// Lives in the map window: shown through a 128 x 128 image in which every location is a square of 28 x 28
// pixels. Only locations that exist on the shown layer and are uncovered are painted in detail; the rest is
// dimmed fog. Colours are 4444 (A, R, G, B nibbles from the top) in plain mode and palette indices in
// direct-colour mode.
class SchemeMap {
public:
    // Number of map colours: one per cell kind 0..11, then the blocked cell without a mark.
    static constexpr lumora::i32 kColorCount = 13;
    static constexpr lumora::i32 kBlockedColor = 12;
    // ORed into the 4444 colour of the quest location: greener.
    static constexpr lumora::u16 kQuestTint = 0x0070;

    // Everything cleared: no quest location, view offset (0, 0), the default colours.
    SchemeMap();
    SchemeMap(const SchemeMap&) = delete;
    SchemeMap& operator=(const SchemeMap&) = delete;

    // Creates the image (all colour key) and takes the mark pictures from the shared graphics, giving them
    // the depths that put the hero on top.
    void Init(GlobalData* data);

    // The location shown in the middle; its layer is the shown layer. Updates the three kinds of marks.
    void SetCentre(const lumora::Vector3s& world_pos);
    void SetQuestMark(const lumora::Vector3s& world_pos);
    void ClearQuestMark();
    // View offset (-50, -50), which puts the centre location in the middle; updates the marks.
    void ResetView();
    // Moves the view by dx, dy pixels, updates the marks and repaints.
    void Scroll(lumora::i32 dx, lumora::i32 dy);

    // The hero mark at the local hero's cell; without a local hero the mark stays.
    void UpdateHeroMark();
    // Slot i marks member i of the session's party where it stands (live or as last reported); the other
    // slots are empty.
    void UpdateGroupMarks();
    // Hidden without a quest location on the shown layer and while the location lies inside the image
    // (it is tinted instead); else at the edge of the map, towards it.
    void UpdateQuestMark();
    // The hero mark for a hero standing on cell of the centre location.
    void PlaceHeroMark(lumora::Point cell);
    // The mark of group member slot `slot` standing on cell of world location member_pos, relative to the
    // hero's location; a slot outside 0..6 is ignored.
    void PlaceGroupMark(lumora::i32 slot, const lumora::Vector3s& member_pos, lumora::Point cell,
                        const lumora::Vector3s& hero_pos);
    // Empties every group member slot.
    void ClearGroupMarks();

    // Repaints the image and rebuilds the respawn and house marks. Stops with an assertion when a location
    // that exists cannot be read; what was painted so far stays.
    void UpdateVisibleLocations();

    // Submits the map at p and its marks over it, every item at depth key 1000.
    void Draw(lumora::Point p);

    // The colour of a cell kind, 0xAABBGGRR: map_colors[value] for 0..11, white above.
    lumora::u32 GetColor(lumora::i32 value) const;
    // The tint of a building kind's house mark: its colour less 128 in red, green and blue.
    lumora::ColorShift HouseTint(lumora::i32 kind) const;
    // 0xAABBGGRR as 4444.
    static lumora::u16 To4444(lumora::u32 rgba);
    // The red, green and blue nibbles times 14/15, truncated; alpha kept.
    static lumora::u16 DimColor(lumora::u16 color);

    GlobalData* g_data = nullptr;
    lumora::Picture map_picture;  // the image shown through an image frame of 128 x 128
    lumora::RefPtr<lumora::Image> image;
    lumora::ImageFrame frame;
    lumora::Picture* hero_picture = nullptr;  // the shared graphics'; not owned
    lumora::Picture* quest_picture = nullptr;
    lumora::Picture* resp_picture = nullptr;
    lumora::Picture* house_picture = nullptr;
    lumora::Picture* group_pictures[kGroupMarkSlots] = {};
    lumora::Point hero_mark;                     // image pixels
    lumora::Point group_marks[kGroupMarkSlots];  // image pixels
    // The layer each slot's member stands on, or kNoMember for an empty slot.
    lumora::i32 group_mark_layers[kGroupMarkSlots];
    lumora::Vector3s centre;
    lumora::Vector3s quest_pos{-1, -1, -1};    // x -1: none
    lumora::Point quest_mark{-1, -1};          // (-1, -1): hidden
    lumora::u8 scheme[kSchemeSize] = {};       // the location file being painted
    lumora::u32 map_colors[kColorCount] = {};  // 0xAABBGGRR
    lumora::Point view_offset;                 // the image's offset from the centre location's top-left
    lumora::Vector<lumora::Point> resp_marks;
    lumora::Vector<HouseMark> house_marks;

    static constexpr lumora::i32 kNoMember = -0x10000;

private:
    void SetDefaultColors();
    // The loc_kind of the hero's current location, or 0 outside a game session.
    lumora::i32 HeroLocationKind() const;
    // Paints one location of the window in detail; false when its file could not be read.
    bool PaintLocation(const lumora::Vector3s& pos, lumora::i32 origin_x, lumora::i32 origin_y);
    // Fills the part of a location's square inside the image with one colour.
    void PaintFog(const lumora::Vector3s& pos, lumora::i32 origin_x, lumora::i32 origin_y);
    // Writes a 4444 colour at a pixel inside the image, as an index in direct-colour mode.
    void WritePixel(lumora::i32 x, lumora::i32 y, lumora::u16 color);
    bool IsQuestLocation(const lumora::Vector3s& pos) const;
    bool IsCentre(const lumora::Vector3s& pos) const;
};
