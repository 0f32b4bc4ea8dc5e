#include "book/CAddrConfigDoc.h"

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
