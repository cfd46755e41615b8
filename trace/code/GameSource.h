#pragma once

#include <string_view>
#include <vector>

// One file of the game's own code, as it was built.
struct SourceFile {
    std::string_view name;
    std::string_view text;
};

// The game's classes and `main`, made into the reader when it is built, so
// that the code shown beside a trace is the code that wrote it.
struct GameSource {
    static const std::vector<SourceFile>& files();
};
