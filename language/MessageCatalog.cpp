#include "MessageCatalog.h"

namespace {

// The .mo header: the magic number, a revision, the number of texts and
// where the tables of originals and of translations start. Each table entry
// is a length and an offset; every text ends in a NUL byte.
constexpr std::uint32_t kMagic = 0x950412de;
constexpr std::size_t kHeaderSize = 20;
constexpr std::size_t kEntrySize = 8;

}  // namespace

MessageCatalog::MessageCatalog(const unsigned char* bytes, std::size_t size)
    : m_bytes(bytes), m_size(size) {
    if (m_size < kHeaderSize || word(0) != kMagic) {
        return;
    }
    m_count = word(8);
    m_originals = word(12);
    m_translations = word(16);
    if (!isWellFormed()) {
        m_count = 0;
    }
}

// Little-endian, as msgfmt writes on the machines the programs are built on.
std::uint32_t MessageCatalog::word(std::size_t offset) const {
    return static_cast<std::uint32_t>(m_bytes[offset]) |
           static_cast<std::uint32_t>(m_bytes[offset + 1]) << 8 |
           static_cast<std::uint32_t>(m_bytes[offset + 2]) << 16 |
           static_cast<std::uint32_t>(m_bytes[offset + 3]) << 24;
}

bool MessageCatalog::isWellFormed() const {
    for (const std::uint32_t table : {m_originals, m_translations}) {
        if (table > m_size || m_count > (m_size - table) / kEntrySize) {
            return false;
        }
        for (std::uint32_t index = 0; index < m_count; ++index) {
            const std::size_t entry = table + std::size_t{index} * kEntrySize;
            const std::uint32_t length = word(entry);
            const std::uint32_t offset = word(entry + 4);
            if (offset > m_size || length >= m_size - offset || m_bytes[offset + length] != 0) {
                return false;
            }
        }
    }
    return true;
}

std::string_view MessageCatalog::text(std::uint32_t table, std::uint32_t index) const {
    const std::size_t entry = table + std::size_t{index} * kEntrySize;
    return {reinterpret_cast<const char*>(m_bytes + word(entry + 4)), word(entry)};
}

// msgfmt sorts the originals, so a text is found by halving.
const char* MessageCatalog::find(std::string_view english) const {
    std::uint32_t low = 0;
    std::uint32_t high = m_count;
    while (low < high) {
        const std::uint32_t middle = low + (high - low) / 2;
        const std::string_view original = text(m_originals, middle);
        if (original == english) {
            const std::string_view translation = text(m_translations, middle);
            return translation.empty() ? nullptr : translation.data();
        }
        if (original < english) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return nullptr;
}
