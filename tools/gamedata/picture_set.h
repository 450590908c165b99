// Builds a data tree of named pictures and animations together with the image pages they are cut from.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/gamedata/canvas.h"
#include "tools/gamedata/dt_writer.h"
#include "tools/gamedata/image_file.h"
#include "tools/gamedata/named_file.h"

namespace gamedata {

// One piece of a picture: its pixels and the block that places it (position, pivot, depth, alpha...).
struct PicturePiece {
    Canvas image;
    DtBlock block;
};

// One frame of an animation: shown for `display_time` animation ticks, drawn as a chain of pieces.
struct AnimationFrame {
    uint32_t display_time = 1;
    std::vector<PicturePiece> pieces;
};

class PictureSet {
public:
    // Image pages are at most 256 x 256; a piece's image at most 255 x 255 (the image list holds bytes).
    static constexpr int kPageSide = 256;

    // The tree is written as "<tree_name>.dt" and draws its images from "<image_name><n>" (the tree's own
    // name unless given), both lower-cased as the client looks them up.
    explicit PictureSet(std::string tree_name, std::string image_name = {});

    // A picture named `name` under the node at `path` ("/"-separated groups, created on first use): one
    // piece becomes a block, several become a group of blocks that the client chains. Names and path
    // components are lower-case and at most 23 bytes.
    void AddPicture(std::string_view path, std::string_view name, std::vector<PicturePiece> pieces);
    // A one-piece picture at (0, 0).
    void AddPicture(std::string_view path, std::string_view name, const Canvas& image);
    // An animation named `name` under `path`: one frame set per frame (its value the display time)
    // holding the frame's pieces as blocks.
    void AddAnimation(std::string_view path, std::string_view name, std::vector<AnimationFrame> frames);

    // The group at `path` even when no picture is added under it (an empty node the client can enter).
    void AddGroup(std::string_view path);
    // The node at `path` written as a block without an image of its own instead of a group, for readers
    // that walk a level's blocks; the pictures added under it become its child blocks.
    void AddBlockGroup(std::string_view path);
    // A tile layer named `name` under `path`: a block (its depth and position those of the layer) whose
    // only child is the grid, also named `name`.
    void AddTileLayer(std::string_view path, std::string_view name, const DtBlock& block, DtTileGrid grid);

    // "<tree>.dt" and the pages "<image>0", "<image>1", ... Identical piece images are stored once. Pages
    // hold at most 256 colours in one ascending palette; in ".imgp" pages an image with partly
    // transparent pixels gets a palette record that makes its frames blended.
    std::vector<NamedFile> Build(ImageFormat format = ImageFormat::kImgp) const;

    // A picture (or an animation's first frame) as the client draws it at (0, 0): its pieces placed by
    // their blocks' x and y inside their bounding box, whose top-left corner lies at (left, top). An
    // empty canvas when the set has no such picture.
    struct Flat {
        Canvas canvas;
        int left = 0;
        int top = 0;
    };
    Flat Flatten(std::string_view path, std::string_view name) const;
    // The path and name of every picture and animation, in the order they were added.
    std::vector<std::pair<std::string, std::string>> Names() const;

private:
    struct Entry {
        enum class Kind { kPicture, kAnimation, kGroup, kTileLayer } kind;
        std::vector<std::string> path;
        std::string name;
        std::vector<AnimationFrame> frames;  // a picture has one frame, a group and a tile layer none
        DtBlock layer_block{};
        DtTileGrid grid{};
    };

    std::string tree_name_;
    std::string image_name_;
    std::vector<Entry> entries_;
    std::set<std::vector<std::string>> block_paths_;
};

}  // namespace gamedata
