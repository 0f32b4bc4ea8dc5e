#include "book/BookSession.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <utility>

#include "book/CAddrConfigDoc.h"
#include "book/DataFile.h"
#include "book/GroupTable.h"
#include "book/WorkingCopy.h"
#include "platform/LineSource.h"
#include "platform/MachineSettings.h"

namespace book {
namespace {

void SetSnapshotError(std::string* error, const std::string& text) {
    if (error != nullptr) {
        *error = text;
    }
}

}  // namespace

BookSession::BookSession(CAddrConfigDoc& document) : m_document(document) {}

BookSession::~BookSession() {
    // A copy that is already gone, or was never made, is no reason to stop the exit.
    for (const std::string& path : {m_mailWorkPath, m_pcWorkPath}) {
        if (!path.empty()) {
            std::remove(path.c_str());
        }
    }
}

SessionResult BookSession::Open(std::string dataPath) {
    m_dataPath = std::move(dataPath);
    m_bookPlace.reset();
    // Copies that killed editors of this user left are whole books nobody will read again.
    RemoveLeftoverWorkingCopies();
    // Others may write the book's folder: the book is read at its place, through no link put
    // there by anyone else.
    WorkingCopyOptions options;
    options.followAnyLink = false;
    options.sourcePlace = BookPlace();
    const WorkingCopyResult mail = m_document.PrepareWorkingCopy(m_dataPath, Side::Mail, options);
    const WorkingCopyResult pc = m_document.PrepareWorkingCopy(m_dataPath, Side::Pc, options);
    m_mailWorkPath = mail.path.value_or(std::string());
    m_pcWorkPath = pc.path.value_or(std::string());
    if (mail.path) {
        m_bookRead = mail.source;
    }
    return mail.path && pc.path ? SessionResult::Done : SessionResult::NoWorkingCopies;
}

SessionResult BookSession::StoreSide(Side side, std::span<const AddressEntry> entries) {
    const std::string& path = WorkPath(side);
    if (path.empty()) {
        return SessionResult::NoWorkingCopies;
    }
    return m_document.WriteBook(path, entries) ? SessionResult::Done : SessionResult::NotWritten;
}

const platform::FilePlace* BookSession::BookPlace() {
    if (!m_bookPlace && !m_dataPath.empty()) {
        m_bookPlace = platform::FilePlace::Resolve(m_dataPath);
    }
    return m_bookPlace ? &*m_bookPlace : nullptr;
}

bool BookSession::BookChangedSinceRead() {
    // A book that is gone, or no book at all (a folder or a link in its place, which the
    // replacement takes the name from), loses nothing.
    const platform::FilePlace* place = BookPlace();
    const std::optional<platform::FileIdentity> now =
        place != nullptr ? place->IdentityNow() : std::nullopt;
    return m_bookRead && now && now->isRegular && *now != *m_bookRead;
}

SessionResult BookSession::WriteBook() {
    // One replacement of the name instead of delete-then-copy: a crash or a full disk in between
    // must never leave the scanner without its book. A folder moved away from the book's path is
    // no longer where the scanner looks.
    platform::FileIdentity written;
    const platform::FilePlace* place = BookPlace();
    if (place == nullptr || !place->FolderStillNamed() ||
        !m_document.WriteJoinedBook(m_mailWorkPath, m_pcWorkPath, *place, nullptr, &written)) {
        return SessionResult::NotWritten;
    }
    m_bookRead = written;
    return SessionResult::Done;
}

SessionResult BookSession::WriteBookTo(const std::string& path) {
    // The chosen folder may be open to others: the name is replaced, never written through.
    const std::optional<platform::FilePlace> target = platform::FilePlace::Resolve(path);
    if (!target || !m_document.WriteJoinedBook(m_mailWorkPath, m_pcWorkPath, *target)) {
        return SessionResult::NotWritten;
    }
    return SessionResult::Done;
}

SessionResult BookSession::ImportBook(const std::string& sourcePath) {
    return ImportFrom(sourcePath, {});
}

SessionResult BookSession::ImportSnapshot(const std::string& fileName) {
    const platform::FilePlace* book = BookPlace();
    std::optional<SnapshotFolder> folder =
        book != nullptr ? SnapshotFolder::Open(*book, false) : std::nullopt;
    const std::optional<platform::FilePlace> place =
        folder ? folder->PlaceOf(fileName) : std::nullopt;
    if (!place) {
        return SessionResult::NoWorkingCopies;
    }
    WorkingCopyOptions options;
    options.createMissing = false;  // a snapshot gone is not made anew as an empty book
    options.followAnyLink = false;
    options.sourcePlace = &*place;
    return ImportFrom(place->Path(), options);
}

SessionResult BookSession::ImportFrom(const std::string& sourcePath,
                                      const WorkingCopyOptions& options) {
    const WorkingCopyResult mail = m_document.PrepareWorkingCopy(sourcePath, Side::Mail, options);
    const WorkingCopyResult pc = m_document.PrepareWorkingCopy(sourcePath, Side::Pc, options);
    if (!mail.path || !pc.path) {
        // The book shown stays as it was rather than half replaced.
        for (const auto& made : {mail.path, pc.path}) {
            if (made) {
                std::remove(made->c_str());
                m_document.ForgetWorkingCopy(*made);
            }
        }
        return SessionResult::NoWorkingCopies;
    }
    // The replaced copies hold the old book in the shared folder; nothing reads them again.
    for (const std::string& old : {m_mailWorkPath, m_pcWorkPath}) {
        if (!old.empty()) {
            std::remove(old.c_str());
            m_document.ForgetWorkingCopy(old);
        }
    }
    m_mailWorkPath = *mail.path;
    m_pcWorkPath = *pc.path;
    return SessionResult::Done;
}

}  // namespace book

namespace book {

std::optional<std::vector<AddressEntry>> BookSession::ReadSide(Side side) const {
    if (!HasWorkingCopies()) {
        return std::nullopt;
    }
    const std::optional<std::string> joined = m_document.JoinedBook(m_mailWorkPath, m_pcWorkPath);
    if (!joined) {
        return std::nullopt;
    }
    // Read apart from the document, whose group table belongs to the side shown.
    GroupTable groups(m_document.GroupTable().GetEdition());
    DataFile reader(groups);
    reader.SetTouchesSharedFile(false);
    platform::MemoryLines counted(*joined);
    std::vector<AddressEntry> entries(static_cast<std::size_t>(reader.CountEntries(counted, side)));
    platform::MemoryLines read(*joined);
    entries.resize(static_cast<std::size_t>(reader.ReadBook(read, side, entries)));
    return entries;
}

std::string BookSession::SnapshotFolderPath() {
    const platform::FilePlace* book = BookPlace();
    const std::string folder = book != nullptr ? book->FolderPath() : std::string();
    return (folder == "/" ? std::string() : folder) + "/" + kSnapshotFolderName;
}

std::optional<std::vector<SnapshotInfo>> BookSession::ListSnapshots(std::string* error) {
    const platform::FilePlace* book = BookPlace();
    if (book == nullptr) {
        return std::vector<SnapshotInfo>();  // no folder, so no snapshots either
    }
    return ListBookSnapshots(*book, m_document.GroupTable().GetEdition(), error);
}

SnapshotResult BookSession::KeepBookSnapshot(std::string* error) {
    const platform::FilePlace* book = BookPlace();
    // Read at its place, never through a link someone put there; a folder or a link at the
    // name is no book, and the replacement takes the name from it.
    const int fd = book != nullptr ? book->OpenRegular(O_RDONLY) : -1;
    if (fd < 0) {
        const std::optional<platform::FileIdentity> there =
            book != nullptr ? book->IdentityNow() : std::nullopt;
        if (there && there->isRegular) {
            SetSnapshotError(error, "cannot read \"" + book->Path() + "\"");
            return SnapshotResult::NotKept;
        }
        return SnapshotResult::NothingToKeep;
    }
    const SnapshotResult result = KeepSnapshot(fd, nullptr, error);
    ::close(fd);
    return result;
}

SnapshotResult BookSession::KeepCopiesSnapshot(std::string* error, const std::string& spare) {
    if (!HasWorkingCopies()) {
        return SnapshotResult::NothingToKeep;
    }
    const std::optional<std::string> joined =
        m_document.JoinedBook(m_mailWorkPath, m_pcWorkPath, error);
    if (!joined) {
        return SnapshotResult::NotKept;
    }
    return KeepSnapshot(-1, &*joined, error, spare);
}

SnapshotResult BookSession::KeepSnapshot(int bookFd, const std::string* bytes, std::string* error,
                                         const std::string& spare) {
    const int kept = platform::ReadSnapshotsKept();
    if (kept == 0) {
        return SnapshotResult::Off;
    }
    const platform::FilePlace* book = BookPlace();
    if (book == nullptr) {
        SetSnapshotError(error, "the book's folder cannot be opened");
        return SnapshotResult::NotKept;
    }
    const std::optional<SnapshotFolder> folder = SnapshotFolder::Open(*book, true, error);
    if (!folder) {
        return SnapshotResult::NotKept;
    }
    const std::optional<std::string> made =
        bytes != nullptr ? folder->Keep(*bytes, error) : folder->Keep(bookFd, error);
    if (!made) {
        return SnapshotResult::NotKept;
    }
    folder->Prune(kept, spare);
    return SnapshotResult::Kept;
}

}  // namespace book
