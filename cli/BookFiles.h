#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "book/AddressEntry.h"
#include "book/BookText.h"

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

// Reads the book in one pass: the side's entries (no side: both sides', in file order) and every
// member line into the groups, as the program reads a book into an empty group table. Only the
// input is read: the machine's shared book is never made.
void ReadBookText(const std::string& path, std::optional<book::Side> side, book::Edition edition,
                  book::BookText& text);

// Numbers held by both a mail group and a PC group. Read together, the two sides share one group
// table, so such groups come back with each other's members.
std::vector<std::int32_t> SharedGroupNumbers(std::span<const book::EntryView> entries);

}  // namespace cli
