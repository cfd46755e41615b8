#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>
#include <string>

// Runs `action` and returns everything it wrote to standard output, through
// the stream and through the C library alike.
template <typename Action>
std::string captureStdout(Action action) {
    std::cout.flush();
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    action();
    std::cout.flush();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}
