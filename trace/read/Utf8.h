#pragma once

#include <cstddef>
#include <string_view>

// Well-formed UTF-8, as Unicode defines it: no overlong forms, no
// surrogates, nothing past U+10FFFF.
class Utf8 {
public:
    static bool isValid(std::string_view text);

    // The length in bytes of the well-formed sequence that begins at `at`;
    // 0 where none does.
    static std::size_t sequenceAt(std::string_view text, std::size_t at);

    // Writes a letter (below U+110000, no surrogate) as UTF-8 at `out`, which
    // has room for 4 bytes; returns how many it took.
    static std::size_t encode(char32_t letter, char* out);
};
