#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace book {

// Takes the comma-separated fields of a data-file value one at a time. There is no quoting: a
// field ends at the next comma, the last one at the end of the value.
class FieldReader {
public:
    explicit FieldReader(std::string_view value);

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
    // Where the next comma is in m_rest, or npos; the comma is then passed.
    std::size_t TakeComma();
    std::string_view NextField();
    bool MayHoldWideSpace(std::string_view trimmed) const;

    // The value's first bytes are looked at once, for all their commas: a line's fields are
    // short, and a search per field would cost more than the field.
    static constexpr std::size_t kIndexedBytes = 128;

    std::string_view m_value;
    std::string_view m_rest;
    std::size_t m_indexed;               // how many of the value's bytes m_commas covers
    std::uint64_t m_commas[2] = {0, 0};  // bit i: byte i of the value is a comma not yet passed
    // Whether the value holds the lead byte of a full-width space at all: most hold none, and
    // their fields need no look for one.
    bool m_mayHoldWideSpace = false;
};

// Drops leading and trailing white space (space, tab, CR, LF, vertical tab, form feed).
std::string_view TrimSpaces(std::string_view text);

}  // namespace book
