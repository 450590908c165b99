// DtResource: one data tree read from the pack, its cursor, and its exports as pictures, animation runs
// and tile maps.
#pragma once

#include "engine/core/block_array.h"
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/data/dt_tree.h"
#include "engine/render/picture.h"

namespace lumora {

class Palette;
class Render2D;
class TileMap;

// The position of the first name equal to name in the null-terminated list keys, 0xFFFF when it is not
// there (also for a null list or name).
u16 FindNameIndex(const char* const* keys, const char* name);

// Init reads a tree; paths and cursor moves find nodes; exports turn nodes into pictures that belong to
// the resource until it is destroyed or initialised again. FreeTree drops the nodes once the exports are
// done, keeping the pictures, their frames and images, the property records and the names.
class DtResource : public DtTree {
public:
    DtResource();
    ~DtResource();

    // Reads the pack entry name + ".dt" (lower-cased) through the renderer's pack; the images are named
    // after name (as given) followed by their image number, loaded when load_images is set. False when
    // the entry is missing, and with an "ERROR: " line when the tree is malformed (it is then empty).
    bool Init(Render2D* renderer, const char* name, i32 load_images = 1);
    // The same with the images named after gr_name (lower-cased) instead.
    bool Init(Render2D* renderer, const char* dt_name, const char* gr_name);
    // The game's forms: data is its global data record, whose renderer is used.
    template <typename Data>
    bool Init(Data* data, const char* name) {
        return Init(data->render, name, 1);
    }
    template <typename Data>
    bool Init(Data* data, const char* dt_name, const char* gr_name) {
        return Init(data->render, dt_name, gr_name);
    }

    // Frees the nodes and their grid cells; exported pictures stay valid.
    void FreeTree();

    // Cursor moves: 1 when the target exists, else 0 with the cursor left where it was.
    i32 EnterRoot();
    i32 EnterParent();
    i32 EnterChild();
    i32 NextSibling();
    i32 PrevSibling();
    // Moves to the first sibling of the cursor (which may be the cursor itself); 0 without a cursor.
    i32 FirstSibling();
    // Searches from the cursor through its following siblings for a node named name: found, 1 with the
    // cursor there; else 0 with the cursor back where it was.
    i32 EnterChildByName(const char* name);
    // Enters a "/"-separated path of names below the root: every component but the last must name a
    // node with children, and the cursor steps to that node's first child; the last is entered by name,
    // or, when empty (a path ending in "/"), the cursor stays on the first child. 0 for a null or empty
    // path or a missing component (the cursor stays where the search stopped).
    i32 EnterPath(const char* path);
    // 1 group, 2 block, 3 image reference, 4 animation, 5 frame set, 6 grid; -1 without a cursor.
    i32 GetKind() const;
    // The name of the node at the cursor; null without a cursor or name.
    const char* GetName() const;
    // The node at the cursor, or null.
    const DtNode* GetNode() const { return cursor != kDtNone && nodes ? &nodes[cursor] : nullptr; }

    // EnterPath, then ExportPictures of the node reached into palette with the resource's own arrays
    // and property_keys. False when the path fails.
    bool ExportNode(const char* path, Palette* palette);
    // EnterPath, then for every animation child of the node: a named head (kPictureAnimationHead), its
    // frames (ExportPictures of the child) and a null entry. False when the path fails or the node has
    // no children.
    bool ExportAnimation(const char* path, Palette* palette);
    // EnterPath, then BuildTileMap; the map then takes palette, 24 x 24 tiles and its bounds. False when
    // the path fails or the layer's first child is not a grid.
    bool ExportTileMap(const char* path, TileMap* map, Palette* palette);
    // Appends one entry per child of the node at the cursor (a frame set without pictures adds none):
    // groups become chains of their leading blocks, blocks one-piece chains, frame sets chains of their
    // pieces with pictures, other kinds named entries. Pieces come from pieces, their property records
    // from records, keyed by keys (may be null). False without a cursor. The cursor stays on the node.
    bool ExportPictures(Palette* palette, BlockArray<Picture>* pieces, BlockArray<DtProperty>* records,
                        const char* const* keys);
    // With the cursor on a layer node whose first child is a grid: the map gets the grid's size and
    // cells, the layer's name, position and depth and the grid's name. A layer without children leaves
    // the map untouched (1); a first child that is not a grid gives 0.
    i32 BuildTileMap(TileMap* map);

    // Copies a chain into pieces of this resource, each darkened by 5 (at most 16), relinked and with
    // its corners recomputed; the first copy, or null for a null picture.
    Picture* CopyPicture(const Picture* picture);

    BlockArray<Picture> pieces;                  // exported pieces and named entries
    BlockArray<DtProperty> exported_properties;  // records hung on exported pieces
    const char* const* property_keys = nullptr;  // key list of ExportNode and ExportAnimation; null: none
    String path_part;                            // scratch of EnterPath

private:
    // Moves the cursor to target: 1, or 0 for kDtNone.
    i32 MoveTo(u16 target);
    bool InitTree(Render2D* renderer, const char* name, bool load_images);
    // A fresh element taken from the end of an array.
    static Picture* TakePiece(BlockArray<Picture>* array);
    // A non-drawable entry naming a node.
    Picture* NamedEntry(BlockArray<Picture>* array, const DtNode& node, u32 flags, i16 tree_index);
    // A piece from node (its images, block fields and properties) chained behind previous.
    Picture* MakePiece(u16 node_index, Picture* previous, BlockArray<Picture>* array,
                       BlockArray<DtProperty>* records, const char* const* keys);
    // The frame for the images of image_list: one image frame or a shared chain of copies.
    ImageFrame* FrameForImages();
};

}  // namespace lumora
