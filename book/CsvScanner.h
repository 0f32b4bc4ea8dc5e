#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The cutting of a CSV file into records and fields (a part of CsvFile.cpp, not for other
// callers). The quoting rule is the one CsvFile.h describes.
namespace book::csv {

inline bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// One field as the reader keeps it: leading blanks dropped when asked, at most `cap` bytes, and
// whether anything but blanks lay beyond. A field that lies whole in one piece of the file and
// needs no unquoting is a view into that piece; only the others are copied.
class FieldBytes {
public:
    void Start(std::size_t cap, bool trimLeading) {
        m_kept.clear();
        m_view = {};
        m_owned = false;
        m_cap = cap;
        m_skipping = trimLeading;
        m_beyond = false;
        m_lastKept = false;
    }

    void Append(std::string_view bytes) {
        if (m_skipping) {
            std::size_t first = 0;
            while (first < bytes.size() && IsBlank(bytes[first])) {
                ++first;
            }
            bytes.remove_prefix(first);
            if (bytes.empty()) {
                return;
            }
            m_skipping = false;
        }
        if (bytes.empty()) {
            return;
        }
        const std::size_t size = Size();
        const std::size_t room = m_cap - std::min(m_cap, size);
        const std::string_view keep = bytes.substr(0, room);
        if (!m_owned && size == 0) {
            m_view = keep;
        } else if (!keep.empty()) {
            Own();
            m_kept.append(keep);
        }
        m_lastKept = bytes.size() <= room;
        if (!m_lastKept && !m_beyond) {
            const std::string_view rest = bytes.substr(room);
            m_beyond = !std::all_of(rest.begin(), rest.end(), IsBlank);
        }
    }

    // The piece the view looks into goes away.
    void Hold() { Own(); }

    // The CR of a CR LF is no part of the field.
    void DropCarriageReturn() {
        if (!m_lastKept || Size() == 0 || Kept().back() != '\r') {
            return;
        }
        if (m_owned) {
            m_kept.pop_back();
        } else {
            m_view.remove_suffix(1);
        }
    }

    // Back to what the field held at an earlier point.
    struct Mark {
        std::size_t size = 0;
        bool beyond = false;
    };
    Mark Here() const { return {Size(), m_beyond}; }
    void BackTo(Mark mark) {
        if (m_owned) {
            m_kept.resize(std::min(mark.size, m_kept.size()));
        } else {
            m_view = m_view.substr(0, mark.size);
        }
        m_beyond = mark.beyond;
    }

    std::string_view Kept() const { return m_owned ? std::string_view(m_kept) : m_view; }
    std::size_t Size() const { return m_owned ? m_kept.size() : m_view.size(); }
    bool Full() const { return Size() >= m_cap; }
    bool Beyond() const { return m_beyond; }

private:
    void Own() {
        if (!m_owned) {
            m_kept.assign(m_view);
            m_owned = true;
        }
    }

    std::string m_kept;
    std::string_view m_view;
    bool m_owned = false;
    std::size_t m_cap = 0;
    bool m_skipping = false;
    bool m_beyond = false;
    bool m_lastKept = false;
};

// Where the bytes that matter to the scanner (the separator, LF and the double quote) stand in a
// block of up to 64 bytes, one bit each: a vector compare finds them all at once, and the text
// between them is never looked at byte by byte.
class StructuralBytes {
public:
    explicit StructuralBytes(char separator) : m_separator(separator) {}

    std::uint64_t Block(const char* at, std::size_t size) const {
#if defined(__SSE2__)
        if (size == 64) {
            const __m128i separator = _mm_set1_epi8(m_separator);
            const __m128i lineFeed = _mm_set1_epi8('\n');
            const __m128i quote = _mm_set1_epi8('"');
            std::uint64_t mask = 0;
            for (int part = 0; part < 4; ++part) {
                const __m128i bytes =
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16 * part));
                const __m128i hits = _mm_or_si128(
                    _mm_or_si128(_mm_cmpeq_epi8(bytes, separator), _mm_cmpeq_epi8(bytes, lineFeed)),
                    _mm_cmpeq_epi8(bytes, quote));
                mask |=
                    static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(hits)))
                    << (16 * part);
            }
            return mask;
        }
#endif
        std::uint64_t mask = 0;
        for (std::size_t i = 0; i < size; ++i) {
            const char c = at[i];
            if (c == m_separator || c == '\n' || c == '"') {
                mask |= std::uint64_t{1} << i;
            }
        }
        return mask;
    }

private:
    char m_separator;
};

// For handlers that keep no view past the field they are given.
struct NoPieceViews {
    void PieceStart(std::string_view /*piece*/) {}
    void PieceEnd() {}
};

// Cuts the bytes into records (up to LF outside quotes; a lone CR ends no line here, unlike in the
// book's files) and fields, handing the handler the fields it wants:
//   bool Wants(std::int64_t column, std::size_t& cap, bool& trimLeading)
//   void Field(std::int64_t column, FieldBytes& field)
//   bool LineEnd()  (false stops)
//   void PieceStart(std::string_view piece), void PieceEnd()  (what a view may look into)
// A quote that is still open at the end of the file closes at the end of the line it opened on:
// Finish then names where reading must go on.
template <typename Handler>
class CsvScanner {
public:
    CsvScanner(Handler& handler, std::int64_t lastColumn, char separator)
        : m_handler(handler),
          m_lastColumn(lastColumn),
          m_separator(separator),
          m_structural(separator) {
        BeginField();
    }

    // A record begins even before its first byte: a byte-order mark was there.
    void MarkLineStarted() { m_lineStarted = true; }

    // False once the handler stopped.
    bool Feed(std::string_view piece) {
        const char* const bytes = piece.data();
        const std::size_t size = piece.size();
        m_handler.PieceStart(piece);
        std::size_t pos = 0;  // where the text not yet handed to the field starts
        for (std::size_t block = 0; block < size; block += 64) {
            std::uint64_t mask =
                m_structural.Block(bytes + block, std::min<std::size_t>(64, size - block));
            while (mask != 0) {
                const std::size_t at = block + static_cast<std::size_t>(std::countr_zero(mask));
                mask &= mask - 1;
                if (!Step(bytes, at, pos)) {
                    return false;
                }
            }
        }
        if (pos < size) {
            m_lineStarted = true;
            if (m_state == State::FieldStart) {
                m_state = State::Unquoted;
            } else if (m_state == State::QuoteSeen) {
                m_state = State::AfterQuote;
            }
            Append(std::string_view(bytes + pos, size - pos));
        }
        if (m_wanted) {
            m_field.Hold();
        }
        m_handler.PieceEnd();
        m_fed += size;
        return true;
    }

    // At the end of the bytes. True when reading must go on at `resumeAt` (of the bytes fed): the
    // record that an unclosed quote ran on with ended at that quote's line.
    bool Finish(std::uint64_t& resumeAt) {
        if (m_state == State::Quoted && m_unclosedEnd.set) {
            if (m_wanted) {
                m_field.BackTo(m_unclosedEnd.field);
            }
            resumeAt = m_unclosedEnd.offset;
            m_fed = resumeAt;
            return EndRecord(false);
        }
        if (m_lineStarted) {
            EndRecord(false);
        }
        return false;
    }

    // Records ended so far, a record that spans lines counting once.
    std::uint64_t Records() const { return m_records; }

private:
    enum class State {
        FieldStart,  // nothing of the field seen yet
        Unquoted,
        Quoted,
        QuoteSeen,  // a quote inside a quoted field: a second one makes it a quote character
        AfterQuote,
    };

    void Append(std::string_view text) {
        if (m_wanted) {
            m_field.Append(text);
        }
    }

    // One byte that matters, at `at`; the text before it from `pos` on belongs to the field.
    bool Step(const char* bytes, std::size_t at, std::size_t& pos) {
        const char c = bytes[at];
        m_lineStarted = true;
        switch (m_state) {
            case State::FieldStart:
                if (at == pos && c == '"') {
                    m_state = State::Quoted;
                    m_unclosedEnd.set = false;
                    pos = at + 1;
                    return true;
                }
                m_state = State::Unquoted;
                break;
            case State::Quoted:
                if (c == '"') {
                    Append(std::string_view(bytes + pos, at - pos));
                    pos = at + 1;
                    m_state = State::QuoteSeen;
                } else if (c == '\n') {
                    LineEndInQuotes(bytes, at, pos);
                }
                return true;  // a separator inside quotes is the field's
            case State::QuoteSeen:
                if (at == pos && c == '"') {
                    Append("\"");
                    pos = at + 1;
                    m_state = State::Quoted;
                    return true;
                }
                m_state = State::AfterQuote;
                break;
            case State::Unquoted:
            case State::AfterQuote:
                break;
        }
        if (c == '"') {
            return true;  // an ordinary character outside quotes
        }
        Append(std::string_view(bytes + pos, at - pos));
        pos = at + 1;
        if (c == m_separator) {
            EndField();
            ++m_column;
            BeginField();
            m_state = State::FieldStart;
            return true;
        }
        return EndRecord(true);
    }

    // A line end inside a quoted field becomes one blank. The first one is remembered: should the
    // quote never close, the field and its record end there.
    void LineEndInQuotes(const char* bytes, std::size_t at, std::size_t& pos) {
        std::size_t end = at;
        if (end > pos && bytes[end - 1] == '\r') {
            --end;
        }
        Append(std::string_view(bytes + pos, end - pos));
        if (end == pos && m_wanted) {
            m_field.DropCarriageReturn();  // the CR ended the last piece
        }
        if (!m_unclosedEnd.set) {
            m_unclosedEnd = {true, m_fed + at + 1, m_wanted ? m_field.Here() : FieldBytes::Mark{}};
        }
        Append(" ");
        pos = at + 1;
    }

    void BeginField() {
        std::size_t cap = 0;
        bool trimLeading = false;
        m_wanted = m_column <= m_lastColumn && m_handler.Wants(m_column, cap, trimLeading);
        if (m_wanted) {
            m_field.Start(cap, trimLeading);
        }
    }

    void EndField() {
        if (m_wanted) {
            m_handler.Field(m_column, m_field);
        }
    }

    bool EndRecord(bool lineFeed) {
        if (lineFeed && m_wanted) {
            m_field.DropCarriageReturn();
        }
        EndField();
        m_column = 0;
        m_lineStarted = false;
        m_state = State::FieldStart;
        ++m_records;
        const bool more = m_handler.LineEnd();
        BeginField();
        return more;
    }

    struct UnclosedEnd {
        bool set = false;
        std::uint64_t offset = 0;  // just past the line end
        FieldBytes::Mark field;
    };

    Handler& m_handler;
    std::int64_t m_lastColumn;
    char m_separator;
    StructuralBytes m_structural;
    State m_state = State::FieldStart;
    std::int64_t m_column = 0;
    bool m_wanted = false;
    bool m_lineStarted = false;
    FieldBytes m_field;
    UnclosedEnd m_unclosedEnd;
    std::uint64_t m_fed = 0;  // bytes fed before the current piece
    std::uint64_t m_records = 0;
};

}  // namespace book::csv
