#pragma once

#include <optional>
#include <string>

#include "book/AddressEntry.h"

// The per-side working copies of a data file. The book is never edited in place: each side is
// split off into a fresh temporary file, edited there, and joined back by Apply.
//
// A mail copy (side 1) is named "~UAM<random>.tmp" and keeps every line of the source but the PC
// lines; a PC copy (any other side) is named "~UAP<random>.tmp" and keeps every line but the mail
// lines. Lines are told apart by their first eight bytes, whatever their letter case; empty lines
// are dropped and every line kept is ended with CR LF.
//
// Systems of kinds 1 and 2 keep the copies in the product folder of the shared folder; kinds 0 and
// 3 in the system's temp folder (the old fixed "c:\temp" has no counterpart here). Either way a
// TMP variable naming an existing folder takes precedence. A copy is created exclusively and
// readable by its owner only, since it holds the PC groups' passwords.
namespace book {

struct WorkingCopyResult {
    std::optional<std::string> path;  // the copy made
    std::string error;                // why none was made: the path and the reason

    bool Ok() const { return path.has_value(); }
};

inline constexpr const char* kMailCopyPrefix = "~UAM";
inline constexpr const char* kPcCopyPrefix = "~UAP";

// Makes a new working copy of the side. A missing source is first created holding only the
// header, so a first start yields an empty book: on kinds 1 and 2 only when the source is the
// shared data file (which is made as every count and write makes it), elsewhere wherever it is.
// On failure nothing is left behind but that header.
// The header is the edition's.
WorkingCopyResult PrepareWorkingCopy(const std::string& sourcePath, int side, Edition edition);

}  // namespace book
