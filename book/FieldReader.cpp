#include "book/FieldReader.h"

#include <algorithm>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/CRuntime.h"
#include "validate/CInputCheck.h"

namespace book {

FieldReader::FieldReader(std::string_view value)
    : m_value(value), m_rest(value), m_indexed(std::min(value.size(), kIndexedBytes)) {
    const char* bytes = value.data();
    bool wide = false;
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i comma = _mm_set1_epi8(',');
    const __m128i lead = _mm_set1_epi8('\x81');
    for (; i + 16 <= m_indexed; i += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        const auto commas =
            static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, comma)));
        m_commas[i / 64] |= static_cast<std::uint64_t>(commas) << (i % 64);
        wide = wide || _mm_movemask_epi8(_mm_cmpeq_epi8(block, lead)) != 0;
    }
    if (i < m_indexed && m_indexed >= 16) {
        // The last block ends with the indexed bytes; what it shares with the blocks before is
        // shifted out. The bytes left are fewer than 16 and never cross a word of m_commas.
        const std::size_t start = m_indexed - 16;
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + start));
        const std::size_t shared = i - start;
        const auto commas =
            static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, comma))) >> shared;
        m_commas[i / 64] |= static_cast<std::uint64_t>(commas) << (i % 64);
        const auto leads =
            static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, lead))) >> shared;
        wide = wide || leads != 0;
        i = m_indexed;
    }
#endif
    for (; i < m_indexed; ++i) {
        m_commas[i / 64] |= static_cast<std::uint64_t>(bytes[i] == ',') << (i % 64);
        wide = wide || bytes[i] == '\x81';
    }
    m_mayHoldWideSpace = wide || value.substr(m_indexed).find('\x81') != std::string_view::npos;
}

std::size_t FieldReader::TakeComma() {
    const auto offset = static_cast<std::size_t>(m_rest.data() - m_value.data());
    // Fields are taken in order, so the commas passed are always the lowest bits left.
    for (std::size_t word = 0; word < 2; ++word) {
        std::uint64_t& bits = m_commas[word];
        if (bits != 0) {
            const std::size_t at = word * 64 + static_cast<std::size_t>(std::countr_zero(bits));
            bits &= bits - 1;
            return at - offset;
        }
    }
    return m_rest.find(',', std::max(offset, m_indexed) - offset);
}

std::string_view FieldReader::NextField() {
    std::string_view field;
    const std::size_t comma = TakeComma();
    if (comma == std::string_view::npos) {
        field = m_rest;
        m_rest = m_rest.substr(m_rest.size());
    } else {
        field = m_rest.substr(0, comma);
        m_rest.remove_prefix(comma + 1);
    }
    return field;
}

std::int32_t FieldReader::ReadNumber() {
    const std::size_t comma = TakeComma();
    if (comma == std::string_view::npos) {
        return 0;
    }
    const std::string_view field = m_rest.substr(0, comma);
    m_rest.remove_prefix(comma + 1);
    return NumberOfField(field);
}

std::string FieldReader::ReadText() {
    std::string text;
    ReadTextInto(text);
    return text;
}

void FieldReader::ReadTextInto(std::string& out) {
    std::string normalized;
    const std::string_view text =
        TextOfField(NextField(), m_mayHoldWideSpace, [&normalized](std::string made) {
            normalized = std::move(made);
            return std::string_view(normalized);
        });
    out.assign(text);
}

std::string_view FieldReader::ReadTextView(std::string& scratch) {
    return TextOfField(NextField(), m_mayHoldWideSpace, [&scratch](std::string made) {
        scratch = std::move(made);
        return std::string_view(scratch);
    });
}

}  // namespace book
