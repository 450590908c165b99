// DtTree: the parsed part of a data tree: its images, names, nodes and property lists.
#pragma once

#include "engine/core/block_array.h"
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/core/vector.h"
#include "engine/data/dt_node.h"
#include "engine/data/dt_property.h"
#include "engine/render/image_frame.h"

namespace lumora {

class ByteStream;
class Render2D;

// Chunk types of the file's top level besides the root group.
enum DtChunkType : u32 {
    kDtChunkImageList = 6,
    kDtChunkNameTable = 8,
    kDtChunkProperties = 16,
};

// A name slot holds a name of at most 23 bytes and its terminator; longer names are cut.
constexpr u32 kDtNameSlot = 24;
// A name table holds at most this many names, so that every name index fits a 16-bit key.
constexpr u32 kDtMaxNames = 0xFFFF;
// error_offset of a fault found after the whole file was read.
constexpr u32 kDtNoOffset = 0xFFFFFFFF;
// A piece takes at most this many images into its frame chain.
constexpr u32 kDtMaxPieceImages = 10;

// A DtTree is filled by Load and emptied by Clear. Names stay until Clear, so that exported pictures
// may point at them after the nodes are gone.
class DtTree {
public:
    DtTree() = default;
    ~DtTree();
    DtTree(const DtTree&) = delete;
    DtTree& operator=(const DtTree&) = delete;

    // Frees the nodes and their grid cells, releases the images of the frames and lets the renderer drop
    // those no longer used, frees the property, node and frame-chain arrays, the frames and the names.
    void Clear();

    // The text of a name index of the table, or null outside it.
    const char* NameAt(u32 index) const {
        return index < name_count ? name_slots + index * kDtNameSlot : nullptr;
    }

    String name;  // as given to Init: neither lower-cased nor with ".dt"
    Render2D* render = nullptr;
    ImageFrame* frames = nullptr;  // one per image-list entry
    u32 frame_count = 0;
    char* name_slots = nullptr;  // name_count slots of kDtNameSlot bytes, zero-terminated
    u32 name_count = 0;
    u32 data_size = 0;  // bytes of the file parsed last
    u16 root = kDtNone;
    BlockArray<DtProperty>* properties = nullptr;  // the parsed records of every node
    BlockArray<DtNode>* node_blocks = nullptr;     // the nodes while parsing
    DtNode* nodes = nullptr;                       // the nodes in creation order; the root is node 0
    u32 node_count = 0;
    BlockArray<ImageFrame>* chain_frames = nullptr;  // the frames of the frame chains
    Vector<ImageFrame*> frame_chains;                // the heads of the chains
    i32 image_list[kDtMaxPieceImages] = {};          // image indices of the piece being exported
    u32 image_list_count = 0;
    u16 cursor = kDtNone;
    u32 graphics_override = 0;  // nonzero: images are named after graphics_name
    String graphics_name;       // lower-cased

protected:
    // Parses a whole file into the tree (which Clear has emptied), loading the listed images through the
    // renderer when load_images is set. False for a malformed tree, with the reason in error and the byte
    // offset where it was found in error_offset (kDtNoOffset when the whole tree was checked); the tree
    // then holds what was read so far.
    bool Load(const ByteStream& file, bool load_images);
    // Frees the nodes and their grid cells.
    void FreeNodes();

    const char* error = nullptr;
    u32 error_offset = 0;

private:
    struct Reader;
    struct OpenNode;

    bool ReadImageList(Reader& in, bool load_images);
    bool ReadNameTable(Reader& in);
    bool ReadNodes(Reader& in);
    // Creates a node of that kind under parent and reads its fixed part; false when the tree refuses it.
    bool ReadNode(u32 kind, Reader& in, u16 parent, u16& out);
    bool ReadProperties(Reader& in, DtNode& node, DtProperty*& last);
    // The name of a name index read from the file: null before the name table; false for an index
    // outside a table that has been read.
    bool ResolveName(u32 index, const char*& out, u32 at);
    bool Fail(const char* reason, u32 at);

    u32 seen_chunks = 0;  // bits of the top-level chunks read so far
};

}  // namespace lumora
