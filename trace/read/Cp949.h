#pragma once

#include <optional>
#include <string>

// Converts between UTF-8 and CP949, the Korean Windows code page the game
// writes its Korean texts in: with the C library's iconv, or, in a browser
// and on Windows, with a table of the reader's own texts.
class Cp949 {
public:
    // Empty when the text cannot be converted, or when this system has no
    // CP949 converter; std::bad_alloc when memory runs out.
    static std::optional<std::string> fromUtf8(const std::string& utf8);
    static std::optional<std::string> toUtf8(const std::string& cp949);
};
