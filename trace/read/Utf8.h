#pragma once

#include <string_view>

// Well-formed UTF-8, as Unicode defines it: no overlong forms, no
// surrogates, nothing past U+10FFFF.
class Utf8 {
public:
    static bool isValid(std::string_view text);
};
