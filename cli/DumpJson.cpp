#include "cli/DumpJson.h"

#include <bit>
#include <charconv>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace cli {
namespace {

char HexDigit(unsigned value) {
    return static_cast<char>(value < 10 ? '0' + value : 'a' + value - 10);
}

// Bytes the string cannot hold as they are: controls, the quote and the backslash.
bool NeedsEscape(unsigned char byte) {
    return byte < 0x20 || byte == '"' || byte == '\\';
}

// Where the first byte to escape is, from `from` on: sixteen bytes at a time where it can.
std::size_t FirstToEscape(std::string_view text, std::size_t from) {
    std::size_t i = from;
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    // Bytes below 0x20, as signed bytes: above -1 and below 0x20.
    const __m128i below = _mm_set1_epi8(0x20);
    const __m128i negative = _mm_set1_epi8(-1);
    for (; i + 16 <= text.size(); i += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
        const __m128i control =
            _mm_and_si128(_mm_cmplt_epi8(block, below), _mm_cmpgt_epi8(block, negative));
        const __m128i special = _mm_or_si128(
            control, _mm_or_si128(_mm_cmpeq_epi8(block, quote), _mm_cmpeq_epi8(block, backslash)));
        const int mask = _mm_movemask_epi8(special);
        if (mask != 0) {
            return i + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(mask)));
        }
    }
#endif
    for (; i < text.size(); ++i) {
        if (NeedsEscape(static_cast<unsigned char>(text[i]))) {
            return i;
        }
    }
    return text.size();
}

}  // namespace

DumpJson& DumpJson::Open(char bracket) {
    m_text += bracket;
    m_text += '\n';
    m_closers.push_back(bracket == '{' ? '}' : ']');
    m_filled.push_back(false);
    return *this;
}

void DumpJson::NextElement() {
    if (m_filled.back()) {
        m_text += ",\n";
    }
    m_filled.back() = true;
    Indent(m_closers.size());
}

DumpJson& DumpJson::End() {
    if (m_filled.back()) {
        m_text += '\n';
    }
    const char closer = m_closers.back();
    m_closers.pop_back();
    m_filled.pop_back();
    Indent(m_closers.size());
    m_text += closer;
    if (m_closers.empty()) {
        m_text += '\n';
    }
    return *this;
}

DumpJson& DumpJson::Key(std::string_view name) {
    NextElement();
    String(name);
    m_text += ": ";
    return *this;
}

DumpJson& DumpJson::String(std::string_view utf8) {
    m_text += '"';
    std::size_t run = 0;
    for (std::size_t i = FirstToEscape(utf8, 0); i < utf8.size(); i = FirstToEscape(utf8, i + 1)) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        m_text.append(utf8.data() + run, i - run);
        run = i + 1;
        m_text += '\\';
        switch (byte) {
            case '"':
            case '\\':
                m_text += static_cast<char>(byte);
                break;
            case '\b':
                m_text += 'b';
                break;
            case '\f':
                m_text += 'f';
                break;
            case '\n':
                m_text += 'n';
                break;
            case '\r':
                m_text += 'r';
                break;
            case '\t':
                m_text += 't';
                break;
            default:
                m_text += "u00";
                m_text += HexDigit(byte >> 4);
                m_text += HexDigit(byte & 0xF);
        }
    }
    m_text.append(utf8.data() + run, utf8.size() - run);
    m_text += '"';
    return *this;
}

DumpJson& DumpJson::Number(std::int64_t value) {
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    m_text.append(digits, result.ptr);
    return *this;
}

}  // namespace cli
