#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "book/AddressEntry.h"
#include "book/Snapshots.h"
#include "book/WorkingCopy.h"
#include "platform/FileIdentity.h"
#include "platform/FilePlace.h"

class CAddrConfigDoc;

namespace book {

// What an operation on the book could not do.
enum class SessionResult {
    Done,
    NoWorkingCopies,  // a side's working copy could not be made
    NotWritten,       // the joined book could not be written to its file
};

// Whether the book about to be replaced was kept as a snapshot.
enum class SnapshotResult {
    Kept,
    NothingToKeep,  // no book lies at its place yet
    Off,            // the machine settings keep no snapshots
    NotKept,        // the snapshot could not be made; the error says why
};

// The book being edited: where it lives, its two working copies, and the book as they were made
// from it, for the operator to be asked before a change made by someone else is replaced. Nothing
// here is shown; the caller tells the operator from the result.
class BookSession {
public:
    // The document outlives the session; its data file reads and writes the copies.
    explicit BookSession(CAddrConfigDoc& document);
    // The working copies hold whole books, passwords included: none is left behind.
    ~BookSession();
    BookSession(const BookSession&) = delete;
    BookSession& operator=(const BookSession&) = delete;

    // Start-up: the book's place is decided now, once, and both working copies are made from it.
    SessionResult Open(std::string dataPath);

    const std::string& DataPath() const { return m_dataPath; }
    const std::string& MailWorkPath() const { return m_mailWorkPath; }
    const std::string& PcWorkPath() const { return m_pcWorkPath; }
    const std::string& WorkPath(Side side) const {
        return side == Side::Mail ? m_mailWorkPath : m_pcWorkPath;
    }
    // Whether both working copies exist, so that what is shown can be stored.
    bool HasWorkingCopies() const { return !m_mailWorkPath.empty() && !m_pcWorkPath.empty(); }

    // The entries of a side into its working copy, replacing what it held.
    SessionResult StoreSide(Side side, std::span<const AddressEntry> entries);

    // Whether a regular file other than the book read (or last written) now lies at the book's
    // name: replacing it would throw away what someone else wrote.
    bool BookChangedSinceRead();
    // Apply: the working copies joined, as one replacement of the book's name. The book written
    // becomes the book read.
    SessionResult WriteBook();
    // Save As: the same into another file, which does not become the book.
    SessionResult WriteBookTo(const std::string& path);
    // Both working copies made anew from a data file; on failure the copies before stay.
    SessionResult ImportBook(const std::string& sourcePath);

    // Before Apply: the book at its place now kept in the snapshots folder of its folder, and
    // the oldest beyond the number the machine settings keep removed. Nothing here stops Apply:
    // the caller decides on NotKept.
    SnapshotResult KeepBookSnapshot(std::string* error = nullptr);
    // Before an import: the book the working copies hold now, kept the same way; the snapshot
    // `spare` (one being restored) is not pruned for it.
    SnapshotResult KeepCopiesSnapshot(std::string* error = nullptr, const std::string& spare = {});
    // The entries of a side as Apply would write them (the joined working copies read back), in
    // file order; nothing when the copies cannot be read.
    std::optional<std::vector<AddressEntry>> ReadSide(Side side) const;
    // The snapshots folder of the book's folder, for messages.
    std::string SnapshotFolderPath();
    // The book's snapshots, newest first; nothing, with `error` saying why, when the snapshots
    // folder is refused.
    std::optional<std::vector<SnapshotInfo>> ListSnapshots(std::string* error = nullptr);
    // ImportBook from a snapshot in the snapshots folder, read there and never through a link.
    SessionResult ImportSnapshot(const std::string& fileName);

private:
    SessionResult ImportFrom(const std::string& sourcePath, const WorkingCopyOptions& options);
    SnapshotResult KeepSnapshot(int bookFd, const std::string* bytes, std::string* error,
                                const std::string& spare = {});

    // The book's place, found now if none was found before (its folder was missing then).
    const platform::FilePlace* BookPlace();

    CAddrConfigDoc& m_document;
    std::string m_dataPath;
    // Every read and replacement of the book goes through this folder and name, never through a
    // link put there later.
    std::optional<platform::FilePlace> m_bookPlace;
    // The book as the working copies were made from it, or as the last Apply wrote it.
    std::optional<platform::FileIdentity> m_bookRead;
    std::string m_mailWorkPath;
    std::string m_pcWorkPath;
};

}  // namespace book
