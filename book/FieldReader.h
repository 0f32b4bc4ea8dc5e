#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace book {

// Takes the comma-separated fields of a data-file value one at a time. There is no quoting: a
// field ends at the next comma, the last one at the end of the value.
class FieldReader {
public:
    explicit FieldReader(std::string_view value) : m_rest(value) {}

    // atol of the text before the next comma. With no comma left the number is 0 and the rest is
    // left for the following fields.
    std::int32_t ReadNumber();
    // The text before the next comma (or all the rest), full-width spaces made ASCII, trimmed.
    std::string ReadText();

private:
    std::string_view m_rest;
};

// Drops leading and trailing white space (space, tab, CR, LF, vertical tab, form feed).
std::string_view TrimSpaces(std::string_view text);

}  // namespace book
