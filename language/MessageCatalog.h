#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// A compiled GNU message catalog (a .mo file, as msgfmt writes it) held in
// memory: the translation of each text it holds. A catalog that is cut
// short or malformed holds nothing, rather than being read past its end.
class MessageCatalog {
public:
    MessageCatalog(const unsigned char* bytes, std::size_t size);

    // The translation of `english`, or null when the catalog has none.
    [[nodiscard]] const char* find(std::string_view english) const;

    [[nodiscard]] std::uint32_t count() const { return m_count; }

private:
    [[nodiscard]] std::uint32_t word(std::size_t offset) const;
    [[nodiscard]] std::string_view text(std::uint32_t table, std::uint32_t index) const;
    [[nodiscard]] bool isWellFormed() const;

    const unsigned char* m_bytes;
    std::size_t m_size;
    std::uint32_t m_count = 0;
    std::uint32_t m_originals = 0;
    std::uint32_t m_translations = 0;
};
