// The assertion tally of a fuzz target's process.
#include "tests/fuzz/fuzz_support.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "engine/system/assert_observer.h"

namespace fuzz {
namespace {

struct Tally {
    uint64_t inputs = 0;
    uint64_t asserted_inputs = 0;
    uint32_t in_input = 0;                         // assertions of the current input
    std::string last;                              // the current input's last assertion
    std::map<std::string, uint64_t> by_assertion;  // "file:line `expression`" -> inputs reaching it
    std::map<std::string, bool> seen_in_input;
};

Tally& GetTally() {
    static Tally* tally = new Tally;  // never destroyed: the exit handler reads it
    return *tally;
}

void Observe(const char* expression, const char* file, int line) {
    Tally& tally = GetTally();
    ++tally.in_input;
    const std::string key = std::string(file) + ":" + std::to_string(line) + " `" + expression + "`";
    tally.last = key;
    if (!tally.seen_in_input[key]) {
        tally.seen_in_input[key] = true;
        ++tally.by_assertion[key];
    }
}

void WriteTally() {
    const char* folder = getenv("DM_FUZZ_STATS");
    if (!folder || !*folder)
        return;
    const Tally& tally = GetTally();
    const std::string path = std::string(folder) + "/" + std::to_string(getpid()) + ".txt";
    FILE* out = fopen(path.c_str(), "w");
    if (!out)
        return;
    fprintf(out, "inputs %llu\nasserted %llu\n", static_cast<unsigned long long>(tally.inputs),
            static_cast<unsigned long long>(tally.asserted_inputs));
    for (const auto& [key, count] : tally.by_assertion)
        fprintf(out, "%llu %s\n", static_cast<unsigned long long>(count), key.c_str());
    fclose(out);
}

}  // namespace

void AssertTally::Install() {
    static bool installed = [] {
        lumora::SetAssertObserver(&Observe);
        atexit(&WriteTally);
        return true;
    }();
    (void)installed;
}

void AssertTally::BeginInput() {
    Install();
    Tally& tally = GetTally();
    tally.in_input = 0;
    tally.last.clear();
    tally.seen_in_input.clear();
}

bool AssertTally::EndInput() {
    Tally& tally = GetTally();
    ++tally.inputs;
    const bool asserted = tally.in_input != 0;
    if (asserted)
        ++tally.asserted_inputs;
    return asserted;
}

uint32_t AssertTally::InputAssertions() {
    return GetTally().in_input;
}

std::string AssertTally::LastAssertion() {
    return GetTally().last;
}

}  // namespace fuzz
