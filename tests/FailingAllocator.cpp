// Preloaded into a program under test (LD_PRELOAD): from the allocation by
// `new` numbered in FAIL_ALLOCATION_FROM on, every one fails as it does when
// memory is exhausted: the new-handler runs, or std::bad_alloc is thrown.
#include <dlfcn.h>

#include <cstdlib>
#include <new>

namespace {

using OperatorNew = void* (*)(std::size_t);

long allocationToFailFrom() {
    const char* setting = std::getenv("FAIL_ALLOCATION_FROM");
    return setting != nullptr ? std::strtol(setting, nullptr, 10) : 0;
}

long allocationsSoFar = 0;

}  // namespace

void* operator new(std::size_t size) {
    static const long failFrom = allocationToFailFrom();
    static const auto next = reinterpret_cast<OperatorNew>(dlsym(RTLD_NEXT, "_Znwm"));
    if (failFrom > 0 && ++allocationsSoFar >= failFrom) {
        for (;;) {
            const std::new_handler handler = std::get_new_handler();
            if (handler == nullptr) {
                throw std::bad_alloc();
            }
            handler();
        }
    }
    return next(size);
}
