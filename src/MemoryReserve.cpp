/*
 * Holds a malloc'd block and a new-handler in file-level state: the first failing `new` frees the
 * block and throws, a later one reports, runs the last act and exits.
 */
#include "MemoryReserve.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "Translation.h"

namespace {

void* reserve = nullptr;
std::new_handler previousHandler = nullptr;
void (*lastAct)() = nullptr;

void onAllocationFailure() {
    if (reserve == nullptr) {
        MemoryReserve::reportExhaustion();
        if (lastAct != nullptr) {
            lastAct();
        }
        std::_Exit(MemoryReserve::kExitStatus);
    }
    // Clearing the pointer after the free is what sends the next failure down the branch that ends
    // the program.
    std::free(reserve);
    reserve = nullptr;
    throw std::bad_alloc();
}

}  // namespace

MemoryReserve::MemoryReserve() {
    reserve = std::malloc(kSize);
    previousHandler = std::set_new_handler(onAllocationFailure);
}

MemoryReserve::~MemoryReserve() {
    std::set_new_handler(previousHandler);
    std::free(reserve);
    reserve = nullptr;
}

void MemoryReserve::reportExhaustion() {
    std::fputs(Translation::tr("The game ran out of memory: "), stderr);
    std::fputs(std::strerror(ENOMEM), stderr);
    std::fputs("\n", stderr);
}

void MemoryReserve::setLastAct(void (*act)()) {
    lastAct = act;
}
