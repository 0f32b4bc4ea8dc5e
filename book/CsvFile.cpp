#include "book/CsvFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include <QString>

#include "book/FieldReader.h"
#include "book/UniqueName.h"
#include "platform/CodePageText.h"
#include "platform/ProcessLocale.h"
#include "platform/TextEncoding.h"
#include "validate/CInputCheck.h"

namespace book {
namespace {

constexpr std::size_t kMaxAddressBytes = 64;
// Progress is told about once per this many bytes.
constexpr std::uint64_t kProgressStep = 1 << 20;
constexpr std::size_t kPieceBytes = 64 * 1024;
// Raw bytes kept of a field before it is converted and cut: a UTF-8 character may take three
// bytes where the code page takes one, and leading blanks are never kept.
constexpr std::size_t kRawFieldBytes = 4 * kCsvFieldBytes;
constexpr std::size_t kRawTitleBytes = 4 * kCsvTitleBytes;

bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The bytes of a file or of memory in pieces of at most a buffer's size. Only a regular file
// opens: a FIFO or a folder named *.csv must not stall or fail the reading halfway.
class CsvSource {
public:
    CsvSource() = default;
    CsvSource(const CsvSource&) = delete;
    CsvSource& operator=(const CsvSource&) = delete;
    ~CsvSource() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }

    bool Open(const std::string& path) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) {
            m_status = {.fault = CsvFault::CannotOpen, .error = errno};
            return false;
        }
        struct stat info {};
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            m_status = {.fault = CsvFault::NotRegularFile,
                        .error = S_ISDIR(info.st_mode) ? EISDIR : 0};
            ::close(fd);
            return false;
        }
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        m_fd = fd;
        m_size = static_cast<std::uint64_t>(info.st_size);
        m_buffer.resize(kPieceBytes);
        return true;
    }

    void Use(CsvBytes bytes) {
        m_memory = bytes.bytes;
        m_memoryPiece = std::max<std::size_t>(bytes.pieceBytes, 1);
        m_size = bytes.bytes.size();
    }

    // The next bytes; false at the end or on a read error, which Status() then tells.
    bool Next(std::string_view& piece) {
        if (m_fd < 0) {
            if (m_done >= m_memory.size()) {
                return false;
            }
            piece = m_memory.substr(static_cast<std::size_t>(m_done), m_memoryPiece);
            m_done += piece.size();
            return true;
        }
        for (;;) {
            const ssize_t got = ::read(m_fd, m_buffer.data(), m_buffer.size());
            if (got > 0) {
                piece = std::string_view(m_buffer.data(), static_cast<std::size_t>(got));
                m_done += static_cast<std::uint64_t>(got);
                return true;
            }
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                m_status = {.fault = CsvFault::ReadFailed, .error = errno};
            }
            return false;
        }
    }

    // Back to `offset` bytes from the start.
    bool Seek(std::uint64_t offset) {
        if (m_fd >= 0 && ::lseek(m_fd, static_cast<off_t>(offset), SEEK_SET) < 0) {
            m_status = {.fault = CsvFault::ReadFailed, .error = errno};
            return false;
        }
        m_done = offset;
        return true;
    }

    std::uint64_t Done() const { return m_done; }
    std::uint64_t Size() const { return m_size; }
    const CsvStatus& Status() const { return m_status; }

private:
    int m_fd = -1;
    std::string_view m_memory;
    std::size_t m_memoryPiece = kPieceBytes;
    std::vector<char> m_buffer;
    std::uint64_t m_done = 0;
    std::uint64_t m_size = 0;
    CsvStatus m_status;
};

bool OpenSource(CsvSource& source, const std::string& path) {
    return source.Open(path);
}
bool OpenSource(CsvSource& source, CsvBytes bytes) {
    source.Use(bytes);
    return true;
}

// Reads the whole file once to tell how its bytes are read, and goes back to its first line,
// past a byte-order mark.
bool Survey(CsvSource& source, platform::TextEncoding& encoding, bool& byteOrderMark) {
    platform::TextEncodingSurvey survey(platform::CodePage());
    std::string_view piece;
    while (!survey.HasByteOrderMark() && source.Next(piece)) {
        survey.Feed(piece);
    }
    if (!source.Status().Ok()) {
        return false;
    }
    encoding = survey.Decide();
    byteOrderMark = survey.HasByteOrderMark();
    return source.Seek(byteOrderMark ? platform::kUtf8ByteOrderMark.size() : 0);
}

// One field as the reader keeps it: leading blanks dropped when asked, at most `cap` bytes, and
// whether anything but blanks lay beyond.
class FieldBytes {
public:
    void Start(std::size_t cap, bool trimLeading) {
        m_kept.clear();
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
        const std::size_t room = m_cap - std::min(m_cap, m_kept.size());
        m_kept.append(bytes.substr(0, room));
        m_lastKept = bytes.size() <= room;
        if (!m_lastKept && !m_beyond) {
            const std::string_view rest = bytes.substr(room);
            m_beyond = !std::all_of(rest.begin(), rest.end(), IsBlank);
        }
    }

    // The line's end: the CR of a CR LF is no part of the field.
    void EndLine() {
        if (m_lastKept && !m_kept.empty() && m_kept.back() == '\r') {
            m_kept.pop_back();
        }
    }

    std::string_view Kept() const { return m_kept; }
    bool Full() const { return m_kept.size() >= m_cap; }
    bool Beyond() const { return m_beyond; }

private:
    std::string m_kept;
    std::size_t m_cap = 0;
    bool m_skipping = false;
    bool m_beyond = false;
    bool m_lastKept = false;
};

// Cuts the bytes into lines (up to LF; a lone CR ends no line here, unlike in the book's files) and
// fields, handing the handler the fields it wants:
//   bool Wants(std::int64_t column, std::size_t& cap, bool& trimLeading)
//   void Field(std::int64_t column, FieldBytes& field)
//   bool LineEnd()  (false stops)
// Past the last column it wants, the rest of a line is only searched for its end.
template <typename Handler>
class LineSplitter {
public:
    LineSplitter(Handler& handler, std::int64_t lastColumn)
        : m_handler(handler), m_lastColumn(lastColumn) {
        BeginField();
    }

    // A line begins even before its first byte: a byte-order mark was there.
    void MarkLineStarted() { m_lineStarted = true; }

    // False once the handler stopped.
    bool Feed(std::string_view piece) {
        m_comma = nullptr;
        m_lineEnd = nullptr;
        m_end = piece.data() + piece.size();
        while (!piece.empty()) {
            m_lineStarted = true;
            if (m_column > m_lastColumn) {
                const std::size_t end = piece.find('\n');
                if (end == std::string_view::npos) {
                    return true;
                }
                piece.remove_prefix(end + 1);
                if (!EndLine(true)) {
                    return false;
                }
                continue;
            }
            const std::size_t stop = NextSeparator(piece);
            if (m_wanted) {
                m_field.Append(piece.substr(0, stop));
            }
            if (stop == piece.size()) {
                return true;
            }
            const char separator = piece[stop];
            piece.remove_prefix(stop + 1);
            if (separator == ',') {
                EndField();
                ++m_column;
                BeginField();
            } else if (!EndLine(true)) {
                return false;
            }
        }
        return true;
    }

    // The last line, when it has no line end.
    bool Finish() { return !m_lineStarted || EndLine(false); }

private:
    // Where the next comma or line end of the piece is; each is searched once per piece, not once
    // per field.
    std::size_t NextSeparator(std::string_view piece) {
        const auto next = [&piece, this](const char*& at, char separator) {
            if (at == nullptr || at < piece.data()) {
                const void* found = std::memchr(piece.data(), separator, piece.size());
                at = found != nullptr ? static_cast<const char*>(found) : m_end;
            }
        };
        next(m_comma, ',');
        next(m_lineEnd, '\n');
        return static_cast<std::size_t>(std::min(m_comma, m_lineEnd) - piece.data());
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

    bool EndLine(bool lineFeed) {
        if (m_column <= m_lastColumn) {
            if (lineFeed && m_wanted) {
                m_field.EndLine();
            }
            EndField();
        }
        m_column = 0;
        m_lineStarted = false;
        const bool more = m_handler.LineEnd();
        BeginField();
        return more;
    }

    Handler& m_handler;
    std::int64_t m_lastColumn;
    std::int64_t m_column = 0;
    bool m_wanted = false;
    bool m_lineStarted = false;
    FieldBytes m_field;
    const char* m_comma = nullptr;
    const char* m_lineEnd = nullptr;
    const char* m_end = nullptr;
};

// UTF-8 text in the code page. A character the code page cannot hold becomes '?', and
// `unconvertible` is set.
std::string Utf8ToCodePage(std::string_view utf8, std::uint32_t codePage, bool& unconvertible) {
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    if (std::optional<std::string> bytes = platform::EncodeCodePage(text, codePage)) {
        return std::move(*bytes);
    }
    unconvertible = true;
    std::string out;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype units = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const std::optional<std::string> one =
            platform::EncodeCodePage(text.mid(i, units), codePage);
        out += one ? *one : std::string("?");
        i += units;
    }
    return out;
}

// The field's text as the code page holds it.
class LineText {
public:
    LineText(platform::TextEncoding encoding, std::uint32_t codePage)
        : m_utf8(encoding == platform::TextEncoding::Utf8), m_codePage(codePage) {}

    // The field in the code page; `unconvertible` set when a character had no place in it. A
    // field cut at `full` may end inside a UTF-8 character, which is then left out.
    std::string_view Field(std::string_view raw, bool full, bool& unconvertible) {
        unconvertible = false;
        if (!m_utf8 || !platform::HasNonAscii(raw)) {
            return raw;
        }
        m_converted =
            Utf8ToCodePage(full ? platform::WholeUtf8(raw) : raw, m_codePage, unconvertible);
        return m_converted;
    }

private:
    bool m_utf8;
    std::uint32_t m_codePage;
    std::string m_converted;
};

struct Targets {
    bool name = false;
    bool address = false;
    bool comment = false;
    bool name2 = false;

    bool Any() const { return name || address || comment || name2; }
};

// Scores each data line into a row and hands on the rows whose chosen columns are not all empty.
class RowHandler {
public:
    RowHandler(const CsvColumns& columns, bool japanese, LineText& text, const CsvRowSink& sink)
        : m_columns(columns),
          m_name2Column(japanese ? columns.name2Column : -1),
          m_text(text),
          m_check(japanese ? platform::kLanguageJapanese : platform::kLanguageEnglish),
          m_sink(sink) {}

    std::int64_t LastColumn() const {
        return std::max({m_columns.nameColumn, m_columns.addressColumn, m_columns.commentColumn,
                         m_name2Column});
    }

    bool Wants(std::int64_t column, std::size_t& cap, bool& trimLeading) const {
        cap = kRawFieldBytes;
        trimLeading = true;
        return TargetsOf(column).Any();
    }

    void Field(std::int64_t column, FieldBytes& bytes) {
        const Targets targets = TargetsOf(column);
        bool unconvertible = false;
        const std::string_view raw = m_text.Field(bytes.Kept(), bytes.Full(), unconvertible);
        // Only a text with the lead byte of a full-width space has anything to normalise.
        std::string_view field = raw;
        if (raw.find('\x81') != std::string_view::npos) {
            m_normalized = CInputCheck::NormalizeSpaces(raw);
            field = m_normalized;
        }
        field = TrimSpaces(field);
        // Longer than kept: longer than every limit, whatever the part kept holds.
        const bool tooLong = bytes.Beyond() || field.size() > kCsvFieldBytes;
        if (field.size() > kCsvFieldBytes) {
            m_cut = CutToBytes(field, kCsvFieldBytes, platform::CodePage());
            field = m_cut;
        }
        if (field.empty()) {
            return;
        }
        m_hasData = true;
        if (unconvertible) {
            m_entry.checkLevel += kGraveFault;
        }
        if (targets.name) {
            m_entry.name = field;
            if (m_check.IsValidDisplayName(field) == 0) {
                m_entry.checkLevel += kGraveFault;
            }
            if (tooLong || field.size() > kMaxNameBytes) {
                m_entry.checkLevel += kMinorFault;
            }
        }
        if (targets.address) {
            m_entry.address = field;
            if (m_check.IsValidMailChars(field) == 0 || tooLong ||
                field.size() > kMaxAddressBytes) {
                m_entry.checkLevel += kGraveFault;
            }
        }
        if (targets.comment) {
            m_entry.comment = field;
        }
        if (targets.name2) {
            m_entry.name2 = field;
            if (tooLong || field.size() > kMaxNameBytes) {
                m_entry.checkLevel += kMinorFault;
            }
        }
    }

    bool LineEnd() {
        bool more = true;
        if (m_titles) {
            m_titles = false;  // the first line holds the titles
        } else if (m_hasData) {
            if (m_entry.name.empty()) {
                m_entry.checkLevel += kMinorFault;
            }
            if (m_entry.address.empty()) {
                m_entry.checkLevel += kGraveFault;
            }
            more = m_sink(m_entry);
        }
        m_entry = AddressEntry{};
        m_hasData = false;
        return more;
    }

private:
    Targets TargetsOf(std::int64_t column) const {
        if (m_titles) {
            return {};
        }
        return {column == m_columns.nameColumn, column == m_columns.addressColumn,
                column == m_columns.commentColumn, column == m_name2Column};
    }

    const CsvColumns& m_columns;
    std::int32_t m_name2Column;
    LineText& m_text;
    const CInputCheck m_check;
    const CsvRowSink& m_sink;
    bool m_titles = true;
    bool m_hasData = false;
    AddressEntry m_entry;
    std::string m_normalized;
    std::string m_cut;
};

// Takes the titles of the first line.
class TitleHandler {
public:
    TitleHandler(LineText& text, std::string_view unnamedLabel, std::vector<std::string>& names)
        : m_text(text), m_unnamedLabel(unnamedLabel), m_names(names) {}

    bool Wants(std::int64_t /*column*/, std::size_t& cap, bool& trimLeading) const {
        cap = kRawTitleBytes;
        trimLeading = false;
        return true;
    }

    void Field(std::int64_t /*column*/, FieldBytes& bytes) {
        bool unconvertible = false;
        const std::string_view title = m_text.Field(bytes.Kept(), bytes.Full(), unconvertible);
        if (title.empty()) {
            m_names.push_back("(" + std::string(m_unnamedLabel) + " " +
                              std::to_string(m_names.size()) + ")");
        } else {
            m_names.push_back("\"" + CutToBytes(title, kCsvTitleBytes, platform::CodePage()) +
                              "\"");
        }
    }

    bool LineEnd() { return false; }

private:
    LineText& m_text;
    std::string_view m_unnamedLabel;
    std::vector<std::string>& m_names;
};

template <typename Input>
int CountColumnsOf(const Input& input) {
    CsvSource source;
    if (!OpenSource(source, input)) {
        return 0;
    }
    std::string_view piece;
    std::int64_t commas = 0;
    bool any = false;
    while (source.Next(piece)) {
        any = true;
        const std::size_t end = piece.find('\n');
        commas += std::count(
            piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(std::min(end, piece.size())),
            ',');
        if (end != std::string_view::npos || commas >= kMaxCsvColumns) {
            break;
        }
    }
    return any ? static_cast<int>(std::min<std::int64_t>(commas + 1, kMaxCsvColumns)) : 0;
}

template <typename Input>
std::vector<std::string> ColumnNamesOf(const Input& input, std::string_view unnamedLabel,
                                       CsvStatus* status) {
    CsvSource source;
    std::vector<std::string> names;
    platform::TextEncoding encoding = platform::TextEncoding::CodePage;
    bool byteOrderMark = false;
    if (OpenSource(source, input) && Survey(source, encoding, byteOrderMark)) {
        LineText text(encoding, platform::CodePage());
        TitleHandler handler(text, unnamedLabel, names);
        LineSplitter<TitleHandler> splitter(handler, kMaxCsvColumns - 1);
        if (byteOrderMark) {
            splitter.MarkLineStarted();
        }
        std::string_view piece;
        bool more = true;
        while (more && source.Next(piece)) {
            more = splitter.Feed(piece);
        }
        if (more && source.Status().Ok()) {
            splitter.Finish();
        }
    }
    if (!source.Status().Ok()) {
        names.clear();
    }
    if (status != nullptr) {
        *status = source.Status();
    }
    return names;
}

template <typename Input>
int CountLinesOf(const Input& input) {
    CsvSource source;
    if (!OpenSource(source, input)) {
        return 0;
    }
    std::uint64_t lines = 0;
    char lastByte = '\n';
    std::string_view piece;
    while (source.Next(piece)) {
        lines += static_cast<std::uint64_t>(std::count(piece.begin(), piece.end(), '\n'));
        lastByte = piece.back();
    }
    if (lastByte != '\n') {
        ++lines;  // a last line without a line end
    }
    return static_cast<int>(std::min<std::uint64_t>(lines, 0x7FFFFFFE)) + 1;
}

template <typename Input>
CsvStatus RowsOf(const Input& input, const CsvColumns& columns, Edition edition,
                 const CsvRowSink& sink, const CsvProgress& progress) {
    CsvSource source;
    platform::TextEncoding encoding = platform::TextEncoding::CodePage;
    bool byteOrderMark = false;
    if (!OpenSource(source, input) || !Survey(source, encoding, byteOrderMark)) {
        return source.Status();
    }
    LineText text(encoding, platform::CodePage());
    RowHandler handler(columns, edition == Edition::Japanese, text, sink);
    LineSplitter<RowHandler> splitter(handler, handler.LastColumn());
    if (byteOrderMark) {
        splitter.MarkLineStarted();
    }
    CsvStatus status;
    std::uint64_t nextReport = kProgressStep;
    std::string_view piece;
    bool more = true;
    while (more && source.Next(piece)) {
        more = splitter.Feed(piece);
        if (more && progress && source.Done() >= nextReport) {
            nextReport = source.Done() + kProgressStep;
            if (!progress(source.Done(), source.Size())) {
                status.cancelled = true;
                more = false;
            }
        }
    }
    if (!source.Status().Ok()) {
        return source.Status();
    }
    if (more) {
        splitter.Finish();
    }
    return status;
}

}  // namespace

int CountCsvColumns(const std::string& path) {
    return CountColumnsOf(path);
}
int CountCsvColumns(CsvBytes bytes) {
    return CountColumnsOf(bytes);
}

std::vector<std::string> ReadCsvColumnNames(const std::string& path, std::string_view unnamedLabel,
                                            CsvStatus* status) {
    return ColumnNamesOf(path, unnamedLabel, status);
}
std::vector<std::string> ReadCsvColumnNames(CsvBytes bytes, std::string_view unnamedLabel) {
    return ColumnNamesOf(bytes, unnamedLabel, nullptr);
}

int CountCsvLines(const std::string& path) {
    return CountLinesOf(path);
}
int CountCsvLines(CsvBytes bytes) {
    return CountLinesOf(bytes);
}

CsvStatus ReadCsvRows(const std::string& path, const CsvColumns& columns, Edition edition,
                      const CsvRowSink& sink, const CsvProgress& progress) {
    return RowsOf(path, columns, edition, sink, progress);
}
CsvStatus ReadCsvRows(CsvBytes bytes, const CsvColumns& columns, Edition edition,
                      const CsvRowSink& sink) {
    return RowsOf(bytes, columns, edition, sink, {});
}

std::vector<AddressEntry> ReadCsvRows(const std::string& path, const CsvColumns& columns,
                                      Edition edition, const CsvProgress& progress,
                                      bool* cancelled) {
    std::vector<AddressEntry> rows;
    const CsvStatus status = ReadCsvRows(
        path, columns, edition,
        [&rows](AddressEntry& row) {
            rows.push_back(std::move(row));
            return true;
        },
        progress);
    if (cancelled != nullptr) {
        *cancelled = status.cancelled;
    }
    return rows;
}

}  // namespace book
