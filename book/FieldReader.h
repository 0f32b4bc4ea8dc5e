#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace book {

// Takes the comma-separated fields of a data-file value one at a time. There is no quoting: a
// field ends at the next comma, the last one at the end of the value.
class FieldReader {
public:
    explicit FieldReader(std::string_view value)
        : m_rest(value), m_mayHoldWideSpace(value.find('\x81') != std::string_view::npos) {}

    // atol of the text before the next comma. With no comma left the number is 0 and the rest is
    // left for the following fields.
    std::int32_t ReadNumber();
    // The text before the next comma (or all the rest), full-width spaces made ASCII, trimmed.
    std::string ReadText();
    // The same text into `out`, whose room is reused.
    void ReadTextInto(std::string& out);
    // The same text without a copy where none is needed: a view of the value, or of `scratch`
    // when full-width spaces had to be replaced. Valid while both are.
    std::string_view ReadTextView(std::string& scratch);

private:
    std::string_view NextField();
    bool MayHoldWideSpace(std::string_view trimmed) const;

    std::string_view m_rest;
    // Whether the value holds the lead byte of a full-width space at all: most hold none, and
    // their fields need no look for one.
    bool m_mayHoldWideSpace;
};

// Drops leading and trailing white space (space, tab, CR, LF, vertical tab, form feed).
std::string_view TrimSpaces(std::string_view text);

}  // namespace book
