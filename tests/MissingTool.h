#pragma once

#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "ProgramRun.h"

// The line that marks a test skipped because a tool it needs is not
// installed; CTest's skip pattern matches it and nothing else, so a test
// that fails in its set-up is never taken for a skipped one.
inline constexpr char kMissingToolMarker[] = "SKIPPED, NOT AVAILABLE HERE:";

// Skips the running test with `reason`, or fails it in CI, where every tool
// must be there.
#define SKIP_FOR_MISSING_TOOL(reason)             \
    do {                                          \
        const std::string missingTool = (reason); \
        if (runningInCi()) {                      \
            FAIL() << missingTool;                \
        }                                         \
        SKIP_FOR_THIS_MACHINE(missingTool);       \
    } while (false)

// Skips the running test with `reason`, in CI too: for what no package can
// bring, such as a kernel that runs no 32-bit programs.
#define SKIP_FOR_THIS_MACHINE(reason)                                   \
    do {                                                                \
        const std::string notHere = (reason);                           \
        std::cout << kMissingToolMarker << " " << notHere << std::endl; \
        GTEST_SKIP() << notHere;                                        \
    } while (false)
