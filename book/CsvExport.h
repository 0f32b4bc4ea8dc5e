#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "book/AddressEntry.h"

// One side's destinations as a CSV file that the CSV import reads back with its default mapping:
// a title line, then one line per destination (groups are left out), each ended with CR LF. The
// import knows no quoting, so a field holding a comma cannot be written at all.
namespace book {

enum class CsvExportFault {
    None,
    Comma,        // a field holds a comma
    NotCodePage,  // for UTF-8: a field is not text of the code page
};

struct CsvExportResult {
    std::optional<std::string> text;  // the whole file; nothing on a fault
    CsvExportFault fault = CsvExportFault::None;
    std::int32_t regNo = 0;  // the destination at fault
    std::string field;       // the title of its field at fault ("Name", "Mail", ...)
};

// The file's bytes: in the code page as the book holds them, or with `utf8` converted from
// `codePage` to UTF-8 behind the byte-order mark (half-width katakana of the code page can read as
// UTF-8 too: the mark tells the import which it is).
CsvExportResult FormatCsvExport(std::span<const AddressEntry> entries, Side side, Edition edition,
                                std::uint32_t codePage, bool utf8);

}  // namespace book
