// Apply, Save As and the import of a data file: whole books between the working copies and files.
#include <cstdio>

#include <QFile>

#include "book/CAddrConfigDoc.h"
#include "framework/FileDialog.h"
#include "framework/ListControl.h"
#include "framework/MessageBox.h"
#include "platform/FileIdentity.h"
#include "platform/FilePlace.h"
#include "platform/ProcessLocale.h"
#include "ui/MessageBoxConvention.h"
#include "ui/MessageIds.h"
#include "ui/UiContext.h"
#include "view/CAddrConfigView.h"

namespace {

QString DataFileFilter(const ui::UiContext& context) {
    QString title;
    if (!context.UsesBuiltInTexts()) {
        title = context.GetMessageText(321);
    }
    return title + QStringLiteral("(*.dat)|*.dat|");
}

constexpr unsigned kFileDialogFlags = framework::OFN_HIDEREADONLY | framework::OFN_OVERWRITEPROMPT;

}  // namespace

const platform::FilePlace* CAddrConfigView::BookPlace() {
    if (!m_bookPlace && !m_dataPath.empty()) {
        m_bookPlace = platform::FilePlace::Resolve(m_dataPath);
    }
    return m_bookPlace ? &*m_bookPlace : nullptr;
}

bool CAddrConfigView::MayReplaceBook() {
    // The tool, the companion or another computer may have rewritten the book since it was read:
    // replacing it unasked would throw their change away. A book that is gone, or no book at all
    // (a folder or a link in its place, which the replacement takes the name from), loses nothing.
    const platform::FilePlace* place = BookPlace();
    const std::optional<platform::FileIdentity> now =
        place != nullptr ? place->IdentityNow() : std::nullopt;
    if (!m_bookRead || !now || !now->isRegular || *now == *m_bookRead) {
        return true;
    }
    return ui::ShowCatalogueMessage(
               m_context, ui::message::kBookChangedQuestion, ui::MessageKind::Notice,
               framework::MB_YESNO | framework::MB_ICONQUESTION, this) == framework::IDYES;
}

bool CAddrConfigView::OnFileApply() {
    // Asked before anything is stored: storing makes a missing shared book again.
    if (!MayReplaceBook()) {
        return false;  // the file and the changes shown both stay
    }
    if (!StoreList()) {
        // Joining a copy that does not hold the rows shown would apply a stale book.
        ui::ShowCatalogueMessage(m_context, ui::message::kStoreFailed, ui::MessageKind::Error,
                                 framework::MB_OK, this);
        return false;
    }
    // One replacement of the name instead of delete-then-copy: a crash or a full disk in between
    // must never leave the scanner without its book. A folder moved away from the book's path is
    // no longer where the scanner looks.
    platform::FileIdentity written;
    const platform::FilePlace* place = BookPlace();
    if (place == nullptr || !place->FolderStillNamed() ||
        !m_document.WriteJoinedBook(m_mailWorkPath, m_pcWorkPath, *place, nullptr, &written)) {
        ui::ShowCatalogueMessage(m_context, ui::message::kBookNotWritten, ui::MessageKind::Error,
                                 framework::MB_OK, this);
        return false;
    }
    m_bookRead = written;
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
    // The chosen folder may be open to others: the name is replaced, never written through.
    const std::optional<platform::FilePlace> target =
        platform::FilePlace::Resolve(QFile::encodeName(*chosen).toStdString());
    if (!target || !m_document.WriteJoinedBook(m_mailWorkPath, m_pcWorkPath, *target)) {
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
    const std::string source = QFile::encodeName(*chosen).toStdString();
    const book::WorkingCopyResult mail = m_document.PrepareWorkingCopy(source, book::SideMail);
    const book::WorkingCopyResult pc = m_document.PrepareWorkingCopy(source, book::SidePc);
    if (!mail.path || !pc.path) {
        // The book shown stays as it was rather than half replaced.
        for (const auto& made : {mail.path, pc.path}) {
            if (made) {
                std::remove(made->c_str());
            }
        }
        ui::ShowCatalogueMessage(m_context, ui::message::kWorkingCopiesFailed,
                                 ui::MessageKind::Error, framework::MB_OK, this);
        return;
    }
    // The replaced copies hold the old book in the shared folder; nothing reads them again.
    for (const std::string& old : {m_mailWorkPath, m_pcWorkPath}) {
        if (!old.empty()) {
            std::remove(old.c_str());
            m_document.ForgetWorkingCopy(old);
        }
    }
    m_mailWorkPath = *mail.path;
    m_pcWorkPath = *pc.path;
    // Reset only once the new copies exist: the rows kept after a failure go on numbering their
    // keys from where they were and keep their order.
    m_nextRowKey = 0;
    m_sortColumn = 0;

    m_list->DeleteAllItems();
    // The keys start again at 0: pairs of the old rows would answer for the new ones.
    m_namePairs.ClearNamePairs();
    switch (m_displayMode) {
        case ModeMail:
            LoadSide(m_mailWorkPath, book::SideMail);
            break;
        case ModePc:
            LoadSide(m_pcWorkPath, book::SidePc);
            break;
        case ModeAll:
        case ModeNone:
            LoadSide(m_mailWorkPath, book::SideAll);
            break;
        default:
            LoadSide(m_mailWorkPath, book::SideMail);
            break;
    }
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
