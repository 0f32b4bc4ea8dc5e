#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "book/AddressEntry.h"

class CAddrConfigDoc;

// Reading a book the way the program loads a side, for every command that takes a data file.
namespace cli {

// True when `path` is an existing file the tool may read. Asked before any book call, so that a
// missing or unreadable input is told as such instead of read as an empty book.
bool IsReadableInput(const std::string& path);
// "cannot read \"PATH\": REASON", the reason as the system names it ("Permission denied", "No
// such file or directory", "Is a directory"), for an input IsReadableInput refused.
std::string CannotReadText(const std::string& path);
// "cannot write \"PATH\": REASON" for an output that could not be written: why this user may
// not replace it, as far as the folder and the file tell.
std::string CannotWriteText(const std::string& path);

// Whether the two names lead to one existing file. An output that is one of the inputs is
// refused: the tool never writes what it reads.
bool IsSameFile(const std::string& a, const std::string& b);
// Whether the two names are one name in one folder, whatever lies there (outputs replace names).
bool IsSameName(const std::string& a, const std::string& b);

// ResetGroups, CountEntries to size the entries and ReadBook of the side (no side: both); the
// group table of `doc` is rebuilt from the file. Returns the entries read, in file order.
std::vector<book::AddressEntry> LoadBook(CAddrConfigDoc& doc, const std::string& path,
                                         std::optional<book::Side> side);

// Numbers held by both a mail group and a PC group. Read together, the two sides share one group
// table, so such groups come back with each other's members.
std::vector<std::int32_t> SharedGroupNumbers(const std::vector<book::AddressEntry>& entries);

}  // namespace cli
