/*
 * Cuts a stream into lines through one fixed buffer and gives a status with each. next() gathers a
 * line piece by piece, calling refill() when the buffer is used up, and holds later lines to the
 * first one's line end.
 */
#include "LineSource.h"

#include <cerrno>
#include <cstring>

LineSource::LineSource(std::istream& in) : m_in(in) {}

// False means the end or a failed read; only a failed read fills m_reason, by which next() tells
// them apart.
bool LineSource::refill() {
    if (!m_in.good()) {
        return false;
    }
    errno = 0;
    m_in.read(m_buffer, sizeof m_buffer);
    if (m_in.bad()) {
        m_reason = errno != 0 ? std::strerror(errno) : "read error";
        return false;
    }
    // A short last read sets eof, yet its bytes still count; the next call stops at good().
    m_size = static_cast<std::size_t>(m_in.gcount());
    m_position = 0;
    return m_size > 0;
}

LineSource::Status LineSource::next(std::string& line) {
    line.clear();
    for (;;) {
        if (m_position == m_size && !refill()) {
            if (!m_reason.empty()) {
                return Status::kUnreadable;
            }
            if (line.empty()) {
                return Status::kEnd;
            }
            ++m_lineNumber;
            return Status::kUnfinished;
        }
        const char* start = m_buffer + m_position;
        const std::size_t available = m_size - m_position;
        const auto* end = static_cast<const char*>(std::memchr(start, '\n', available));
        const std::size_t length =
            end != nullptr ? static_cast<std::size_t>(end - start) : available;
        // Tested before appending, so line never outgrows kLongestLine, its CR included.
        if (line.size() + length > kLongestLine || std::memchr(start, '\0', length) != nullptr) {
            ++m_lineNumber;
            return Status::kNotText;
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
    // After "a\r\n", "b\n" gives kMixedLineEnds, with b left in line.
    if (m_lineNumber == 1) {
        m_endsInCrlf = crlf;
    } else if (crlf != m_endsInCrlf) {
        return Status::kMixedLineEnds;
    }
    return Status::kLine;
}
