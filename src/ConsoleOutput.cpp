#include "ConsoleOutput.h"

#include <cstdint>
#include <iostream>

void writeLine(std::string_view text) {
    std::cout << text << std::endl;
}

void writeNewline() {
    std::cout << std::endl;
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
