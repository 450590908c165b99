// Builds a data tree of named pictures and animations with its image pages.
#include "tools/gamedata/picture_set.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <set>

#include "tools/gamedata/atlas_packer.h"
#include "tools/gamedata/colors.h"
#include "tools/gamedata/imgp_writer.h"

namespace gamedata {

namespace {

// Every piece is placed with a border of one pixel that repeats its edge pixels, so that a piece drawn
// scaled (which the renderer filters) samples its own colours at its edges rather than its neighbours' or
// the transparent gap's.
constexpr int kBleed = 1;

std::string Lower(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return result;
}

void CheckNodeName(std::string_view name) {
    Require(!name.empty() && name.size() <= DtWriter::kMaxNameLength, "picture name must be 1 to 23 bytes");
    Require(Lower(name) == name, "picture names are lower-case: " + std::string(name));
    Require(name.find('/') == std::string_view::npos, "picture name holds a '/'");
}

std::vector<std::string> SplitPath(std::string_view path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t end = path.find('/', start);
        std::string_view part = path.substr(start, end - start);
        CheckNodeName(part);
        parts.emplace_back(part);
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

bool HasPartialAlpha(const Canvas& canvas) {
    return std::any_of(canvas.pixels().begin(), canvas.pixels().end(), [](uint32_t pixel) {
        uint8_t a = AlphaOf(pixel);
        return a != 0 && a != 255;
    });
}

// Distinct piece images with their place in the pages.
struct ImageAtlas {
    std::vector<Canvas> images;  // in first-use order: image i is image-list entry i
    std::vector<AtlasPacker::Slot> slots;
    std::vector<Canvas> pages;
};

ImageAtlas PackImages(std::vector<Canvas> images) {
    ImageAtlas atlas;
    atlas.images = std::move(images);
    std::vector<size_t> order(atlas.images.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const Canvas &x = atlas.images[a], &y = atlas.images[b];
        return x.height() != y.height() ? x.height() > y.height() : x.width() > y.width();
    });
    AtlasPacker packer(PictureSet::kPageSide, PictureSet::kPageSide, 0);
    atlas.slots.resize(atlas.images.size());
    std::vector<std::set<uint32_t>> page_colors;
    for (size_t index : order) {
        const Canvas& image = atlas.images[index];
        Require(image.width() >= 1 && image.height() >= 1 && image.width() <= 255 && image.height() <= 255,
                "picture piece must be 1 to 255 pixels on each side");
        Require(image.width() + 2 * kBleed <= PictureSet::kPageSide &&
                    image.height() + 2 * kBleed <= PictureSet::kPageSide,
                "picture piece must leave room for its border on a page");
        std::set<uint32_t> colors;
        for (uint32_t pixel : image.pixels())
            colors.insert(ToPaletteColor(pixel));
        colors.insert(0);  // the gaps between pieces
        Require(colors.size() <= 256, "picture piece of more than 256 colours");
        if (!page_colors.empty()) {
            std::set<uint32_t> merged = page_colors.back();
            merged.insert(colors.begin(), colors.end());
            if (merged.size() > 256)
                packer.NewPage();
        }
        AtlasPacker::Slot slot = packer.Place(image.width() + 2 * kBleed, image.height() + 2 * kBleed);
        if (slot.page == static_cast<int>(page_colors.size()))
            page_colors.emplace_back();
        page_colors[slot.page].insert(colors.begin(), colors.end());
        atlas.slots[index] = {slot.page, slot.x + kBleed, slot.y + kBleed};
    }
    Require(packer.page_count() <= 256, "more than 256 image pages");
    for (int page = 0; page < packer.page_count(); ++page) {
        auto [w, h] = packer.PageSize(page);
        atlas.pages.emplace_back(w, h);
    }
    for (size_t i = 0; i < atlas.images.size(); ++i) {
        const Canvas& image = atlas.images[i];
        const AtlasPacker::Slot& slot = atlas.slots[i];
        Canvas& page = atlas.pages[slot.page];
        for (int y = -kBleed; y < image.height() + kBleed; ++y)
            for (int x = -kBleed; x < image.width() + kBleed; ++x)
                page.Set(slot.x + x, slot.y + y,
                         image.At(std::clamp(x, 0, image.width() - 1), std::clamp(y, 0, image.height() - 1)));
    }
    return atlas;
}

}  // namespace

PictureSet::PictureSet(std::string tree_name, std::string image_name)
    : tree_name_(Lower(tree_name)), image_name_(Lower(image_name.empty() ? tree_name : image_name)) {}

void PictureSet::AddPicture(std::string_view path, std::string_view name, std::vector<PicturePiece> pieces) {
    CheckNodeName(name);
    Require(!pieces.empty(), "a picture needs a piece");
    entries_.push_back({Entry::Kind::kPicture, SplitPath(path), std::string(name), {{1, std::move(pieces)}}});
}

void PictureSet::AddPicture(std::string_view path, std::string_view name, const Canvas& image) {
    AddPicture(path, name, std::vector<PicturePiece>{{image, DtBlock{}}});
}

void PictureSet::AddAnimation(std::string_view path, std::string_view name,
                              std::vector<AnimationFrame> frames) {
    CheckNodeName(name);
    for (const AnimationFrame& frame : frames) {
        Require(!frame.pieces.empty(), "an animation frame needs a piece");
        Require(frame.display_time <= 0x7FFF, "display time does not fit the 16-bit frame time");
    }
    entries_.push_back({Entry::Kind::kAnimation, SplitPath(path), std::string(name), std::move(frames)});
}

void PictureSet::AddGroup(std::string_view path) {
    entries_.push_back({Entry::Kind::kGroup, SplitPath(path), {}, {}});
}

void PictureSet::AddBlockGroup(std::string_view path) {
    block_paths_.insert(SplitPath(path));
    AddGroup(path);
}

void PictureSet::AddTileLayer(std::string_view path, std::string_view name, const DtBlock& block,
                              DtTileGrid grid) {
    CheckNodeName(name);
    Require(grid.cells_by_row.size() == size_t{grid.rows} * grid.columns, "tile grid of the wrong size");
    entries_.push_back(
        {Entry::Kind::kTileLayer, SplitPath(path), std::string(name), {}, block, std::move(grid)});
}

std::vector<NamedFile> PictureSet::Build(ImageFormat format) const {
    // Image-list entries: the distinct piece images in first-use order.
    std::vector<Canvas> images;
    auto entry_of = [&](const Canvas& image) {
        auto found = std::find(images.begin(), images.end(), image);
        if (found == images.end())
            found = images.insert(images.end(), image);
        return static_cast<uint32_t>(found - images.begin());
    };
    std::vector<std::vector<std::vector<uint32_t>>> piece_entries;  // per entry, frame, piece
    for (const Entry& entry : entries_) {
        auto& frames = piece_entries.emplace_back();
        for (const AnimationFrame& frame : entry.frames) {
            auto& pieces = frames.emplace_back();
            for (const PicturePiece& piece : frame.pieces)
                pieces.push_back(entry_of(piece.image));
        }
    }
    ImageAtlas atlas = PackImages(images);

    DtWriter tree;
    for (size_t i = 0; i < atlas.images.size(); ++i) {
        const AtlasPacker::Slot& slot = atlas.slots[i];
        tree.AddImage({static_cast<uint8_t>(slot.page), static_cast<uint8_t>(slot.x),
                       static_cast<uint8_t>(slot.y), static_cast<uint8_t>(atlas.images[i].width()),
                       static_cast<uint8_t>(atlas.images[i].height())});
    }
    std::map<std::vector<std::string>, DtWriter::NodeId> groups;
    auto group_of = [&](const std::vector<std::string>& path) {
        DtWriter::NodeId node = DtWriter::kRoot;
        std::vector<std::string> prefix;
        for (const std::string& part : path) {
            prefix.push_back(part);
            auto found = groups.find(prefix);
            if (found != groups.end())
                node = found->second;
            else
                node = groups[prefix] =
                    block_paths_.count(prefix) ? tree.AddBlock(node, part) : tree.AddGroup(node, part);
        }
        return node;
    };
    auto add_pieces = [&](DtWriter::NodeId parent, const std::string& name, const AnimationFrame& frame,
                          const std::vector<uint32_t>& entries) {
        for (size_t p = 0; p < frame.pieces.size(); ++p) {
            DtWriter::NodeId block = tree.AddBlock(parent, name, frame.pieces[p].block);
            tree.AddImageRef(block, static_cast<int32_t>(entries[p]));
        }
    };
    for (size_t e = 0; e < entries_.size(); ++e) {
        const Entry& entry = entries_[e];
        DtWriter::NodeId parent = group_of(entry.path);
        if (entry.kind == Entry::Kind::kGroup)
            continue;
        if (entry.kind == Entry::Kind::kTileLayer) {
            tree.AddTileGrid(tree.AddBlock(parent, entry.name, entry.layer_block), entry.name, entry.grid);
            continue;
        }
        if (entry.kind == Entry::Kind::kAnimation) {
            DtWriter::NodeId animation = tree.AddAnimation(parent, entry.name);
            for (size_t f = 0; f < entry.frames.size(); ++f)
                add_pieces(tree.AddFrameSet(animation, entry.frames[f].display_time), entry.name,
                           entry.frames[f], piece_entries[e][f]);
        } else if (entry.frames[0].pieces.size() == 1) {
            add_pieces(parent, entry.name, entry.frames[0], piece_entries[e][0]);
        } else {
            add_pieces(tree.AddGroup(parent, entry.name), entry.name, entry.frames[0], piece_entries[e][0]);
        }
    }

    std::vector<NamedFile> files;
    files.push_back({tree_name_ + ".dt", tree.Write()});
    for (size_t page = 0; page < atlas.pages.size(); ++page) {
        Bytes bytes;
        if (format == ImageFormat::kImgp) {
            ImgpImage image = MakeImgp(atlas.pages[page]);
            for (size_t i = 0; i < atlas.images.size(); ++i)
                if (atlas.slots[i].page == static_cast<int>(page) && HasPartialAlpha(atlas.images[i])) {
                    Require(i < 0xFFFF, "blended image beyond the 16-bit palette ids");
                    image.records.push_back({static_cast<uint16_t>(i), 0, 1});
                }
            bytes = WriteImgp(image);
        } else {
            bytes = EncodeImageFile(atlas.pages[page], format);
        }
        files.push_back({image_name_ + std::to_string(page) + ImageExtension(format), std::move(bytes)});
    }
    return files;
}

PictureSet::Flat PictureSet::Flatten(std::string_view path, std::string_view name) const {
    std::vector<std::string> parts = SplitPath(path);
    for (const Entry& entry : entries_) {
        if ((entry.kind != Entry::Kind::kPicture && entry.kind != Entry::Kind::kAnimation) ||
            entry.path != parts || entry.name != name || entry.frames.empty())
            continue;
        const std::vector<PicturePiece>& pieces = entry.frames[0].pieces;
        int left = pieces[0].block.x, top = pieces[0].block.y, right = left, bottom = top;
        for (const PicturePiece& piece : pieces) {
            left = std::min(left, static_cast<int>(piece.block.x));
            top = std::min(top, static_cast<int>(piece.block.y));
            right = std::max(right, piece.block.x + piece.image.width());
            bottom = std::max(bottom, piece.block.y + piece.image.height());
        }
        Flat flat{Canvas(right - left, bottom - top), left, top};
        for (const PicturePiece& piece : pieces)
            flat.canvas.Draw(piece.image, piece.block.x - left, piece.block.y - top);
        return flat;
    }
    return {};
}

std::vector<std::pair<std::string, std::string>> PictureSet::Names() const {
    std::vector<std::pair<std::string, std::string>> names;
    for (const Entry& entry : entries_) {
        if (entry.kind != Entry::Kind::kPicture && entry.kind != Entry::Kind::kAnimation)
            continue;
        std::string path;
        for (const std::string& part : entry.path)
            path += (path.empty() ? "" : "/") + part;
        names.emplace_back(path, entry.name);
    }
    return names;
}

}  // namespace gamedata
