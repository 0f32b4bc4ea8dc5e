#include "book/CAddrConfigDoc.h"

#include <algorithm>
#include <vector>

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
    const std::string& sourcePath, int side, const book::WorkingCopyOptions& options) {
    book::WorkingCopyResult result =
        book::PrepareWorkingCopy(sourcePath, side, m_groupTable.GetEdition(), options);
    if (result.path) {
        m_dataFile.TrustWorkingCopy(*result.path, result.copy);
    }
    return result;
}

bool CAddrConfigDoc::WriteJoinedBook(const std::string& mailPath, const std::string& pcPath,
                                     const platform::FilePlace& target, std::string* error,
                                     platform::FileIdentity* written) const {
    const CopyOpener open = [this](const std::string& path, platform::TextFile& file) {
        return m_dataFile.OpenForReading(path, file);
    };
    return ::WriteJoinedBook(mailPath, pcPath, target, error, open, written);
}

bool CAddrConfigDoc::GetCsvColumnNames(const std::string& path, std::span<std::string> names,
                                       std::string_view unnamedLabel) const {
    const std::vector<std::string> titles = book::ReadCsvColumnNames(path, unnamedLabel);
    if (titles.empty()) {
        return false;
    }
    std::copy_n(titles.begin(), std::min(titles.size(), names.size()), names.begin());
    return true;
}

int CAddrConfigDoc::ReadCsvRows(const std::string& path, int capacity,
                                const book::CsvColumns& columns,
                                std::span<book::AddressEntry> entries) const {
    std::vector<book::AddressEntry> rows =
        book::ReadCsvRows(path, columns, m_groupTable.GetEdition());
    const std::size_t room =
        std::min(entries.size(), static_cast<std::size_t>(std::max(capacity, 0)));
    const std::size_t count = std::min(rows.size(), room);
    std::move(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(count), entries.begin());
    return static_cast<int>(count);
}
