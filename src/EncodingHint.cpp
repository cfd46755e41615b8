#include "EncodingHint.h"

#include <cctype>
#include <string>

#include "Translation.h"

const char* const EncodingHint::kText = Translation::translatable(
    "cardgame: the Korean texts are written in CP949; cardgame --encoding utf-8 shows them on "
    "this terminal");

namespace {

// "UTF-8", "utf8" and the like, as a locale's codeset may be spelled.
bool namesUtf8(const std::string& codeset) {
    std::string letters;
    for (const char c : codeset) {
        if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
            letters += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return letters == "utf8";
}

}  // namespace

// A locale reads language_TERRITORY.codeset@modifier; with no codeset (C,
// POSIX) it names no character set, and nearly every terminal reads UTF-8.
bool EncodingHint::isWanted(bool outputIsTerminal, bool encodingGiven, const char* locale) {
    if (!outputIsTerminal || encodingGiven) {
        return false;
    }
    if (locale == nullptr) {
        return true;
    }
    const std::string name = locale;
    const std::size_t dot = name.find('.');
    if (dot == std::string::npos) {
        return true;
    }
    return namesUtf8(name.substr(dot + 1, name.find('@', dot) - dot - 1));
}

const char* EncodingHint::localeOf(const char* lcAll, const char* lcCtype, const char* lang) {
    for (const char* name : {lcAll, lcCtype, lang}) {
        if (name != nullptr && *name != '\0') {
            return name;
        }
    }
    return nullptr;
}
