#pragma once

#include <string>
#include <vector>

#include "book/AddressEntry.h"
#include "book/CsvFile.h"

// The mapping a file's column titles suggest, before the operator changes it.
namespace book {

// The columns to preselect for `titles` (as ReadCsvTitles gives them: unquoted, in the process
// code page). A title that equals, ignoring case and spaces, one of the usual words for a mail
// address (in the interface languages of the program) chooses the address column; likewise for
// the display name (a display-name word before a full-name word before a plain "name") and, in the
// Japanese edition, for the reading that becomes the second name. What no title names keeps the
// default: name column 0, address column 1 (in the Japanese edition second name 1 and address 2),
// column 0 where the default column does not exist, no comment; a second name whose default is the
// address found reads the name column. No titles give no columns (all -1).
CsvColumns GuessCsvColumns(const std::vector<std::string>& titles, Edition edition);

}  // namespace book
