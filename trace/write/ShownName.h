#pragma once

#include <string>

// A file's name as a person can read it, whatever bytes it is made of:
// UTF-8 as it is; a name that is no UTF-8 but is CP949, as a Korean
// Windows writes names into a zip, decoded; any other byte, every control
// character and every mark that turns the text's direction escaped
// ("\x1b", "\n", "\u202e"), and a backslash doubled, so that no name can
// move a terminal's cursor, split a row, show its letters out of order or
// be taken for another's escape. The table, the CSV and the JSON show the
// same spelling.
class ShownName {
public:
    static std::string of(const std::string& name);
};
