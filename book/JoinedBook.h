#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/FileIdentity.h"
#include "platform/FilePlace.h"
#include "platform/TextFile.h"

// Opens a working copy for reading; without one the path is opened as it is.
using CopyOpener = std::function<bool(const std::string& path, platform::TextFile& file)>;

// The whole book from its two working copies: the mail copy as it is, then every line of the PC
// copy but its first (both begin with the same header line), with one version line, and a copy
// written at a lower version converted to read as it did (book/VersionedJoin.h). Nothing when
// either copy cannot be read to its end; `error` then names the copy. A copy without a single
// byte, which the program never makes, is read as `emptyCopy` (the header of an empty side), so
// that the book still begins with its header.
std::optional<std::string> JoinWorkingCopies(const std::string& mailPath, const std::string& pcPath,
                                             std::string* error = nullptr,
                                             const CopyOpener& open = {},
                                             std::string_view emptyCopy = {});

// Writes the joined book to `target` as one replacement of its name, so that a failure at any
// point leaves the old file whole and nothing is written through a link that lies there by then.
// A shared data file is group-writable and never world-writable. False, with the target untouched
// and `error` saying why, on any failure. `written` receives the identity of the file written.
// An empty copy is read as `emptyCopy`, as JoinWorkingCopies reads it.
bool WriteJoinedBook(const std::string& mailPath, const std::string& pcPath,
                     const platform::FilePlace& target, std::string* error = nullptr,
                     const CopyOpener& open = {}, platform::FileIdentity* written = nullptr,
                     std::string_view emptyCopy = {});
// The same for a path, whose place FilePlace::Resolve finds.
bool WriteJoinedBook(const std::string& mailPath, const std::string& pcPath,
                     const std::string& target, std::string* error = nullptr,
                     const CopyOpener& open = {}, platform::FileIdentity* written = nullptr,
                     std::string_view emptyCopy = {});
