// The C library's rand and srand as glibc has them, for the game built for
// a browser: emscripten's C library deals otherwise, and a seed must deal
// the same cards in a page as in the Linux program.

#include <cstdlib>

#include "GlibcRandom.h"

namespace {

// Seeded as glibc seeds a program that never calls srand.
GlibcRandom generator(1);

}  // namespace

extern "C" {

void srand(unsigned int value) {
    generator = GlibcRandom(value);
}

int rand() {
    return generator.next();
}
}
