/*
 * Writes the outcome of checking a set of trace files as a table, as CSV or as JSON, and turns the
 * verdicts into an exit status. A caller runs begin(), then add() once for each file, then end();
 * add() looks up whether an earlier file holds the same run, writes one row or object, and then
 * counts the verdict. Those counts feed the closing line, exitStatus() and the commas between JSON
 * objects. The table speaks the user's language and is aligned by terminal columns, while the
 * names and keys of CSV and JSON stay fixed. The static methods put a run or a file's damage into
 * words and do not touch the report's state.
 */
#include "CheckReport.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <numeric>
#include <string_view>
#include <utility>

#include "ShownName.h"
#include "Translation.h"
#include "Utf8.h"

using Translation::tr;

namespace {

// A name wider than this does not widen the table's first column.
constexpr std::size_t kWidestColumn = 40;

// As the CSV and JSON formats name them, the same in every language.
const char* const kVerdictNames[] = {
    Translation::translatable("consistent"), Translation::translatable("unfinished"),
    Translation::translatable("broken"),     Translation::translatable("not a trace"),
    Translation::translatable("unreadable"), Translation::translatable("re-saved")};

// The enum's value is the index, so kVerdictNames must keep the order of CheckedFile::Verdict, as
// must the indexes written out in end(). The name comes back untranslated: addRow passes it
// through tr, CSV and JSON write it as it is.
const char* verdictName(CheckedFile::Verdict verdict) {
    return kVerdictNames[static_cast<int>(verdict)];
}

// The verdicts' column is as wide as the widest of them in the user's
// language.
std::size_t widestVerdict() {
    std::size_t widest = 0;
    for (const char* name : kVerdictNames) {
        // Measured after translation and in columns, not bytes: a Hangul syllable is three bytes
        // in UTF-8 but two columns.
        widest = std::max(widest, CheckReport::widthOf(tr(name)));
    }
    return widest;
}

// The fixed word for CSV and JSON; the table's sentence takes its wording from SeedDeal::dealtBy
// instead. Whatever is not kLinux comes out as "windows".
const char* dealerName(SeedDeal::Dealer dealer) {
    return dealer == SeedDeal::Dealer::kLinux ? "linux" : "windows";
}

// Both ends of a range belong to it. U+AC00, the first Hangul syllable, lies in the third range
// and so counts as wide.
bool isWide(char32_t letter) {
    const std::pair<char32_t, char32_t> wideRanges[] = {
        {0x1100, 0x115f}, {0x2e80, 0xa4cf}, {0xac00, 0xd7a3}, {0xf900, 0xfaff},
        {0xfe30, 0xfe4f}, {0xff00, 0xff60}, {0xffe0, 0xffe6}, {0x20000, 0x3fffd}};
    return std::any_of(std::begin(wideRanges), std::end(wideRanges), [letter](const auto& range) {
        return letter >= range.first && letter <= range.second;
    });
}

// The caller passes the text's width because text.size() would count bytes. Two Hangul syllables
// are 4 columns, so a width of 10 adds 6 spaces. A text already wider comes back as it is; without
// the comparison the unsigned subtraction would wrap round to a huge count.
std::string padded(const std::string& text, std::size_t width, std::size_t textWidth) {
    return text + std::string(width > textWidth ? width - textWidth : 0, ' ');
}

// The fixed word for CSV and JSON, beside howSaved's translated phrase. A file saved as written
// gives an empty text, which leaves the CSV field empty; addJson tests for that case first and
// writes null.
const char* savedAsName(SavedAs savedAs) {
    switch (savedAs) {
        case SavedAs::kUtf8WithMark:
            return "utf-8-bom";
        case SavedAs::kUtf16LeWithMark:
            return "utf-16le-bom";
        case SavedAs::kUtf16BeWithMark:
            return "utf-16be-bom";
        case SavedAs::kAsWritten:
            break;
    }
    return "";
}

// RFC 4180: a field holding a comma, a quote or a line end is quoted, its
// quotes doubled. One that a spreadsheet would take for a formula (starting
// with =, +, -, @, a tab or a carriage return) starts with an apostrophe,
// which the spreadsheet shows as nothing and which makes it text; a lone
// "-", standard input, is no formula.
std::string csvField(const std::string& field) {
    // The size is tested first, so field[0] is not looked at for an empty field, and a field of
    // one character is left alone.
    const bool formula =
        field.size() > 1 && std::string_view("=+-@\t\r").find(field[0]) != std::string_view::npos;
    // The apostrophe goes on before the test for quoting, so that it ends up inside the quotes:
    // =1,2 becomes "'=1,2".
    std::string text = formula ? "'" + field : field;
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

// What a byte that is no part of UTF-8 becomes in a JSON string.
enum class NotUtf8 {
    // U+FFFD, for what is read.
    kReplaced,
    // U+DC80 to U+DCFF, as Python's os.fsdecode makes it, so that
    // os.fsencode gives the byte back: for a path to be opened.
    kEscaped,
};

// A JSON string. A file's name may hold any bytes; those that are not UTF-8
// become what `notUtf8` says, so that the document stays valid.
std::string jsonString(const std::string& text, NotUtf8 notUtf8 = NotUtf8::kReplaced) {
    std::string quoted = "\"";
    std::size_t at = 0;
    while (at < text.size()) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte >= 0x80) {
            std::size_t length = 1;
            // Gathers the lead byte and up to three continuation bytes (those of the form
            // 10xxxxxx), stopping at the end of the text. The run is then judged as a whole by
            // Utf8::isValid.
            while (length < 4 && at + length < text.size() &&
                   (static_cast<unsigned char>(text[at + length]) & 0xc0) == 0x80) {
                ++length;
            }
            const std::string_view sequence(text.data() + at, length);
            if (Utf8::isValid(sequence)) {
                quoted += sequence;
            } else if (notUtf8 == NotUtf8::kReplaced) {
                // The UTF-8 bytes of U+FFFD, written once for the whole run, however many bytes it
                // had.
                quoted += "\xef\xbf\xbd";
            } else {
                for (const char notText : sequence) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\udc%02x",
                                  static_cast<unsigned char>(notText));
                    quoted += escaped;
                }
            }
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

// An absent value becomes the bare word null, so the result goes into the document without quotes.
std::string jsonNumber(const std::optional<std::int64_t>& value) {
    return value ? std::to_string(*value) : "null";
}

// Positions in a CSV field, "1 4"; empty for none.
std::string spaced(const std::vector<int>& numbers) {
    std::string text;
    for (const int number : numbers) {
        // A space, not a comma, separates the numbers, so the CSV field needs no quoting.
        text += (text.empty() ? "" : " ") + std::to_string(number);
    }
    return text;
}

// Positions in JSON, [1, 4]; null for none.
std::string jsonArray(const std::vector<int>& numbers) {
    if (numbers.empty()) {
        return "null";
    }
    std::string text;
    for (const int number : numbers) {
        text += (text.empty() ? "" : ", ") + std::to_string(number);
    }
    return "[" + text + "]";
}

// Three outcomes: yes, no, and an empty field where the question does not apply.
std::string yesOrNo(const std::optional<bool>& value) {
    return value ? (*value ? "yes" : "no") : "";
}

// The same three outcomes as yesOrNo, as JSON's bare words.
std::string jsonBoolean(const std::optional<bool>& value) {
    return value ? (*value ? "true" : "false") : "null";
}

}  // namespace

// The verdict column is measured here, in the language then in force, so the language has to be
// settled before a report is made. The stream is kept by reference and must outlive the report.
CheckReport::CheckReport(std::ostream& out, Format format, const std::vector<std::string>& names,
                         std::optional<std::uint64_t> seed, std::optional<Choices> choices)
    : m_out(out),
      m_format(format),
      m_verdictWidth(widestVerdict()),
      m_seed(seed),
      m_choices(choices) {
    for (const std::string& name : names) {
        // Measures the same escaped form that addRow prints, or the columns would not line up.
        // Names 12 and 55 columns wide widen a narrower column to 40, and addRow then gives the
        // second a line of its own.
        m_nameWidth = std::max(
            m_nameWidth,
            std::min(widthOf(Translation::escapedForWords(tableName(name))), kWidestColumn));
    }
}

// To be called once, before the first add(). The CSV header must name the fields in the order
// addCsv writes them. JSON's bracket has no line end after it, because addJson puts one before
// each object; the table has no heading.
void CheckReport::begin() {
    if (m_format == Format::kCsv) {
        m_out << "file,verdict,line,message,player1_chose,player2_chose,first_attacker,dealt_by,"
                 "saved_as,player1_positions,player2_positions,chose_as_asked,other_line,"
                 "same_run_as\n";
    } else if (m_format == Format::kJson) {
        m_out << "[";
    }
}

void CheckReport::add(const CheckedFile& file) {
    // Looking a run up also records it, so this happens once for each file, ahead of the choice of
    // format. A second call for the same file would find the file itself.
    const std::string sameAs = sameRunAs(file);
    switch (m_format) {
        case Format::kTable:
            addRow(file, sameAs);
            break;
        case Format::kCsv:
            addCsv(file, sameAs);
            break;
        case Format::kJson:
            addJson(file, sameAs);
            break;
    }
    // Counted after writing: addJson takes a total of zero to mean that its object is the first.
    ++m_counts[static_cast<int>(file.verdict)];
}

void CheckReport::end() {
    const int files = filesAdded();
    if (m_format == Format::kTable) {
        const auto count = [this](int verdict) { return std::to_string(m_counts[verdict]); };
        const std::string total = std::to_string(files);
        // The sentence names re-saved second, though its index is 5, hence the order 0, 5, 1, 2,
        // 3, 4.
        const std::string counts[] = {count(0), count(5), count(1), count(2), count(3), count(4)};
        // Singular and plural are whole sentences, so that a translation need not be pieced
        // together from parts.
        m_out
            << (files == 1
                    ? tr("{1} file: {2} consistent, {3} re-saved, {4} unfinished, {5} "
                         "broken, {6} not a trace, {7} unreadable",
                         {total, counts[0], counts[1], counts[2], counts[3], counts[4], counts[5]})
                    : tr("{1} files: {2} consistent, {3} re-saved, {4} unfinished, {5} "
                         "broken, {6} not a trace, {7} unreadable",
                         {total, counts[0], counts[1], counts[2], counts[3], counts[4], counts[5]}))
            << '\n';
    } else if (m_format == Format::kJson) {
        // With no files the opening bracket is closed on the same line, giving []. Otherwise the
        // last object has no line end yet, and one comes before the bracket.
        m_out << (files == 0 ? "]\n" : "\n]\n");
    }
}

// The worse result wins: one broken and one unreadable file give 2, not 1. Consistent and re-saved
// files alone give 0, as does a report with no files.
int CheckReport::exitStatus() const {
    const auto count = [this](CheckedFile::Verdict verdict) {
        return m_counts[static_cast<int>(verdict)];
    };
    if (count(CheckedFile::Verdict::kNotATrace) + count(CheckedFile::Verdict::kUnreadable) > 0) {
        return 2;
    }
    return count(CheckedFile::Verdict::kBroken) + count(CheckedFile::Verdict::kUnfinished) > 0 ? 1
                                                                                               : 0;
}

// add() raises exactly one count for each file, so their sum is the number of files written so
// far.
int CheckReport::filesAdded() const {
    return std::accumulate(std::begin(m_counts), std::end(m_counts), 0);
}

std::string CheckReport::outcome(const TraceSummary& summary) {
    // Must come first: below, both players' chosen numbers are dereferenced, which needs both
    // choices to have been made.
    if (summary.endedBeforePlayer != 0) {
        return tr("the input ended before player {1} chose",
                  {std::to_string(summary.endedBeforePlayer)});
    }
    const auto choice = [&summary](int p) {
        const int number = *summary.chosenNumbers[p];
        const std::string card = std::string(p == 0 ? "O " : "X ") + std::to_string(number);
        // The choice is known by its card's number, and a hand may hold that number in several
        // slots. With 7, 3, 9, 7 in hand and 7 chosen, the text is "positions 1 or 4 (O 7)".
        const std::vector<int> positions = positionsOf(summary.players[p], number);
        if (positions.size() == 1) {
            return tr("position {1} ({2})", {std::to_string(positions.front()), card});
        }
        std::string before;
        for (std::size_t i = 0; i + 1 < positions.size(); ++i) {
            before += (i == 0 ? "" : ", ") + std::to_string(positions[i]);
        }
        // The last position stands after the "or", the earlier ones before it with commas. The
        // test for an empty list keeps back() from being called on one.
        return tr("positions {1} or {2} ({3})",
                  {before, std::to_string(positions.empty() ? 0 : positions.back()), card});
    };
    return tr("player 1 chose {1}, player 2 chose {2}; player {3} attacks first",
              {choice(0), choice(1), std::to_string(firstAttacker(summary))});
}

// Positions count from 1, as the player types them, and come out in ascending order; the list is
// empty where no card in the hand has the number.
std::vector<int> CheckReport::positionsOf(const PlayerTrace& player, int number) {
    std::vector<int> positions;
    for (std::size_t slot = 0; slot < player.hand.size(); ++slot) {
        if (player.hand[slot].number == number) {
            positions.push_back(static_cast<int>(slot) + 1);
        }
    }
    return positions;
}

// 0 stands for no attacker, since a player did not choose. Otherwise both numbers must be present.
// Player 1 needs the strictly higher number; equal numbers give player 2.
int CheckReport::firstAttacker(const TraceSummary& summary) {
    if (summary.endedBeforePlayer != 0) {
        return 0;
    }
    return *summary.chosenNumbers[0] > *summary.chosenNumbers[1] ? 1 : 2;
}

// Hangul and the other wide letters of East Asia take two columns of a
// terminal; every other character one.
std::size_t CheckReport::widthOf(const std::string& name) {
    std::size_t width = 0;
    for (std::size_t at = 0; at < name.size();) {
        const auto lead = static_cast<unsigned char>(name[at]);
        // The lead byte tells how long the sequence claims to be. substr stops at the end of the
        // name, so a sequence cut short there fails the validity test below.
        const std::size_t length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 1;
        const std::string_view sequence = std::string_view(name).substr(at, length);
        if (length == 1 || !Utf8::isValid(sequence)) {
            // In a broken sequence the lead byte counts one column and stray continuation bytes
            // none. Going on by a single byte lets the next good letter be found.
            width += (lead & 0xc0) != 0x80 ? 1 : 0;
            ++at;
            continue;
        }
        // The mask keeps the lead byte's payload, and each further byte adds six bits. For the
        // bytes ea b0 80 the lead leaves 0xa, then 0x2b0, then 0xac00, which is wide.
        char32_t letter = lead & (0x7f >> length);
        for (const char c : sequence.substr(1)) {
            letter = (letter << 6) | (static_cast<unsigned char>(c) & 0x3f);
        }
        width += isWide(letter) ? 2 : 1;
        at += length;
    }
    return width;
}

std::string CheckReport::howSaved(SavedAs savedAs) {
    switch (savedAs) {
        case SavedAs::kUtf8WithMark:
            return tr("saved as UTF-8 with a byte-order mark");
        case SavedAs::kUtf16LeWithMark:
            return tr(
                "saved as UTF-16LE with a byte-order mark, as Windows PowerShell 5.1's > "
                "saves it");
        case SavedAs::kUtf16BeWithMark:
            return tr("saved as UTF-16BE with a byte-order mark");
        case SavedAs::kAsWritten:
            break;
    }
    return "";
}

std::string CheckReport::damageSaid(const LineSource::Damage& damage) {
    std::vector<std::string> said;
    // A line of 0 means that this kind of damage was not found. The phrases are only marked for
    // translation where they are listed; tr translates one when it is needed.
    const auto from = [&said](std::int64_t line, const char* what) {
        if (line != 0) {
            said.push_back(tr(what, {std::to_string(line)}));
        }
    };
    from(damage.tabsBecameSpaces, Translation::translatable("tabs became spaces from line {1}"));
    from(damage.spacesBecameTabs, Translation::translatable("spaces became tabs from line {1}"));
    from(damage.trailingTabsTrimmed,
         Translation::translatable("tabs at line ends trimmed from line {1}"));
    from(damage.trailingSpacesAdded,
         Translation::translatable("blanks added at line ends from line {1}"));
    from(damage.lineEndsMixed,
         Translation::translatable("line ends of the other kind from line {1}"));
    from(damage.emptyLinesAtTheEnd,
         Translation::translatable("empty lines added at the end from line {1}"));
    if (damage.lastLineEndLost) {
        said.emplace_back(tr("the last line end lost"));
    }
    std::string text;
    for (const std::string& part : said) {
        text += (text.empty() ? "" : ", ") + part;
    }
    return text;
}

// For the table alone: addCsv and addJson call ShownName::of directly, so that no translated words
// get into their file names.
std::string CheckReport::tableName(const std::string& name) {
    return name == "-" ? tr("standard input") : ShownName::of(name);
}

// Builds a key that is equal for two runs with the same pushed pointers, listings, choices and
// end. A space closes each entry and a slash each player, so that neighbours cannot run together.
// A choice of 7, none by player 2, and input that ended before player 2 finish the key as "7 - 2".
std::string CheckReport::runOf(const TraceSummary& summary) {
    std::string run;
    for (const PlayerTrace& player : summary.players) {
        for (const std::string& pointer : player.pushed) {
            run += pointer + ' ';
        }
        for (const CardCell& card : player.listing) {
            run += card.name() + ' ';
        }
        run += '/';
    }
    for (const std::optional<int>& chosen : summary.chosenNumbers) {
        run += (chosen ? std::to_string(*chosen) : "-") + ' ';
    }
    return run + std::to_string(summary.endedBeforePlayer);
}

std::string CheckReport::sameRunAs(const CheckedFile& file) {
    // Files without a run are kept out of the map, or they would all pass for copies of the first
    // such file.
    if (file.run.empty()) {
        return "";
    }
    // try_emplace leaves an existing entry alone, so the first file keeps its place: if a, b and c
    // hold one run, b and c both name a.
    const auto [first, added] = m_firstWithRun.try_emplace(file.run, file.name);
    return added ? "" : first->second;
}

// The message, with the line it names, the seed's dealer and how the file
// was saved.
std::string CheckReport::described(const CheckedFile& file) const {
    std::string text = file.line > 0
                           ? tr("line {1}: {2}", {std::to_string(file.line), file.message})
                           : file.message;
    text += choicesSaid(file);
    if (file.dealer) {
        // A file that names a dealer needs a report made with a seed, as the seed is dereferenced
        // here.
        text += tr("; the deal of seed {1}, {2}",
                   {std::to_string(*m_seed), SeedDeal::dealtBy(*file.dealer)});
    }
    if (file.savedAs != SavedAs::kAsWritten) {
        text += "; " + howSaved(file.savedAs);
    }
    return text;
}

// Has no answer unless choices were asked for and both players' positions are known. A position
// asked for counts as chosen if it is among the possible ones: with 1 and 4 possible, asking for 4
// gives true, asking for 2 false.
std::optional<bool> CheckReport::choseAsAsked(const CheckedFile& file) const {
    if (!m_choices || file.positions[0].empty() || file.positions[1].empty()) {
        return std::nullopt;
    }
    for (int p = 0; p < 2; ++p) {
        const std::vector<int>& positions = file.positions[p];
        if (std::find(positions.begin(), positions.end(), (*m_choices)[p]) == positions.end()) {
            return false;
        }
    }
    return true;
}

// "; the positions asked for, 2 and 5", or "; not the positions asked for:
// player 2 did not choose 5".
std::string CheckReport::choicesSaid(const CheckedFile& file) const {
    const std::optional<bool> asAsked = choseAsAsked(file);
    if (!asAsked) {
        return "";
    }
    const std::string first = std::to_string((*m_choices)[0]);
    const std::string second = std::to_string((*m_choices)[1]);
    if (*asAsked) {
        return tr("; the positions asked for, {1} and {2}", {first, second});
    }
    std::string players;
    // Goes through both players even after a mismatch, so that the message names each one who
    // chose otherwise.
    for (int p = 0; p < 2; ++p) {
        const std::vector<int>& positions = file.positions[p];
        if (std::find(positions.begin(), positions.end(), (*m_choices)[p]) == positions.end()) {
            players += (players.empty() ? "" : ", ") +
                       tr("player {1} did not choose {2}",
                          {std::to_string(p + 1), p == 0 ? first : second});
        }
    }
    return tr("; not the positions asked for: {1}", {players});
}

// A name wider than the column stands on a line of its own, so that the
// verdicts and messages keep their columns.
// A name stands in the table as the words around it are written: on a
// Windows console, in its code page, with what that cannot show escaped.
void CheckReport::addRow(const CheckedFile& file, const std::string& sameAs) {
    std::string name = Translation::escapedForWords(tableName(file.name));
    std::size_t nameWidth = widthOf(name);
    if (nameWidth > m_nameWidth) {
        m_out << Translation::inWordsCodePage(name) << '\n';
        // With the name already on its own line, an empty one of width 0 is padded to the full
        // column, which puts the verdict under the others.
        name.clear();
        nameWidth = 0;
    }
    const std::string verdict = tr(verdictName(file.verdict));
    m_out << Translation::inWordsCodePage(padded(name, m_nameWidth, nameWidth)) << "  "
          << padded(verdict, m_verdictWidth, widthOf(verdict)) << "  " << described(file)
          << (sameAs.empty() ? ""
                             : tr("; the same run as {1}: every pointer and card is the same",
                                  {Translation::inWordsCodePage(tableName(sameAs))}))
          << '\n';
}

void CheckReport::addCsv(const CheckedFile& file, const std::string& sameAs) {
    const auto number = [](const std::optional<int>& value) {
        return value ? std::to_string(*value) : std::string();
    };
    // The fields follow the header in begin() one for one; a change to either needs the other. The
    // message goes out bare, without what described() adds, because the seed's dealer, the
    // encoding and the choices have columns of their own.
    m_out << csvField(ShownName::of(file.name)) << ',' << verdictName(file.verdict) << ','
          << (file.line > 0 ? std::to_string(file.line) : "") << ',' << csvField(file.message)
          << ',' << number(file.chosen[0]) << ',' << number(file.chosen[1]) << ','
          << (file.firstAttacker != 0 ? std::to_string(file.firstAttacker) : "") << ','
          << (file.dealer ? dealerName(*file.dealer) : "") << ',' << savedAsName(file.savedAs)
          << ',' << spaced(file.positions[0]) << ',' << spaced(file.positions[1]) << ','
          << yesOrNo(choseAsAsked(file)) << ','
          << (file.otherLine > 0 ? std::to_string(file.otherLine) : "") << ','
          << (sameAs.empty() ? "" : csvField(ShownName::of(sameAs))) << '\n';
}

void CheckReport::addJson(const CheckedFile& file, const std::string& sameAs) {
    const auto number = [](const std::optional<int>& value) {
        return jsonNumber(value ? std::optional<std::int64_t>(*value) : std::nullopt);
    };
    // The separator comes before an object, not after it, so no comma trails the last one: two
    // files give a line end before the first and a comma with a line end before the second.
    const bool first = filesAdded() == 0;
    // The name appears twice: "file" holds the form for showing, while "path" holds the name
    // itself with its non-UTF-8 bytes escaped, so that a program can open the file.
    m_out << (first ? "\n" : ",\n") << "{\"file\": " << jsonString(ShownName::of(file.name))
          << ", \"verdict\": " << jsonString(verdictName(file.verdict))
          << ", \"line\": " << jsonNumber(file.line > 0 ? std::optional(file.line) : std::nullopt)
          << ", \"message\": " << jsonString(file.message)
          << ", \"player1_chose\": " << number(file.chosen[0])
          << ", \"player2_chose\": " << number(file.chosen[1]) << ", \"first_attacker\": "
          << (file.firstAttacker != 0 ? std::to_string(file.firstAttacker) : "null")
          << ", \"dealt_by\": " << (file.dealer ? jsonString(dealerName(*file.dealer)) : "null")
          << ", \"saved_as\": "
          << (file.savedAs != SavedAs::kAsWritten ? jsonString(savedAsName(file.savedAs)) : "null")
          << ", \"player1_positions\": " << jsonArray(file.positions[0])
          << ", \"player2_positions\": " << jsonArray(file.positions[1])
          << ", \"chose_as_asked\": " << jsonBoolean(choseAsAsked(file)) << ", \"other_line\": "
          << jsonNumber(file.otherLine > 0 ? std::optional(file.otherLine) : std::nullopt)
          << ", \"same_run_as\": " << (sameAs.empty() ? "null" : jsonString(ShownName::of(sameAs)))
          << ", \"path\": " << jsonString(file.name, NotUtf8::kEscaped) << "}";
}
