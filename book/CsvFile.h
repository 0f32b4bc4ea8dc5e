#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "book/AddressEntry.h"
#include "book/CsvReadOptions.h"

// Mail destinations read from a CSV file, as a mail program exports them. Fields are separated by
// the separator of the read options (a comma unless chosen otherwise). A field that begins with a
// double quote is quoted: it runs to the next quote that is not doubled, a doubled quote inside is
// one quote, separators and line ends inside belong to it (each line end becomes one blank), and
// what follows the closing quote up to the next separator is kept as it stands; a quote never
// closed ends its field at the end of its line, without the opening quote. Any other field runs
// to the next separator, a quote in it being an ordinary character. The first record holds the
// column titles; a record that spans lines counts as one line. The bytes are read in the character
// set of the read options and converted to the process code page. The functions without read
// options guess them as GuessCsvReadOptions does. The reader keeps at most kCsvFieldBytes of a
// field and reads a line in pieces, so that what it holds follows the rows it keeps, not the file.
namespace book {

// The columns the mapping chose, in this order; -1 for none. A number that matches no field of a
// line leaves its field empty.
struct CsvColumns {
    std::int32_t commentColumn = -1;
    std::int32_t addressColumn = -1;
    std::int32_t nameColumn = -1;
    std::int32_t name2Column = -1;  // read only in the Japanese edition
};

// The most of a field the rows keep, in code-page bytes: well past every limit of the book (16 for
// a name, 64 for an address or a comment), so that the operator sees what was too long. What lies
// beyond is scored as too long and dropped.
inline constexpr std::size_t kCsvFieldBytes = 256;
// The most of a column title shown, inside its quotes.
inline constexpr std::size_t kCsvTitleBytes = 61;
// Columns beyond these are not offered: no mapping program writes so many.
inline constexpr int kMaxCsvColumns = 1000;

// Bytes already in memory, read as a file of those bytes would be, `pieceBytes` at a time (small
// pieces try the reading of lines and fields across pieces).
struct CsvBytes {
    std::string_view bytes;
    std::size_t pieceBytes = 64 * 1024;
};

// Why a file gave nothing, or gave out halfway.
enum class CsvFault {
    None,
    CannotOpen,      // `error` tells why
    NotRegularFile,  // a folder, a FIFO or a device: never read, so never waited on
    ReadFailed,      // `error` tells why; the rows before it were handed on
};

struct CsvStatus {
    CsvFault fault = CsvFault::None;
    int error = 0;           // errno of CannotOpen and ReadFailed
    bool cancelled = false;  // the progress callback stopped the reading

    bool Ok() const { return fault == CsvFault::None; }
};

// Told now and then how many bytes of how many are read; false stops the reading, which then
// returns what it kept so far.
using CsvProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

// Fault scores of a row.
inline constexpr std::int32_t kMinorFault = 1;
inline constexpr std::int32_t kGraveFault = 10;

// The mark a row's score shows: none, "?" for minor faults only, "!" for a grave one.
constexpr const char* FaultMark(std::int32_t checkLevel) {
    return checkLevel == 0 ? "" : checkLevel >= kGraveFault ? "!" : "?";
}

// The character set and separator the file suggests. A byte-order mark decides the character set
// (UTF-8, UTF-16 in either byte order); without one the charset survey of platform/TextEncoding.h
// decides between UTF-8 and the code page, the code page when in doubt. The separator is the one of
// comma, semicolon and tab that splits the title record into the most fields, the comma on a tie.
// The defaults when the file cannot be read; `status`, when given, tells why.
CsvReadOptions GuessCsvReadOptions(const std::string& path, CsvStatus* status = nullptr);
CsvReadOptions GuessCsvReadOptions(CsvBytes bytes);
// The character set alone, and the separator for a character set the operator chose.
CsvEncoding GuessCsvEncoding(const std::string& path, CsvStatus* status = nullptr);
CsvSeparator GuessCsvSeparator(const std::string& path, CsvEncoding encoding,
                               CsvStatus* status = nullptr);

// Fields of the title record, at most kMaxCsvColumns; 0 when the file has no line or cannot be
// opened.
int CountCsvColumns(const std::string& path, const CsvReadOptions& options);
int CountCsvColumns(CsvBytes bytes, const CsvReadOptions& options);
int CountCsvColumns(const std::string& path);
int CountCsvColumns(CsvBytes bytes);

// The titles as the file holds them, one per column: unquoted, in the code page, nothing trimmed,
// each cut to kCsvTitleBytes (never inside a character). Empty when the file has no line or cannot
// be read; `status`, when given, tells which.
std::vector<std::string> ReadCsvTitles(const std::string& path, const CsvReadOptions& options,
                                       CsvStatus* status = nullptr);
std::vector<std::string> ReadCsvTitles(CsvBytes bytes, const CsvReadOptions& options);

// How the title of column `column` is shown: a named column as its title in double quotes, an
// unnamed one as "(" + `unnamedLabel` + " k)" with k the column number.
std::string CsvColumnTitle(std::string_view title, std::size_t column,
                           std::string_view unnamedLabel);

// The column titles as the mapping shows them, CountCsvColumns of them: CsvColumnTitle of each of
// ReadCsvTitles. `unnamedLabel` is in the code page. Empty when the file has no line or cannot be
// read; `status`, when given, tells which.
std::vector<std::string> ReadCsvColumnNames(const std::string& path, const CsvReadOptions& options,
                                            std::string_view unnamedLabel,
                                            CsvStatus* status = nullptr);
std::vector<std::string> ReadCsvColumnNames(CsvBytes bytes, const CsvReadOptions& options,
                                            std::string_view unnamedLabel);
std::vector<std::string> ReadCsvColumnNames(const std::string& path, std::string_view unnamedLabel,
                                            CsvStatus* status = nullptr);
std::vector<std::string> ReadCsvColumnNames(CsvBytes bytes, std::string_view unnamedLabel);

// The lines of the file plus one (an empty file gives 1), a record that spans lines counting
// once; 0 when it cannot be opened.
int CountCsvLines(const std::string& path, const CsvReadOptions& options);
int CountCsvLines(CsvBytes bytes, const CsvReadOptions& options);
int CountCsvLines(const std::string& path);
int CountCsvLines(CsvBytes bytes);

// One kept row as the reader made it; its texts live until the sink returns.
struct CsvRow {
    std::string_view name;
    std::string_view address;
    std::string_view comment;
    std::string_view name2;
    std::int32_t checkLevel = 0;

    // The row as a mail destination of the book, `regNo` 0.
    AddressEntry ToEntry() const;
};

// Takes each kept row in file order; false stops the reading.
using CsvRowSink = std::function<bool(AddressEntry& row)>;
using CsvRowViewSink = std::function<bool(const CsvRow& row)>;

// The data rows whose chosen columns are not all empty, in file order, each as a mail
// destination with its fault score in `checkLevel`: 0 clean, 1 to 9 minor faults (a name or
// second name over 16 bytes, no name), 10 or more a grave fault (a name the display-name rule
// refuses, an address that is missing, over 64 bytes or with refused characters, a field with a
// character the code page cannot hold). `cancelled`, when given, tells whether the progress
// callback stopped the reading. The second name and the Japanese name rule belong to the Japanese
// edition. A field is kept to kCsvFieldBytes; a longer one counts as longer than every limit.
CsvStatus ReadCsvRows(const std::string& path, const CsvReadOptions& options,
                      const CsvColumns& columns, Edition edition, const CsvRowViewSink& sink,
                      const CsvProgress& progress = {});
CsvStatus ReadCsvRows(CsvBytes bytes, const CsvReadOptions& options, const CsvColumns& columns,
                      Edition edition, const CsvRowViewSink& sink);
CsvStatus ReadCsvRows(const std::string& path, const CsvReadOptions& options,
                      const CsvColumns& columns, Edition edition, const CsvRowSink& sink,
                      const CsvProgress& progress = {});
CsvStatus ReadCsvRows(const std::string& path, const CsvColumns& columns, Edition edition,
                      const CsvRowSink& sink, const CsvProgress& progress = {});
CsvStatus ReadCsvRows(CsvBytes bytes, const CsvColumns& columns, Edition edition,
                      const CsvRowSink& sink);

// The same rows collected, for callers that want them all at once.
std::vector<AddressEntry> ReadCsvRows(const std::string& path, const CsvReadOptions& options,
                                      const CsvColumns& columns, Edition edition,
                                      const CsvProgress& progress = {}, bool* cancelled = nullptr);
std::vector<AddressEntry> ReadCsvRows(const std::string& path, const CsvColumns& columns,
                                      Edition edition, const CsvProgress& progress = {},
                                      bool* cancelled = nullptr);

// The first rows the reader keeps, as it keeps them, for a preview of a mapping.
inline constexpr std::size_t kCsvPreviewRows = 5;
std::vector<AddressEntry> ReadCsvPreview(const std::string& path, const CsvReadOptions& options,
                                         const CsvColumns& columns, Edition edition,
                                         CsvStatus* status = nullptr,
                                         std::size_t count = kCsvPreviewRows);
std::vector<AddressEntry> ReadCsvPreview(CsvBytes bytes, const CsvReadOptions& options,
                                         const CsvColumns& columns, Edition edition,
                                         std::size_t count = kCsvPreviewRows);

}  // namespace book
