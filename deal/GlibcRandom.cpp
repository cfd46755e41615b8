/*
 * Fills a ring of 31 words from the seed, then makes each result by adding the rear word into the
 * front one and stepping both indices round.
 */
#include "GlibcRandom.h"

GlibcRandom::GlibcRandom(unsigned int seed) : m_state() {
    if (seed == 0) {
        seed = 1;
    }
    auto word = static_cast<std::int32_t>(seed);
    m_state[0] = word;
    for (int i = 1; i < kDegree; ++i) {
        // 16807 * word % 2147483647 without overflowing 31 bits.
        const long hi = word / 127773;
        const long lo = word % 127773;
        word = static_cast<std::int32_t>(16807 * lo - 2836 * hi);
        // A word of 127773 has hi 1 and lo 0, giving -2836, which becomes 2147480811.
        if (word < 0) {
            word += 2147483647;
        }
        m_state[i] = word;
    }
    for (int i = 0; i < kDegree * 10; ++i) {
        next();
    }
}

int GlibcRandom::next() {
    // Added unsigned, so that the sum wraps without undefined behaviour.
    const auto sum =
        static_cast<std::uint32_t>(m_state[m_front]) + static_cast<std::uint32_t>(m_state[m_rear]);
    m_state[m_front] = static_cast<std::int32_t>(sum);
    m_front = (m_front + 1) % kDegree;
    m_rear = (m_rear + 1) % kDegree;
    return static_cast<int>(sum >> 1);
}
