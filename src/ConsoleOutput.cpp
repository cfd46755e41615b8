#include "ConsoleOutput.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <iostream>

namespace {

int firstOutputError = 0;

}  // namespace

void writeLine(std::string_view text) {
    std::cout << text;
    endLine();
}

void writeNewline() {
    endLine();
}

void endLine() {
    std::cout << std::endl;
    outputError();
}

int outputError() {
    // Checked right after each flush, so errno still holds the failed write's
    // reason; a stream that failed without one is reported as an I/O error.
    if (firstOutputError == 0 && (std::cout.fail() || std::ferror(stdout) != 0)) {
        firstOutputError = errno != 0 ? errno : EIO;
    }
    return firstOutputError;
}

std::string formatPointer(const void* pointer) {
    auto value = reinterpret_cast<std::uintptr_t>(pointer);
    if (value == 0) {
        return "0";
    }
    constexpr char kDigits[] = "0123456789abcdef";
    std::string reversed;
    while (value != 0) {
        reversed.push_back(kDigits[value % 16]);
        value /= 16;
    }
    return "0x" + std::string(reversed.rbegin(), reversed.rend());
}
