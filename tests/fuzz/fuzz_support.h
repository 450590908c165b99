// What every fuzz target shares: the libFuzzer entry point, its seeds, and the tally of the assertions that
// outside data reaches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The entry point of a fuzz target: one input, start to end. Returns 0.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fuzz {

using Bytes = std::vector<uint8_t>;

struct Seed {
    std::string name;  // a file name
    Bytes bytes;
};

// The target's first inputs, written by the project's own writers. Each target defines it.
std::vector<Seed> Seeds();

// Records every failed assertion instead of letting it pass unseen: the program's orderly quit on bad
// outside data is not a fault, but it is counted. When DM_FUZZ_STATS names a folder, the process writes
// its tally there at exit (one file per process: inputs, inputs that asserted, and each assertion's count).
class AssertTally {
public:
    // Installs the observer once per process.
    static void Install();
    // Call at the start of each input; the input's assertions are counted from here.
    static void BeginInput();
    // Call at its end; true when the input reached at least one assertion.
    static bool EndInput();
    // The assertions the current input has reached so far, and the last of them ("file:line `expression`",
    // empty before the first).
    static uint32_t InputAssertions();
    static std::string LastAssertion();
};

// The input whole as a byte vector.
inline Bytes ToBytes(const uint8_t* data, size_t size) {
    return Bytes(data, data + size);
}

}  // namespace fuzz
