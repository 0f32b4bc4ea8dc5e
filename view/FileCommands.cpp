// Apply, Save As, the import of a data file and the restore of a snapshot: whole books between the
// working copies and files.
#include <QFile>

#include "editors/CSnapshotDlg.h"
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

// Whether the replacement goes on after the book about to be replaced was kept, or could not be:
// then the operator decides, since nothing would bring that book back.
bool GoOnAfterSnapshot(const ui::UiContext& context, QWidget* owner, book::SnapshotResult kept,
                       const std::string& folder) {
    return kept != book::SnapshotResult::NotKept ||
           ui::ShowCatalogueMessage(
               context, ui::message::kSnapshotNotKeptQuestion,
               {QFile::decodeName(QByteArray::fromStdString(folder))}, ui::MessageKind::Notice,
               framework::MB_YESNO | framework::MB_ICONQUESTION, owner) == framework::IDYES;
}

// Unsaved changes are offered to Save As before an import replaces them; false: cancelled.
bool OfferSaveAsFirst(CAddrConfigView& view) {
    if (!view.IsDirty()) {
        return true;
    }
    const int answer =
        ui::ShowAppMessage(view.Context(), ui::message::kSaveAsQuestion, ui::MessageKind::Notice,
                           framework::MB_YESNOCANCEL, &view);
    if (answer == framework::IDYES) {
        view.OnFileSaveAs();
    }
    return answer != framework::IDCANCEL;
}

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
    if (!GoOnAfterSnapshot(m_context, this, m_session.KeepBookSnapshot(),
                           m_session.SnapshotFolderPath())) {
        return false;  // the file and the changes shown both stay
    }
    if (m_session.WriteBook() != book::SessionResult::Done) {
        ui::ShowCatalogueMessage(m_context, ui::message::kBookNotWritten, ui::MessageKind::Error,
                                 framework::MB_OK, this);
        return false;
    }
    MarkUnchanged();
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

void CAddrConfigView::OnFileImport(const std::optional<QString>& given) {
    if (!OfferSaveAsFirst(*this)) {
        return;
    }
    const std::optional<QString> chosen =
        given ? given
              : framework::ShowOpenFileDialog(this, DataFileFilter(m_context),
                                              QStringLiteral("*.dat"), kFileDialogFlags);
    if (!chosen) {
        return;
    }
    const std::string path = QFile::encodeName(*chosen).toStdString();
    ReplaceBookShown([&] { return m_session.ImportBook(path); }, ui::message::kWorkingCopiesFailed);
}

void CAddrConfigView::OnFileRestoreSnapshot() {
    if (!OfferSaveAsFirst(*this)) {
        return;
    }
    const std::string folder = m_session.SnapshotFolderPath();
    const QStringList named{QFile::decodeName(QByteArray::fromStdString(folder))};
    const std::optional<std::vector<book::SnapshotInfo>> snapshots = m_session.ListSnapshots();
    if (!snapshots) {
        ui::ShowCatalogueMessage(m_context, ui::message::kSnapshotsRefused, named,
                                 ui::MessageKind::Error, framework::MB_OK, this);
        return;
    }
    if (snapshots->empty()) {
        ui::ShowCatalogueMessage(m_context, ui::message::kNoSnapshots, named,
                                 ui::MessageKind::Notice, framework::MB_OK, this);
        return;
    }
    CSnapshotDlg dialog(m_context, *snapshots, this);
    if (dialog.DoModal() != framework::IDOK) {
        return;
    }
    // Loaded as an import is: shown, marked changed, and written only by Apply.
    ReplaceBookShown([&] { return m_session.ImportSnapshot(dialog.m_chosen); },
                     ui::message::kSnapshotNotRestored, dialog.m_chosen);
}

bool CAddrConfigView::ReplaceBookShown(const std::function<book::SessionResult()>& makeCopies,
                                       std::uint32_t failure, const std::string& restored) {
    // The book shown goes, rows not yet stored included: it is kept first.
    if (m_session.HasWorkingCopies()) {
        const book::SnapshotResult kept = StoreList()
                                              ? m_session.KeepCopiesSnapshot(nullptr, restored)
                                              : book::SnapshotResult::NotKept;
        if (!GoOnAfterSnapshot(m_context, this, kept, m_session.SnapshotFolderPath())) {
            return false;
        }
    }
    if (makeCopies() != book::SessionResult::Done) {
        // The book shown stays as it was rather than half replaced.
        ui::ShowCatalogueMessage(m_context, failure, ui::MessageKind::Error, framework::MB_OK,
                                 this);
        return false;
    }
    // Reset only once the new copies exist: the rows kept after a failure keep their order.
    m_sortColumn = 0;
    ReloadSide(m_displayMode.value_or(book::Side::Mail));
    SetDirty(true);
    return true;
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
