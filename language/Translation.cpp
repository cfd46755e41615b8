#include "Translation.h"

#if defined(CARDGAME_GETTEXT)
#include <libintl.h>
#include <unistd.h>

#include <clocale>
#include <vector>
#endif

namespace Translation {

#if defined(CARDGAME_GETTEXT)

namespace {

constexpr char kDomain[] = "cardgame";

bool holdsCatalog(const std::string& folder) {
    const std::string catalog = folder + "/ko/LC_MESSAGES/" + kDomain + ".mo";
    return access(catalog.c_str(), R_OK) == 0;
}

// The catalogs beside the running program: in the build folder, or in the
// share folder of the prefix it is installed under, wherever that is.
std::string catalogFolder() {
    std::vector<char> path(4096);
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length > 0 && static_cast<std::size_t>(length) < path.size()) {
        const std::string program(path.data(), static_cast<std::size_t>(length));
        const std::string folder = program.substr(0, program.rfind('/'));
        for (const std::string& candidate : {folder + "/locale", folder + "/../share/locale"}) {
            if (holdsCatalog(candidate)) {
                return candidate;
            }
        }
    }
    return CARDGAME_LOCALEDIR;
}

}  // namespace

// Only the messages' language and the character set are taken from the
// locale: numbers and everything else the trace holds stay as in C.
void setUp(Codeset codeset) {
    std::setlocale(LC_MESSAGES, "");
    std::setlocale(LC_CTYPE, "");
    bindtextdomain(kDomain, catalogFolder().c_str());
    if (codeset == Codeset::kUtf8) {
        bind_textdomain_codeset(kDomain, "UTF-8");
    }
}

const char* tr(const char* english) {
    return dgettext(kDomain, english);
}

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
        result += values.begin()[index];
        copied = at + 3;
    }
    result.append(text, copied, std::string_view::npos);
    return result;
}

}  // namespace Translation
