// Writer of ".dt" data trees.
#include "tools/gamedata/dt_writer.h"

#include <algorithm>

#include "tools/gamedata/bytes.h"

namespace gamedata {

namespace {

constexpr size_t kBlockSize = 32;

Bytes BlockBytes(const DtBlock& block) {
    Bytes out;
    PutU32(out, static_cast<uint32_t>(block.depth));
    PutU16(out, static_cast<uint16_t>(block.alpha));
    PutU16(out, static_cast<uint16_t>(block.pivot_x));
    PutU16(out, static_cast<uint16_t>(block.pivot_y));
    PutU16(out, block.visible);
    PutU32(out, static_cast<uint32_t>(block.angle));
    PutU32(out, static_cast<uint32_t>(block.scale_x));
    PutU32(out, static_cast<uint32_t>(block.scale_y));
    PutU16(out, static_cast<uint16_t>(block.x));
    PutU16(out, static_cast<uint16_t>(block.y));
    PutU8(out, 0);
    PutU8(out, block.red);
    PutU8(out, block.green);
    PutU8(out, block.blue);
    return out;
}

}  // namespace

DtWriter::DtWriter(WriteMode mode, std::string_view root_name) : mode_(mode) {
    Node root;
    root.type = kDtGroup;
    root.name_index = InternName(root_name);
    nodes_.push_back(std::move(root));
}

uint32_t DtWriter::InternName(std::string_view name) {
    std::string key(name);
    auto found = name_index_.find(key);
    if (found != name_index_.end())
        return found->second;
    Check(mode_, name.size() <= kMaxNameLength, "data tree name longer than 23 bytes: " + key);
    Check(mode_, key.find('\0') == std::string::npos, "data tree name holds a zero byte");
    Require(name.size() <= 0xFF, "data tree name longer than 255 bytes");
    Check(mode_, names_.size() < kMaxNames, "data tree of more than 65535 names");
    uint32_t index = static_cast<uint32_t>(names_.size());
    names_.push_back(key);
    name_index_.emplace(std::move(key), index);
    return index;
}

uint32_t DtWriter::AddImage(const DtImage& image) {
    images_.push_back(image);
    return static_cast<uint32_t>(images_.size() - 1);
}

DtWriter::NodeId DtWriter::AddNode(NodeId parent, Node node) {
    Require(parent < nodes_.size(), "data tree parent node does not exist");
    Check(mode_, nodes_.size() < kMaxNodes, "data tree of more than 65535 nodes");
    NodeId id = nodes_.size();
    nodes_.push_back(std::move(node));
    nodes_[parent].children.push_back(id);
    return id;
}

DtWriter::NodeId DtWriter::AddGroup(NodeId parent, std::string_view name, uint16_t visible) {
    return AddNode(parent, {.type = kDtGroup, .name_index = InternName(name), .group_visible = visible});
}

DtWriter::NodeId DtWriter::AddBlock(NodeId parent, std::string_view name, const DtBlock& block) {
    return AddNode(parent, {.type = kDtBlock, .name_index = InternName(name), .block = block});
}

DtWriter::NodeId DtWriter::AddImageRef(NodeId parent, int32_t image_index) {
    return AddNode(parent, {.type = kDtImageRef, .image_index = image_index});
}

DtWriter::NodeId DtWriter::AddAnimation(NodeId parent, std::string_view name, const DtBlock& block) {
    return AddNode(parent, {.type = kDtAnimation, .name_index = InternName(name), .block = block});
}

DtWriter::NodeId DtWriter::AddFrameSet(NodeId parent, uint32_t value) {
    return AddNode(parent, {.type = kDtFrameSet, .frame_value = value});
}

DtWriter::NodeId DtWriter::AddTileGrid(NodeId parent, std::string_view name, const DtTileGrid& grid) {
    Check(mode_, grid.cells_by_row.size() == uint64_t{grid.rows} * grid.columns,
          "tile grid cell count differs from rows x columns");
    Check(mode_, grid.rows <= 0xFFFF && grid.columns <= 0xFFFF, "tile grid side does not fit 16 bits");
    return AddNode(parent, {.type = kDtTileGrid, .name_index = InternName(name), .grid = grid});
}

DtWriter::NodeId DtWriter::AddOpaqueChunk(NodeId parent, uint32_t type, Bytes payload) {
    Check(mode_, type < kDtGroup || type > kDtProperties, "opaque chunk of a node or property type");
    return AddNode(parent, {.type = type, .opaque_payload = std::move(payload)});
}

void DtWriter::AddProperty(NodeId node, std::string_view name, DtPropertyType type, uint32_t value) {
    Require(node < nodes_.size(), "data tree node does not exist");
    uint32_t number = static_cast<uint32_t>(type);
    Check(mode_, number >= 1 && number <= 5, "property type must be 1 to 5");
    Check(mode_, type != DtPropertyType::kName || value < names_.size(), "property names a missing name");
    Check(mode_, type != DtPropertyType::kU16 || value <= 0xFFFF, "u16 property value too large");
    Check(mode_, type != DtPropertyType::kI16 || static_cast<int32_t>(value) == static_cast<int16_t>(value),
          "i16 property value out of range");
    nodes_[node].properties.push_back({number, InternName(name), value});
}

void DtWriter::AddNameProperty(NodeId node, std::string_view name, std::string_view text) {
    InternName(name);
    AddProperty(node, name, DtPropertyType::kName, InternName(text));
}

DtRawNode& DtWriter::Raw(NodeId node) {
    Require(mode_ == WriteMode::kRaw, "raw node overrides need raw mode");
    Require(node < nodes_.size(), "data tree node does not exist");
    return nodes_[node].raw;
}

Bytes DtWriter::ImageListPayload() const {
    Bytes out;
    PutU32(out, static_cast<uint32_t>(images_.size()));
    for (const DtImage& image : images_) {
        PutU8(out, image.image_number);
        PutU8(out, image.x);
        PutU8(out, image.y);
        PutU8(out, image.w);
        PutU8(out, image.h);
    }
    return out;
}

Bytes DtWriter::NameTablePayload() const {
    Bytes out;
    PutU32(out, static_cast<uint32_t>(names_.size()));
    for (const std::string& name : names_) {
        PutU8(out, static_cast<uint8_t>(name.size()));
        out.insert(out.end(), name.begin(), name.end());
    }
    return out;
}

Bytes DtWriter::RootPayload() const {
    return NodePayload(nodes_[kRoot]);
}

Bytes DtWriter::Chunk(uint32_t type, const Bytes& payload) {
    Bytes out;
    PutU32(out, type);
    PutU32(out, static_cast<uint32_t>(payload.size()));
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

Bytes DtWriter::NodePayload(const Node& node) const {
    Bytes out;
    uint32_t name_index = node.raw.name_index.value_or(node.name_index);
    auto write_block = [&](const DtBlock& block) {
        Bytes bytes = BlockBytes(block);
        bytes.resize(std::min(node.raw.block_bytes.value_or(kBlockSize), kBlockSize));
        out.insert(out.end(), bytes.begin(), bytes.end());
    };
    switch (node.type) {
        case kDtGroup:
            PutU32(out, 0);
            PutU32(out, 0);
            PutU32(out, name_index);
            PutU16(out, node.group_visible);
            PutU16(out, 0);
            break;
        case kDtBlock:
        case kDtAnimation:
            PutU32(out, 0);
            PutU32(out, 0);
            PutU32(out, name_index);
            write_block(node.block);
            break;
        case kDtImageRef:
            PutU32(out, static_cast<uint32_t>(node.image_index));
            break;
        case kDtFrameSet:
            PutU32(out, 0);
            PutU32(out, 0);
            PutU32(out, node.frame_value);
            break;
        case kDtTileGrid:
            PutU32(out, 0);
            PutU32(out, 0);
            PutU32(out, name_index);
            PutU32(out, node.grid.rows);
            PutU32(out, node.grid.columns);
            for (uint16_t cell : node.grid.cells_by_row)
                PutU16(out, cell);
            break;
        default:
            out.insert(out.end(), node.opaque_payload.begin(), node.opaque_payload.end());
            break;
    }
    if (!node.properties.empty()) {
        Bytes records;
        for (const Property& property : node.properties) {
            PutU32(records, property.type);
            PutU32(records, property.name_index);
            switch (static_cast<DtPropertyType>(property.type)) {
                case DtPropertyType::kName:
                case DtPropertyType::kU32:
                case DtPropertyType::kU32B:
                    PutU32(records, property.value);
                    break;
                case DtPropertyType::kU16:
                case DtPropertyType::kI16:
                    PutU16(records, static_cast<uint16_t>(property.value));
                    break;
                default:
                    break;
            }
        }
        Bytes chunk = Chunk(kDtProperties, records);
        out.insert(out.end(), chunk.begin(), chunk.end());
    }
    Bytes children;
    for (NodeId child : node.children)
        WriteNode(child, children);
    out.insert(out.end(), children.begin(), children.end());
    out.insert(out.end(), node.raw.trailing.begin(), node.raw.trailing.end());
    return out;
}

void DtWriter::WriteNode(NodeId id, Bytes& out) const {
    const Node& node = nodes_[id];
    Bytes chunk = Chunk(node.type, NodePayload(node));
    if (node.raw.size_delta != 0) {
        uint32_t size = static_cast<uint32_t>(static_cast<int64_t>(chunk.size() - 8) + node.raw.size_delta);
        for (int i = 0; i < 4; ++i)
            chunk[4 + i] = static_cast<uint8_t>(size >> (8 * i));
    }
    out.insert(out.end(), chunk.begin(), chunk.end());
}

Bytes DtWriter::Write() const {
    for (const Node& node : nodes_)
        Check(mode_, node.type != kDtImageRef || node.image_index < static_cast<int64_t>(images_.size()),
              "image reference outside the image list");
    Bytes out = Chunk(kDtImageList, ImageListPayload());
    Bytes names = Chunk(kDtNameTable, NameTablePayload());
    out.insert(out.end(), names.begin(), names.end());
    WriteNode(kRoot, out);
    return out;
}

}  // namespace gamedata
