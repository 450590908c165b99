// Fuzz target: the input as the program's pack file: opened, its directory merged, every entry loaded.
#include <cstdlib>
#include <string>

#include "engine/core/byte_stream.h"
#include "engine/pack/pack_dir.h"
#include "engine/system/system.h"
#include "host/testing.h"
#include "tests/fuzz/fuzz_support.h"
#include "tools/gamedata/bytes.h"
#include "tools/gamedata/fixtures.h"

namespace {

// Each input overwrites one pack file in a folder kept for the whole process, and a new system and
// pack directory then open it. Entries are loaded by index rather than by name, so the walk does
// not depend on the names in the input. The seeds vary both the contents and the compression.
host::test::TempProgramFolder& Folder() {
    static host::test::TempProgramFolder* folder = new host::test::TempProgramFolder;
    return *folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = std::string(Folder().path()) + "duskmere.pak";
    if (!gamedata::WriteFileBytes(path, fuzz::ToBytes(data, size)))
        abort();
    fuzz::AssertTally::BeginInput();
    lumora::System system;
    system.Init("Duskmere", 0x159000);
    {
        lumora::PackDir pack(&system);
        system.SetPackDir(&pack);
        if (pack.OpenPack(lumora::WString(u"duskmere.pak"))) {
            // The loop covers the full index range, not a count taken from the input, and passes
            // over slots whose size is zero.
            for (int i = 0; i < static_cast<int>(lumora::kPackMaxEntries); ++i) {
                if (pack.GetFileSize(i) == 0)
                    continue;
                // A new stream for each entry keeps data from one load out of the next.
                lumora::ByteStream stream;
                pack.LoadFile(i, stream);
            }
            pack.Find("ingame/gui.dt");
        }
        pack.CloseFiles();
        // The system has to let go of the pack directory before this scope destroys it, since
        // Shutdown comes later.
        system.SetPackDir(nullptr);
    }
    system.Shutdown();
    fuzz::AssertTally::EndInput();
    return 0;
}

std::vector<fuzz::Seed> fuzz::Seeds() {
    using gamedata::PackWriter;
    std::vector<Seed> seeds;
    gamedata::PackBuilder fonts;
    gamedata::fixtures::AddFonts(fonts);
    // The same builder is packed twice, so these two seeds differ only in the compression asked
    // for.
    seeds.push_back({"fonts-bzip2", fonts.PackBytes(PackWriter::Compression::kBzip2IfSmaller)});
    seeds.push_back({"fonts-stored", fonts.PackBytes(PackWriter::Compression::kStored)});
    gamedata::PackBuilder tables;
    gamedata::fixtures::AddDataTables(tables);
    gamedata::fixtures::AddLanguages(tables);
    seeds.push_back({"tables-bzip2", tables.PackBytes(PackWriter::Compression::kBzip2IfSmaller)});
    seeds.push_back({"empty", gamedata::PackBuilder().PackBytes(PackWriter::Compression::kStored)});
    return seeds;
}
