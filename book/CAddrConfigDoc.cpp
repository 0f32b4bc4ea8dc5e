#include "book/CAddrConfigDoc.h"

CAddrConfigDoc* theDoc = nullptr;

CAddrConfigDoc::CAddrConfigDoc() {
    m_groupTable.ResetGroups();
    theDoc = this;
}

CAddrConfigDoc::~CAddrConfigDoc() {
    if (theDoc == this) {
        theDoc = nullptr;
    }
}

void CAddrConfigDoc::SetDeleteRowCallback(book::GroupTable::DeleteRowCallback callback) {
    m_groupTable.SetDeleteRowCallback(std::move(callback));
}

void CAddrConfigDoc::SetMessageCallback(book::DataFile::MessageCallback callback) {
    m_dataFile.SetMessageCallback(std::move(callback));
}
