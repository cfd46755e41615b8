#pragma once

#include <cstddef>

// Memory held back so that running out of memory can still be reported and
// cleaned up after. While a reserve is alive, the first allocation by `new`
// that fails gives the reserve back and throws std::bad_alloc, which then has
// room to be thrown and caught. When there is nothing left to give back, the
// failure is reported at once and the program ends with kExitStatus.
// One reserve at a time.
class MemoryReserve {
public:
    static constexpr std::size_t kSize = std::size_t{64} * 1024;
    static constexpr int kExitStatus = 2;

    MemoryReserve();
    ~MemoryReserve();
    MemoryReserve(const MemoryReserve&) = delete;
    MemoryReserve& operator=(const MemoryReserve&) = delete;

    // Writes the one line on standard error that says memory ran out; it
    // allocates nothing.
    static void reportExhaustion();
    // What must still be done when memory runs out with no reserve left,
    // just before the program ends, since no destructor runs then.
    static void setLastAct(void (*act)());
};
