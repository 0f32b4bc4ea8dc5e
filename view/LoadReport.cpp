// What the view tells at load: a book it cannot keep whole, and a book it could not read at all.
#include "view/LoadReport.h"

#include <algorithm>
#include <map>

#include <QAction>
#include <QStringList>

#include "book/CAddrConfigDoc.h"
#include "framework/CommandIds.h"
#include "framework/CommandSet.h"
#include "framework/MessageBox.h"
#include "ui/MessageBoxConvention.h"
#include "ui/MessageIds.h"
#include "ui/UiContext.h"
#include "view/CAddrConfigView.h"

namespace {

// Every command that changes the book or stores it; none can do anything without working copies.
constexpr int kBookCommands[] = {
    framework::ID_FILE_APPLY,       framework::ID_FILE_SAVE_AS,   framework::ID_FILE_CSV_IMPORT,
    framework::ID_EDIT_NEW_ADDRESS, framework::ID_EDIT_NEW_GROUP, framework::ID_EDIT_ENTRY,
    framework::ID_DELETE_ENTRY,     framework::ID_EDIT_PASTE,     framework::ID_FILE_EXPORT_CSV,
};

}  // namespace

LoadLosses FindLoadLosses(std::span<const book::AddressEntry> entries,
                          const CAddrConfigDoc& document, int memberLines) {
    LoadLosses losses;
    losses.entriesBeyondCap =
        std::max(0, static_cast<int>(entries.size()) - book::kMaxEntriesPerSide);
    std::map<std::int32_t, int> groups;  // entries per group number
    for (const book::AddressEntry& entry : entries) {
        if (entry.kind == book::MailGroup || entry.kind == book::PcGroup) {
            ++groups[entry.regNo];
        }
    }
    int kept = 0;
    for (const auto& [regNo, count] : groups) {
        losses.sharedGroupNumbers += count > 1 ? 1 : 0;
        // Number 0 marks a free record of the table, never a group's.
        kept += regNo != 0 ? std::max(0, document.GetGroupMemberCount(regNo)) : 0;
    }
    losses.membersLeftOut = std::max(0, memberLines - kept);
    return losses;
}

void CAddrConfigView::ReportLoadLosses(const std::string& path,
                                       std::span<const book::AddressEntry> entries) {
    // Once per working copy: a side shown again holds what the first store kept.
    if (path.empty() || !m_lossesReported.insert(path).second) {
        return;
    }
    const LoadLosses losses =
        FindLoadLosses(entries, m_document, m_document.CountMemberLines(path));
    if (!losses.Any()) {
        return;
    }
    ui::ShowCatalogueMessage(
        m_context, ui::message::kBookNotKept,
        {QString::number(losses.entriesBeyondCap), QString::number(losses.sharedGroupNumbers),
         QString::number(losses.membersLeftOut)},
        ui::MessageKind::Error, framework::MB_OK, this);
}

void CAddrConfigView::ShowBookReadable() {
    const bool readable = m_session.HasWorkingCopies();
    const bool changed = readable != m_bookReadable;
    m_bookReadable = readable;
    if (changed) {
        m_host.SetStatusText(readable ? QString()
                                      : m_context.GetMessageText(ui::message::kBookNotRead));
    }
    // A change of side enables the side's commands again: without a book they stay grayed.
    if (changed || !readable) {
        EnableBookCommands();
        if (m_undo != nullptr) {
            ShowUndoCommands();
        }
    }
}

void CAddrConfigView::EnableBookCommands() {
    framework::CommandSet& commands = m_host.Commands();
    for (const int id : kBookCommands) {
        // Apply follows the changed mark, CSV import the mail side, as long as there is a book.
        bool enable = m_bookReadable;
        if (id == framework::ID_FILE_APPLY) {
            enable = enable && m_dirty;
        } else if (id == framework::ID_FILE_CSV_IMPORT) {
            enable = enable && m_displayMode == book::Side::Mail;
        }
        commands.EnableMenuItem(id, enable);
        if (QAction* button = commands.ButtonAction(id)) {
            button->setEnabled(enable);
        }
    }
}
