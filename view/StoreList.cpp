// The Update command: the rows of the side shown back into its working copy.
#include <vector>

#include "book/CAddrConfigDoc.h"
#include "framework/ListControl.h"
#include "platform/CRuntime.h"
#include "platform/ProcessLocale.h"
#include "ui/UiContext.h"
#include "view/CAddrConfigView.h"

bool CAddrConfigView::StoreList() {
    const int sortColumn = m_sortColumn;
    const int sortDescending = m_sortDescending;
    // Entries are written in the order of the first column.
    m_sortColumn = 0;
    Resort();

    const std::string* path = m_displayMode == ModeMail ? &m_mailWorkPath
                              : m_displayMode == ModePc ? &m_pcWorkPath
                                                        : nullptr;
    bool stored = true;
    if (path != nullptr) {
        const bool japanese = m_context.IsJapaneseEdition();
        const bool pcSide = m_displayMode == ModePc;
        std::vector<book::AddressEntry> records(static_cast<std::size_t>(m_list->GetItemCount()));
        for (int row = 0; row < m_list->GetItemCount(); ++row) {
            book::AddressEntry& entry = records[static_cast<std::size_t>(row)];
            entry.regNo = platform::Atol(m_list->GetItemText(row, 1));
            if (japanese) {
                const std::uint32_t key = m_list->GetItemData(row);
                entry.name = m_namePairs.FindNamePair(key, 1);
                entry.name2 = m_namePairs.FindNamePair(key, 0);
            } else {
                entry.name = m_list->GetItemText(row, 0);
            }
            entry.address = m_list->GetItemText(row, 2);
            const int image = m_list->GetIconIndex(row);
            const bool group = image == ImgMailGroup || image == ImgPcGroup;
            if (pcSide && group) {
                entry.kind = book::PcGroup;
                entry.comment = m_list->GetItemText(row, 4);
                m_document.GetGroupPassword(entry.regNo, entry.password);
            } else if (pcSide) {
                entry.kind = book::PcAddress;
                entry.folderNo =
                    static_cast<std::uint16_t>(platform::Atol(m_list->GetItemText(row, 3)));
                entry.comment = m_list->GetItemText(row, 4);
            } else {
                entry.kind = group ? book::MailGroup : book::MailAddress;
                entry.comment = m_list->GetItemText(row, 3);
            }
        }
        stored = !path->empty() && m_document.WriteBook(*path, records);
    }

    m_sortDescending = sortDescending;
    m_sortColumn = sortColumn;
    Resort();
    return stored;
}
