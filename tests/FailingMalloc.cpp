// Preloaded into a program under test (LD_PRELOAD): from the call of malloc
// numbered in FAIL_MALLOC_FROM on, every one returns null with ENOMEM, as
// when memory is exhausted. Failing malloc reaches a program whose own `new`
// cannot be replaced from outside, as in one linked with a static C++
// library.
#include <cerrno>
#include <cstdlib>

extern "C" void* __libc_malloc(std::size_t size);

namespace {

long failFrom = -1;
long callsSoFar = 0;

}  // namespace

// The setting is read on first use, without a static guard: malloc runs
// before anything else.
extern "C" void* malloc(std::size_t size) {
    if (failFrom < 0) {
        const char* setting = std::getenv("FAIL_MALLOC_FROM");
        failFrom = setting != nullptr ? std::strtol(setting, nullptr, 10) : 0;
    }
    if (failFrom > 0 && ++callsSoFar >= failFrom) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_malloc(size);
}
