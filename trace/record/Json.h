#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A JSON value, as a recording holds its run: read whole from text that may
// be anything, within bounds, so that a damaged or hostile file is refused
// with a reason rather than read wrong.
class Json {
public:
    enum class Type { kNull, kBoolean, kNumber, kString, kArray, kObject };

    // How deep arrays and objects may nest.
    static constexpr int kDeepest = 64;

    // The value the whole text holds; nothing, with `problem` saying what
    // and where, where it is not one JSON value.
    static std::optional<Json> parse(std::string_view text, std::string& problem);

    [[nodiscard]] Type type() const { return m_type; }
    [[nodiscard]] bool boolean() const { return m_boolean; }
    [[nodiscard]] double number() const { return m_number; }
    // The text of a string, in UTF-8.
    [[nodiscard]] const std::string& text() const { return m_text; }
    [[nodiscard]] const std::vector<Json>& items() const { return m_items; }
    // A member of an object; null where there is none or this is no object.
    [[nodiscard]] const Json* member(const std::string& name) const;

private:
    class Parser;

    Type m_type = Type::kNull;
    bool m_boolean = false;
    double m_number = 0;
    std::string m_text;
    std::vector<Json> m_items;
    std::map<std::string, Json> m_members;
};
