// Counts heap allocations made by this process (the test binary replaces operator new).
#pragma once

#include <cstddef>

namespace delvaro::testing {

// Allocations through operator new since the program started.
size_t AllocationCount();

}  // namespace delvaro::testing
