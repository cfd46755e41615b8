/*
 * Text put into the stream gathers in the buffer, and overflow, sync and the destructor all send
 * it on through writeBuffered. After the first failure nothing more is written. The destructor
 * cannot report a failure, so a caller who needs to know must call flush first. The descriptor is
 * not closed here.
 */
#include "DescriptorOutput.h"

#include <unistd.h>

#include <cerrno>

DescriptorOutput::DescriptorOutput(int descriptor) : m_descriptor(descriptor), m_stream(this) {
    setp(m_buffer, m_buffer + sizeof m_buffer);
}

DescriptorOutput::~DescriptorOutput() {
    writeBuffered();
}

bool DescriptorOutput::flush() {
    m_stream.flush();
    return m_error == 0 && m_stream.good();
}

DescriptorOutput::int_type DescriptorOutput::overflow(int_type c) {
    if (!writeBuffered()) {
        return traits_type::eof();
    }
    // An eof argument asks only for room, with no character to store; not_eof keeps that success
    // from reading as failure.
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

int DescriptorOutput::sync() {
    return writeBuffered() ? 0 : -1;
}

bool DescriptorOutput::writeBuffered() {
    const char* next = pbase();
    // A write may take less than it was offered: if 5000 of 8192 bytes go out, the next turn
    // offers the other 3192. An interrupted call is repeated.
    while (m_error == 0 && next < pptr()) {
        const ssize_t written = write(m_descriptor, next, static_cast<std::size_t>(pptr() - next));
        if (written >= 0) {
            next += written;
        } else if (errno != EINTR) {
            m_error = errno;
        }
    }
    // The buffer is emptied after a failure too, dropping what was left.
    setp(m_buffer, m_buffer + sizeof m_buffer);
    return m_error == 0;
}
