#include "book/CsvFile.h"

#include <algorithm>
#include <functional>
#include <utility>

#include <QString>

#include "book/CsvScanner.h"
#include "book/CsvStream.h"
#include "book/FieldReader.h"
#include "book/UniqueName.h"
#include "platform/CodePageText.h"
#include "platform/MultiByte.h"
#include "platform/ProcessLocale.h"
#include "platform/TextEncoding.h"
#include "validate/CInputCheck.h"

namespace book {
namespace {

using csv::CsvScanner;
using csv::CsvSource;
using csv::CsvStream;
using csv::FieldBytes;

constexpr std::size_t kMaxAddressBytes = 64;
// Progress is told about once per this many bytes.
constexpr std::uint64_t kProgressStep = 1 << 20;
// Raw bytes kept of a field before it is converted and cut: a UTF-8 character may take three
// bytes where the code page takes one, and leading blanks are never kept.
constexpr std::size_t kRawFieldBytes = 4 * kCsvFieldBytes;
constexpr std::size_t kRawTitleBytes = 4 * kCsvTitleBytes;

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

// One text of the row being read: a view into the piece of the file while that lasts, else a copy.
class RowText {
public:
    void Set(std::string_view text, bool stable) {
        if (stable) {
            m_view = text;
        } else {
            m_own.assign(text);
            m_view = m_own;
        }
    }
    // The piece the view looks into goes away.
    void Hold() {
        if (m_view.data() != m_own.data()) {
            m_own.assign(m_view);
            m_view = m_own;
        }
    }
    void Clear() { m_view = {}; }
    std::string_view View() const { return m_view; }
    bool Empty() const { return m_view.empty(); }

private:
    std::string_view m_view;
    std::string m_own;
};

// Scores each data line into a row and hands on the rows whose chosen columns are not all empty.
class RowHandler {
public:
    RowHandler(const CsvColumns& columns, bool japanese, LineText& text, const CsvRowViewSink& sink)
        : m_columns(columns),
          m_name2Column(japanese ? columns.name2Column : -1),
          m_text(text),
          m_check(japanese ? platform::kLanguageJapanese : platform::kLanguageEnglish),
          // Only the full-width space of a double-byte code page has anything to normalise.
          m_mayHoldWideSpace(platform::IsDoubleByteCodePage(platform::CodePage())),
          m_sink(sink) {}

    std::int64_t LastColumn() const {
        return std::max({m_columns.nameColumn, m_columns.addressColumn, m_columns.commentColumn,
                         m_name2Column});
    }

    void PieceStart(std::string_view piece) { m_piece = piece; }
    void PieceEnd() {
        for (RowText& text : m_row) {
            text.Hold();
        }
        m_piece = {};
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
        std::string_view field = raw;
        if (m_mayHoldWideSpace && raw.find('\x81') != std::string_view::npos) {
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
        const std::less_equal<const char*> notAfter;
        const bool stable = notAfter(m_piece.data(), field.data()) &&
                            notAfter(field.data() + field.size(), m_piece.data() + m_piece.size());
        m_hasData = true;
        if (unconvertible) {
            m_checkLevel += kGraveFault;
        }
        if (targets.name) {
            m_row[kName].Set(field, stable);
            if (m_check.IsValidDisplayName(field) == 0) {
                m_checkLevel += kGraveFault;
            }
            if (tooLong || field.size() > kMaxNameBytes) {
                m_checkLevel += kMinorFault;
            }
        }
        if (targets.address) {
            m_row[kAddress].Set(field, stable);
            if (m_check.IsValidMailChars(field) == 0 || tooLong ||
                field.size() > kMaxAddressBytes) {
                m_checkLevel += kGraveFault;
            }
        }
        if (targets.comment) {
            m_row[kComment].Set(field, stable);
        }
        if (targets.name2) {
            m_row[kName2].Set(field, stable);
            if (tooLong || field.size() > kMaxNameBytes) {
                m_checkLevel += kMinorFault;
            }
        }
    }

    bool LineEnd() {
        bool more = true;
        if (m_titles) {
            m_titles = false;  // the first line holds the titles
        } else if (m_hasData) {
            if (m_row[kName].Empty()) {
                m_checkLevel += kMinorFault;
            }
            if (m_row[kAddress].Empty()) {
                m_checkLevel += kGraveFault;
            }
            more = m_sink(CsvRow{m_row[kName].View(), m_row[kAddress].View(),
                                 m_row[kComment].View(), m_row[kName2].View(), m_checkLevel});
        }
        for (RowText& text : m_row) {
            text.Clear();
        }
        m_checkLevel = 0;
        m_hasData = false;
        return more;
    }

private:
    enum { kName, kAddress, kComment, kName2, kTexts };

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
    const bool m_mayHoldWideSpace;
    const CsvRowViewSink& m_sink;
    std::string_view m_piece;
    bool m_titles = true;
    bool m_hasData = false;
    RowText m_row[kTexts];
    std::int32_t m_checkLevel = 0;
    std::string m_normalized;
    std::string m_cut;
};

// Takes the titles of the first line.
class TitleHandler : public csv::NoPieceViews {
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

// Feeds the whole file to the scanner, and goes back where a quote that never closed ended its
// record. `piece` is told after each piece; false from it stops, as from the handler.
template <typename Handler, typename AfterPiece>
void Scan(CsvStream& stream, CsvScanner<Handler>& scanner, AfterPiece afterPiece) {
    if (stream.ByteOrderMark()) {
        scanner.MarkLineStarted();
    }
    for (;;) {
        std::string_view piece;
        bool more = true;
        while (more && stream.Next(piece)) {
            more = scanner.Feed(piece) && afterPiece();
        }
        std::uint64_t resumeAt = 0;
        if (!more || !stream.Status().Ok() || !scanner.Finish(resumeAt) ||
            !stream.Rewind(resumeAt)) {
            return;
        }
    }
}

// Reads the title record with `handler`.
template <typename Input, typename Handler>
bool ReadTitleRecord(const Input& input, const CsvReadOptions& options, Handler& handler,
                     CsvStatus& status) {
    CsvStream stream;
    if (stream.Open(input, options.encoding)) {
        CsvScanner<Handler> scanner(handler, kMaxCsvColumns - 1, SeparatorChar(options.separator));
        Scan(stream, scanner, [] { return true; });
    }
    status = stream.Status();
    return status.Ok();
}

// Counts the title record's fields, and keeps nothing of them.
class FieldCounter : public csv::NoPieceViews {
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

// Wants no field: only the records are counted.
class NoFields : public csv::NoPieceViews {
public:
    bool Wants(std::int64_t /*column*/, std::size_t& /*cap*/, bool& /*trimLeading*/) {
        return false;
    }
    void Field(std::int64_t /*column*/, FieldBytes& /*bytes*/) {}
    bool LineEnd() { return true; }
};

template <typename Input>
int CountLinesOf(const Input& input, const CsvReadOptions& options) {
    CsvStream stream;
    if (!stream.Open(input, options.encoding)) {
        return 0;
    }
    NoFields none;
    CsvScanner<NoFields> scanner(none, -1, SeparatorChar(options.separator));
    Scan(stream, scanner, [] { return true; });
    return static_cast<int>(std::min<std::uint64_t>(scanner.Records(), 0x7FFFFFFE)) + 1;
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
    CsvScanner<RowHandler> scanner(handler, handler.LastColumn(), SeparatorChar(options.separator));
    CsvStatus status;
    std::uint64_t nextReport = kProgressStep;
    Scan(stream, scanner, [&] {
        if (progress && stream.Done() >= nextReport) {
            nextReport = stream.Done() + kProgressStep;
            if (!progress(stream.Done(), stream.Size())) {
                status.cancelled = true;
                return false;
            }
        }
        return true;
    });
    return stream.Status().Ok() ? status : stream.Status();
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
    const CsvEncoding encoding =
        source.Open(input) ? csv::SurveyEncoding(source) : CsvEncoding::CodePage;
    status = source.Status();
    return status.Ok() ? encoding : CsvEncoding::CodePage;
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
