// The Update command: the records of the side shown back into its working copy.
#include <vector>

#include "book/CAddrConfigDoc.h"
#include "ui/SideDescription.h"
#include "ui/SideModel.h"
#include "ui/SideProxy.h"
#include "view/CAddrConfigView.h"

bool CAddrConfigView::StoreList() {
    const ui::SideDescription* side = ui::DescribeShown(m_displayMode);
    if (side == nullptr) {
        return true;
    }
    const int sortColumn = m_sortColumn;
    const bool sortDescending = m_sortDescending;
    // Entries are written in the order of the first column.
    m_sortColumn = 0;
    Resort();

    std::vector<book::AddressEntry> entries;
    entries.reserve(m_records->Records().size());
    for (const int source : m_order->SortedSourceRows()) {
        const ui::SideRecord& record = m_records->Record(source);
        book::AddressEntry entry = record.entry;
        const ui::RowKind& kind = IsGroupRecord(record) ? side->group : side->address;
        // What a row of the kind shows is what it stores: a PC group has no address, a mail
        // destination no folder.
        entry.address = RecordText(record, ui::Field::Address);
        entry.folderNo = 0;
        entry.password.clear();
        if (kind.hasPassword) {
            m_document.GetGroupPassword(entry.regNo, entry.password);
        } else if (side->ColumnOf(ui::Field::Folder) >= 0 && &kind == &side->address) {
            entry.folderNo = record.entry.folderNo;
        }
        entries.push_back(std::move(entry));
    }
    const bool stored = m_session.StoreSide(side->side, entries) == book::SessionResult::Done;

    m_sortDescending = sortDescending;
    m_sortColumn = sortColumn;
    Resort();
    return stored;
}
