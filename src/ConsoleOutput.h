#pragma once

#include <string>
#include <string_view>

// Every line of the program's output goes through here so that each one ends
// with a newline and a flush, keeping stream output and the C library's
// formatted output in call order.
void writeLine(std::string_view text);
void writeNewline();

// "0" for null, otherwise "0x" and lowercase hexadecimal, on every platform.
std::string formatPointer(const void* pointer);
