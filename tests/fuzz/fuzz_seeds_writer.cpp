// libFuzzer's start-up hook in the fuzz build: with DM_FUZZ_SEEDS naming a folder, the target's seeds are
// written there before libFuzzer reads its corpus, so that a run starts from them.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* folder = getenv("DM_FUZZ_SEEDS");
    if (!folder || !*folder)
        return 0;
    for (const fuzz::Seed& seed : fuzz::Seeds()) {
        const std::string path = std::string(folder) + "/" + seed.name;
        FILE* out = fopen(path.c_str(), "wb");
        if (!out || fwrite(seed.bytes.data(), 1, seed.bytes.size(), out) != seed.bytes.size()) {
            fprintf(stderr, "cannot write the seed %s\n", path.c_str());
            abort();
        }
        fclose(out);
    }
    return 0;
}
