#pragma once

#include <string>
#include <string_view>

// Every line of the program's output goes through here so that each one ends
// with a newline and a flush: the line is on screen before the game waits for
// input, and stream output and the C library's formatted output stay in call
// order.
void writeLine(std::string_view text);
void writeNewline();
// Ends the line written so far to standard output.
void endLine();

// Why the first write to standard output that failed did so (an errno
// value), or 0 while every write has succeeded.
int outputError();

// "0" for null, otherwise "0x" and lowercase hexadecimal, on every platform.
std::string formatPointer(const void* pointer);
