#include "LineSource.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "Translation.h"

LineSource::LineSource(std::istream& in, std::int64_t linesBefore)
    : m_in(in), m_lineNumber(linesBefore) {}

bool LineSource::refill() {
    if (!m_in.good()) {
        return false;
    }
    errno = 0;
    m_in.read(m_buffer, sizeof m_buffer);
    if (m_in.bad()) {
        m_reason = errno != 0 ? std::strerror(errno) : Translation::tr("read error");
        return false;
    }
    m_size = static_cast<std::size_t>(m_in.gcount());
    m_position = 0;
    return m_size > 0;
}

LineSource::Status LineSource::next(std::string& line) {
    line.clear();
    // A CRLF line may hold one byte more than the longest line until its CR
    // is known to be part of the line end.
    constexpr std::size_t kLongestWithCr = kLongestLine + 1;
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
    if (m_firstLine) {
        m_firstLine = false;
        m_endsInCrlf = crlf;
    } else if (crlf != m_endsInCrlf) {
        return Status::kMixedLineEnds;
    }
    return Status::kLine;
}
