// Counts the allocations of the program it is linked into, which it gets by replacing the global operator
// new and delete: only the allocation tests' program links it.
#pragma once

namespace alloc_test {

struct Allocations {
    long long count = 0;  // blocks allocated so far
    long long bytes = 0;  // bytes the blocks allocated and not yet freed hold, as the allocator sizes them
};

// What the program's operator new and delete have done so far.
Allocations Now();

}  // namespace alloc_test
