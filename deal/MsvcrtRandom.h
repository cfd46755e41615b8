#pragma once

#include <cstdint>

// The C library's rand as Microsoft's has it, in msvcrt.dll and the
// Universal CRT alike: a linear congruential generator whose results are
// bits 16 to 30 of its state. The Windows programs deal with it.
class MsvcrtRandom {
public:
    // As srand(seed).
    explicit MsvcrtRandom(unsigned int seed) : m_state(seed) {}

    // As rand(): 0 to 32767.
    int next();

private:
    std::uint32_t m_state;
};
