#pragma once

#include <string>
#include <vector>

// What a wildcard on a Windows command line stands for, as cmd's programs
// expand it, once the folder's search has listed the names it matches.
class WildcardMatch {
public:
    // Each name of `listed` (as the search returned them, in its order) named
    // with `pattern`'s folder or drive, sorted; "." and ".." are no files.
    static std::vector<std::wstring> named(const std::wstring& pattern,
                                           const std::vector<std::wstring>& listed);
};
