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

// Whether the survey of platform/TextEncoding.h finds the bytes after `start` UTF-8.
bool SurveyFindsUtf8(CsvSource& source, std::uint64_t start, bool& utf8) {
    if (!source.Seek(start)) {
        return false;
    }
    platform::TextEncodingSurvey survey(platform::CodePage());
    std::string_view piece;
    while (source.Next(piece)) {
        survey.Feed(piece);
    }
    utf8 = survey.Decide() == platform::TextEncoding::Utf8;
    return source.Status().Ok();
}

constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

// The first few bytes of the source, for its byte-order mark; the source is left anywhere.
std::string FirstBytes(CsvSource& source, std::size_t count) {
    std::string first;
    std::string_view piece;
    while (first.size() < count && source.Next(piece)) {
        first.append(piece.substr(0, count - first.size()));
    }
    return first;
}

// The bytes of the file in the code page or in UTF-8, past a byte-order mark of the character set
// read: UTF-16 is decoded into UTF-8 piece by piece.
class CsvStream {
public:
    template <typename Input>
    bool Open(const Input& input, CsvEncoding encoding) {
        if (!OpenSource(m_source, input)) {
            return false;
        }
        const std::string first = FirstBytes(m_source, 64);
        if (!m_source.Status().Ok()) {
            return false;
        }
        const auto starts = [&first](std::string_view mark) { return first.starts_with(mark); };
        m_utf8 = encoding != CsvEncoding::CodePage;
        m_utf16 = encoding == CsvEncoding::Utf16;
        if (encoding == CsvEncoding::Utf8 && starts(platform::kUtf8ByteOrderMark)) {
            m_start = platform::kUtf8ByteOrderMark.size();
        } else if (m_utf16 && (starts(kUtf16LeMark) || starts(kUtf16BeMark))) {
            m_start = kUtf16LeMark.size();
            m_bigEndian = starts(kUtf16BeMark);
        } else if (m_utf16) {
            // No mark: the order whose high bytes are the zeros of ASCII text.
            std::size_t evenZeros = 0;
            std::size_t oddZeros = 0;
            for (std::size_t i = 0; i < first.size(); ++i) {
                if (first[i] == '\0') {
                    ++(i % 2 == 0 ? evenZeros : oddZeros);
                }
            }
            m_bigEndian = evenZeros > oddZeros;
        }
        m_mark = m_start > 0;
        return Rewind(0);
    }

    // The next decoded bytes; false at the end or on a read error.
    bool Next(std::string_view& piece) {
        for (;;) {
            std::string_view raw;
            if (!m_source.Next(raw)) {
                if (!m_utf16 || m_flushed || !m_source.Status().Ok()) {
                    return false;
                }
                m_flushed = true;
                // A byte left alone at the end is no character.
                const bool odd = (m_source.Done() - m_start) % 2 != 0;
                if (odd && Hand(piece, Decode({}, true))) {
                    return true;
                }
                return false;
            }
            if (Hand(piece, m_utf16 ? Decode(raw, false) : raw)) {
                return true;
            }
        }
    }

    // Back to `offset` bytes of the decoded stream.
    bool Rewind(std::uint64_t offset) {
        m_flushed = false;
        if (!m_utf16) {
            m_skip = 0;
            return m_source.Seek(m_start + offset);
        }
        m_decoder =
            QStringDecoder(m_bigEndian ? QStringConverter::Utf16BE : QStringConverter::Utf16LE);
        m_skip = offset;
        return m_source.Seek(m_start);
    }

    bool ByteOrderMark() const { return m_mark; }
    bool Utf8() const { return m_utf8; }
    std::uint64_t Done() const { return m_source.Done(); }
    std::uint64_t Size() const { return m_source.Size(); }
    const CsvStatus& Status() const { return m_source.Status(); }

private:
    std::string_view Decode(std::string_view raw, bool oddEnd) {
        QString text =
            m_decoder.decode(QByteArrayView(raw.data(), static_cast<qsizetype>(raw.size())));
        if (oddEnd) {
            text += QChar::ReplacementCharacter;
        }
        const QByteArray utf8 = text.toUtf8();
        m_decoded.assign(utf8.constData(), static_cast<std::size_t>(utf8.size()));
        return m_decoded;
    }

    // Hands on what lies past the bytes still to be skipped; false when nothing does.
    bool Hand(std::string_view& piece, std::string_view bytes) {
        const std::size_t skipped =
            static_cast<std::size_t>(std::min<std::uint64_t>(m_skip, bytes.size()));
        m_skip -= skipped;
        bytes.remove_prefix(skipped);
        if (bytes.empty()) {
            return false;
        }
        piece = bytes;
        return true;
    }

    CsvSource m_source;
    bool m_utf8 = false;
    bool m_utf16 = false;
    bool m_bigEndian = false;
    bool m_mark = false;
    bool m_flushed = false;
    std::uint64_t m_start = 0;
    std::uint64_t m_skip = 0;  // decoded bytes still to pass over after a rewind
    QStringDecoder m_decoder;
    std::string m_decoded;
};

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
    LineSplitter(Handler& handler, std::int64_t lastColumn, char separator)
        : m_handler(handler), m_lastColumn(lastColumn), m_separator(separator) {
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
            if (separator == m_separator) {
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
        next(m_comma, m_separator);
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
    char m_separator;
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
    RowHandler(const CsvColumns& columns, bool japanese, LineText& text, const CsvRowViewSink& sink)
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
            more = m_sink(CsvRow{m_entry.name, m_entry.address, m_entry.comment, m_entry.name2,
                                 m_entry.checkLevel});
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
    const CsvRowViewSink& m_sink;
    bool m_titles = true;
    bool m_hasData = false;
    AddressEntry m_entry;
    std::string m_normalized;
    std::string m_cut;
};

// Takes the titles of the first line.
class TitleHandler {
public:
    TitleHandler(LineText& text, std::vector<std::string>& titles)
        : m_text(text), m_titles(titles) {}

    bool Wants(std::int64_t /*column*/, std::size_t& cap, bool& trimLeading) const {
        cap = kRawTitleBytes;
        trimLeading = false;
        return true;
    }

    void Field(std::int64_t /*column*/, FieldBytes& bytes) {
        bool unconvertible = false;
        const std::string_view title = m_text.Field(bytes.Kept(), bytes.Full(), unconvertible);
        m_titles.push_back(CutToBytes(title, kCsvTitleBytes, platform::CodePage()));
    }

    bool LineEnd() { return false; }

private:
    LineText& m_text;
    std::vector<std::string>& m_titles;
};

// Reads the title record with `handler`.
template <typename Input, typename Handler>
bool ReadTitleRecord(const Input& input, const CsvReadOptions& options, Handler& handler,
                     CsvStatus& status) {
    CsvStream stream;
    if (stream.Open(input, options.encoding)) {
        LineSplitter<Handler> splitter(handler, kMaxCsvColumns - 1,
                                       SeparatorChar(options.separator));
        if (stream.ByteOrderMark()) {
            splitter.MarkLineStarted();
        }
        std::string_view piece;
        bool more = true;
        while (more && stream.Next(piece)) {
            more = splitter.Feed(piece);
        }
        if (more && stream.Status().Ok()) {
            splitter.Finish();
        }
    }
    status = stream.Status();
    return status.Ok();
}

// Counts the title record's fields, and keeps nothing of them.
class FieldCounter {
public:
    bool Wants(std::int64_t /*column*/, std::size_t& cap, bool& trimLeading) {
        cap = 0;
        trimLeading = false;
        m_fields += m_done ? 0 : 1;
        return false;
    }
    void Field(std::int64_t /*column*/, FieldBytes& /*bytes*/) {}
    bool LineEnd() {
        m_done = true;
        return false;
    }
    int Fields() const { return m_done ? std::min(m_fields, kMaxCsvColumns) : 0; }

private:
    int m_fields = 0;
    bool m_done = false;
};

template <typename Input>
int CountColumnsOf(const Input& input, const CsvReadOptions& options) {
    FieldCounter counter;
    CsvStatus status;
    ReadTitleRecord(input, options, counter, status);
    return counter.Fields();
}

template <typename Input>
std::vector<std::string> TitlesOf(const Input& input, const CsvReadOptions& options,
                                  CsvStatus* status) {
    std::vector<std::string> titles;
    CsvStatus read;
    LineText text(options.encoding == CsvEncoding::CodePage ? platform::TextEncoding::CodePage
                                                            : platform::TextEncoding::Utf8,
                  platform::CodePage());
    TitleHandler handler(text, titles);
    if (!ReadTitleRecord(input, options, handler, read)) {
        titles.clear();
    }
    if (status != nullptr) {
        *status = read;
    }
    return titles;
}

template <typename Input>
std::vector<std::string> ColumnNamesOf(const Input& input, const CsvReadOptions& options,
                                       std::string_view unnamedLabel, CsvStatus* status) {
    std::vector<std::string> names = TitlesOf(input, options, status);
    for (std::size_t column = 0; column < names.size(); ++column) {
        names[column] = CsvColumnTitle(names[column], column, unnamedLabel);
    }
    return names;
}

template <typename Input>
int CountLinesOf(const Input& input, const CsvReadOptions& options) {
    CsvStream stream;
    if (!stream.Open(input, options.encoding)) {
        return 0;
    }
    std::uint64_t lines = 0;
    char lastByte = '\n';
    std::string_view piece;
    while (stream.Next(piece)) {
        lines += static_cast<std::uint64_t>(std::count(piece.begin(), piece.end(), '\n'));
        lastByte = piece.back();
    }
    if (lastByte != '\n') {
        ++lines;  // a last line without a line end
    }
    return static_cast<int>(std::min<std::uint64_t>(lines, 0x7FFFFFFE)) + 1;
}

template <typename Input>
CsvStatus RowsOf(const Input& input, const CsvReadOptions& options, const CsvColumns& columns,
                 Edition edition, const CsvRowViewSink& sink, const CsvProgress& progress) {
    CsvStream stream;
    if (!stream.Open(input, options.encoding)) {
        return stream.Status();
    }
    LineText text(stream.Utf8() ? platform::TextEncoding::Utf8 : platform::TextEncoding::CodePage,
                  platform::CodePage());
    RowHandler handler(columns, edition == Edition::Japanese, text, sink);
    LineSplitter<RowHandler> splitter(handler, handler.LastColumn(),
                                      SeparatorChar(options.separator));
    if (stream.ByteOrderMark()) {
        splitter.MarkLineStarted();
    }
    CsvStatus status;
    std::uint64_t nextReport = kProgressStep;
    std::string_view piece;
    bool more = true;
    while (more && stream.Next(piece)) {
        more = splitter.Feed(piece);
        if (more && progress && stream.Done() >= nextReport) {
            nextReport = stream.Done() + kProgressStep;
            if (!progress(stream.Done(), stream.Size())) {
                status.cancelled = true;
                more = false;
            }
        }
    }
    if (!stream.Status().Ok()) {
        return stream.Status();
    }
    if (more) {
        splitter.Finish();
    }
    return status;
}

CsvRowViewSink EntrySink(const CsvRowSink& sink) {
    return [&sink](const CsvRow& row) {
        AddressEntry entry = row.ToEntry();
        return sink(entry);
    };
}

template <typename Input>
CsvEncoding EncodingOf(const Input& input, CsvStatus& status) {
    CsvSource source;
    if (!OpenSource(source, input)) {
        status = source.Status();
        return CsvEncoding::CodePage;
    }
    const std::string first = FirstBytes(source, 3);
    CsvEncoding encoding = CsvEncoding::CodePage;
    bool utf8 = false;
    if (first.starts_with(kUtf16LeMark) || first.starts_with(kUtf16BeMark)) {
        encoding = CsvEncoding::Utf16;
    } else if (first.starts_with(platform::kUtf8ByteOrderMark)) {
        encoding = CsvEncoding::Utf8;
    } else if (source.Status().Ok() && SurveyFindsUtf8(source, 0, utf8) && utf8) {
        encoding = CsvEncoding::Utf8;
    }
    status = source.Status();
    return encoding;
}

template <typename Input>
CsvSeparator SeparatorOf(const Input& input, CsvEncoding encoding, CsvStatus& status) {
    CsvSeparator best = CsvSeparator::Comma;
    int most = 0;
    for (const CsvSeparator separator :
         {CsvSeparator::Comma, CsvSeparator::Semicolon, CsvSeparator::Tab}) {
        FieldCounter counter;
        if (!ReadTitleRecord(input, {encoding, separator}, counter, status)) {
            return CsvSeparator::Comma;
        }
        if (counter.Fields() > most) {
            most = counter.Fields();
            best = separator;
        }
    }
    return best;
}

template <typename Input>
CsvReadOptions OptionsOf(const Input& input, CsvStatus& status) {
    CsvReadOptions options;
    options.encoding = EncodingOf(input, status);
    if (status.Ok()) {
        options.separator = SeparatorOf(input, options.encoding, status);
    }
    return status.Ok() ? options : CsvReadOptions{};
}

template <typename Input>
std::vector<AddressEntry> PreviewOf(const Input& input, const CsvReadOptions& options,
                                    const CsvColumns& columns, Edition edition, CsvStatus* status,
                                    std::size_t count) {
    std::vector<AddressEntry> rows;
    CsvStatus read;
    if (count > 0) {
        read = RowsOf(input, options, columns, edition,
                      [&rows, count](const CsvRow& row) {
                          rows.push_back(row.ToEntry());
                          return rows.size() < count;
                      },
                      {});
    }
    if (status != nullptr) {
        *status = read;
    }
    return rows;
}

}  // namespace

AddressEntry CsvRow::ToEntry() const {
    AddressEntry entry;
    entry.name = name;
    entry.address = address;
    entry.comment = comment;
    entry.name2 = name2;
    entry.checkLevel = checkLevel;
    return entry;
}

CsvReadOptions GuessCsvReadOptions(const std::string& path, CsvStatus* status) {
    CsvStatus read;
    const CsvReadOptions options = OptionsOf(path, read);
    if (status != nullptr) {
        *status = read;
    }
    return options;
}
CsvReadOptions GuessCsvReadOptions(CsvBytes bytes) {
    CsvStatus read;
    return OptionsOf(bytes, read);
}

CsvEncoding GuessCsvEncoding(const std::string& path, CsvStatus* status) {
    CsvStatus read;
    const CsvEncoding encoding = EncodingOf(path, read);
    if (status != nullptr) {
        *status = read;
    }
    return read.Ok() ? encoding : CsvEncoding::CodePage;
}

CsvSeparator GuessCsvSeparator(const std::string& path, CsvEncoding encoding, CsvStatus* status) {
    CsvStatus read;
    const CsvSeparator separator = SeparatorOf(path, encoding, read);
    if (status != nullptr) {
        *status = read;
    }
    return separator;
}

int CountCsvColumns(const std::string& path, const CsvReadOptions& options) {
    return CountColumnsOf(path, options);
}
int CountCsvColumns(CsvBytes bytes, const CsvReadOptions& options) {
    return CountColumnsOf(bytes, options);
}
int CountCsvColumns(const std::string& path) {
    return CountColumnsOf(path, GuessCsvReadOptions(path));
}
int CountCsvColumns(CsvBytes bytes) {
    return CountColumnsOf(bytes, GuessCsvReadOptions(bytes));
}

std::vector<std::string> ReadCsvTitles(const std::string& path, const CsvReadOptions& options,
                                       CsvStatus* status) {
    return TitlesOf(path, options, status);
}
std::vector<std::string> ReadCsvTitles(CsvBytes bytes, const CsvReadOptions& options) {
    return TitlesOf(bytes, options, nullptr);
}

std::string CsvColumnTitle(std::string_view title, std::size_t column,
                           std::string_view unnamedLabel) {
    if (title.empty()) {
        return "(" + std::string(unnamedLabel) + " " + std::to_string(column) + ")";
    }
    return "\"" + CutToBytes(title, kCsvTitleBytes, platform::CodePage()) + "\"";
}

std::vector<std::string> ReadCsvColumnNames(const std::string& path, const CsvReadOptions& options,
                                            std::string_view unnamedLabel, CsvStatus* status) {
    return ColumnNamesOf(path, options, unnamedLabel, status);
}
std::vector<std::string> ReadCsvColumnNames(CsvBytes bytes, const CsvReadOptions& options,
                                            std::string_view unnamedLabel) {
    return ColumnNamesOf(bytes, options, unnamedLabel, nullptr);
}
std::vector<std::string> ReadCsvColumnNames(const std::string& path, std::string_view unnamedLabel,
                                            CsvStatus* status) {
    CsvStatus read;
    const CsvReadOptions options = GuessCsvReadOptions(path, &read);
    if (!read.Ok()) {
        if (status != nullptr) {
            *status = read;
        }
        return {};
    }
    return ColumnNamesOf(path, options, unnamedLabel, status);
}
std::vector<std::string> ReadCsvColumnNames(CsvBytes bytes, std::string_view unnamedLabel) {
    return ColumnNamesOf(bytes, GuessCsvReadOptions(bytes), unnamedLabel, nullptr);
}

int CountCsvLines(const std::string& path, const CsvReadOptions& options) {
    return CountLinesOf(path, options);
}
int CountCsvLines(CsvBytes bytes, const CsvReadOptions& options) {
    return CountLinesOf(bytes, options);
}
int CountCsvLines(const std::string& path) {
    return CountLinesOf(path, GuessCsvReadOptions(path));
}
int CountCsvLines(CsvBytes bytes) {
    return CountLinesOf(bytes, GuessCsvReadOptions(bytes));
}

CsvStatus ReadCsvRows(const std::string& path, const CsvReadOptions& options,
                      const CsvColumns& columns, Edition edition, const CsvRowViewSink& sink,
                      const CsvProgress& progress) {
    return RowsOf(path, options, columns, edition, sink, progress);
}
CsvStatus ReadCsvRows(CsvBytes bytes, const CsvReadOptions& options, const CsvColumns& columns,
                      Edition edition, const CsvRowViewSink& sink) {
    return RowsOf(bytes, options, columns, edition, sink, {});
}
CsvStatus ReadCsvRows(const std::string& path, const CsvReadOptions& options,
                      const CsvColumns& columns, Edition edition, const CsvRowSink& sink,
                      const CsvProgress& progress) {
    return RowsOf(path, options, columns, edition, EntrySink(sink), progress);
}
CsvStatus ReadCsvRows(const std::string& path, const CsvColumns& columns, Edition edition,
                      const CsvRowSink& sink, const CsvProgress& progress) {
    CsvStatus status;
    const CsvReadOptions options = GuessCsvReadOptions(path, &status);
    if (!status.Ok()) {
        return status;
    }
    return RowsOf(path, options, columns, edition, EntrySink(sink), progress);
}
CsvStatus ReadCsvRows(CsvBytes bytes, const CsvColumns& columns, Edition edition,
                      const CsvRowSink& sink) {
    return RowsOf(bytes, GuessCsvReadOptions(bytes), columns, edition, EntrySink(sink), {});
}

std::vector<AddressEntry> ReadCsvRows(const std::string& path, const CsvReadOptions& options,
                                      const CsvColumns& columns, Edition edition,
                                      const CsvProgress& progress, bool* cancelled) {
    std::vector<AddressEntry> rows;
    const CsvStatus status = ReadCsvRows(
        path, options, columns, edition,
        [&rows](const CsvRow& row) {
            rows.push_back(row.ToEntry());
            return true;
        },
        progress);
    if (cancelled != nullptr) {
        *cancelled = status.cancelled;
    }
    return rows;
}
std::vector<AddressEntry> ReadCsvRows(const std::string& path, const CsvColumns& columns,
                                      Edition edition, const CsvProgress& progress,
                                      bool* cancelled) {
    return ReadCsvRows(path, GuessCsvReadOptions(path), columns, edition, progress, cancelled);
}

std::vector<AddressEntry> ReadCsvPreview(const std::string& path, const CsvReadOptions& options,
                                         const CsvColumns& columns, Edition edition,
                                         CsvStatus* status, std::size_t count) {
    return PreviewOf(path, options, columns, edition, status, count);
}
std::vector<AddressEntry> ReadCsvPreview(CsvBytes bytes, const CsvReadOptions& options,
                                         const CsvColumns& columns, Edition edition,
                                         std::size_t count) {
    return PreviewOf(bytes, options, columns, edition, nullptr, count);
}

}  // namespace book
