#pragma once

// Tells a player whose terminal reads UTF-8 that the game's Korean texts,
// written in CP949 by default, read right with --encoding utf-8. Only a
// terminal is told: a file or a pipe gets the bytes it asked for.
class EncodingHint {
public:
    static const char* const kText;

    // Whether the hint is wanted: output on a terminal, no --encoding given,
    // and a locale whose character set is UTF-8, or that names none.
    static bool isWanted(bool outputIsTerminal, bool encodingGiven, const char* locale);

    // The locale in force for character types, as the environment names it:
    // the first of LC_ALL, LC_CTYPE and LANG that is set and not empty, or
    // null when none is.
    static const char* localeOf(const char* lcAll, const char* lcCtype, const char* lang);
};
