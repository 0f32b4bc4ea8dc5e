#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/CRuntime.h"
#include "validate/CInputCheck.h"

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

// Drops leading and trailing white space (space, tab, CR, LF, vertical tab, form feed). Inline:
// the readers trim every field of every line, and most fields have nothing to trim.
inline std::string_view TrimSpaces(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    if (text.empty() || (!isSpace(text.front()) && !isSpace(text.back()))) {
        return text;
    }
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && isSpace(text[first])) {
        ++first;
    }
    while (last > first && isSpace(text[last - 1])) {
        --last;
    }
    return text.substr(first, last - first);
}

// The value of a number field: atol of its text. Nine digits and no more never overflow, and
// take a quick path; anything else is left to atol's own rules.
inline std::int32_t NumberOfField(std::string_view field) {
    constexpr std::size_t kPlainDigits = 9;
    if (field.empty() || field.size() > kPlainDigits) {
        return platform::Atol(field);
    }
    std::int32_t value = 0;
    for (const char c : field) {
        if (c < '0' || c > '9') {
            return platform::Atol(field);
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

// The text of a text field: trimmed, full-width spaces made ASCII. A view of `field` where
// nothing had to change; otherwise the new text goes to keep(std::string) -> std::string_view,
// and a view of what that keeps is trimmed again. `mayHoldWideSpace` false says the whole value
// holds no lead byte of a full-width space. White space around a field is ASCII, so trimming
// first saves copying it.
template <typename Keep>
std::string_view TextOfField(std::string_view field, bool mayHoldWideSpace, Keep&& keep) {
    const std::string_view trimmed = TrimSpaces(field);
    if (!mayHoldWideSpace || trimmed.empty() ||
        std::memchr(trimmed.data(), '\x81', trimmed.size()) == nullptr) {
        return trimmed;
    }
    std::string normalized = CInputCheck::NormalizeSpaces(trimmed);
    if (normalized == trimmed) {
        return trimmed;  // the lead byte began no full-width space
    }
    return TrimSpaces(keep(std::move(normalized)));
}

}  // namespace book
