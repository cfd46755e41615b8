/*
 * Reads a stream through a fixed buffer and hands out its lines one at a time, without their line
 * ends and numbered as they go. nextAsSaved() takes bytes from the buffer and calls refill() when
 * it is used up; a byte order mark seen at the first fill decides whether later fills pass through
 * the UTF-16 conversion. When reading through damage, repair() also puts each line back into the
 * game's spacing and notes where each sort of damage first shows, and next() looks past empty
 * lines to see whether only the end follows.
 */
#include "LineSource.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "Translation.h"
#include "Utf8.h"

namespace {

constexpr char32_t kReplacement = 0xfffd;

bool startsWith(const char* bytes, std::size_t size, std::string_view mark) {
    return size >= mark.size() && std::memcmp(bytes, mark.data(), mark.size()) == 0;
}

}  // namespace

// The number rises as each line is taken, so the first line read is linesBefore + 1.
LineSource::LineSource(std::istream& in, std::int64_t linesBefore)
    : m_in(in), m_buffer(new char[kBufferSize]), m_lineNumber(linesBefore) {}

// Returns 0 both at the end and on a failed read; only a failure sets m_reason. A short last read
// still returns its bytes, and the end is reported by the call after it.
std::size_t LineSource::readSome(char* into, std::size_t size) {
    if (!m_in.good()) {
        m_inputEnded = true;
        return 0;
    }
    // The stream need not set errno when it fails, so an older value must not be left to pass for
    // the reason.
    errno = 0;
    m_in.read(into, static_cast<std::streamsize>(size));
    if (m_in.bad()) {
        m_reason = errno != 0 ? std::strerror(errno) : Translation::tr("read error");
        m_inputEnded = true;
        return 0;
    }
    const auto read = static_cast<std::size_t>(m_in.gcount());
    m_inputEnded = read == 0;
    return read;
}

// Overwrites the buffer, so it may be called only once everything in it has been taken.
bool LineSource::refill() {
    if (m_savedAs == SavedAs::kUtf16LeWithMark || m_savedAs == SavedAs::kUtf16BeWithMark) {
        return refillFromUtf16();
    }
    m_size = readSome(m_buffer.get(), kBufferSize);
    m_position = 0;
    // Must come before the size is compared below: readMark() may move the position past the mark
    // or replace the buffer's whole content.
    if (!m_markRead) {
        readMark();
    }
    return m_position < m_size;
}

void LineSource::readMark() {
    m_markRead = true;
    if (startsWith(m_buffer.get(), m_size, "\xef\xbb\xbf")) {
        m_savedAs = SavedAs::kUtf8WithMark;
        m_position = 3;
        return;
    }
    const bool littleEndian = startsWith(m_buffer.get(), m_size, "\xff\xfe");
    if (!littleEndian && !startsWith(m_buffer.get(), m_size, "\xfe\xff")) {
        return;
    }
    // The byte order has to be known before refillFromUtf16(), which decodes by it. The raw bytes
    // move to m_utf16 because m_buffer receives the converted text.
    m_savedAs = littleEndian ? SavedAs::kUtf16LeWithMark : SavedAs::kUtf16BeWithMark;
    m_utf16.resize(kBufferSize);
    m_utf16Size = m_size - 2;
    std::memcpy(m_utf16.data(), m_buffer.get() + 2, m_utf16Size);
    refillFromUtf16();
}

char32_t LineSource::utf16UnitAt(std::size_t at) const {
    const auto first = static_cast<unsigned char>(m_utf16[at]);
    const auto second = static_cast<unsigned char>(m_utf16[at + 1]);
    return m_savedAs == SavedAs::kUtf16LeWithMark ? first | second << 8 : first << 8 | second;
}

// Does not check for room: the caller leaves at least four bytes free, the longest UTF-8 letter.
void LineSource::appendUtf8(char32_t letter) {
    m_size += Utf8::encode(letter, m_buffer.get() + m_size);
}

// Converts as much of the UTF-16 read as the buffer holds, reading more
// where none is left. A surrogate without its partner, or a last odd byte,
// becomes U+FFFD, which no line of a trace holds.
bool LineSource::refillFromUtf16() {
    m_size = 0;
    m_position = 0;
    constexpr std::size_t kLongestLetter = 4;
    for (;;) {
        std::size_t at = 0;
        while (m_size + kLongestLetter <= kBufferSize && m_utf16Size - at >= 2) {
            char32_t letter = utf16UnitAt(at);
            std::size_t used = 2;
            if (letter >= 0xd800 && letter < 0xdc00) {
                // The first half of a pair at the end of what was read waits for more input; once
                // the input has ended, no partner can come.
                if (m_utf16Size - at < 4 && !m_inputEnded) {
                    break;
                }
                const char32_t low = m_utf16Size - at >= 4 ? utf16UnitAt(at + 2) : 0;
                if (low >= 0xdc00 && low < 0xe000) {
                    // Each half carries ten bits: 0xd83d and 0xde00 give 0x10000 + 0xf400 + 0x200
                    // = 0x1f600.
                    letter = 0x10000 + ((letter - 0xd800) << 10) + (low - 0xdc00);
                    used = 4;
                } else {
                    letter = kReplacement;
                }
            } else if (letter >= 0xdc00 && letter < 0xe000) {
                letter = kReplacement;
            }
            appendUtf8(letter);
            at += used;
        }
        // At most three bytes are left over when nothing was converted, an odd byte or half a pair
        // with or without one, so the read below has room to add to them.
        std::memmove(m_utf16.data(), m_utf16.data() + at, m_utf16Size - at);
        m_utf16Size -= at;
        if (m_size > 0) {
            return true;
        }
        if (m_inputEnded) {
            if (m_utf16Size == 1) {
                m_utf16Size = 0;
                appendUtf8(kReplacement);
                return true;
            }
            return false;
        }
        m_utf16Size += readSome(m_utf16.data() + m_utf16Size, m_utf16.size() - m_utf16Size);
    }
}

LineSource::Status LineSource::next(std::string& line) {
    if (!m_throughDamage) {
        return nextAsSaved(line);
    }
    // Empty lines with only the end after them were added to the end.
    if (m_emptyAhead == 0 && !m_afterEmpty) {
        // Here repair() has already run, so a line of blanks alone counts as empty too.
        Status status = nextAsSaved(line);
        if (status != Status::kLine || !line.empty()) {
            return status;
        }
        const std::int64_t firstEmpty = m_lineNumber;
        std::int64_t empties = 1;
        std::string after;
        while ((status = nextAsSaved(after)) == Status::kLine && after.empty()) {
            ++empties;
        }
        if (status == Status::kEnd) {
            m_damage.emptyLinesAtTheEnd = firstEmpty;
            return status;
        }
        m_lineNumber = firstEmpty;
        m_emptyAhead = empties - 1;
        m_afterEmpty = true;
        m_afterEmptyStatus = status;
        m_afterEmptyLine = std::move(after);
        line.clear();
        return Status::kLine;
    }
    ++m_lineNumber;
    if (m_emptyAhead > 0) {
        --m_emptyAhead;
        line.clear();
        return Status::kLine;
    }
    m_afterEmpty = false;
    line = std::move(m_afterEmptyLine);
    return m_afterEmptyStatus;
}

LineSource::Status LineSource::nextAsSaved(std::string& line) {
    line.clear();
    // A CRLF line may hold one byte more than the longest line until its CR
    // is known to be part of the line end.
    constexpr std::size_t kLongestWithCr = kLongestLine + 1;
    for (;;) {
        if (m_position == m_size && !refill()) {
            if (!m_reason.empty()) {
                return Status::kUnreadable;
            }
            // Nothing gathered means that the last line had its line end, or that there was no
            // line at all.
            if (line.empty()) {
                return Status::kEnd;
            }
            ++m_lineNumber;
            if (m_throughDamage) {
                m_damage.lastLineEndLost = true;
                repair(line);
                return Status::kLine;
            }
            return Status::kUnfinished;
        }
        const char* start = m_buffer.get() + m_position;
        const std::size_t available = m_size - m_position;
        const auto* end = static_cast<const char*>(std::memchr(start, '\n', available));
        const std::size_t length =
            end != nullptr ? static_cast<std::size_t>(end - start) : available;
        // The search stops where the longest line would, so a NUL byte further on is reported as a
        // line too long. The subtraction cannot go below zero, since no more than kLongestWithCr
        // bytes are ever gathered.
        if (std::memchr(start, '\0', std::min(length, kLongestWithCr - line.size())) != nullptr) {
            ++m_lineNumber;
            return Status::kNulByte;
        }
        if (line.size() + length > kLongestWithCr) {
            ++m_lineNumber;
            return Status::kLineTooLong;
        }
        line.append(start, length);
        m_position += length;
        if (end != nullptr) {
            ++m_position;
            break;
        }
    }
    ++m_lineNumber;
    const bool crlf = !line.empty() && line.back() == '\r';
    if (crlf) {
        line.pop_back();
    }
    if (line.size() > kLongestLine) {
        return Status::kLineTooLong;
    }
    // The first line sets which line end the rest are held to.
    if (m_firstLine) {
        m_firstLine = false;
        m_endsInCrlf = crlf;
    } else if (crlf != m_endsInCrlf) {
        if (!m_throughDamage) {
            return Status::kMixedLineEnds;
        }
        if (m_damage.lineEndsMixed == 0) {
            m_damage.lineEndsMixed = m_lineNumber;
        }
    }
    if (m_throughDamage) {
        repair(line);
    }
    return Status::kLine;
}

namespace {

// "[ O / 12]": a card cell as the game writes it, nine characters.
constexpr std::size_t kCellWidth = 9;

// The two characters of the number, at 6 and 7, are not looked at.
bool isCell(std::string_view text) {
    return text.size() >= kCellWidth && text[0] == '[' && text[1] == ' ' &&
           (text[2] == 'O' || text[2] == 'X') && text.compare(3, 3, " / ") == 0 && text[8] == ']';
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// The blanks that stand at `at` in `line` made `blanks`, as the game spaces
// a push's or a draw's fields; false where none stand there or they are so.
bool respaced(std::string& line, std::size_t at, const std::string& blanks) {
    std::size_t end = at;
    while (end < line.size() && isBlank(line[end])) {
        ++end;
    }
    if (end == at || line.compare(at, end - at, blanks) == 0) {
        return false;
    }
    line.replace(at, end - at, blanks);
    return true;
}

}  // namespace

void LineSource::repair(std::string& line) {
    // Keeps the first line of each sort of damage; 0 means none so far.
    const auto first = [this](std::int64_t& kind) {
        if (kind == 0) {
            kind = m_lineNumber;
        }
    };
    if (isCell(line)) {
        // A row of cells, each followed by a tab: what stands between the
        // cells and after the last one stands for it. Cells with nothing
        // between them are no editor's doing, and are left as they are.
        std::string row;
        bool spaced = false;
        bool trimmed = false;
        bool added = false;
        bool joined = false;
        std::size_t at = 0;
        // For example, two cells with four spaces between them and nothing after the second become
        // two cells each followed by a tab, noted as tabs turned to spaces and as a trimmed
        // trailing tab.
        while (!joined && at < line.size() && isCell(std::string_view(line).substr(at))) {
            row.append(line, at, kCellWidth).push_back('\t');
            at += kCellWidth;
            const std::size_t blanks = at;
            while (at < line.size() && isBlank(line[at])) {
                ++at;
            }
            const std::string_view between = std::string_view(line).substr(blanks, at - blanks);
            const bool last = at == line.size();
            joined = between.empty() && isCell(std::string_view(line).substr(at));
            // Assigned afresh for each cell, as only the last one can have lost its trailing tab.
            trimmed = last && between.empty();
            added = added || (last && between.size() > 1 && between[0] == '\t');
            spaced = spaced || (!between.empty() && between[0] == ' ') ||
                     (!last && between.find(' ') != std::string_view::npos);
        }
        if (joined) {
            return;
        }
        // If anything but cells and blanks follows, the rebuilt row is dropped and the line is
        // treated like any other below.
        if (at == line.size()) {
            if (spaced) {
                first(m_damage.tabsBecameSpaces);
            }
            if (trimmed) {
                first(m_damage.trailingTabsTrimmed);
            }
            if (added) {
                first(m_damage.trailingSpacesAdded);
            }
            line = std::move(row);
            return;
        }
    }
    // Blanks at the end are cut before the fields are respaced, and a line of blanks alone becomes
    // empty.
    std::size_t end = line.size();
    while (end > 0 && isBlank(line[end - 1])) {
        --end;
    }
    if (end < line.size()) {
        first(m_damage.trailingSpacesAdded);
        line.resize(end);
    }
    // "[7]:card->nodeNext : 0x..                m_top  : 0x..", and a draw's
    // "m_top           : 0x..".
    const std::size_t newTop = line.find("m_top  : ");
    if (line.compare(0, 1, "[") == 0 && line.find("]:card->nodeNext : ") != std::string::npos &&
        newTop != std::string::npos) {
        // Walks back to where the blanks before the second field begin, so that the whole run is
        // replaced: two tabs there become sixteen spaces.
        std::size_t blanks = newTop;
        while (blanks > 0 && isBlank(line[blanks - 1])) {
            --blanks;
        }
        if (respaced(line, blanks, std::string(16, ' '))) {
            first(m_damage.spacesBecameTabs);
        }
    } else if (line.compare(0, 5, "m_top") == 0 && line.compare(0, 7, "m_top->") != 0 &&
               respaced(line, 5, std::string(11, ' '))) {
        first(m_damage.spacesBecameTabs);
    }
}
