#include "book/CAddrConfigDoc.h"

#include <utility>

#include "book/JoinedBook.h"

CAddrConfigDoc::CAddrConfigDoc(book::Edition edition) : m_groupTable(edition) {
    m_groupTable.ResetGroups();
}

CAddrConfigDoc::~CAddrConfigDoc() = default;

void CAddrConfigDoc::SetDeleteRowCallback(book::GroupTable::DeleteRowCallback callback) {
    m_groupTable.SetDeleteRowCallback(std::move(callback));
}

void CAddrConfigDoc::SetMessageCallback(book::DataFile::MessageCallback callback) {
    m_dataFile.SetMessageCallback(std::move(callback));
}

book::WorkingCopyResult CAddrConfigDoc::PrepareWorkingCopy(
    const std::string& sourcePath, book::Side side, const book::WorkingCopyOptions& options) {
    book::WorkingCopyResult result =
        book::PrepareWorkingCopy(sourcePath, side, m_groupTable.GetEdition(), options);
    if (result.path) {
        m_dataFile.TrustWorkingCopy(*result.path, result.copy);
    }
    return result;
}

std::optional<std::string> CAddrConfigDoc::JoinedBook(const std::string& mailPath,
                                                      const std::string& pcPath,
                                                      std::string* error) const {
    const CopyOpener open = [this](const std::string& path, platform::TextFile& file) {
        return m_dataFile.OpenForReading(path, file);
    };
    return ::JoinWorkingCopies(mailPath, pcPath, error, open);
}

bool CAddrConfigDoc::WriteJoinedBook(const std::string& mailPath, const std::string& pcPath,
                                     const platform::FilePlace& target, std::string* error,
                                     platform::FileIdentity* written) const {
    const CopyOpener open = [this](const std::string& path, platform::TextFile& file) {
        return m_dataFile.OpenForReading(path, file);
    };
    return ::WriteJoinedBook(mailPath, pcPath, target, error, open, written);
}
