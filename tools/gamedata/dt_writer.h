// Writer of ".dt" data trees: the image list, the name table and the tree of nodes with their
// property lists, as u32 type, u32 size, payload chunks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tools/gamedata/bytes.h"
#include "tools/gamedata/write_mode.h"

namespace gamedata {

// Chunk types of a data tree.
enum DtChunkType : uint32_t {
    kDtImageList = 6,
    kDtNameTable = 8,
    kDtGroup = 10,  // also the root
    kDtBlock = 11,
    kDtImageRef = 12,
    kDtAnimation = 13,
    kDtFrameSet = 14,
    kDtTileGrid = 15,
    kDtProperties = 16,
};

// The 32-byte block of a block or animation node. The defaults are those of a plain visible piece.
struct DtBlock {
    int32_t depth = 0;
    int16_t alpha = 255;
    int16_t pivot_x = 0;
    int16_t pivot_y = 0;
    uint16_t visible = 1;
    int32_t angle = 0;          // 16.16 degrees
    int32_t scale_x = 0x10000;  // 16.16
    int32_t scale_y = 0x10000;  // 16.16
    int16_t x = 0;
    int16_t y = 0;
    // Colour mask bytes; white leaves the piece's colours as they are.
    uint8_t red = 255;
    uint8_t green = 255;
    uint8_t blue = 255;
};

// One entry of the image list: the rectangle of image `image_number` (the tree's base name followed by
// the number) that image frame i shows.
struct DtImage {
    uint8_t image_number = 0;
    uint8_t x = 0;
    uint8_t y = 0;
    uint8_t w = 0;
    uint8_t h = 0;
};

// A tile grid: `rows` rows of `columns` tile indices, stored row by row (0xFFFF is no tile). Location
// cell grids run by columns instead; this one does not.
struct DtTileGrid {
    uint32_t rows = 0;
    uint32_t columns = 0;
    std::vector<uint16_t> cells_by_row;
};

// Value kinds of a property record, by their number in the file.
enum class DtPropertyType : uint32_t {
    kName = 1,  // u32 name index; the value of AddProperty is interned
    kU16 = 2,   // u16
    kU32 = 3,   // u32, kept under stored type 1
    kU32B = 4,  // u32, kept under stored type 2
    kI16 = 5,   // i16
};

// Overrides of one node's bytes for malformed trees (raw mode only).
struct DtRawNode {
    std::optional<uint32_t> name_index;  // written instead of the node's interned name index
    std::optional<size_t> block_bytes;   // how many of the block's 32 bytes are written
    int64_t size_delta = 0;              // added to the payload size in the chunk header
    Bytes trailing;                      // bytes written after the children, inside the payload
};

class DtWriter {
public:
    using NodeId = size_t;
    static constexpr NodeId kRoot = 0;
    // Node indices are 16-bit with 0xFFFF for none, so a tree holds at most 65535 nodes.
    static constexpr size_t kMaxNodes = 0xFFFF;
    // Names live in 24-byte slots with a terminator.
    static constexpr size_t kMaxNameLength = 23;
    // Property keys hold name indices in 16 bits, so a name table holds at most 65535 names.
    static constexpr size_t kMaxNames = 0xFFFF;

    // A tree whose root group is named `root_name`.
    explicit DtWriter(WriteMode mode = WriteMode::kChecked, std::string_view root_name = "root");

    // The index of `name` in the name table, appended on first use.
    uint32_t InternName(std::string_view name);
    // Appends an image-list entry; returns its index.
    uint32_t AddImage(const DtImage& image);

    NodeId AddGroup(NodeId parent, std::string_view name, uint16_t visible = 1);
    NodeId AddBlock(NodeId parent, std::string_view name, const DtBlock& block = {});
    // `image_index` indexes the image list; a negative one refers to no image.
    NodeId AddImageRef(NodeId parent, int32_t image_index);
    NodeId AddAnimation(NodeId parent, std::string_view name, const DtBlock& block = {});
    // A frame set carries a value (an animation frame's display time) and no name.
    NodeId AddFrameSet(NodeId parent, uint32_t value);
    NodeId AddTileGrid(NodeId parent, std::string_view name, const DtTileGrid& grid);
    // A chunk of any other type with its payload as given; the reader skips it. Checked mode refuses
    // the types the reader knows.
    NodeId AddOpaqueChunk(NodeId parent, uint32_t type, Bytes payload);

    // Appends a record to the node's property list; for kName `text` is interned, for the others `value`
    // is written in the type's width. Raw mode takes any type number (an unknown one has no value).
    void AddProperty(NodeId node, std::string_view name, DtPropertyType type, uint32_t value);
    void AddNameProperty(NodeId node, std::string_view name, std::string_view text);

    // The raw overrides of a node; throws in checked mode.
    DtRawNode& Raw(NodeId node);

    size_t node_count() const { return nodes_.size(); }
    const std::vector<std::string>& names() const { return names_; }

    // Payloads of the three top-level chunks, for composing malformed trees.
    Bytes ImageListPayload() const;
    Bytes NameTablePayload() const;
    Bytes RootPayload() const;
    // One chunk: u32 type, u32 payload size, payload.
    static Bytes Chunk(uint32_t type, const Bytes& payload);

    // The whole tree: image list, name table, root. Checked mode refuses image references outside the
    // image list.
    Bytes Write() const;

private:
    struct Property {
        uint32_t type;
        uint32_t name_index;
        uint32_t value;
    };
    struct Node {
        uint32_t type = kDtGroup;
        uint32_t name_index = 0;
        uint16_t group_visible = 1;
        DtBlock block{};
        int32_t image_index = -1;
        uint32_t frame_value = 0;
        DtTileGrid grid{};
        Bytes opaque_payload{};
        std::vector<Property> properties{};
        std::vector<NodeId> children{};
        DtRawNode raw{};
    };

    NodeId AddNode(NodeId parent, Node node);
    void WriteNode(NodeId id, Bytes& out) const;
    Bytes NodePayload(const Node& node) const;

    WriteMode mode_;
    std::vector<std::string> names_;
    std::unordered_map<std::string, uint32_t> name_index_;
    std::vector<DtImage> images_;
    std::vector<Node> nodes_;
};

}  // namespace gamedata
