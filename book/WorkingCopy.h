#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

#include "book/AddressEntry.h"
#include "platform/AtomicFile.h"
#include "platform/FileIdentity.h"
#include "platform/FilePlace.h"

// The per-side working copies of a data file. The book is never edited in place: each side is
// split off into a fresh temporary file, edited there, and joined back by Apply.
//
// A mail copy is named "~UAM<pid>@<host>-<random>.tmp" and keeps every line of the
// source but the PC lines; a PC copy is named "~UAP<pid>@<host>-<random>.tmp" and
// keeps every line but the mail lines; <pid> is the process that made it and <host> a mark of its
// computer. Lines are told apart by their first eight
// bytes, whatever their letter case; empty lines are dropped and every line kept is ended with CR
// LF.
//
// Systems of kinds 1 and 2 keep the copies in the product folder of the shared folder; kinds 0 and
// 3 in the system's temp folder (the old fixed "c:\temp" has no counterpart here). Either way a
// TMP variable naming an existing folder takes precedence. A copy is created exclusively and
// readable by its owner only, since it holds the PC groups' passwords.
namespace book {

struct WorkingCopyResult {
    std::optional<std::string> path;  // the copy made
    std::string error;                // why none was made: the path and the reason
    platform::FileIdentity copy;      // the copy as it was made
    platform::FileIdentity source;    // the file that was read, as it was read

    bool Ok() const { return path.has_value(); }
};

// Where a copy goes and what may be read for it.
struct WorkingCopyOptions {
    // The folder for the copy; nothing: the program's folder for working copies (above).
    std::optional<std::string> folder;
    // Whether a missing source is first made (as the editor does with its book).
    bool createMissing = true;
    // Whether a source that is a symbolic link is read wherever it points. Otherwise (the shared
    // book, whose folder others may write) a link is followed only as platform::FilePlace
    // follows one.
    bool followAnyLink = true;
    // The source's place as the caller decided it once: the source is read there and made there
    // when missing, never through a link. It outlives the call.
    const platform::FilePlace* sourcePlace = nullptr;
    // Where the copy is written instead of a temp file of its own: the caller commits it (or
    // drops it, which leaves nothing), and the result's path is the replacement's.
    platform::PendingReplacement* into = nullptr;
};

inline constexpr const char* kMailCopyPrefix = "~UAM";
inline constexpr const char* kPcCopyPrefix = "~UAP";

// Makes a new working copy of the side. A missing source is first created holding only the
// header, so a first start yields an empty book: on kinds 1 and 2 only when the source is the
// shared data file (which is made as every count and write makes it), elsewhere wherever it is.
// On failure nothing is left behind but that header.
// The header is the edition's. A source without a single line gives a copy that holds the
// header, so that the book joined from the copies always starts with one.
WorkingCopyResult PrepareWorkingCopy(const std::string& sourcePath, Side side, Edition edition,
                                     const WorkingCopyOptions& options = {});

// The start of the names of the side's copies made by the process `pid` of this computer.
std::string WorkingCopyPrefix(Side side, pid_t pid);

// Removes the working copies that editors of this user left in `folder` (by default the folder
// PrepareWorkingCopy puts them in) and whose process is gone: a kill or a crash leaves whole
// copies of the book there. Copies of another user or of a live process, links, and names of any
// other form or of another computer stay. Returns how many were removed.
int RemoveLeftoverWorkingCopies(const std::optional<std::string>& folder = std::nullopt);

}  // namespace book
