#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <QStringDecoder>

#include "book/CsvFile.h"

// The bytes of a CSV file as its reader sees them (a part of CsvFile.cpp, not for other callers).
namespace book::csv {

// The bytes of a file or of memory in pieces of at most a buffer's size. Only a regular file
// opens: a FIFO or a folder named *.csv must not stall or fail the reading halfway.
class CsvSource {
public:
    CsvSource() = default;
    CsvSource(const CsvSource&) = delete;
    CsvSource& operator=(const CsvSource&) = delete;
    ~CsvSource();

    bool Open(const std::string& path);
    bool Open(CsvBytes bytes);

    // The next bytes; false at the end or on a read error, which Status() then tells.
    bool Next(std::string_view& piece);
    // Back to `offset` bytes from the start.
    bool Seek(std::uint64_t offset);

    std::uint64_t Done() const { return m_done; }
    std::uint64_t Size() const { return m_size; }
    const CsvStatus& Status() const { return m_status; }

private:
    int m_fd = -1;
    std::string_view m_memory;
    std::size_t m_memoryPiece = 0;
    std::vector<char> m_buffer;
    std::uint64_t m_done = 0;
    std::uint64_t m_size = 0;
    CsvStatus m_status;
};

// The character set the bytes themselves name or show: a byte-order mark, else the charset survey.
CsvEncoding SurveyEncoding(CsvSource& source);

// The bytes of the file in the code page or in UTF-8, past a byte-order mark of the character set
// read: UTF-16 is decoded into UTF-8 piece by piece.
class CsvStream {
public:
    template <typename Input>
    bool Open(const Input& input, CsvEncoding encoding) {
        return m_source.Open(input) && Start(encoding);
    }

    // The next bytes; false at the end or on a read error.
    bool Next(std::string_view& piece);
    // Back to `offset` bytes of what Next handed on.
    bool Rewind(std::uint64_t offset);

    // A byte-order mark began the file: its first line has begun even when nothing follows.
    bool ByteOrderMark() const { return m_start > 0; }
    // The bytes handed on are UTF-8, to be converted to the code page.
    bool Utf8() const { return m_utf8; }
    // Of the file's own bytes.
    std::uint64_t Done() const { return m_source.Done(); }
    std::uint64_t Size() const { return m_source.Size(); }
    const CsvStatus& Status() const { return m_source.Status(); }

private:
    bool Start(CsvEncoding encoding);
    std::string_view Decode(std::string_view raw, bool oddEnd);
    bool Hand(std::string_view& piece, std::string_view bytes);

    CsvSource m_source;
    bool m_utf8 = false;
    bool m_utf16 = false;
    bool m_bigEndian = false;
    bool m_flushed = false;
    std::uint64_t m_start = 0;  // the byte-order mark's bytes
    std::uint64_t m_skip = 0;   // decoded bytes still to pass over after a rewind
    QStringDecoder m_decoder;
    std::string m_decoded;
};

}  // namespace book::csv
