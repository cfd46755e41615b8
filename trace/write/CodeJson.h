#pragma once

#include <string>
#include <vector>

#include "CodeMap.h"

// Code and where each line of a run was written, as the pages read them:
// one JSON object of the files, the statements and the chains of calls,
// safe inside a script element.
class CodeJson {
public:
    static std::string of(const CodeMap& map);
    static std::string of(const std::vector<SourceFile>& files,
                          const std::vector<CodeMap::Place>& places,
                          const std::vector<CodeMap::Chain>& chains);
};
