#pragma once

#include <cstdint>

namespace bench {

// How many times operator new has been called in this process so far. The
// benchmarks report it per frame: a frame should allocate nothing.
std::int64_t AllocationCount();

}  // namespace bench
