#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/TextFile.h"

namespace book {

// Which family of system the book's folders follow: 1 and 2 keep it in an all-users folder
// (documents, application data), 3 and 0 elsewhere.
int GetOsKind();

// Where `address.dat` lives: the product folder in the all-users folder of the system's version,
// or beside the installed program for other versions; nothing when no folder is known.
std::optional<std::string> GetDataFilePath();

// GetDataFilePath, or else the book's place in the all-users folder, as the editor uses it.
std::optional<std::string> GetBookPath();

// Makes sure `fileName` exists in the product folder of the shared folder for this kind of system
// (created group-writable, never world-writable, and never emptied) and opens it in `mode`. Nothing
// for the kinds 0 and 3, a missing folder, or a file that cannot be opened; a link or anything
// but a regular file at the name is neither followed nor opened.
std::optional<platform::TextFile> EnsureSharedDataFile(std::string_view fileName,
                                                       platform::TextFile::Mode mode);

// The product folder within the shared folder for this kind of system.
std::optional<std::string> GetSharedProductFolder();

}  // namespace book
