// Pack directory: merges pack files and reads their entries, stored or bzip2-compressed.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/byte_stream.h"
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/core/vector.h"

namespace lumora {

class File;
class PackPrefetch;
class System;

// A pack's entry count must be below this; the merged directory holds at most this many entries.
constexpr u32 kPackMaxEntries = 2048;
// No entry unpacks to more than this many bytes.
constexpr u32 kPackMaxUnpackedSize = 0x100000;
constexpr u32 kPackHeaderSize = 8;
constexpr u32 kPackEntrySize = 64;
// Size of the name field, terminator included: a name has at most 54 bytes.
constexpr u32 kPackNameField = 55;

enum PackMethod : u8 {
    PackStored = 0,
    PackBzip2 = 1,
};

// One directory entry as stored in the pack, plus where its data lives.
struct PackEntry {
    u32 packed_size;            // bytes stored in the pack
    u32 unpacked_size;          // at most kPackMaxUnpackedSize
    u8 method;                  // a PackMethod
    char name[kPackNameField];  // zero-terminated, not empty
    u32 data_offset;            // from the start of the pack file
    File* file;                 // the open pack holding the data; owned by the PackDir's files
};

// The directory of every opened pack, sorted by name (unsigned bytes, a prefix first). Temporary memory
// (the directory while it is read, the decompressor's work memory and input window) comes from the
// system's pool and is given back before each call returns.
class PackDir {
public:
    // Bound to the system (which may be null: then nothing opens), no packs, logging of missing names on.
    explicit PackDir(System* owner);
    // Closes the packs and frees the directory.
    ~PackDir();
    PackDir(const PackDir&) = delete;
    PackDir& operator=(const PackDir&) = delete;

    // Opens a pack in the program folder and merges its directory: an entry named like one already
    // present replaces it. False, with an "ERROR: " log line, when the file is missing or malformed
    // (nothing of it is merged) or when the directory would exceed kPackMaxEntries (the entries merged
    // before that stay).
    bool OpenPack(const WString& name);
    // Index of the entry, or -1; a miss is logged when log_missing is on and the system's log level is
    // above 2.
    int Find(const char* name) const;
    // Unpacked size of the entry; 0 for an index out of range.
    u32 GetFileSize(int index) const;
    // Reads the entry into buffer, which holds at least GetFileSize(index) bytes. False for an index out of
    // range, a failed read and a failed decompression ("ERROR: decompress failed"); after a failure the
    // buffer holds whatever was produced.
    bool LoadFile(int index, void* buffer);
    // Resizes the stream to the unpacked size (new bytes zero), rewinds it and reads the entry into it.
    bool LoadFile(int index, ByteStream& stream);
    // As above for the entry of that name; false when it is absent.
    bool LoadFile(const char* name, ByteStream& stream);
    void SetLogMissing(bool on) { log_missing = on ? 1 : 0; }
    // Closes and deletes every pack file and empties the directory, whose entries pointed into them; a
    // prefetch is waited for and deleted first.
    void CloseFiles();
    // The name patterns of what start-up reads, in the order it reads them, for the prefetch to unpack first.
    // A pattern matches the names that begin as it does; a '*' in it stands for any run of characters
    // without a '/' (so "*.dat" matches the top-level .dat files).
    void SetPrefetchFirst(std::initializer_list<const char*> patterns);
    // The indices of the entries in prefetch order: those matching the first pattern given to
    // SetPrefetchFirst, then the second's, and so on, then the rest; each group in name order. Sets
    // named_count, when given, to the number of entries some pattern matches (they come first).
    std::vector<u32> PrefetchOrder(u32* named_count = nullptr) const;
    // Starts unpacking the bzip2 entries, in PrefetchOrder while their unpacked sizes add up to at most
    // byte_cap, on `threads` worker threads, so that their loads find them unpacked; loads behave and log
    // as without it. Once SetPrefetchFirst named what start-up reads, only the entries it names are
    // unpacked: the rest is left to its loads. With lowest_priority the workers have the lowest priority
    // of ordinary threads. Their packed bytes are read here. Replaces an earlier prefetch.
    void StartPrefetch(u32 byte_cap, u32 threads, bool lowest_priority = false);
    // Ends the prefetch without waiting for it: entries not unpacked yet load as without it, unpacked ones
    // nobody loaded are freed. The workers are waited for when the files close.
    void EndPrefetch();

    System* system;
    Vector<File*> files;                      // the open packs, owned
    Vector<PackEntry> entries;                // sorted by name
    u32 log_missing = 1;                      // nonzero: Find logs the names it cannot find
    PackPrefetch* prefetch = nullptr;         // owned; null when no prefetch runs
    std::vector<std::string> prefetch_first;  // SetPrefetchFirst's patterns
};

}  // namespace lumora
