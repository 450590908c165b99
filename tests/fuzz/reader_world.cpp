// The demo pack and a fresh system per input, for the file reader fuzz targets.
#include "tests/fuzz/reader_world.h"

#include <cstdlib>
#include <memory>

#include "host/testing.h"
#include "tools/gamedata/bytes.h"
#include "tools/gamedata/fixtures.h"
#include "tools/gamedata/pack_writer.h"

namespace fuzz {
namespace {

constexpr lumora::i32 kPoolSize = 0x159000;

// The program folder with the demo pack as "base.pak", written once per process.
struct Folder {
    host::test::TempProgramFolder folder;
    gamedata::PackBuilder demo = gamedata::fixtures::DemoPack();

    Folder() {
        host::test::UseManualClock(true);
        demo.WritePack(std::string(folder.path()) + "base.pak", gamedata::PackWriter::Compression::kStored);
    }
    std::string Path(const char* name) const { return std::string(folder.path()) + name; }
};

Folder& GetFolder() {
    static Folder* folder = new Folder;  // lives to the end of the process
    return *folder;
}

}  // namespace

const Bytes* DemoEntry(const std::string& name) {
    return GetFolder().demo.Get(name);
}

ReaderFamily::ReaderFamily(std::function<bool(const std::string& entry)> filter,
                           std::function<void(ReaderRun&)> read)
    : read_(std::move(read)) {
    AssertTally::Install();
    for (const std::string& name : GetFolder().demo.Names()) {
        if (filter(name))
            entries_.push_back(name);
    }
    if (entries_.empty())
        abort();
}

void ReaderFamily::Run(const uint8_t* data, size_t size) {
    if (size == 0)
        return;
    Folder& folder = GetFolder();
    const std::string& entry = entries_[data[0] % entries_.size()];
    gamedata::PackWriter writer;
    if (!writer.Add(entry, std::span<const uint8_t>(data + 1, size - 1),
                    gamedata::PackWriter::Compression::kStored) ||
        !gamedata::WriteFileBytes(folder.Path("fuzz.pak"), writer.Write()))
        abort();

    AssertTally::BeginInput();
    {
        lumora::System system;
        system.Init("Duskmere", kPoolSize);
        system.log_level = 4;
        {
            lumora::PackDir pack(&system);
            system.SetPackDir(&pack);
            pack.OpenPack(lumora::WString(u"base.pak"));
            pack.OpenPack(lumora::WString(u"fuzz.pak"));
            {
                lumora::Render2D render;
                system.render = &render;
                if (!render.Init(320, 240, 5, 6, 5))
                    abort();
                render.EnableDirectColor();
                ReaderRun run{system, pack, render, entry};
                read_(run);
                render.ReleaseImages();
                system.render = nullptr;
            }
            pack.CloseFiles();
            system.SetPackDir(nullptr);
        }
        system.Shutdown();
    }
    AssertTally::EndInput();
}

std::vector<Seed> ReaderFamily::Seeds() const {
    std::vector<Seed> seeds;
    for (size_t i = 0; i < entries_.size(); ++i) {
        Seed seed;
        seed.name = "entry-" + std::to_string(i);
        seed.bytes.push_back(static_cast<uint8_t>(i));
        const Bytes* content = DemoEntry(entries_[i]);
        seed.bytes.insert(seed.bytes.end(), content->begin(), content->end());
        seeds.push_back(std::move(seed));
    }
    return seeds;
}

}  // namespace fuzz
