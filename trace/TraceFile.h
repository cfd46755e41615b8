#pragma once

#include <fstream>
#include <memory>
#include <string>

// A file to read a trace from, named in UTF-8 as the command line gives it:
// on Windows it is opened by its wide-character name, so that a name in any
// language opens whatever the console's code page.
class TraceFile {
public:
    // The open file, or nothing with errno set where it cannot be opened;
    // EISDIR for a folder, on every system.
    static std::unique_ptr<std::ifstream> open(const std::string& name);
};
