#pragma once

#include <ostream>
#include <streambuf>

// A buffered output stream over a file descriptor that keeps the reason of
// its first failed write. The standard streams leave that reason in errno,
// where any later call may overwrite it before it is reported.
class DescriptorOutput : private std::streambuf {
public:
    explicit DescriptorOutput(int descriptor);
    DescriptorOutput(const DescriptorOutput&) = delete;
    DescriptorOutput& operator=(const DescriptorOutput&) = delete;
    ~DescriptorOutput() override;

    std::ostream& stream() { return m_stream; }
    // Writes out what is buffered; false once any write has failed.
    bool flush();
    // The errno value of the first failed write, or 0.
    [[nodiscard]] int error() const { return m_error; }

private:
    int_type overflow(int_type c) override;
    int sync() override;
    bool writeBuffered();

    int m_descriptor;
    int m_error = 0;
    char m_buffer[8192];
    std::ostream m_stream;
};
