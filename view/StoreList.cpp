// The Update command: the rows of the side shown back into its working copy.
#include <vector>

#include "book/CAddrConfigDoc.h"
#include "framework/ListControl.h"
#include "platform/CRuntime.h"
#include "platform/ProcessLocale.h"
#include "ui/SideDescription.h"
#include "ui/UiContext.h"
#include "view/CAddrConfigView.h"
#include "view/EditFlows.h"

bool CAddrConfigView::StoreList() {
    const int sortColumn = m_sortColumn;
    const bool sortDescending = m_sortDescending;
    // Entries are written in the order of the first column.
    m_sortColumn = 0;
    Resort();

    const ui::SideDescription* side = ui::DescribeShown(m_displayMode);
    bool stored = true;
    if (side != nullptr) {
        const bool japanese = m_context.IsJapaneseEdition();
        const auto text = [&](int row, ui::Field field) {
            return RowText(*this, row, *side, field);
        };
        std::vector<book::AddressEntry> records(static_cast<std::size_t>(m_list->GetItemCount()));
        for (int row = 0; row < m_list->GetItemCount(); ++row) {
            book::AddressEntry& entry = records[static_cast<std::size_t>(row)];
            entry.regNo = platform::Atol(text(row, ui::Field::Number));
            if (japanese) {
                const std::uint32_t key = m_list->GetItemData(row);
                entry.name = m_namePairs.FindNamePair(key, 1);
                entry.name2 = m_namePairs.FindNamePair(key, 0);
            } else {
                entry.name = text(row, ui::Field::Name);
            }
            entry.address = text(row, ui::Field::Address);
            entry.comment = text(row, ui::Field::Comment);
            const ui::RowKind& kind =
                ui::IsGroupImage(m_list->GetIconIndex(row)) ? side->group : side->address;
            entry.kind = kind.record;
            if (kind.hasPassword) {
                m_document.GetGroupPassword(entry.regNo, entry.password);
            } else if (side->ColumnOf(ui::Field::Folder) >= 0 && &kind == &side->address) {
                entry.folderNo =
                    static_cast<std::uint16_t>(platform::Atol(text(row, ui::Field::Folder)));
            }
        }
        stored = m_session.StoreSide(side->side, records) == book::SessionResult::Done;
    }

    m_sortDescending = sortDescending;
    m_sortColumn = sortColumn;
    Resort();
    return stored;
}
