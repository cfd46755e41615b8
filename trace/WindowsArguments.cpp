/*
 * Takes the process's command line apart, expands its wildcards and returns UTF-8 strings. read()
 * splits the line, matches() asks the system for names, and WildcardMatch adds the folder and
 * sorts. Text stays in wide characters until utf8Of converts it for the result.
 */
#include "WindowsArguments.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <algorithm>
#include <memory>

#include "WildcardMatch.h"

namespace {

std::string utf8Of(const std::wstring& wide) {
    // This first call only measures. As the length is passed in, no terminating null is counted,
    // and empty text measures 0.
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), static_cast<int>(wide.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(std::max(length, 0)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), static_cast<int>(wide.size()), utf8.data(),
                        length, nullptr, nullptr);
    return utf8;
}

// The files a pattern matches, each named with the pattern's folder.
std::vector<std::wstring> matches(const std::wstring& pattern) {
    std::vector<std::wstring> listed;
    WIN32_FIND_DATAW entry;
    const HANDLE search = FindFirstFileW(pattern.c_str(), &entry);
    // No match and a failed search both give an empty list, so read() keeps the argument as typed.
    if (search == INVALID_HANDLE_VALUE) {
        return listed;
    }
    do {
        listed.emplace_back(entry.cFileName);
    } while (FindNextFileW(search, &entry) != 0);
    FindClose(search);
    return WildcardMatch::named(pattern, listed);
}

}  // namespace

std::vector<std::string> WindowsArguments::read() {
    int count = 0;
    // The pointers and their texts are one block, which LocalFree releases.
    const std::unique_ptr<LPWSTR, decltype(&LocalFree)> wide(
        CommandLineToArgvW(GetCommandLineW(), &count), &LocalFree);
    std::vector<std::string> arguments;
    for (int i = 0; wide && i < count; ++i) {
        const std::wstring argument = wide.get()[i];
        // Argument 0 names the program and is never expanded.
        const std::vector<std::wstring> files =
            i > 0 && argument.find_first_of(L"*?") != std::wstring::npos
                ? matches(argument)
                : std::vector<std::wstring>{};
        if (files.empty()) {
            arguments.push_back(utf8Of(argument));
        }
        for (const std::wstring& file : files) {
            arguments.push_back(utf8Of(file));
        }
    }
    return arguments;
}
