// The file reader fuzz targets' world: the demo pack with one entry of a family replaced by the input,
// under a system started afresh for every input.
//
// An input is a selector byte, which picks the entry of the family (modulo their number), and the entry's
// new content. The seeds are the demo pack's own entries of the family.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/pack/pack_dir.h"
#include "engine/render/render2d.h"
#include "engine/system/system.h"
#include "tests/fuzz/fuzz_support.h"

namespace fuzz {

// What a reader target reads with.
struct ReaderRun {
    lumora::System& system;
    lumora::PackDir& pack;
    lumora::Render2D& render;
    const std::string& entry;  // the replaced entry's name
};

class ReaderFamily {
public:
    // The family: the demo pack's entries that the filter keeps, read by read.
    ReaderFamily(std::function<bool(const std::string& entry)> filter, std::function<void(ReaderRun&)> read);

    // One input: the selected entry replaced, a fresh system over the packs, the reader run, all freed.
    void Run(const uint8_t* data, size_t size);
    // Every entry of the family as an input.
    std::vector<Seed> Seeds() const;

    const std::vector<std::string>& entries() const { return entries_; }

private:
    std::function<void(ReaderRun&)> read_;
    std::vector<std::string> entries_;
};

// The whole demo pack's content by entry name, built once.
const Bytes* DemoEntry(const std::string& name);

}  // namespace fuzz

// Defines a reader target's entry point and seeds from the function that returns its family.
#define DM_READER_FUZZ_TARGET(family)                                         \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { \
        family().Run(data, size);                                             \
        return 0;                                                             \
    }                                                                         \
    std::vector<fuzz::Seed> fuzz::Seeds() {                                   \
        return family().Seeds();                                              \
    }
