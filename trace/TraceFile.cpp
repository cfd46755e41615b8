/*
 * Refuses folders first, then hands back a stream only if it really opened.
 */
#include "TraceFile.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

std::unique_ptr<std::ifstream> TraceFile::open(const std::string& name) {
#ifdef _WIN32
    const std::filesystem::path path = std::filesystem::u8path(name);
#else
    const std::filesystem::path path(name);
#endif
    // The error_code overload keeps a missing or unreadable path from throwing; the open below
    // then decides.
    std::error_code unknown;
    if (std::filesystem::is_directory(path, unknown)) {
        errno = EISDIR;
        return nullptr;
    }
    auto file = std::make_unique<std::ifstream>(path, std::ios::binary);
    if (!*file) {
        return nullptr;
    }
    return file;
}
