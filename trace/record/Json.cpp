/*
 * Reads JSON by recursive descent in a single pass. The parser keeps one position in the text,
 * which each reader moves past what it took; the first character of a value picks its reader, and
 * arrays and objects call back for their contents one level deeper. A broken rule throws the byte
 * offset up through all levels to the entry point, which turns it into a message and returns
 * nothing.
 */
#include "Json.h"

#include <cstdlib>

#include "Translation.h"
#include "Utf8.h"

using Translation::tr;

namespace {

// The offset counts from 0. For a bad number, an unclosed string or ill-formed UTF-8 it is where
// that token starts, not where reading stopped.
struct Malformed {
    std::size_t at;
};

}  // namespace

class Json::Parser {
public:
    explicit Parser(std::string_view text) : m_text(text) {}

    // The depth limit bounds the recursion, so deeply nested text can't exhaust the stack. The
    // outermost value has depth 0: a value inside 64 containers is read, one inside 65 is refused.
    Json value(int depth) {
        skipSpace();
        if (depth > kDeepest || m_at == m_text.size()) {
            throw Malformed{m_at};
        }
        Json json;
        switch (m_text[m_at]) {
            case '{':
                json.m_type = Type::kObject;
                members(json, depth);
                break;
            case '[':
                json.m_type = Type::kArray;
                items(json, depth);
                break;
            case '"':
                json.m_type = Type::kString;
                json.m_text = string();
                break;
            case 't':
            case 'f':
                json.m_type = Type::kBoolean;
                json.m_boolean = m_text[m_at] == 't';
                word(json.m_boolean ? "true" : "false");
                break;
            case 'n':
                // The type is already kNull by default.
                word("null");
                break;
            // Any other character is tried as a number, so a stray letter or bracket is refused
            // there.
            default:
                json.m_type = Type::kNumber;
                json.m_number = number();
        }
        return json;
    }

    // Must follow the outermost value: for "1 2" that value ends after the 1, and only this check
    // refuses the rest, at offset 2.
    void end() {
        skipSpace();
        if (m_at != m_text.size()) {
            throw Malformed{m_at};
        }
    }

private:
    void skipSpace() {
        while (m_at < m_text.size() && (m_text[m_at] == ' ' || m_text[m_at] == '\t' ||
                                        m_text[m_at] == '\n' || m_text[m_at] == '\r')) {
            ++m_at;
        }
    }

    void expect(char c) {
        skipSpace();
        if (m_at == m_text.size() || m_text[m_at] != c) {
            throw Malformed{m_at};
        }
        ++m_at;
    }

    // Whether the next character, after any space, is `c`; taken if it is.
    bool take(char c) {
        skipSpace();
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }

    void word(std::string_view word) {
        // Near the end of the text substr gives a shorter piece, so a cut-off "tru" simply
        // compares unequal.
        if (m_text.substr(m_at, word.size()) != word) {
            throw Malformed{m_at};
        }
        m_at += word.size();
    }

    void members(Json& json, int depth) {
        expect('{');
        if (take('}')) {
            return;
        }
        do {
            skipSpace();
            if (m_at == m_text.size() || m_text[m_at] != '"') {
                throw Malformed{m_at};
            }
            std::string name = string();
            expect(':');
            // A repeated name keeps its last value: {"a":1,"a":2} holds 2.
            json.m_members.insert_or_assign(std::move(name), value(depth + 1));
        } while (take(','));
        expect('}');
    }

    void items(Json& json, int depth) {
        expect('[');
        if (take(']')) {
            return;
        }
        // A comma commits to another value, so "[1,]" is refused at the bracket.
        do {
            json.m_items.push_back(value(depth + 1));
        } while (take(','));
        expect(']');
    }

    double number() {
        const std::size_t start = m_at;
        while (m_at < m_text.size() &&
               std::string_view("+-0123456789.eE").find(m_text[m_at]) != std::string_view::npos) {
            ++m_at;
        }
        // strtod needs a terminated string, which a view doesn't promise. It must also use up the
        // whole run: "1-2" is gathered as one, but strtod stops after the 1, so it is refused.
        const std::string digits(m_text.substr(start, m_at - start));
        char* end = nullptr;
        const double number = std::strtod(digits.c_str(), &end);
        if (digits.empty() || end != digits.c_str() + digits.size()) {
            throw Malformed{start};
        }
        return number;
    }

    unsigned hexUnit() {
        if (m_text.size() - m_at < 4) {
            throw Malformed{m_at};
        }
        unsigned unit = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = m_text[m_at++];
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (digit < 0) {
                throw Malformed{m_at - 1};
            }
            // The first digit weighs most: "00e9" goes 0, 0, 14, 233.
            unit = unit * 16 + static_cast<unsigned>(digit);
        }
        return unit;
    }

    // An escaped letter, a lone surrogate as U+FFFD.
    char32_t escapedLetter() {
        const unsigned unit = hexUnit();
        if (unit >= 0xd800 && unit < 0xdc00 && m_text.substr(m_at, 2) == "\\u") {
            const std::size_t before = m_at;
            m_at += 2;
            const unsigned low = hexUnit();
            if (low >= 0xdc00 && low < 0xe000) {
                // D83D and DE00 join as 10000 + F400 + 200 = 1F600, in hex.
                return 0x10000 + ((unit - 0xd800) << 10) + (low - 0xdc00);
            }
            // The second escape is no low half, so it is left to be read as a letter of its own.
            m_at = before;
        }
        return unit >= 0xd800 && unit < 0xe000 ? 0xfffd : unit;
    }

    // Starts on the opening quote and ends just past the closing one.
    std::string string() {
        const std::size_t start = m_at++;
        std::string text;
        for (;;) {
            if (m_at == m_text.size()) {
                throw Malformed{start};
            }
            const char c = m_text[m_at++];
            if (c == '"') {
                break;
            }
            // Without the cast, bytes from 0x80 up would be negative where char is signed, and
            // pass for control characters.
            if (static_cast<unsigned char>(c) < 0x20) {
                throw Malformed{m_at - 1};
            }
            if (c != '\\') {
                text += c;
                continue;
            }
            if (m_at == m_text.size()) {
                throw Malformed{start};
            }
            const char escape = m_text[m_at++];
            // The two tables run in parallel: 'n' is at index 5 in the first, the newline at index
            // 5 in the second.
            const std::string_view plain = "\"\\/bfnrt";
            const std::string_view meant = "\"\\/\b\f\n\r\t";
            if (const std::size_t which = plain.find(escape); which != std::string_view::npos) {
                text += meant[which];
            } else if (escape == 'u') {
                char bytes[4];
                text.append(bytes, Utf8::encode(escapedLetter(), bytes));
            } else {
                throw Malformed{m_at - 1};
            }
        }
        // Raw bytes were copied singly, so their sequences can be judged only now.
        if (!Utf8::isValid(text)) {
            throw Malformed{start};
        }
        return text;
    }

    std::string_view m_text;
    std::size_t m_at = 0;
};

std::optional<Json> Json::parse(std::string_view text, std::string& problem) {
    Parser parser(text);
    try {
        Json json = parser.value(0);
        parser.end();
        return json;
    } catch (const Malformed& malformed) {
        problem = tr("not JSON from byte {1} on", {std::to_string(malformed.at + 1)});
        return std::nullopt;
    }
}

// The result points into this value's own map, so it must not outlive it.
const Json* Json::member(const std::string& name) const {
    const auto found = m_members.find(name);
    return found == m_members.end() ? nullptr : &found->second;
}
