// PackBuilder: the entries of a pack being composed, kept as plain bytes until the pack is written.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tools/gamedata/bytes.h"
#include "tools/gamedata/named_file.h"
#include "tools/gamedata/pack_writer.h"

namespace gamedata {

// The file name under which the game looks for its pack in the program folder.
inline constexpr const char* kGamePackName = "duskmere.pak";

// Entries by name. Names are lower-cased on the way in (the game looks data trees and images up in lower
// case and spells every other name in lower case), so two spellings of one name are one entry. Every
// change is checked at once: a name the pack cannot hold, a second entry of a name, data over 1 MiB, a
// 2048th entry, or removing or replacing an entry that is not there throw std::invalid_argument.
class PackBuilder {
public:
    // Adds a new entry.
    PackBuilder& Add(std::string_view name, Bytes data);
    PackBuilder& Add(NamedFile file) { return Add(file.name, std::move(file.bytes)); }
    PackBuilder& Add(std::vector<NamedFile> files);
    // Gives an existing entry new data.
    PackBuilder& Replace(std::string_view name, Bytes data);
    // Takes an entry out.
    PackBuilder& Remove(std::string_view name);

    // The entry's data, or null when there is none of that name (looked up lower-cased).
    const Bytes* Get(std::string_view name) const;
    bool Contains(std::string_view name) const { return Get(name) != nullptr; }
    // Every entry name in the order the pack's directory lists them.
    std::vector<std::string> Names() const;
    size_t EntryCount() const { return entries_.size(); }

    // The pack file: entries in name order, each bzip2-compressed (block size 1) when that is smaller,
    // else stored; the bytes depend only on the entries.
    Bytes PackBytes(PackWriter::Compression compression = PackWriter::Compression::kBzip2IfSmaller) const;
    // Writes the pack file; throws std::runtime_error when it cannot be written.
    void WritePack(const std::filesystem::path& file,
                   PackWriter::Compression compression = PackWriter::Compression::kBzip2IfSmaller) const;
    // Writes the pack as kGamePackName into a program folder, where the game opens it.
    void WriteTo(const std::filesystem::path& folder,
                 PackWriter::Compression compression = PackWriter::Compression::kBzip2IfSmaller) const {
        WritePack(folder / kGamePackName, compression);
    }

    // The lower-case form under which a name is kept (ASCII letters only).
    static std::string EntryName(std::string_view name);

private:
    std::map<std::string, Bytes, std::less<>> entries_;
};

}  // namespace gamedata
