#pragma once

#include <cstdint>

// The C library's rand as glibc has it: an additive feedback generator over
// 31 words, seeded by a Lehmer generator and run 310 times before its first
// result. The Linux program deals with it, and so does the game's page, so
// that a seed deals the same cards in both.
class GlibcRandom {
public:
    // As srand(seed); glibc takes a seed of 0 as 1.
    explicit GlibcRandom(unsigned int seed);

    // As rand(): 0 to 2147483647.
    int next();

private:
    static constexpr int kDegree = 31;
    static constexpr int kSeparation = 3;

    std::int32_t m_state[kDegree];
    int m_front = kSeparation;
    int m_rear = 0;
};
