// Pack directory: merges pack files and reads their entries, stored or bzip2-compressed.
#include "engine/pack/pack_dir.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/core/text.h"
#include "engine/pack/bunzip.h"
#include "engine/pack/pack_prefetch.h"
#include "engine/system/file.h"
#include "engine/system/pool.h"
#include "engine/system/system.h"

namespace lumora {

namespace {

constexpr u8 kPackMagic[4] = {'L', 'M', 'P', 'K'};

u16 LoadU16(const u8* at) {
    return static_cast<u16>(at[0] | at[1] << 8);
}

u32 LoadU32(const u8* at) {
    return u32{at[0]} | u32{at[1]} << 8 | u32{at[2]} << 16 | u32{at[3]} << 24;
}

// The fields of one 64-byte directory entry.
PackEntry ParseEntry(const u8* raw) {
    PackEntry entry;
    entry.packed_size = LoadU32(raw);
    entry.unpacked_size = LoadU32(raw + 4);
    entry.method = raw[8];
    memcpy(entry.name, raw + 9, kPackNameField);
    entry.data_offset = 0;
    entry.file = nullptr;
    return entry;
}

bool IsValidEntry(const PackEntry& entry) {
    switch (entry.method) {
        case PackStored:
            if (entry.packed_size != entry.unpacked_size)
                return false;
            break;
        case PackBzip2:
            if (entry.packed_size >= entry.unpacked_size)
                return false;
            break;
        default:
            return false;
    }
    if (entry.unpacked_size > kPackMaxUnpackedSize || entry.unpacked_size < entry.packed_size)
        return false;
    return entry.name[kPackNameField - 1] == 0 && entry.name[0] != 0;
}

// Reads and checks the header and the directory (in one read) into buffer (room for kPackMaxEntries
// entries); every entry's data must lie inside the file.
bool ReadDirectory(File& file, u8* buffer, u32& count) {
    u8 header[kPackHeaderSize];
    if (file.Read(header, kPackHeaderSize) != kPackHeaderSize || memcmp(header, kPackMagic, 4) != 0)
        return false;
    count = LoadU16(header + 6);
    if (count >= kPackMaxEntries)
        return false;
    const u64 file_size = file.GetSize();
    const u32 directory_size = kPackEntrySize * count;
    if (file.Read(buffer, directory_size) != directory_size)
        return false;
    u64 end = kPackHeaderSize + u64{directory_size};
    for (u32 i = 0; i < count; ++i) {
        PackEntry entry = ParseEntry(buffer + kPackEntrySize * i);
        end += entry.packed_size;
        if (end > file_size || !IsValidEntry(entry))
            return false;
    }
    return true;
}

// Whether name begins as pattern does, a '*' in the pattern standing for any run of characters but '/'.
bool StartsLike(const char* name, const char* pattern) {
    for (; *pattern != '*'; ++name, ++pattern) {
        if (*pattern == 0)
            return true;
        if (*name != *pattern)
            return false;
    }
    for (;; ++name) {
        if (StartsLike(name, pattern + 1))
            return true;
        if (*name == 0 || *name == '/')
            return false;
    }
}

bool NameLess(const PackEntry& entry, const char* name) {
    return strcmp(entry.name, name) < 0;
}

// Binary search of the first count entries, which are sorted by name.
int SearchSorted(const PackEntry* entries, u32 count, const char* name) {
    const PackEntry* found = std::lower_bound(entries, entries + count, name, NameLess);
    if (found == entries + count || strcmp(found->name, name) != 0)
        return -1;
    return static_cast<int>(found - entries);
}

// Pool memory aligned for any object (PoolAlloc aligns to 4 bytes only); null when the pool refuses.
void* PoolAllocAligned(System* system, u64 n) {
    constexpr u32 kAlign = alignof(std::max_align_t);
    if (n > 0xFFFFFFFFu - kAlign)
        return nullptr;
    auto* raw = static_cast<u8*>(PoolAlloc(system, static_cast<u32>(n) + kAlign - 4));
    if (!raw)
        return nullptr;
    return raw + (kAlign - reinterpret_cast<uintptr_t>(raw) % kAlign) % kAlign;
}

// bzip2's work memory comes from the pool (the system is the opaque value) and goes back with its mark.
void* PoolBzAlloc(void* opaque, int n, int m) {
    if (n < 0 || m < 0)
        return nullptr;
    return PoolAllocAligned(static_cast<System*>(opaque), u64(n) * u64(m));
}

void PoolBzFree(void*, void*) {}

// Decompresses packed bytes from the file's position into out, which must be filled exactly by the
// stream. Uses the pool without restoring it.
bool Bunzip(System* system, File& file, u32 packed, u8* out, u32 unpacked) {
    auto* stream = static_cast<bz_stream*>(PoolAllocAligned(system, sizeof(bz_stream)));
    auto* window = static_cast<u8*>(PoolAlloc(system, kBunzipWindowSize));
    if (!stream || !window)
        return false;
    memset(stream, 0, sizeof *stream);
    stream->bzalloc = PoolBzAlloc;
    stream->bzfree = PoolBzFree;
    stream->opaque = system;
    auto read = [&file](u8* to, u32 n) { return file.Read(to, n) == n; };
    return lumora::Bunzip(*stream, window, read, packed, out, unpacked);
}

// Decompresses a bzip2 entry into out, or takes it from the prefetch; the pool is given back and a
// failure logged.
bool DecompressEntry(System* system, PackPrefetch* prefetch, const PackEntry& entry, u8* out) {
    const PackPrefetch::Taken taken =
        prefetch ? prefetch->Take(entry.file, entry.data_offset, out) : PackPrefetch::Taken::kNone;
    bool ok = taken == PackPrefetch::Taken::kUnpacked;
    if (taken == PackPrefetch::Taken::kNone) {
        PoolMark mark(system);
        ok = Bunzip(system, *entry.file, entry.packed_size, out, entry.unpacked_size);
        mark.Restore();
    }
    if (!ok)
        system->Log("ERROR: decompress failed");
    return ok;
}

}  // namespace

PackDir::PackDir(System* owner) : system(owner) {}

PackDir::~PackDir() {
    CloseFiles();
}

bool PackDir::OpenPack(const WString& name) {
    if (!system)
        return false;
    system->line = "Opening pack file: ";
    system->line += WStrToUtf8(name);
    system->Log(system->line);

    File* file = new File;
    if (!file->Open(name, FileOpenExisting)) {
        system->Log("ERROR: cannot open file");
        delete file;
        return false;
    }
    PoolMark mark(system);
    auto* directory = static_cast<u8*>(PoolAlloc(system, kPackMaxEntries * kPackEntrySize));
    if (!directory) {
        mark.Restore();
        delete file;
        return false;
    }
    u32 count = 0;
    if (!ReadDirectory(*file, directory, count)) {
        system->Log("ERROR: bad pack file");
        mark.Restore();
        delete file;
        return false;
    }

    files.push_back(file);
    entries.reserve(kPackMaxEntries);
    const u32 present = entries.size();
    u32 offset = kPackHeaderSize + kPackEntrySize * count;
    bool merged = true;
    for (u32 i = 0; i < count; ++i) {
        PackEntry entry = ParseEntry(directory + kPackEntrySize * i);
        entry.data_offset = offset;
        entry.file = file;
        offset += entry.packed_size;
        const int found = SearchSorted(entries.data(), present, entry.name);
        if (found >= 0) {
            entries[static_cast<u32>(found)] = entry;
        } else if (entries.size() >= kPackMaxEntries) {
            system->Log("ERROR: Too many files in pak.");
            merged = false;
            break;
        } else {
            entries.push_back(entry);
        }
    }
    std::sort(entries.begin(), entries.end(),
              [](const PackEntry& a, const PackEntry& b) { return strcmp(a.name, b.name) < 0; });
    mark.Restore();
    return merged;
}

int PackDir::Find(const char* name) const {
    if (!name)
        return -1;
    const int index = SearchSorted(entries.data(), entries.size(), name);
    if (index < 0 && log_missing && system && system->log_level > 2) {
        system->line = "ERROR: Can't find file `";
        system->line += name;
        system->line += "` in packfile.";
        system->Log(system->line);
    }
    return index;
}

u32 PackDir::GetFileSize(int index) const {
    return static_cast<u32>(index) < entries.size() ? entries[static_cast<u32>(index)].unpacked_size : 0;
}

bool PackDir::LoadFile(int index, void* buffer) {
    if (static_cast<u32>(index) >= entries.size())
        return false;
    const PackEntry& entry = entries[static_cast<u32>(index)];
    if (entry.unpacked_size == 0)
        return true;
    if (!entry.file->IsOpen() || !entry.file->Seek(entry.data_offset))
        return false;
    if (entry.method == PackStored)
        return entry.file->Read(buffer, entry.packed_size) == entry.packed_size;
    return DecompressEntry(system, prefetch, entry, static_cast<u8*>(buffer));
}

bool PackDir::LoadFile(int index, ByteStream& stream) {
    stream.SetPosition(0);
    if (prefetch && static_cast<u32>(index) < entries.size()) {
        const PackEntry& entry = entries[static_cast<u32>(index)];
        if (entry.method == PackBzip2 && entry.unpacked_size != 0 && entry.file->IsOpen() &&
            entry.file->Seek(entry.data_offset)) {
            // A finished entry becomes the stream's bytes as they are.
            Vector<u8> bytes;
            const PackPrefetch::Taken taken = prefetch->Take(entry.file, entry.data_offset, bytes);
            if (taken != PackPrefetch::Taken::kNone) {
                stream.SwapBytes(bytes);
                stream.resize(entry.unpacked_size);
                if (taken == PackPrefetch::Taken::kUnpacked)
                    return true;
                system->Log("ERROR: decompress failed");
                return false;
            }
        }
    }
    stream.resize(GetFileSize(index));
    return LoadFile(index, stream.Data());
}

bool PackDir::LoadFile(const char* name, ByteStream& stream) {
    const int index = Find(name);
    return index >= 0 && LoadFile(index, stream);
}

void PackDir::SetPrefetchFirst(std::initializer_list<const char*> patterns) {
    prefetch_first.assign(patterns.begin(), patterns.end());
}

std::vector<u32> PackDir::PrefetchOrder(u32* named_count) const {
    std::vector<u32> order(entries.size());
    std::vector<size_t> rank(entries.size());
    for (u32 i = 0; i < order.size(); ++i) {
        order[i] = i;
        rank[i] = prefetch_first.size();
        for (size_t p = 0; p < prefetch_first.size() && rank[i] == prefetch_first.size(); ++p) {
            if (StartsLike(entries[i].name, prefetch_first[p].c_str()))
                rank[i] = p;
        }
    }
    std::stable_sort(order.begin(), order.end(), [&rank](u32 a, u32 b) { return rank[a] < rank[b]; });
    if (named_count)
        *named_count = static_cast<u32>(
            std::count_if(rank.begin(), rank.end(), [this](size_t r) { return r < prefetch_first.size(); }));
    return order;
}

void PackDir::StartPrefetch(u32 byte_cap, u32 threads, bool lowest_priority) {
    delete prefetch;
    prefetch = nullptr;
    std::vector<PackPrefetch::Job> jobs;
    u64 bytes = 0;
    u32 named = 0;
    std::vector<u32> order = PrefetchOrder(&named);
    if (!prefetch_first.empty())
        order.resize(named);
    for (const u32 index : order) {
        const PackEntry& entry = entries[index];
        if (entry.method != PackBzip2 || entry.unpacked_size == 0 || !entry.file->IsOpen())
            continue;
        bytes += entry.unpacked_size;
        if (bytes > byte_cap)
            break;
        PackPrefetch::Job job;
        job.file = entry.file;
        job.offset = entry.data_offset;
        job.unpacked_size = entry.unpacked_size;
        job.packed.resize(entry.packed_size);
        // An entry that cannot be read here is left to its load, which fails its own way.
        if (entry.file->Seek(entry.data_offset) &&
            entry.file->Read(job.packed.data(), entry.packed_size) == entry.packed_size)
            jobs.push_back(std::move(job));
    }
    if (!jobs.empty() && threads > 0)
        prefetch = new PackPrefetch(std::move(jobs), threads, lowest_priority);
}

void PackDir::EndPrefetch() {
    if (prefetch)
        prefetch->Stop();
}

void PackDir::CloseFiles() {
    delete prefetch;
    prefetch = nullptr;
    for (File* file : files) {
        file->Close();
        delete file;
    }
    files.clear();
    entries.clear();
}

}  // namespace lumora
