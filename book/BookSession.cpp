#include "book/BookSession.h"

#include <cstdio>
#include <utility>

#include "book/CAddrConfigDoc.h"
#include "book/WorkingCopy.h"

namespace book {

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
    const std::string& path = side == Side::Mail ? m_mailWorkPath : m_pcWorkPath;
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
    const WorkingCopyResult mail = m_document.PrepareWorkingCopy(sourcePath, Side::Mail);
    const WorkingCopyResult pc = m_document.PrepareWorkingCopy(sourcePath, Side::Pc);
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
