// DtTree: the chunk reader that parses a ".dt" file into the flat node table, and Clear.
#include "engine/data/dt_tree.h"

#include <cstring>

#include "engine/core/byte_stream.h"
#include "engine/core/text.h"
#include "engine/render/image.h"
#include "engine/render/render2d.h"

namespace lumora {

namespace {

constexpr u32 kChunkHeaderSize = 8;
constexpr u32 kBlockSize = 32;
constexpr u32 kImageEntrySize = 5;

// Bits of DtTree::seen_chunks.
constexpr u32 kSeenImageList = 1;
constexpr u32 kSeenNameTable = 2;
constexpr u32 kSeenRoot = 4;

}  // namespace

// Little-endian fields of data[pos, end): a read that does not fit fails without consuming.
struct DtTree::Reader {
    const u8* data;
    u32 pos;
    u32 end;

    u32 Left() const { return pos < end ? end - pos : 0; }
    bool Skip(u32 n) {
        if (Left() < n)
            return false;
        pos += n;
        return true;
    }
    bool U8(u8& out) {
        if (Left() < 1)
            return false;
        out = data[pos++];
        return true;
    }
    bool U16(u16& out) {
        if (Left() < 2)
            return false;
        out = static_cast<u16>(data[pos] | data[pos + 1] << 8);
        pos += 2;
        return true;
    }
    bool U32(u32& out) {
        if (Left() < 4)
            return false;
        out = u32{data[pos]} | u32{data[pos + 1]} << 8 | u32{data[pos + 2]} << 16 | u32{data[pos + 3]} << 24;
        pos += 4;
        return true;
    }
    bool I16(i16& out) {
        u16 value;
        if (!U16(value))
            return false;
        out = static_cast<i16>(value);
        return true;
    }
    bool I32(i32& out) {
        u32 value;
        if (!U32(value))
            return false;
        out = static_cast<i32>(value);
        return true;
    }
    // Reads a chunk header; body covers its payload cut to this reader's end, and the reader moves to the
    // payload's end, or to its own end when the payload runs past it.
    bool Chunk(u32& type, Reader& body) {
        u32 size;
        Reader header = *this;
        if (!header.U32(type) || !header.U32(size))
            return false;
        u64 payload_end = u64{header.pos} + size;
        u32 cut = payload_end < end ? static_cast<u32>(payload_end) : end;
        body = {data, header.pos, cut};
        pos = cut;
        return true;
    }
};

// A node whose payload is being read: its children follow at pos, up to end.
struct DtTree::OpenNode {
    u16 node;
    u32 pos;
    u32 end;
    u16 last_child;
    DtProperty* last_property;
};

DtTree::~DtTree() {
    Clear();
}

void DtTree::FreeNodes() {
    for (u32 i = 0; i < node_count; ++i)
        delete[] nodes[i].grid_cells_by_row;
    delete[] nodes;
    nodes = nullptr;
    node_count = 0;
    if (node_blocks) {
        for (u32 i = 0; i < node_blocks->size(); ++i)
            delete[](*node_blocks)[i].grid_cells_by_row;
        delete node_blocks;
        node_blocks = nullptr;
    }
    root = kDtNone;
    cursor = kDtNone;
}

void DtTree::Clear() {
    FreeNodes();
    delete[] frames;
    frames = nullptr;
    frame_count = 0;
    delete chain_frames;
    chain_frames = nullptr;
    frame_chains.clear();
    if (render)
        render->ReleaseUnusedImages();
    delete properties;
    properties = nullptr;
    delete[] name_slots;
    name_slots = nullptr;
    name_count = 0;
    data_size = 0;
    image_list_count = 0;
    seen_chunks = 0;
    error = nullptr;
    error_offset = 0;
}

bool DtTree::Fail(const char* reason, u32 at) {
    error = reason;
    error_offset = at;
    return false;
}

bool DtTree::Load(const ByteStream& file, bool load_images) {
    data_size = file.Size();
    properties = new BlockArray<DtProperty>;
    node_blocks = new BlockArray<DtNode>;
    chain_frames = new BlockArray<ImageFrame>;
    root = kDtNone;

    Reader top{file.Data(), 0, data_size};
    while (top.Left() >= kChunkHeaderSize) {
        u32 chunk_at = top.pos;
        u32 type = 0;
        Reader body{};
        top.Chunk(type, body);
        // Image entries and names are read while the file lasts, whatever the chunk's size.
        Reader to_end{body.data, body.pos, data_size};
        switch (type) {
            case kDtChunkImageList:
                if (seen_chunks & kSeenImageList)
                    return Fail("second image list", chunk_at);
                seen_chunks |= kSeenImageList;
                if (!ReadImageList(to_end, load_images))
                    return false;
                break;
            case kDtChunkNameTable:
                if (seen_chunks & kSeenNameTable)
                    return Fail("second name table", chunk_at);
                seen_chunks |= kSeenNameTable;
                if (!ReadNameTable(to_end))
                    return false;
                break;
            case kDtNodeGroup:
                if (seen_chunks & kSeenRoot)
                    return Fail("second root", chunk_at);
                seen_chunks |= kSeenRoot;
                if (!ReadNodes(body))
                    return false;
                break;
            default:
                break;
        }
    }

    for (u32 i = 0; i < node_blocks->size(); ++i) {
        const DtNode& node = (*node_blocks)[i];
        if (node.kind == kDtNodeImageRef && static_cast<i32>(node.value) >= 0 && node.value >= frame_count)
            return Fail("image reference outside the image list", kDtNoOffset);
    }

    node_count = node_blocks->size();
    nodes = new DtNode[node_count > 0 ? node_count : 1];
    for (u32 i = 0; i < node_count; ++i)
        nodes[i] = (*node_blocks)[i];
    delete node_blocks;  // the grid cells now belong to the flat nodes
    node_blocks = nullptr;
    cursor = root;
    return true;
}

bool DtTree::ReadImageList(Reader& in, bool load_images) {
    u32 count;
    if (!in.U32(count))
        return true;
    u32 present = in.Left() / kImageEntrySize;
    frame_count = count < present ? count : present;
    frames = new ImageFrame[frame_count > 0 ? frame_count : 1];
    const String& base = graphics_override ? graphics_name : name;
    for (u32 i = 0; i < frame_count; ++i) {
        // The count was cut to the entries present: every read succeeds.
        u8 number = 0, x = 0, y = 0, w = 0, h = 0;
        in.U8(number);
        in.U8(x);
        in.U8(y);
        in.U8(w);
        in.U8(h);
        RefPtr<Image> image;
        if (load_images && render) {
            String image_name = base;
            image_name += UIntToStr(number);
            image = render->LoadImage(image_name);
        }
        frames[i].Set(image, x, y, w, h, true, static_cast<i16>(i));
    }
    return true;
}

bool DtTree::ReadNameTable(Reader& in) {
    u32 count;
    if (!in.U32(count))
        return true;
    if (count > kDtMaxNames)
        return Fail("more names than 16-bit keys address", in.pos - 4);
    name_count = count;
    name_slots = new char[(count > 0 ? count : 1) * kDtNameSlot]();
    for (u32 i = 0; i < count; ++i) {
        u8 length;
        if (!in.U8(length))
            break;
        if (in.Left() < length)
            break;
        u32 kept = length < kDtNameSlot - 1 ? length : kDtNameSlot - 1;
        memcpy(name_slots + i * kDtNameSlot, in.data + in.pos, kept);
        in.Skip(length);
    }
    return true;
}

bool DtTree::ResolveName(u32 index, const char*& out, u32 at) {
    out = nullptr;
    if (!(seen_chunks & kSeenNameTable))
        return true;
    if (index >= name_count)
        return Fail("name index outside the name table", at);
    out = NameAt(index);
    return true;
}

bool DtTree::ReadNodes(Reader& in) {
    u16 top_node;
    if (!ReadNode(kDtNodeGroup, in, kDtNone, top_node))
        return false;
    root = top_node;
    Vector<OpenNode> open;
    open.push_back({top_node, in.pos, in.end, kDtNone, nullptr});
    while (!open.empty()) {
        OpenNode& parent = open.back();
        Reader children{in.data, parent.pos, parent.end};
        if (children.Left() < kChunkHeaderSize) {
            open.erase(open.end() - 1, open.end());
            continue;
        }
        u32 type;
        Reader body;
        children.Chunk(type, body);
        parent.pos = children.pos;
        if (type >= kDtNodeGroup && type <= kDtNodeGrid) {
            u16 child;
            if (!ReadNode(type, body, parent.node, child))
                return false;
            if (parent.last_child == kDtNone) {
                (*node_blocks)[parent.node].first_child = child;
            } else {
                (*node_blocks)[parent.last_child].next_sibling = child;
                (*node_blocks)[child].prev_sibling = parent.last_child;
            }
            parent.last_child = child;
            open.push_back({child, body.pos, body.end, kDtNone, nullptr});  // parent is not used after this
        } else if (type == kDtChunkProperties) {
            if (!ReadProperties(body, (*node_blocks)[parent.node], parent.last_property))
                return false;
        }
    }
    return true;
}

bool DtTree::ReadNode(u32 kind, Reader& in, u16 parent, u16& out) {
    u32 at = in.pos;
    if (node_blocks->size() >= kDtMaxNodes)
        return Fail("more nodes than 16-bit links address", at);
    u32 index = node_blocks->size();
    node_blocks->resize(index + 1);
    DtNode& node = (*node_blocks)[index];
    node = DtNode{};
    node.kind = kind;
    node.parent = parent;
    out = static_cast<u16>(index);

    u32 name_index = 0;
    bool named = false;
    switch (kind) {
        case kDtNodeGroup:
            if (in.Skip(8) && in.U32(name_index)) {
                named = true;
                in.U16(node.visible) && in.Skip(2);
            }
            break;
        case kDtNodeBlock:
        case kDtNodeAnimation:
            if (in.Skip(8) && in.U32(name_index)) {
                named = true;
                if (in.Left() >= kBlockSize) {
                    i32 depth;
                    in.I32(depth);
                    node.value = static_cast<u32>(depth);
                    in.I16(node.alpha);
                    in.I16(node.offset_x);
                    in.I16(node.offset_y);
                    in.U16(node.visible);
                    in.I32(node.angle);
                    in.I32(node.scale_x);
                    in.I32(node.scale_y);
                    in.I16(node.x);
                    in.I16(node.y);
                    in.Skip(1);
                    in.U8(node.red);
                    in.U8(node.green);
                    in.U8(node.blue);
                }
            }
            break;
        case kDtNodeImageRef: {
            i32 image_index = -1;
            in.I32(image_index);
            node.value = static_cast<u32>(image_index);
            break;
        }
        case kDtNodeFrameSet:
            in.Skip(8) && in.U32(node.value);
            break;
        case kDtNodeGrid: {
            u32 rows, columns;
            if (!in.Skip(8) || !in.U32(name_index))
                break;
            named = true;
            if (!in.U32(rows) || !in.U32(columns))
                break;
            if (rows > 0xFFFF || columns > 0xFFFF)
                return Fail("grid side beyond 16 bits", at);
            u64 cells = u64{rows} * columns;
            if (cells * 2 > in.Left())
                return Fail("grid cells past the end of their chunk", at);
            node.grid_rows = static_cast<u16>(rows);
            node.grid_columns = static_cast<u16>(columns);
            if (cells > 0) {
                node.grid_cells_by_row = new u16[cells];
                for (u64 i = 0; i < cells; ++i)
                    in.U16(node.grid_cells_by_row[i]);
            }
            break;
        }
        default:
            break;
    }
    return !named || ResolveName(name_index, node.name, at);
}

bool DtTree::ReadProperties(Reader& in, DtNode& node, DtProperty*& last) {
    while (in.Left() >= 8) {
        u32 at = in.pos;
        u32 file_type = 0, name_index = 0, value = 0;
        in.U32(file_type);
        in.U32(name_index);
        u16 stored;
        bool read;
        switch (file_type) {
            case 1:
                stored = kDtValueName;
                read = in.U32(value);
                break;
            case 2: {
                u16 word;
                stored = kDtValueU16;
                read = in.U16(word);
                value = word;
                break;
            }
            case 3:
                stored = kDtValueU32;
                read = in.U32(value);
                break;
            case 4:
                stored = kDtValueU32B;
                read = in.U32(value);
                break;
            case 5: {
                i16 word;
                stored = kDtValueI16;
                read = in.I16(word);
                value = static_cast<u32>(i32{word});
                break;
            }
            default:
                continue;  // no value: the record is dropped
        }
        if (!read)
            return true;
        const char* key_name;
        const char* text = nullptr;
        if (!ResolveName(name_index, key_name, at))
            return false;
        if (stored == kDtValueName && !ResolveName(value, text, at))
            return false;
        u32 index = properties->size();
        properties->resize(index + 1);
        DtProperty& record = (*properties)[index];
        record = DtProperty{};
        record.key = key_name ? static_cast<u16>(name_index) : 0xFFFF;
        record.type = stored;
        record.value = value;
        record.text = text;
        if (last)
            last->next = &record;
        else
            node.properties = &record;
        last = &record;
    }
    return true;
}

}  // namespace lumora
