// The replay program of a fuzz target in ordinary builds: runs the target over its seeds and over files
// and folders of saved inputs, without libFuzzer.
//
// usage: TARGET [--seeds] [PATH...]     replays the seeds (with --seeds) and every file under each PATH
//        TARGET --write-seeds FOLDER    writes the seeds as files, the first corpus of a libFuzzer run
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/fuzz/fuzz_support.h"

namespace {

namespace fs = std::filesystem;

bool ReadFile(const fs::path& path, fuzz::Bytes& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

void Run(const fuzz::Bytes& bytes) {
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && strcmp(argv[1], "--write-seeds") == 0) {
        fs::create_directories(argv[2]);
        for (const fuzz::Seed& seed : fuzz::Seeds()) {
            std::ofstream out(fs::path(argv[2]) / seed.name, std::ios::binary);
            out.write(reinterpret_cast<const char*>(seed.bytes.data()),
                      static_cast<std::streamsize>(seed.bytes.size()));
            if (!out) {
                fprintf(stderr, "cannot write %s\n", seed.name.c_str());
                return 1;
            }
        }
        return 0;
    }
    size_t count = 0;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--seeds") == 0) {
            for (const fuzz::Seed& seed : fuzz::Seeds()) {
                Run(seed.bytes);
                ++count;
            }
            continue;
        }
        const fs::path path(argv[i]);
        std::vector<fs::path> files;
        if (fs::is_directory(path)) {
            for (const fs::directory_entry& entry : fs::recursive_directory_iterator(path)) {
                if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
                    files.push_back(entry.path());
            }
        } else if (fs::exists(path)) {
            files.push_back(path);
        } else {
            fprintf(stderr, "no such input: %s\n", argv[i]);
            return 1;
        }
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            fuzz::Bytes bytes;
            if (!ReadFile(file, bytes)) {
                fprintf(stderr, "cannot read %s\n", file.c_str());
                return 1;
            }
            Run(bytes);
            ++count;
        }
    }
    printf("replayed %zu inputs\n", count);
    return 0;
}
