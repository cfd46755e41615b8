#pragma once

#include <string>

#include "CodeMap.h"

// The game's code and where each line of a trace is written, as the pages
// read them: one JSON object of the files, the statements and the chains of
// calls, safe inside a script element.
class CodeJson {
public:
    static std::string of(const CodeMap& map);
};
