#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "book/AddressEntry.h"

// Mail destinations read from a CSV file, as a mail program exports them. Fields are separated by
// commas with no quoting at all: a double quote is an ordinary character. The first line holds the
// column titles. A file is read as bytes of the process code page, unless it starts with the UTF-8
// byte-order mark or all of its bytes are valid UTF-8 with at least one non-ASCII character: such
// a file is converted to the code page as it is read.
namespace book {

// The columns the mapping chose, in this order; -1 for none. A number that matches no field of a
// line leaves its field empty.
struct CsvColumns {
    std::int32_t commentColumn = -1;
    std::int32_t addressColumn = -1;
    std::int32_t nameColumn = -1;
    std::int32_t name2Column = -1;  // read only in the Japanese edition
};

enum class CsvEncoding {
    CodePage,  // bytes of the process code page, read as they are
    Utf8,      // converted to the process code page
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

// Commas in the first line plus one; 0 when the file has no line or cannot be opened.
int CountCsvColumns(const std::string& path);

// The column titles: a named column as its title in double quotes, nothing trimmed; an unnamed
// one as "(" + `unnamedLabel` + " k)" with k its column number. `unnamedLabel` is in the code
// page. Empty when the file has no line or cannot be opened.
std::vector<std::string> ReadCsvColumnNames(const std::string& path, std::string_view unnamedLabel);

// The lines of the file plus one (an empty file gives 1); 0 when it cannot be opened.
int CountCsvLines(const std::string& path);

// The data rows whose chosen columns are not all empty, in file order, each as a mail
// destination with its fault score in `checkLevel`: 0 clean, 1 to 9 minor faults (a name or
// second name over 16 bytes, no name), 10 or more a grave fault (a name the display-name rule
// refuses, an address that is missing, over 64 bytes or with refused characters, a field with a
// character the code page cannot hold). `cancelled`, when given, tells whether the progress
// callback stopped the reading. The second name and the Japanese name rule belong to the Japanese
// edition.
std::vector<AddressEntry> ReadCsvRows(const std::string& path, const CsvColumns& columns,
                                      Edition edition, const CsvProgress& progress = {},
                                      bool* cancelled = nullptr);

}  // namespace book
