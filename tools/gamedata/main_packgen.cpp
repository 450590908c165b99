// dm-packgen: writes a composition of the demo data, or a folder of files, as a pack file.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "tools/gamedata/bytes.h"
#include "tools/gamedata/fixtures.h"
#include "tools/gamedata/pack_folder.h"
#include "tools/gamedata/pack_writer.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: dm-packgen startup|main-menu|demo FOLDER\n"
                 "           Writes that composition of the demo data as FOLDER/%s.\n"
                 "       dm-packgen FOLDER PACK\n"
                 "           Writes every file below FOLDER into PACK, named by its relative path\n"
                 "           (a folder named like a composition is given as ./NAME).\n",
                 gamedata::kGamePackName);
    return 2;
}

// Writes through a temporary file renamed into place, so that a failed run leaves no partial pack.
bool WritePackFile(const std::filesystem::path& path, const gamedata::Bytes& bytes) {
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    std::error_code ec;
    if (!gamedata::WriteFileBytes(temporary.string(), bytes)) {
        std::filesystem::remove(temporary, ec);
        return false;
    }
    std::filesystem::rename(temporary, path, ec);
    return !ec;
}

int WriteComposition(std::string_view name, const std::filesystem::path& folder) {
    gamedata::PackBuilder pack;
    if (name == "startup")
        pack = gamedata::fixtures::StartupPack();
    else if (name == "main-menu")
        pack = gamedata::fixtures::MainMenuPack();
    else
        pack = gamedata::fixtures::DemoPack();
    const std::filesystem::path output = folder / gamedata::kGamePackName;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const gamedata::Bytes bytes = pack.PackBytes();
    if (!WritePackFile(output, bytes)) {
        std::fprintf(stderr, "dm-packgen: %s: cannot be written\n", output.string().c_str());
        return 1;
    }
    std::printf("%s: %zu entries, %zu bytes\n", output.string().c_str(), pack.EntryCount(), bytes.size());
    return 0;
}

int PackFolder(const std::filesystem::path& folder, const std::string& output) {
    gamedata::PackWriter pack;
    std::string error;
    if (!gamedata::AddFolderToPack(folder, pack, error, output)) {
        std::fprintf(stderr, "dm-packgen: %s\n", error.c_str());
        return 1;
    }
    if (!gamedata::WriteFileBytes(output, pack.Write())) {
        std::fprintf(stderr, "dm-packgen: %s: cannot be written\n", output.c_str());
        return 1;
    }
    std::printf("%s: %zu entries\n", output.c_str(), pack.EntryCount());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3)
        return Usage();
    const std::string_view first = argv[1];
    try {
        if (first == "startup" || first == "main-menu" || first == "demo")
            return WriteComposition(first, argv[2]);
        return PackFolder(argv[1], argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "dm-packgen: %s\n", e.what());
        return 1;
    }
}
