#include "book/FieldReader.h"

#include "platform/CRuntime.h"
#include "validate/CInputCheck.h"

namespace book {

std::string_view TrimSpaces(std::string_view text) {
    constexpr std::string_view kSpaces = " \t\r\n\v\f";
    const std::size_t first = text.find_first_not_of(kSpaces);
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(kSpaces);
    return text.substr(first, last - first + 1);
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
    const std::string normalized = CInputCheck().NormalizeSpaces(field);
    return std::string(TrimSpaces(normalized));
}

}  // namespace book
