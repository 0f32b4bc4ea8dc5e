#include "book/FieldReader.h"

#include "platform/CRuntime.h"
#include "validate/CInputCheck.h"

namespace book {

std::string_view TrimSpaces(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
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

std::int32_t FieldReader::ReadNumber() {
    const std::size_t comma = m_rest.find(',');
    if (comma == std::string_view::npos) {
        return 0;
    }
    const std::int32_t value = platform::Atol(m_rest.substr(0, comma));
    m_rest.remove_prefix(comma + 1);
    return value;
}

std::string FieldReader::ReadText() {
    std::string_view field;
    const std::size_t comma = m_rest.find(',');
    if (comma == std::string_view::npos) {
        field = m_rest;
        m_rest = {};
    } else {
        field = m_rest.substr(0, comma);
        m_rest.remove_prefix(comma + 1);
    }
    // White space around the field is ASCII, so trimming first saves copying it; a full-width
    // space made ASCII at either end goes with the second trim.
    std::string text = CInputCheck::NormalizeSpaces(TrimSpaces(field));
    const std::string_view trimmed = TrimSpaces(text);
    if (trimmed.size() != text.size()) {
        text = std::string(trimmed);
    }
    return text;
}

}  // namespace book
