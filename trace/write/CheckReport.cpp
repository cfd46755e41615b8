#include "CheckReport.h"

#include <algorithm>
#include <cstdio>

#include "Utf8.h"

namespace {

// A name wider than this does not widen the table's first column.
constexpr std::size_t kWidestColumn = 40;

const char* const kVerdictNames[] = {"consistent", "broken", "not a trace", "unreadable"};
constexpr std::size_t kWidestVerdict = 11;

const char* verdictName(CheckedFile::Verdict verdict) {
    return kVerdictNames[static_cast<int>(verdict)];
}

const char* dealerName(SeedDeal::Dealer dealer) {
    return dealer == SeedDeal::Dealer::kLinux ? "linux" : "windows";
}

std::string padded(const std::string& text, std::size_t width, std::size_t textWidth) {
    return text + std::string(width > textWidth ? width - textWidth : 0, ' ');
}

// RFC 4180: a field holding a comma, a quote or a line end is quoted, its
// quotes doubled.
std::string csvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

// A JSON string. A file's name may hold any bytes; those that are not UTF-8
// become U+FFFD, so that the document stays valid.
std::string jsonString(const std::string& text) {
    std::string quoted = "\"";
    std::size_t at = 0;
    while (at < text.size()) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte >= 0x80) {
            std::size_t length = 1;
            while (length < 4 && at + length < text.size() &&
                   (static_cast<unsigned char>(text[at + length]) & 0xc0) == 0x80) {
                ++length;
            }
            const std::string_view sequence(text.data() + at, length);
            quoted += Utf8::isValid(sequence) ? std::string(sequence) : "\xef\xbf\xbd";
            at += length;
            continue;
        }
        if (byte == '"' || byte == '\\') {
            quoted += '\\';
            quoted += static_cast<char>(byte);
        } else if (byte < 0x20 || byte == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            quoted += escaped;
        } else {
            quoted += static_cast<char>(byte);
        }
        ++at;
    }
    return quoted + "\"";
}

std::string jsonNumber(const std::optional<std::int64_t>& value) {
    return value ? std::to_string(*value) : "null";
}

}  // namespace

CheckReport::CheckReport(std::ostream& out, Format format, std::size_t nameWidth,
                         std::optional<std::uint64_t> seed)
    : m_out(out), m_format(format), m_nameWidth(std::min(nameWidth, kWidestColumn)), m_seed(seed) {}

void CheckReport::begin() {
    if (m_format == Format::kCsv) {
        m_out << "file,verdict,line,message,player1_chose,player2_chose,first_attacker,dealt_by\n";
    } else if (m_format == Format::kJson) {
        m_out << "[";
    }
}

void CheckReport::add(const CheckedFile& file) {
    switch (m_format) {
        case Format::kTable:
            addRow(file);
            break;
        case Format::kCsv:
            addCsv(file);
            break;
        case Format::kJson:
            addJson(file);
            break;
    }
    ++m_counts[static_cast<int>(file.verdict)];
}

void CheckReport::end() {
    const int files = filesAdded();
    if (m_format == Format::kTable) {
        m_out << files << (files == 1 ? " file: " : " files: ") << m_counts[0] << " consistent, "
              << m_counts[1] << " broken, " << m_counts[2] + m_counts[3]
              << " unreadable or not a trace\n";
    } else if (m_format == Format::kJson) {
        m_out << (files == 0 ? "]\n" : "\n]\n");
    }
}

int CheckReport::exitStatus() const {
    if (m_counts[2] + m_counts[3] > 0) {
        return 2;
    }
    return m_counts[1] > 0 ? 1 : 0;
}

int CheckReport::filesAdded() const {
    return m_counts[0] + m_counts[1] + m_counts[2] + m_counts[3];
}

std::string CheckReport::outcome(const TraceSummary& summary) {
    if (summary.endedBeforePlayer != 0) {
        return "the input ended before player " + std::to_string(summary.endedBeforePlayer) +
               " chose";
    }
    return "player 1 chose " + std::to_string(*summary.chosenNumbers[0]) + ", player 2 chose " +
           std::to_string(*summary.chosenNumbers[1]) + "; player " +
           std::to_string(firstAttacker(summary)) + " attacks first";
}

int CheckReport::firstAttacker(const TraceSummary& summary) {
    if (summary.endedBeforePlayer != 0) {
        return 0;
    }
    return *summary.chosenNumbers[0] > *summary.chosenNumbers[1] ? 1 : 2;
}

std::size_t CheckReport::widthOf(const std::string& name) {
    return static_cast<std::size_t>(std::count_if(name.begin(), name.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xc0) != 0x80;
    }));
}

// The message, with the line it names, and the seed's dealer.
std::string CheckReport::described(const CheckedFile& file) const {
    std::string text = file.line > 0 ? "line " + std::to_string(file.line) + ": " : "";
    text += file.message;
    if (file.dealer) {
        text += "; the deal of seed " + std::to_string(*m_seed) + ", " +
                SeedDeal::dealtBy(*file.dealer);
    }
    return text;
}

void CheckReport::addRow(const CheckedFile& file) {
    const std::string name = file.name == "-" ? "standard input" : file.name;
    m_out << padded(name, m_nameWidth, widthOf(name)) << "  "
          << padded(verdictName(file.verdict), kWidestVerdict,
                    std::char_traits<char>::length(verdictName(file.verdict)))
          << "  " << described(file) << '\n';
}

void CheckReport::addCsv(const CheckedFile& file) {
    const auto number = [](const std::optional<int>& value) {
        return value ? std::to_string(*value) : std::string();
    };
    m_out << csvField(file.name) << ',' << verdictName(file.verdict) << ','
          << (file.line > 0 ? std::to_string(file.line) : "") << ',' << csvField(file.message)
          << ',' << number(file.chosen[0]) << ',' << number(file.chosen[1]) << ','
          << (file.firstAttacker != 0 ? std::to_string(file.firstAttacker) : "") << ','
          << (file.dealer ? dealerName(*file.dealer) : "") << '\n';
}

void CheckReport::addJson(const CheckedFile& file) {
    const auto number = [](const std::optional<int>& value) {
        return jsonNumber(value ? std::optional<std::int64_t>(*value) : std::nullopt);
    };
    const bool first = filesAdded() == 0;
    m_out << (first ? "\n" : ",\n") << "{\"file\": " << jsonString(file.name)
          << ", \"verdict\": " << jsonString(verdictName(file.verdict))
          << ", \"line\": " << jsonNumber(file.line > 0 ? std::optional(file.line) : std::nullopt)
          << ", \"message\": " << jsonString(file.message)
          << ", \"player1_chose\": " << number(file.chosen[0])
          << ", \"player2_chose\": " << number(file.chosen[1]) << ", \"first_attacker\": "
          << (file.firstAttacker != 0 ? std::to_string(file.firstAttacker) : "null")
          << ", \"dealt_by\": " << (file.dealer ? jsonString(dealerName(*file.dealer)) : "null")
          << "}";
}
