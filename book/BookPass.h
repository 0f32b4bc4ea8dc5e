#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "book/AddressEntry.h"
#include "book/BookText.h"
#include "book/FieldReader.h"
#include "book/LineKey.h"
#include "platform/CRuntime.h"

// The one pass of the book's readers, for the files of book/ only: one scan of the bytes for
// line ends and commas, and the fields of each line as views. The sinks decide what is kept.
namespace book::pass {

// No line's fields ever need more commas than these: a PC destination's seven fields are the
// most any line reads, the last of them up to the seventh comma.
constexpr std::size_t kLineCommas = 8;

// One line: [start, end) of the text, the positions of its first commas, and whether it holds
// the lead byte of a full-width space at all (most lines hold none, and their fields need no
// look for one).
struct Line {
    std::size_t start;
    std::size_t end;
    const std::size_t* commas;
    std::size_t commaCount;  // at most kLineCommas
    bool mayHoldWideSpace;
};

constexpr char kWideSpaceLead = '\x81';

struct BlockMasks {
    std::uint64_t ends;  // CR or LF
    std::uint64_t commas;
    std::uint64_t leads;  // the lead byte of a full-width space
};

// The 64 bytes at `p`, one bit each; the lead bytes only when asked for.
template <bool kLeads>
inline BlockMasks MasksAt(const char* p) {
    BlockMasks masks{0, 0, 0};
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i comma = _mm_set1_epi8(',');
    const __m128i lead = _mm_set1_epi8(kWideSpaceLead);
    for (int i = 0; i < 4; ++i) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        const auto ends = static_cast<std::uint32_t>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(block, lf), _mm_cmpeq_epi8(block, cr))));
        const auto commas =
            static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, comma)));
        masks.ends |= static_cast<std::uint64_t>(ends) << (16 * i);
        masks.commas |= static_cast<std::uint64_t>(commas) << (16 * i);
        if constexpr (kLeads) {
            const auto leads =
                static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, lead)));
            masks.leads |= static_cast<std::uint64_t>(leads) << (16 * i);
        }
    }
#else
    for (int i = 0; i < 64; ++i) {
        const char c = p[i];
        masks.ends |= static_cast<std::uint64_t>(c == '\n' || c == '\r') << i;
        masks.commas |= static_cast<std::uint64_t>(c == ',') << i;
        masks.leads |= static_cast<std::uint64_t>(kLeads && c == kWideSpaceLead) << i;
    }
#endif
    return masks;
}

// Calls onLine(const Line&) for each line of `text`, whose bytes must be followed by
// BookBytes::kPadding zero bytes. A line ends at CR LF, LF or a lone CR; the last one needs no
// end. The text is looked at once, 64 bytes at a time, for line ends and commas together, and
// with kLeads for the lead bytes of full-width spaces too (without, no line holds one).
template <bool kLeads, typename OnLine>
void ScanLinesOf(std::string_view text, OnLine&& onLine) {
    const char* const base = text.data();
    const std::size_t size = text.size();
    std::size_t commas[kLineCommas];
    std::size_t commaCount = 0;
    std::size_t lineStart = 0;
    bool lineWide = false;
    bool skipFirstLf = false;  // the block starts with the LF of a CR LF
    const auto take = [&](std::uint64_t bits, std::size_t offset) {
        for (; bits != 0 && commaCount < kLineCommas; bits &= bits - 1) {
            commas[commaCount++] = offset + static_cast<std::size_t>(std::countr_zero(bits));
        }
    };
    for (std::size_t offset = 0; offset < size; offset += 64) {
        // The padding holds no line end and no comma, so the last block needs no mask.
        BlockMasks masks = MasksAt<kLeads>(base + offset);
        if (skipFirstLf) {
            masks.ends &= ~std::uint64_t{1};
            skipFirstLf = false;
        }
        while (masks.ends != 0) {
            const auto bit = static_cast<unsigned>(std::countr_zero(masks.ends));
            const std::size_t at = offset + bit;
            const std::uint64_t below = (std::uint64_t{1} << bit) - 1;
            take(masks.commas & below, offset);
            masks.commas &= ~below;
            const bool wide = lineWide || (masks.leads & below) != 0;
            masks.leads &= ~below;
            masks.ends &= masks.ends - 1;
            onLine(Line{lineStart, at, commas, commaCount, wide});
            commaCount = 0;
            lineWide = false;
            lineStart = at + 1;
            // The byte after the last one is padding, never an LF.
            if (base[at] == '\r' && base[at + 1] == '\n') {
                ++lineStart;
                if (bit < 63) {
                    masks.ends &= ~(std::uint64_t{1} << (bit + 1));
                } else {
                    skipFirstLf = true;
                }
            }
        }
        take(masks.commas, offset);
        lineWide = lineWide || masks.leads != 0;
    }
    if (lineStart < size) {
        onLine(Line{lineStart, size, commas, commaCount, lineWide});
    }
}

// The same; a text without the lead byte anywhere, as most are, is scanned without looking for
// it line by line.
template <typename OnLine>
void ScanLines(std::string_view text, OnLine&& onLine) {
    if (!text.empty() && std::memchr(text.data(), kWideSpaceLead, text.size()) != nullptr) {
        ScanLinesOf<true>(text, onLine);
    } else {
        ScanLinesOf<false>(text, onLine);
    }
}

// How the second name of the lines that follow is read.
enum class SecondName { None, Field, CopyOfName };

inline SecondName SecondNameRule(Edition edition, std::int32_t version) {
    constexpr std::int32_t kSecondNameVersion = 103;
    if (edition != Edition::Japanese) {
        return SecondName::None;
    }
    return version >= kSecondNameVersion ? SecondName::Field : SecondName::CopyOfName;
}

// The fields of one line's value, taken in order as FieldReader takes them.
class Fields {
public:
    Fields(const char* base, const Line& line, std::size_t valueStart, TextArena& arena)
        : m_base(base),
          m_at(valueStart),
          m_end(line.end),
          m_comma(line.commas),
          m_commaEnd(line.commas + line.commaCount),
          m_wide(line.mayHoldWideSpace),
          m_arena(arena) {}

    // atol of the text before the next comma; with no comma left, 0 and nothing taken.
    [[gnu::always_inline]] std::int32_t Number() {
        if (m_comma == m_commaEnd) {
            return 0;
        }
        const std::string_view field(m_base + m_at, *m_comma - m_at);
        m_at = *m_comma++ + 1;
        return NumberOfField(field);
    }

    // The text before the next comma (or all the rest), trimmed, full-width spaces made ASCII.
    [[gnu::always_inline]] std::string_view Text() {
        std::string_view field;
        if (m_comma == m_commaEnd) {
            field = std::string_view(m_base + m_at, m_end - m_at);
            m_at = m_end;
        } else {
            field = std::string_view(m_base + m_at, *m_comma - m_at);
            m_at = *m_comma++ + 1;
        }
        // Most books hold no lead byte of a full-width space at all.
        if (!m_wide) {
            return TrimSpaces(field);
        }
        return WideText(field);
    }

private:
    [[gnu::noinline]] std::string_view WideText(std::string_view field) {
        return TextOfField(field, true,
                           [this](std::string made) { return m_arena.Keep(std::move(made)); });
    }

    const char* m_base;
    std::size_t m_at;
    std::size_t m_end;
    const std::size_t* m_comma;
    const std::size_t* m_commaEnd;
    bool m_wide;
    TextArena& m_arena;
};

inline std::string_view SecondNameOf(Fields& fields, SecondName rule, std::string_view name) {
    switch (rule) {
        case SecondName::Field:
            return fields.Text();
        case SecondName::CopyOfName:
            return name;
        case SecondName::None:
            break;
    }
    return {};
}

[[gnu::always_inline]] inline void ReadEntry(LineKey key, Fields& fields, SecondName rule,
                                             EntryView& entry) {
    entry.kind = static_cast<std::uint16_t>(fields.Number());
    entry.regNo = fields.Number();
    entry.name = fields.Text();
    entry.address = {};
    entry.folderNo = 0;
    entry.password = {};
    if (key == LineKey::Mail) {
        if (entry.kind == MailAddress) {
            entry.address = fields.Text();
        }
    } else if (entry.kind == PcAddress) {
        entry.address = fields.Text();
        entry.folderNo = static_cast<std::uint16_t>(fields.Number());
    } else {
        entry.password = fields.Text();
    }
    entry.comment = fields.Text();
    entry.name2 = SecondNameOf(fields, rule, entry.name);
}

// A member line up to its name: what decides whether the member is kept.
inline void ReadMemberHead(Fields& fields, MemberView& member) {
    member.kind = fields.Number();
    member.groupRegNo = fields.Number();
    member.name = fields.Text();
}

// The rest of a kept member's line.
[[gnu::always_inline]] inline void ReadMemberTail(LineKey key, Fields& fields, SecondName rule,
                                                  MemberView& member) {
    member.address = fields.Text();
    // Old Japanese files have no folder field on mail member lines; every other reading takes
    // the third field, so a member never inherits the folder of the line before.
    member.folderNo = key == LineKey::MailMember && rule == SecondName::CopyOfName
                          ? std::string_view()
                          : fields.Text();
    member.name2 = SecondNameOf(fields, rule, member.name);
}

inline bool IsGroupKind(unsigned kind) {
    return kind == MailGroup || kind == PcGroup;
}

// Whether an entry line of the key belongs to the side read (no side: both).
inline bool WantsSide(LineKey key, std::optional<Side> side) {
    if (!side) {
        return true;
    }
    return key == LineKey::Mail ? *side == Side::Mail : *side == Side::Pc;
}

// Reads every line after the header: version lines change the second-name rule of the lines
// after them, and every line not ignored goes to sink.Line(key, fields, rule).
template <typename Sink>
void ReadLines(std::string_view text, Edition edition, TextArena& arena, Sink& sink) {
    const char* const base = text.data();
    SecondName rule = SecondNameRule(edition, 100);
    bool header = true;
    ScanLines(
        text, [&](const Line& line) __attribute__((always_inline)) {
            if (header) {
                header = false;  // whatever it holds
                return;
            }
            const std::string_view bytes(base + line.start, line.end - line.start);
            if (IsIgnoredLine(bytes)) {
                return;
            }
            std::string_view value;
            const LineKey key = KeyOf(bytes, value);
            if (key == LineKey::Version) {
                rule = SecondNameRule(edition, platform::Atol(value));
            }
            Fields fields(base, line, static_cast<std::size_t>(value.data() - base), arena);
            sink.Line(key, fields, rule);
        });
}

}  // namespace book::pass
