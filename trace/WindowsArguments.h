#pragma once

#include <string>
#include <vector>

// The command line as a Windows user means it: each argument in UTF-8 from
// its wide characters, so that a name in any language survives, and each
// argument holding * or ? replaced by the names it matches, sorted, as a
// shell on Linux expands it; one that matches nothing stays as it is.
class WindowsArguments {
public:
    static std::vector<std::string> read();
};
