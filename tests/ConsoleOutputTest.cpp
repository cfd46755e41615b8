#include "ConsoleOutput.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "CapturedOutput.h"

namespace {

const void* pointerAt(std::uintptr_t address) {
    return reinterpret_cast<const void*>(address);
}

TEST(FormatPointerTest, WritesNullAsZero) {
    EXPECT_EQ(formatPointer(nullptr), "0");
}

TEST(FormatPointerTest, WritesAddressesAsLowercaseHexWithPrefix) {
    EXPECT_EQ(formatPointer(pointerAt(0x1)), "0x1");
    EXPECT_EQ(formatPointer(pointerAt(0xABCDEF)), "0xabcdef");
    EXPECT_EQ(formatPointer(pointerAt(0x5600d4eafc040)), "0x5600d4eafc040");
    EXPECT_EQ(formatPointer(pointerAt(UINTPTR_MAX)),
              sizeof(void*) == 8 ? "0xffffffffffffffff" : "0xffffffff");
}

TEST(WriteLineTest, KeepsStreamAndCLibraryOutputInCallOrder) {
    const std::string output = captureStdout([] {
        writeLine("first");
        std::printf("[%2c / %2d]\t", 'O', 7);
        writeNewline();
        writeLine("last");
    });
    EXPECT_EQ(output, "first\n[ O /  7]\t\nlast\n");
}

}  // namespace
