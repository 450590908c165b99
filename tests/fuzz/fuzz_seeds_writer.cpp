// libFuzzer's start-up hook in the fuzz build: with DM_FUZZ_SEEDS naming a folder, the target's seeds are
// written there before libFuzzer reads its corpus, so that a run starts from them; then an empty input
// builds the target's world, which the per-input time limit should not count.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* folder = getenv("DM_FUZZ_SEEDS");
    for (const fuzz::Seed& seed : folder&&* folder ? fuzz::Seeds() : std::vector<fuzz::Seed>()) {
        const std::string path = std::string(folder) + "/" + seed.name;
        FILE* out = fopen(path.c_str(), "wb");
        if (!out || fwrite(seed.bytes.data(), 1, seed.bytes.size(), out) != seed.bytes.size()) {
            fprintf(stderr, "cannot write the seed %s\n", path.c_str());
            abort();
        }
        fclose(out);
    }
    LLVMFuzzerTestOneInput(nullptr, 0);
    return 0;
}
