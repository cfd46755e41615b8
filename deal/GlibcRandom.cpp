// The C library's rand and srand as glibc has them, for the game built for
// a browser: emscripten's C library deals otherwise, and a seed must deal
// the same cards in a page as in the Linux program. glibc's default
// generator is an additive feedback generator over 31 words, seeded by a
// Lehmer generator and run 310 times before its first result.

#include <cstdint>
#include <cstdlib>

namespace {

constexpr int kDegree = 31;
constexpr int kSeparation = 3;

std::int32_t state[kDegree];
int front = kSeparation;
int rear = 0;
bool seeded = false;

std::int32_t nextValue() {
    const auto sum =
        static_cast<std::uint32_t>(state[front]) + static_cast<std::uint32_t>(state[rear]);
    state[front] = static_cast<std::int32_t>(sum);
    front = (front + 1) % kDegree;
    rear = (rear + 1) % kDegree;
    return static_cast<std::int32_t>(sum >> 1);
}

void seed(unsigned int value) {
    if (value == 0) {
        value = 1;
    }
    auto word = static_cast<std::int32_t>(value);
    state[0] = word;
    for (int i = 1; i < kDegree; ++i) {
        // 16807 * word % 2147483647 without overflowing 31 bits.
        const long hi = word / 127773;
        const long lo = word % 127773;
        word = static_cast<std::int32_t>(16807 * lo - 2836 * hi);
        if (word < 0) {
            word += 2147483647;
        }
        state[i] = word;
    }
    front = kSeparation;
    rear = 0;
    seeded = true;
    for (int i = 0; i < kDegree * 10; ++i) {
        nextValue();
    }
}

}  // namespace

extern "C" {

void srand(unsigned int value) {
    seed(value);
}

int rand() {
    // Seeded as glibc seeds a program that never calls srand.
    if (!seeded) {
        seed(1);
    }
    return nextValue();
}
}
