// DtResource: loading a data tree from the pack, the cursor, and the exports.
#include "engine/data/dt_resource.h"

#include <cstring>

#include "engine/core/byte_stream.h"
#include "engine/core/color.h"
#include "engine/core/text.h"
#include "engine/data/palette.h"
#include "engine/data/tile_map.h"
#include "engine/pack/pack_dir.h"
#include "engine/render/render2d.h"
#include "engine/system/system.h"

namespace lumora {

namespace {

// Loads a data tree from the renderer's pack and turns its nodes into picture chains, animation
// runs and tile maps. Loading comes first and empties the earlier tree and exports; the path and
// cursor methods then pick a node, and the exports start from the node at the cursor. Chains are
// built piece by piece from the piece array, and a palette receives pointers to their heads. The
// cursor and the image list filled for the current piece are shared state, so one resource serves
// one export at a time.
constexpr u8 kMaxDarkness = 16;
// Added per copy and capped at the maximum above: darkness 0 becomes 5, then 10, 15 and 16 when
// copies are copied again.
constexpr u8 kCopyDarkening = 5;

}  // namespace

// The scan covers indices 0 to 0xFFFE, so 0xFFFF stays free to mean "not found". With duplicate
// keys the first position wins.
u16 FindNameIndex(const char* const* keys, const char* name) {
    if (!keys || !name)
        return 0xFFFF;
    for (u32 i = 0; i < 0xFFFF && keys[i]; ++i) {
        if (strcmp(keys[i], name) == 0)
            return static_cast<u16>(i);
    }
    return 0xFFFF;
}

DtResource::DtResource() = default;

DtResource::~DtResource() {
    Clear();
}

bool DtResource::Init(Render2D* renderer, const char* name, i32 load_images) {
    return InitTree(renderer, name, load_images != 0);
}

// The override is set only around the load and dropped afterwards whether it succeeded or not, so
// a later Init without a graphics name isn't affected by it.
bool DtResource::Init(Render2D* renderer, const char* dt_name, const char* gr_name) {
    graphics_name = gr_name;
    ToLower(graphics_name);
    graphics_override = 1;
    bool loaded = InitTree(renderer, dt_name, true);
    graphics_name.clear();
    graphics_override = 0;
    return loaded;
}

// The old tree, pieces and records are dropped before anything is checked, so pointers from
// earlier exports are invalid even when this returns false. A missing or unloadable pack entry
// fails without a log line; only a tree that doesn't parse is reported.
bool DtResource::InitTree(Render2D* renderer, const char* tree_name, bool load_images) {
    render = renderer;
    String pack_name = tree_name;
    pack_name += ".dt";
    ToLower(pack_name);
    Clear();
    pieces.clear();
    exported_properties.clear();
    if (!render || !render->pack || !tree_name)
        return false;
    int entry = render->pack->Find(pack_name.c_str());
    if (entry < 0)
        return false;
    // Keeps the caller's letter case, unlike the lower-cased pack name, and must be set before
    // Load because the images are named after it.
    name = tree_name;
    ByteStream file;
    if (!render->pack->LoadFile(entry, file))
        return false;
    if (Load(file, load_images))
        return true;
    if (render->system) {
        String& line = render->system->line;
        line = "ERROR: Bad data tree `";
        line += pack_name;
        line += "`: ";
        line += error ? error : "unreadable";
        if (error_offset != kDtNoOffset) {
            line += " at byte ";
            line += UIntToStr(error_offset);
        }
        render->system->Log(line);
    }
    Clear();
    return false;
}

void DtResource::FreeTree() {
    FreeNodes();
}

// Rejects only the missing link value; any other target must already be a valid node index.
i32 DtResource::MoveTo(u16 target) {
    if (!nodes || target == kDtNone)
        return 0;
    cursor = target;
    return 1;
}

i32 DtResource::EnterRoot() {
    return MoveTo(root);
}

i32 DtResource::EnterParent() {
    return GetNode() ? MoveTo(nodes[cursor].parent) : 0;
}

i32 DtResource::EnterChild() {
    return GetNode() ? MoveTo(nodes[cursor].first_child) : 0;
}

i32 DtResource::NextSibling() {
    return GetNode() ? MoveTo(nodes[cursor].next_sibling) : 0;
}

i32 DtResource::PrevSibling() {
    return GetNode() ? MoveTo(nodes[cursor].prev_sibling) : 0;
}

i32 DtResource::FirstSibling() {
    if (!GetNode())
        return 0;
    while (nodes[cursor].prev_sibling != kDtNone)
        cursor = nodes[cursor].prev_sibling;
    return 1;
}

i32 DtResource::EnterChildByName(const char* wanted) {
    if (!GetNode() || !wanted)
        return 0;
    // The search starts at the cursor itself and doesn't look at earlier siblings, so callers
    // place the cursor on a first child beforehand. A separate index is used so that a miss leaves
    // the cursor alone.
    for (u16 at = cursor; at != kDtNone; at = nodes[at].next_sibling) {
        if (nodes[at].name && strcmp(nodes[at].name, wanted) == 0) {
            cursor = at;
            return 1;
        }
    }
    return 0;
}

// For "a/b" the cursor goes to the root's first child, finds "a" among the siblings, steps to its
// first child and finds "b" there. "a/" ends on the first child of "a", while "/a" and "a//b" fail
// on their empty component.
i32 DtResource::EnterPath(const char* path) {
    if (!path || !*path || !EnterRoot())
        return 0;
    EnterChild();
    for (;;) {
        const char* slash = strchr(path, '/');
        if (!slash)
            return *path ? EnterChildByName(path) : 1;
        path_part.clear();
        path_part.insert(0, path, static_cast<u32>(slash - path));
        if (path_part.empty() || !EnterChildByName(path_part.c_str()) || !EnterChild())
            return 0;
        path = slash + 1;
    }
}

i32 DtResource::GetKind() const {
    const DtNode* node = GetNode();
    if (!node)
        return -1;
    if (node->kind < kDtNodeGroup || node->kind > kDtNodeGrid)
        return 0;
    // Kinds 10 to 15 become 1 to 6.
    return static_cast<i32>(node->kind) - 9;
}

const char* DtResource::GetName() const {
    const DtNode* node = GetNode();
    return node ? node->name : nullptr;
}

// The returned pointer is kept in chains and palettes while the array goes on growing, so the
// array must not move its elements.
Picture* DtResource::TakePiece(BlockArray<Picture>* array) {
    u32 index = array->size();
    array->resize(index + 1);
    Picture* piece = &(*array)[index];
    *piece = Picture{};
    return piece;
}

Picture* DtResource::NamedEntry(BlockArray<Picture>* array, const DtNode& node, u32 flags, i16 tree_index) {
    Picture* entry = TakePiece(array);
    entry->flags = flags;
    entry->tree_ref = node.name;
    entry->tree_index = tree_index;
    return entry;
}

// Pieces with one image point straight at the shared frame. Several images need linked frames, and
// linking the shared ones would tie together pieces that use the same image in different
// combinations, so copies are linked instead and reused for equal lists.
ImageFrame* DtResource::FrameForImages() {
    if (image_list_count == 0)
        return nullptr;
    if (image_list_count == 1)
        return &frames[image_list[0]];
    for (ImageFrame* head : frame_chains) {
        ImageFrame* link = head;
        u32 i = 0;
        for (; i < image_list_count && link; ++i, link = link->next_variant) {
            const ImageFrame& want = frames[image_list[i]];
            if (link->image.Get() != want.image.Get() || link->x != want.x || link->y != want.y ||
                link->w != want.w || link->h != want.h || link->flags != want.flags)
                break;
        }
        // Both must end together: a chain of three frames doesn't match a list of its first two,
        // nor a chain of two a list of three.
        if (i == image_list_count && !link)
            return head;
    }
    u32 first = chain_frames->size();
    // The whole run is sized before linking, so each copy can point at the next one before that
    // one is filled.
    chain_frames->resize(first + image_list_count);
    for (u32 i = 0; i < image_list_count; ++i) {
        ImageFrame& copy = (*chain_frames)[first + i];
        copy = frames[image_list[i]];
        copy.next_variant = i + 1 < image_list_count ? &(*chain_frames)[first + i + 1] : nullptr;
    }
    frame_chains.push_back(&(*chain_frames)[first]);
    return frame_chains.back();
}

Picture* DtResource::MakePiece(u16 node_index, Picture* previous, BlockArray<Picture>* array,
                               BlockArray<DtProperty>* records, const char* const* keys) {
    const DtNode& node = nodes[node_index];
    image_list_count = 0;
    // Only the image references at the front of the child list count; the first child of another
    // kind ends the run. Negative indices are skipped, and images beyond the limit are dropped.
    for (u16 child = node.first_child; child != kDtNone && nodes[child].kind == kDtNodeImageRef;
         child = nodes[child].next_sibling) {
        i32 image = static_cast<i32>(nodes[child].value);
        if (image >= 0 && image_list_count < kDtMaxPieceImages)
            image_list[image_list_count++] = image;
    }

    Picture* piece = TakePiece(array);
    piece->flags = node.visible ? kPictureDrawable : 0;
    piece->frame = FrameForImages();
    piece->x = node.x;
    piece->y = node.y;
    piece->offset_x = node.offset_x;
    piece->offset_y = node.offset_y;
    piece->scale_x = node.scale_x;
    piece->scale_y = node.scale_y;
    piece->angle = node.angle;
    piece->depth = node.depth();
    // Depth 0 means "just after the previous piece": stored depths 5, 0, 0 come out as 5, 6, 7. A
    // first piece keeps its 0.
    if (piece->depth == 0 && previous)
        piece->depth = previous->depth + 1;
    // Clamped before narrowing, since a plain cast would turn 300 into 44.
    piece->alpha = static_cast<u8>(node.alpha < 0 ? 0 : (node.alpha > 255 ? 255 : node.alpha));
    piece->color_mask = Color8888To4444(node.red, node.green, node.blue, 255);
    piece->tree_ref = node.name;
    piece->tree_index = -1;

    DtProperty* last = nullptr;
    for (const DtProperty* parsed = node.properties; parsed; parsed = parsed->next) {
        u32 index = records->size();
        records->resize(index + 1);
        DtProperty& record = (*records)[index];
        record = *parsed;
        // The parsed key indexes the tree's name table; the exported one indexes the caller's
        // list, so it is looked up again by text.
        record.key = FindNameIndex(keys, parsed->key != 0xFFFF ? NameAt(parsed->key) : nullptr);
        // The copied link still points into the parsed list, which belongs to the tree; the
        // records are chained anew here.
        record.next = nullptr;
        if (last)
            last->next = &record;
        else
            piece->tree_link = &record;
        last = &record;
    }
    if (previous)
        previous->next = piece;
    return piece;
}

bool DtResource::ExportPictures(Palette* palette, BlockArray<Picture>* array, BlockArray<DtProperty>* records,
                                const char* const* keys) {
    const DtNode* exported = GetNode();
    if (!exported || !palette || !array || !records)
        return false;
    u16 top = cursor;
    // Holds the value of the latest frame set, so named entries behind it carry that value and
    // those before any frame set carry 0. A frame set that yields no pieces still updates it.
    i16 frame_value = 0;
    for (u16 at = exported->first_child; at != kDtNone; at = nodes[at].next_sibling) {
        const DtNode& child = nodes[at];
        switch (child.kind) {
            case kDtNodeGroup:
            case kDtNodeFrameSet: {
                // A group chains its first child and the blocks right behind it; a frame set chains the
                // same run's nodes that show images, shifted by the exported node's position.
                bool frame_set = child.kind == kDtNodeFrameSet;
                if (frame_set)
                    frame_value = static_cast<i16>(child.value);
                Picture* head = nullptr;
                Picture* tail = nullptr;
                for (u16 link = child.first_child; link != kDtNone;) {
                    bool shows_image = false;
                    // Looks at all children and ignores the image index, so a node whose only
                    // reference is negative passes and gives a piece without a frame.
                    for (u16 c = nodes[link].first_child; c != kDtNone; c = nodes[c].next_sibling)
                        shows_image = shows_image || nodes[c].kind == kDtNodeImageRef;
                    if (!frame_set || shows_image) {
                        tail = MakePiece(link, tail, array, records, keys);
                        if (frame_set) {
                            tail->tree_index = frame_value;
                            tail->x = static_cast<i16>(tail->x + exported->x);
                            tail->y = static_cast<i16>(tail->y + exported->y);
                        }
                        // Done after the shift, so the corners match the final position.
                        tail->UpdateCorners();
                        if (!head)
                            head = tail;
                    }
                    // The first child is taken whatever its kind; from the second on, anything but
                    // a block ends the run.
                    link = nodes[link].next_sibling;
                    if (link != kDtNone && nodes[link].kind != kDtNodeBlock)
                        break;
                }
                if (head)
                    palette->push_back(head);
                else if (!frame_set)
                    palette->push_back(NamedEntry(array, child, 0, frame_value));
                break;
            }
            case kDtNodeBlock: {
                Picture* piece = MakePiece(at, nullptr, array, records, keys);
                piece->UpdateCorners();
                palette->push_back(piece);
                break;
            }
            default:
                palette->push_back(NamedEntry(array, child, 0, frame_value));
                break;
        }
    }
    cursor = top;
    return true;
}

bool DtResource::ExportNode(const char* path, Palette* palette) {
    if (!EnterPath(path))
        return false;
    return ExportPictures(palette, &pieces, &exported_properties, property_keys);
}

// Each run is a head, the frames and a null, so two animations with 3 and 2 frames append 9
// entries. A node whose children include no animation succeeds and appends nothing.
bool DtResource::ExportAnimation(const char* path, Palette* palette) {
    if (!EnterPath(path) || !palette)
        return false;
    u16 top = cursor;
    if (nodes[top].first_child == kDtNone)
        return false;
    for (u16 at = nodes[top].first_child; at != kDtNone; at = nodes[at].next_sibling) {
        if (nodes[at].kind != kDtNodeAnimation)
            continue;
        palette->push_back(NamedEntry(&pieces, nodes[at], kPictureAnimationHead, 0));
        // ExportPictures works on the cursor, so it is moved to each animation in turn and
        // restored after the loop.
        cursor = at;
        ExportPictures(palette, &pieces, &exported_properties, property_keys);
        palette->push_back(nullptr);
    }
    cursor = top;
    return true;
}

i32 DtResource::BuildTileMap(TileMap* map) {
    const DtNode* layer = GetNode();
    if (!layer || !map)
        return 0;
    if (layer->first_child == kDtNone)
        return 1;
    const DtNode& grid = nodes[layer->first_child];
    if (grid.kind != kDtNodeGrid)
        return 0;
    // Init receives the grid size before the loop below writes the cells by index.
    map->Init(grid.grid_rows, layer->name, grid.name, layer->x, layer->y, grid.grid_columns);
    map->depth = layer->depth();
    // Widened first because two u16 values multiply as int, which 65535 * 65535 would overflow;
    // the product fits in u32.
    u32 count = u32{grid.grid_rows} * grid.grid_columns;
    for (u32 i = 0; i < count; ++i)
        map->cells[i] = grid.grid_cells_by_row[i];
    return 1;
}

bool DtResource::ExportTileMap(const char* path, TileMap* map, Palette* palette) {
    if (!EnterPath(path) || !BuildTileMap(map))
        return false;
    map->palette = palette;
    map->tile_width = kTileSide;
    map->tile_height = kTileSide;
    map->SetPixelBounds();
    return true;
}

// Copies keep the source's frame and property record pointers; only the pieces themselves are
// duplicated.
Picture* DtResource::CopyPicture(const Picture* picture) {
    Picture* head = nullptr;
    Picture* tail = nullptr;
    for (const Picture* piece = picture; piece; piece = piece->next) {
        Picture* copy = TakePiece(&pieces);
        *copy = *piece;
        // The sum is computed as int, so it can't wrap before the cap: 3 gives 8 and 13 gives 16.
        copy->darkness = static_cast<u8>(piece->darkness + kCopyDarkening > kMaxDarkness
                                             ? kMaxDarkness
                                             : piece->darkness + kCopyDarkening);
        // Cleared because the assignment copied the source's link, which would otherwise leave the
        // last copy pointing into the source chain.
        copy->next = nullptr;
        copy->UpdateCorners();
        if (tail)
            tail->next = copy;
        else
            head = copy;
        tail = copy;
    }
    return head;
}

}  // namespace lumora
