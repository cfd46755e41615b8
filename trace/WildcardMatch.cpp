/*
 * Puts the folder part of a wildcard back onto the bare names a search found, then sorts them by
 * character value.
 */
#include "WildcardMatch.h"

#include <algorithm>

std::vector<std::wstring> WildcardMatch::named(const std::wstring& pattern,
                                               const std::vector<std::wstring>& listed) {
    // "Z:*.txt" is a folder too: the drive's current one.
    const std::size_t slash = pattern.find_last_of(L"\\/:");
    // The separator stays: "logs\*.txt" gives "logs\", and a plain "*.txt" gives an empty prefix.
    const std::wstring folder = slash == std::wstring::npos ? L"" : pattern.substr(0, slash + 1);
    std::vector<std::wstring> found;
    for (const std::wstring& name : listed) {
        if (name != L"." && name != L"..") {
            found.push_back(folder + name);
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}
