// PackBuilder: checked entry changes and writing the composed pack.
#include "tools/gamedata/pack_builder.h"

#include <stdexcept>

#include "tools/gamedata/pack_format.h"
#include "tools/gamedata/write_mode.h"

namespace gamedata {

std::string PackBuilder::EntryName(std::string_view name) {
    std::string lower(name);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

PackBuilder& PackBuilder::Add(std::string_view name, Bytes data) {
    std::string key = EntryName(name);
    const char* problem = PackWriter::NameProblem(key);
    Require(!problem, std::string(name) + ": " + (problem ? problem : ""));
    Require(!entries_.count(key), key + ": the name is already in the pack");
    Require(data.size() <= kPackMaxUnpackedSize, key + ": the data is larger than 1 MiB");
    Require(entries_.size() < kPackMaxEntries - 1, key + ": the pack already holds 2047 entries");
    entries_.emplace(std::move(key), std::move(data));
    return *this;
}

PackBuilder& PackBuilder::Add(std::vector<NamedFile> files) {
    for (NamedFile& file : files)
        Add(std::move(file));
    return *this;
}

PackBuilder& PackBuilder::Replace(std::string_view name, Bytes data) {
    auto it = entries_.find(EntryName(name));
    Require(it != entries_.end(), std::string(name) + ": there is no such entry to replace");
    Require(data.size() <= kPackMaxUnpackedSize, it->first + ": the data is larger than 1 MiB");
    it->second = std::move(data);
    return *this;
}

PackBuilder& PackBuilder::Remove(std::string_view name) {
    auto it = entries_.find(EntryName(name));
    Require(it != entries_.end(), std::string(name) + ": there is no such entry to remove");
    entries_.erase(it);
    return *this;
}

const Bytes* PackBuilder::Get(std::string_view name) const {
    auto it = entries_.find(EntryName(name));
    return it != entries_.end() ? &it->second : nullptr;
}

std::vector<std::string> PackBuilder::Names() const {
    std::vector<std::string> names;
    names.reserve(entries_.size());
    for (const auto& entry : entries_)
        names.push_back(entry.first);
    return names;
}

Bytes PackBuilder::PackBytes(PackWriter::Compression compression) const {
    PackWriter writer;
    for (const auto& [name, data] : entries_) {
        std::string error;
        Require(writer.Add(name, data, compression, &error), name + ": " + error);
    }
    return writer.Write();
}

void PackBuilder::WritePack(const std::filesystem::path& file, PackWriter::Compression compression) const {
    if (!WriteFileBytes(file.string(), PackBytes(compression)))
        throw std::runtime_error(file.string() + ": cannot be written");
}

}  // namespace gamedata
