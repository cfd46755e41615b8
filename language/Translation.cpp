#include "Translation.h"

#if defined(CARDGAME_GETTEXT)
#include <libintl.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#elif defined(CARDGAME_BUILT_IN_CATALOG)
#include <cstdlib>
#include <cstring>

#include "KoreanCatalog.h"
#include "MessageCatalog.h"
#if defined(_WIN32)
#include <windows.h>

#include <cstdio>
#include <map>
#include <new>
#include <optional>
#include <utility>
#endif
#endif

namespace Translation {

#if defined(CARDGAME_GETTEXT)

namespace {

constexpr char kDomain[] = "cardgame";

// The locale a category takes from the environment, as setlocale finds it.
std::string_view localeOf(const char* category) {
    for (const char* name : {"LC_ALL", category, "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return "C";
}

bool isTheCLocale(std::string_view locale) {
    return locale == "C" || locale == "POSIX";
}

constexpr std::size_t kLongestPath = 4096;
constexpr std::size_t kFolderSize = kLongestPath + 32;

bool holdsCatalog(const char* folder) {
    char catalog[kFolderSize + 32];
    std::snprintf(catalog, sizeof catalog, "%s/ko/LC_MESSAGES/%s.mo", folder, kDomain);
    return access(catalog, R_OK) == 0;
}

// The catalogs beside the running program: in the build folder, or in the
// share folder of the prefix it is installed under, wherever that is. Found
// without allocating, so that the game's first allocations stay its cards.
void findCatalogFolder(char (&folder)[kFolderSize]) {
    char program[kLongestPath];
    const ssize_t length = readlink("/proc/self/exe", program, sizeof program - 1);
    if (length > 0) {
        program[length] = '\0';
        if (char* const slash = std::strrchr(program, '/')) {
            *slash = '\0';
            for (const char* below : {"/locale", "/../share/locale"}) {
                std::snprintf(folder, sizeof folder, "%s%s", program, below);
                if (holdsCatalog(folder)) {
                    return;
                }
            }
        }
    }
    std::snprintf(folder, sizeof folder, "%s", CARDGAME_LOCALEDIR);
}

}  // namespace

// Only the messages' language and the character set are taken from the
// locale: numbers and everything else the trace holds stay as in C. In the
// C locale, as scripts and tests often start the programs, every text is
// English whatever LANGUAGE says, so neither the locale nor a catalog is
// read.
void setUp(Codeset codeset) {
    if (isTheCLocale(localeOf("LC_MESSAGES")) && isTheCLocale(localeOf("LC_CTYPE"))) {
        return;
    }
    std::setlocale(LC_MESSAGES, "");
    std::setlocale(LC_CTYPE, "");
    char folder[kFolderSize];
    findCatalogFolder(folder);
    bindtextdomain(kDomain, folder);
    if (codeset == Codeset::kUtf8) {
        bind_textdomain_codeset(kDomain, "UTF-8");
    }
}

const char* tr(const char* english) {
    return dgettext(kDomain, english);
}

#elif defined(CARDGAME_BUILT_IN_CATALOG)

namespace {

bool korean = false;
Codeset written = Codeset::kLocale;

// As GNU gettext chooses on Windows: the variables, where one is set, else
// the language of the user's Windows; in a browser, the page's environment.
bool wantsKorean() {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            return std::strncmp(value, "ko", 2) == 0;
        }
    }
#if defined(_WIN32)
    return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_KOREAN;
#else
    return false;
#endif
}

#if defined(_WIN32)

bool isConsole(DWORD stream) {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(stream), &mode) != 0 && GetConsoleOutputCP() != 0;
}

// A console shows its output code page; a file or a pipe gets the system's
// code page, which is 949 on a Korean Windows, or UTF-8 from a program that
// writes UTF-8, unless what it writes goes to the console too.
unsigned codePageFor(Codeset codeset) {
    if (codeset == Codeset::kUtf8 && !isConsole(STD_OUTPUT_HANDLE)) {
        return CP_UTF8;
    }
    return isConsole(STD_ERROR_HANDLE) ? GetConsoleOutputCP() : GetACP();
}

// The UTF-8 translation in `codePage`, or nothing where the code page has
// no letter for one of its characters.
std::optional<std::string> inCodePage(const char* utf8, unsigned codePage) {
    if (codePage == CP_UTF8) {
        return std::string(utf8);
    }
    const int wideLength = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, nullptr, 0);
    if (wideLength <= 0) {
        return std::nullopt;
    }
    std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, wide.data(), wideLength);
    BOOL lost = FALSE;
    const int length =
        WideCharToMultiByte(codePage, 0, wide.c_str(), -1, nullptr, 0, nullptr, &lost);
    if (length <= 0 || lost) {
        return std::nullopt;
    }
    std::string converted(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(codePage, 0, wide.c_str(), -1, converted.data(), length, nullptr, nullptr);
    converted.pop_back();
    return converted;
}

// The UTF-8 of `count` UTF-16 units.
std::string utf8Of(const wchar_t* units, int count) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, units, count, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, units, count, utf8.data(), length, nullptr, nullptr);
    return utf8;
}
#endif

}  // namespace

void setUp(Codeset codeset) {
    korean = wantsKorean();
    written = codeset;
}

const char* inKorean(const char* english) {
    static const MessageCatalog catalog(kKoreanCatalog, kKoreanCatalogSize);
    return catalog.find(english);
}

#if defined(_WIN32)

// Each translation is converted once per code page and kept to the end,
// since callers keep the text they are given.
const char* tr(const char* english) {
    static std::map<std::pair<std::string, unsigned>, std::optional<std::string> > converted;
    if (!korean) {
        return english;
    }
    const char* translation = inKorean(english);
    if (translation == nullptr) {
        return english;
    }
    const unsigned codePage = codePageFor(written);
    try {
        const auto key = std::make_pair(std::string(english), codePage);
        auto found = converted.find(key);
        if (found == converted.end()) {
            found = converted.emplace(key, inCodePage(translation, codePage)).first;
        }
        return found->second ? found->second->c_str() : english;
    } catch (const std::bad_alloc&) {
        return english;
    }
}
#else
// Where the page decodes what it is given as UTF-8, as the catalog is.
const char* tr(const char* english) {
    const char* translation = korean ? inKorean(english) : nullptr;
    return translation != nullptr ? translation : english;
}
#endif

#if defined(_WIN32)

std::string escapedForWords(const std::string& utf8) {
    const unsigned codePage = codePageFor(written);
    const int wideLength =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.c_str(), -1, nullptr, 0);
    if (codePage == CP_UTF8 || wideLength <= 0) {
        return utf8;
    }
    std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.c_str(), -1, wide.data(), wideLength);
    wide.pop_back();
    std::string escaped;
    for (std::size_t at = 0; at < wide.size();) {
        const bool pair = wide[at] >= 0xd800 && wide[at] < 0xdc00 && at + 1 < wide.size();
        const int units = pair ? 2 : 1;
        BOOL lost = FALSE;
        const int length = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.c_str() + at,
                                               units, nullptr, 0, nullptr, &lost);
        if (length > 0 && !lost) {
            escaped += utf8Of(wide.c_str() + at, units);
        } else {
            const char32_t letter =
                pair ? 0x10000 + ((wide[at] - 0xd800) << 10) + (wide[at + 1] - 0xdc00) : wide[at];
            char code[12];
            std::snprintf(code, sizeof code, letter > 0xffff ? "\\U%08x" : "\\u%04x",
                          static_cast<unsigned>(letter));
            escaped += code;
        }
        at += static_cast<std::size_t>(units);
    }
    return escaped;
}

std::string inWordsCodePage(const std::string& utf8) {
    const std::string escaped = escapedForWords(utf8);
    return inCodePage(escaped.c_str(), codePageFor(written)).value_or(escaped);
}

#else

#endif

#else

void setUp(Codeset) {}

const char* tr(const char* english) {
    return english;
}

#endif

std::string tr(const char* english, std::initializer_list<std::string_view> values) {
    const std::string_view text = tr(english);
    std::string result;
    std::size_t copied = 0;
    for (std::size_t at = text.find('{'); at != std::string_view::npos;
         at = text.find('{', copied)) {
        const bool placeholder = at + 2 < text.size() && text[at + 1] >= '1' &&
                                 text[at + 1] <= '9' && text[at + 2] == '}';
        const std::size_t index = placeholder ? static_cast<std::size_t>(text[at + 1] - '1') : 0;
        if (!placeholder || index >= values.size()) {
            result.append(text, copied, at + 1 - copied);
            copied = at + 1;
            continue;
        }
        result.append(text, copied, at - copied);
        const std::string_view value = values.begin()[index];
        result += value;
        copied = at + 3;
    }
    result.append(text, copied, std::string_view::npos);
    return result;
}

#if !defined(CARDGAME_BUILT_IN_CATALOG) || !defined(_WIN32)
// A terminal, a file or a page reads the names in the character set of the
// words around them.
std::string escapedForWords(const std::string& utf8) {
    return utf8;
}

std::string inWordsCodePage(const std::string& utf8) {
    return utf8;
}
#endif

}  // namespace Translation
