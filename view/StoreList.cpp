// The Update command: the records of the side shown back into its working copy.
#include <vector>

#include "book/CAddrConfigDoc.h"
#include "ui/SideDescription.h"
#include "ui/SideModel.h"
#include "ui/SideProxy.h"
#include "view/CAddrConfigView.h"
#include "view/EditFlows.h"

book::AddressEntry StoredEntry(const ui::SideDescription& side, const ui::SideRecord& record,
                               const CAddrConfigDoc& document) {
    book::AddressEntry entry = record.entry;
    const bool group = entry.kind == side.group.record;
    const ui::RowKind& kind = group ? side.group : side.address;
    // What a row of the kind shows is what it stores: a PC group has no address, a mail
    // destination no folder.
    if (!side.HasAddress(entry.kind)) {
        entry.address.clear();
    }
    entry.folderNo = 0;
    entry.password.clear();
    if (kind.hasPassword) {
        document.GetGroupPassword(entry.regNo, entry.password);
    } else if (side.ColumnOf(ui::Field::Folder) >= 0 && !group) {
        entry.folderNo = record.entry.folderNo;
    }
    return entry;
}

std::vector<int> CAddrConfigView::RowsInStoredOrder() {
    const int sortColumn = m_sortColumn;
    const bool sortDescending = m_sortDescending;
    // Entries are written in the order of the first column.
    m_sortColumn = 0;
    Resort();
    std::vector<int> rows = m_order->SortedSourceRows();
    m_sortDescending = sortDescending;
    m_sortColumn = sortColumn;
    Resort();
    return rows;
}

bool CAddrConfigView::StoreList() {
    const ui::SideDescription* side = ui::DescribeShown(m_displayMode);
    if (side == nullptr) {
        return true;
    }
    std::vector<book::AddressEntry> entries;
    entries.reserve(m_records->Records().size());
    for (const int source : RowsInStoredOrder()) {
        entries.push_back(StoredEntry(*side, m_records->Record(source), m_document));
    }
    return m_session.StoreSide(side->side, entries) == book::SessionResult::Done;
}
