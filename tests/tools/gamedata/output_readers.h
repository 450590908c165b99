// Test-side readers of the tools' own checked output, for tests of the builders that compose trees,
// images and fonts; the writers themselves are pinned by hand-written bytes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/tools/gamedata/test_bytes.h"
#include "tools/gamedata/dt_writer.h"
#include "tools/gamedata/fnt_writer.h"
#include "tools/gamedata/imgp_writer.h"

namespace gamedata::test {

struct TreeNode {
    uint32_t type = 0;
    Bytes fixed;  // the payload before the child chunks
    std::vector<TreeNode> children;
};

struct Tree {
    std::vector<DtImage> images;
    std::vector<std::string> names;
    TreeNode root;

    std::string NameOf(const TreeNode& node) const { return names.at(U32At(node.fixed, 8)); }
};

inline size_t FixedPartSize(uint32_t type, const Bytes& payload, size_t at) {
    switch (type) {
        case kDtGroup:
            return 16;
        case kDtFrameSet:
            return 12;
        case kDtBlock:
        case kDtAnimation:
            return 44;
        case kDtImageRef:
            return 4;
        case kDtTileGrid:
            return 20 + 2 * size_t{U32At(payload, at + 12)} * U32At(payload, at + 16);
        default:
            return SIZE_MAX;  // not a node: the whole payload
    }
}

inline TreeNode ReadNode(const Bytes& bytes, size_t at) {
    TreeNode node;
    node.type = U32At(bytes, at);
    size_t start = at + 8, end = start + U32At(bytes, at + 4);
    size_t fixed = std::min(FixedPartSize(node.type, bytes, start), end - start);
    node.fixed.assign(bytes.begin() + start, bytes.begin() + start + fixed);
    for (size_t child = start + fixed; child < end; child += 8 + U32At(bytes, child + 4))
        node.children.push_back(ReadNode(bytes, child));
    return node;
}

inline Tree ReadTree(const Bytes& bytes) {
    Tree tree;
    for (size_t at = 0; at < bytes.size(); at += 8 + U32At(bytes, at + 4)) {
        uint32_t type = U32At(bytes, at);
        size_t payload = at + 8;
        if (type == kDtImageList) {
            for (uint32_t i = 0; i < U32At(bytes, payload); ++i) {
                size_t e = payload + 4 + 5 * i;
                tree.images.push_back({bytes[e], bytes[e + 1], bytes[e + 2], bytes[e + 3], bytes[e + 4]});
            }
        } else if (type == kDtNameTable) {
            size_t name = payload + 4;
            for (uint32_t i = 0; i < U32At(bytes, payload); ++i) {
                tree.names.emplace_back(bytes.begin() + name + 1, bytes.begin() + name + 1 + bytes[name]);
                name += 1 + bytes[name];
            }
        } else if (type == kDtGroup) {
            tree.root = ReadNode(bytes, at);
        }
    }
    return tree;
}

// The child group or entry of that name, images and frame sets aside; throws when there is none.
inline const TreeNode& Child(const Tree& tree, const TreeNode& node, const std::string& name) {
    for (const TreeNode& child : node.children)
        if (child.type != kDtImageRef && child.type != kDtFrameSet && tree.NameOf(child) == name)
            return child;
    throw std::out_of_range("no child " + name);
}

inline ImgpImage ReadImgp(const Bytes& bytes) {
    ImgpImage image;
    image.width = U32At(bytes, 0);
    image.height = U32At(bytes, 4);
    size_t at = 8 + size_t{image.width} * image.height;
    image.indices.assign(bytes.begin() + 8, bytes.begin() + at);
    uint32_t records = U32At(bytes, at);
    at += 4;
    for (uint32_t i = 0; i < records; ++i, at += 4)
        image.records.push_back({U16At(bytes, at), bytes[at + 2], bytes[at + 3]});
    uint16_t palettes = U16At(bytes, at);
    at += 2;
    for (uint16_t p = 0; p < palettes; ++p) {
        uint16_t count = U16At(bytes, at);
        at += 2;
        auto& palette = image.palettes.emplace_back();
        for (uint16_t c = 0; c < count; ++c, at += 4)
            palette.push_back(U32At(bytes, at));
    }
    return image;
}

struct Font {
    int16_t char_spacing = 0;
    int16_t line_spacing = 0;
    std::vector<FntGlyph> glyphs;
};

inline Font ReadFnt(const Bytes& bytes) {
    Font font;
    font.char_spacing = static_cast<int16_t>(U16At(bytes, 2));
    font.line_spacing = static_cast<int16_t>(U16At(bytes, 4));
    for (uint16_t i = 0; i < U16At(bytes, 0); ++i) {
        size_t r = 6 + 11 * size_t{i};
        font.glyphs.push_back({U16At(bytes, r), bytes[r + 2], bytes[r + 3], bytes[r + 4], bytes[r + 5],
                               bytes[r + 6], bytes[r + 7], bytes[r + 8], bytes[r + 9], bytes[r + 10]});
    }
    return font;
}

}  // namespace gamedata::test
