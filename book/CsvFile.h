#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "book/AddressEntry.h"

// Mail destinations read from a CSV file, as a mail program exports them. Fields are separated by
// commas with no quoting at all: a double quote is an ordinary character. The first line holds the
// column titles. A file is read as bytes of the process code page, unless it starts with the UTF-8
// byte-order mark or the charset survey (platform/TextEncoding.h) finds it UTF-8: such a file is
// converted to the code page as it is read. The reader keeps at most kCsvFieldBytes of a field
// and reads a line in pieces, so that what it holds follows the rows it keeps, not the file.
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

// Commas in the first line plus one, at most kMaxCsvColumns; 0 when the file has no line or
// cannot be opened.
int CountCsvColumns(const std::string& path);
int CountCsvColumns(CsvBytes bytes);

// The column titles, CountCsvColumns of them: a named column as its title (at most kCsvTitleBytes,
// never a split character) in double quotes, nothing trimmed; an unnamed one as "(" +
// `unnamedLabel` + " k)" with k its column number. `unnamedLabel` is in the code page. Empty when
// the file has no line or cannot be read; `status`, when given, tells which.
std::vector<std::string> ReadCsvColumnNames(const std::string& path, std::string_view unnamedLabel,
                                            CsvStatus* status = nullptr);
std::vector<std::string> ReadCsvColumnNames(CsvBytes bytes, std::string_view unnamedLabel);

// The lines of the file plus one (an empty file gives 1); 0 when it cannot be opened.
int CountCsvLines(const std::string& path);
int CountCsvLines(CsvBytes bytes);

// Takes each kept row in file order; false stops the reading.
using CsvRowSink = std::function<bool(AddressEntry& row)>;

// The data rows whose chosen columns are not all empty, in file order, each as a mail
// destination with its fault score in `checkLevel`: 0 clean, 1 to 9 minor faults (a name or
// second name over 16 bytes, no name), 10 or more a grave fault (a name the display-name rule
// refuses, an address that is missing, over 64 bytes or with refused characters, a field with a
// character the code page cannot hold). `cancelled`, when given, tells whether the progress
// callback stopped the reading. The second name and the Japanese name rule belong to the Japanese
// edition. A field is kept to kCsvFieldBytes; a longer one counts as longer than every limit.
CsvStatus ReadCsvRows(const std::string& path, const CsvColumns& columns, Edition edition,
                      const CsvRowSink& sink, const CsvProgress& progress = {});
CsvStatus ReadCsvRows(CsvBytes bytes, const CsvColumns& columns, Edition edition,
                      const CsvRowSink& sink);

// The same rows collected, for callers that want them all at once.
std::vector<AddressEntry> ReadCsvRows(const std::string& path, const CsvColumns& columns,
                                      Edition edition, const CsvProgress& progress = {},
                                      bool* cancelled = nullptr);

}  // namespace book
