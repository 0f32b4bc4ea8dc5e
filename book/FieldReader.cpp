#include "book/FieldReader.h"

#include <algorithm>

#include "platform/CRuntime.h"
#include "validate/CInputCheck.h"

namespace book {

namespace {

bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Here rather than in TrimSpaces' own body so that the reader's calls are inlined: it runs for
// every field of every line, and most fields have nothing to trim.
inline std::string_view Trim(std::string_view text) {
    if (text.empty() || (!IsSpace(text.front()) && !IsSpace(text.back()))) {
        return text;
    }
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && IsSpace(text[first])) {
        ++first;
    }
    while (last > first && IsSpace(text[last - 1])) {
        --last;
    }
    return text.substr(first, last - first);
}

// Nine digits and no more never overflow; anything else is left to atol's own rules.
constexpr std::size_t kPlainDigits = 9;

}  // namespace

std::string_view TrimSpaces(std::string_view text) {
    return Trim(text);
}

std::string_view FieldReader::NextField() {
    std::string_view field;
    const std::size_t comma = m_rest.find(',');
    if (comma == std::string_view::npos) {
        field = m_rest;
        m_rest = {};
    } else {
        field = m_rest.substr(0, comma);
        m_rest.remove_prefix(comma + 1);
    }
    return field;
}

std::int32_t FieldReader::ReadNumber() {
    const std::size_t comma = m_rest.find(',');
    if (comma == std::string_view::npos) {
        return 0;
    }
    const std::string_view field = m_rest.substr(0, comma);
    m_rest.remove_prefix(comma + 1);
    if (!field.empty() && field.size() <= kPlainDigits &&
        std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        std::int32_t value = 0;
        for (const char c : field) {
            value = value * 10 + (c - '0');
        }
        return value;
    }
    return platform::Atol(field);
}

std::string FieldReader::ReadText() {
    std::string text;
    ReadTextInto(text);
    return text;
}

// White space around a field is ASCII, so trimming first saves copying it. Only a field with the
// lead byte of a full-width space can change further: such a space made ASCII at either end goes
// with a second trim.
bool FieldReader::MayHoldWideSpace(std::string_view trimmed) const {
    return m_mayHoldWideSpace && trimmed.find('\x81') != std::string_view::npos;
}

void FieldReader::ReadTextInto(std::string& out) {
    const std::string_view trimmed = Trim(NextField());
    if (!MayHoldWideSpace(trimmed)) {
        out.assign(trimmed);
        return;
    }
    out = CInputCheck::NormalizeSpaces(trimmed);
    const std::string_view again = Trim(out);
    const auto first = static_cast<std::size_t>(again.data() - out.data());
    out.erase(first + again.size());
    out.erase(0, first);
}

std::string_view FieldReader::ReadTextView(std::string& scratch) {
    const std::string_view trimmed = Trim(NextField());
    if (!MayHoldWideSpace(trimmed)) {
        return trimmed;
    }
    scratch = CInputCheck::NormalizeSpaces(trimmed);
    return Trim(scratch);
}

}  // namespace book
