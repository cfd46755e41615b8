#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// The words around the game in the user's language, as GNU programs choose
// it: LANGUAGE, then LC_ALL, LC_MESSAGES and LANG (on Windows, where none is
// set, the language of Windows). Korean comes from the catalog installed
// beside the programs or in the build folder, or on Windows from the one
// built into them (and into the game's page); where there is none, the
// English text given is the text. The trace itself is never translated.
namespace Translation {

// How translated texts are written: in the locale's character set, as a
// terminal reads them, or always in UTF-8, for a program whose output is.
enum class Codeset { kLocale, kUtf8 };

// Reads the user's language; until it is called every text is English.
void setUp(Codeset codeset);

// Marks a text as one to translate where it is defined, for one that is
// translated later with tr.
constexpr const char* translatable(const char* english) {
    return english;
}

// The text in the user's language.
const char* tr(const char* english);

// The text in the user's language with {1}, {2}, ... replaced by the values,
// which keep their order in any language.
std::string tr(const char* english, std::initializer_list<std::string_view> values);

// A text of the user's own in UTF-8, such as a file's name, that stands
// among the translated words: each letter that the code page they are
// written in lacks is escaped, as \uae40 for 김, so that what a console
// cannot show stays readable. Only on Windows, where the words are written
// in the console's code page; elsewhere the text is as it is.
std::string escapedForWords(const std::string& utf8);
// That text, escaped, in the code page the translated words are written in.
std::string inWordsCodePage(const std::string& utf8);

#if defined(CARDGAME_BUILT_IN_CATALOG)
// The Korean of a message, in UTF-8, as the catalog built into the program
// has it, whatever the user's language; null where it has none.
const char* inKorean(const char* english);
#endif

}  // namespace Translation
