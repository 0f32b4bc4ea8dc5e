// Apply, Save As and the import of a data file: whole books between the working copies and files.
#include <QFile>

#include "framework/FileDialog.h"
#include "framework/MessageBox.h"
#include "platform/ProcessLocale.h"
#include "ui/MessageBoxConvention.h"
#include "ui/MessageIds.h"
#include "ui/UiContext.h"
#include "view/CAddrConfigView.h"

namespace {

QString DataFileFilter(const ui::UiContext& context) {
    QString title;
    if (!context.UsesBuiltInTexts()) {
        title = context.GetMessageText(ui::message::kBookFilesFilter);
    }
    return title + QStringLiteral("(*.dat)|*.dat|");
}

constexpr unsigned kFileDialogFlags = framework::OFN_HIDEREADONLY | framework::OFN_OVERWRITEPROMPT;

}  // namespace

bool CAddrConfigView::OnFileApply() {
    // Asked before anything is stored: storing makes a missing shared book again. The tool, the
    // companion or another computer may have rewritten the book since it was read: replacing it
    // unasked would throw their change away.
    if (m_session.BookChangedSinceRead() &&
        ui::ShowCatalogueMessage(
            m_context, ui::message::kBookChangedQuestion, ui::MessageKind::Notice,
            framework::MB_YESNO | framework::MB_ICONQUESTION, this) != framework::IDYES) {
        return false;  // the file and the changes shown both stay
    }
    if (!StoreList()) {
        // Joining a copy that does not hold the rows shown would apply a stale book.
        ui::ShowCatalogueMessage(m_context, ui::message::kStoreFailed, ui::MessageKind::Error,
                                 framework::MB_OK, this);
        return false;
    }
    if (m_session.WriteBook() != book::SessionResult::Done) {
        ui::ShowCatalogueMessage(m_context, ui::message::kBookNotWritten, ui::MessageKind::Error,
                                 framework::MB_OK, this);
        return false;
    }
    SetDirty(false);
    return true;
}

void CAddrConfigView::OnFileSaveAs() {
    if (!StoreList()) {
        ui::ShowCatalogueMessage(m_context, ui::message::kStoreFailed, ui::MessageKind::Error,
                                 framework::MB_OK, this);
        return;
    }
    const std::optional<QString> chosen = framework::ShowSaveFileDialog(
        this, DataFileFilter(m_context), QStringLiteral("*.dat"), kFileDialogFlags);
    if (!chosen) {
        return;
    }
    if (m_session.WriteBookTo(QFile::encodeName(*chosen).toStdString()) !=
        book::SessionResult::Done) {
        ui::ShowCatalogueMessage(m_context, ui::message::kBookNotWritten, ui::MessageKind::Error,
                                 framework::MB_OK, this);
    }
}

void CAddrConfigView::OnFileImport() {
    if (m_dirty) {
        const int answer =
            ui::ShowAppMessage(m_context, ui::message::kSaveAsQuestion, ui::MessageKind::Notice,
                               framework::MB_YESNOCANCEL, this);
        if (answer == framework::IDCANCEL) {
            return;
        }
        if (answer == framework::IDYES) {
            OnFileSaveAs();
        }
    }
    const std::optional<QString> chosen = framework::ShowOpenFileDialog(
        this, DataFileFilter(m_context), QStringLiteral("*.dat"), kFileDialogFlags);
    if (!chosen) {
        return;
    }
    if (m_session.ImportBook(QFile::encodeName(*chosen).toStdString()) !=
        book::SessionResult::Done) {
        // The book shown stays as it was rather than half replaced.
        ui::ShowCatalogueMessage(m_context, ui::message::kWorkingCopiesFailed,
                                 ui::MessageKind::Error, framework::MB_OK, this);
        return;
    }
    // Reset only once the new copies exist: the rows kept after a failure keep their order.
    m_sortColumn = 0;
    ReloadSide(m_displayMode.value_or(book::Side::Mail));
    SetDirty(true);
}

bool CAddrConfigView::ConfirmSaveOnClose() {
    if (!m_dirty) {
        return true;
    }
    const int answer = ui::ShowAppMessage(m_context, ui::message::kSaveOnCloseQuestion,
                                          ui::MessageKind::Notice, framework::MB_YESNOCANCEL, this);
    if (answer == framework::IDCANCEL) {
        return false;
    }
    // A failed Apply keeps the window open: closing would lose the changes it could not write.
    return answer == framework::IDNO || OnFileApply();
}
