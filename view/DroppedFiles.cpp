// Files dropped on the main window: each goes the way of its import command, file dialog left out.
#include "view/DroppedFiles.h"

#include <QDir>
#include <QFileInfo>

#include "framework/CommandIds.h"
#include "framework/CommandSet.h"
#include "framework/MessageBox.h"
#include "ui/MessageBoxConvention.h"
#include "ui/MessageIds.h"
#include "ui/UiContext.h"
#include "view/CAddrConfigView.h"
#include "view/CsvImport.h"
#include "view/UndoSteps.h"

DroppedFileKind KindOfDroppedFile(const QString& path) {
    if (HasCsvExtension(path)) {
        return DroppedFileKind::Csv;
    }
    const std::optional<QString> extension = ExtensionOf(path);
    return extension == QLatin1String("dat") || extension == QLatin1String("DAT")
               ? DroppedFileKind::DataFile
               : DroppedFileKind::None;
}

bool CAddrConfigView::CanOpenDroppedFile(const QString& path) const {
    switch (KindOfDroppedFile(path)) {
        case DroppedFileKind::Csv:
            // Rows can be added only to a book that was read, as the grayed command says.
            return m_bookReadable;
        case DroppedFileKind::DataFile:
            return true;
        case DroppedFileKind::None:
            break;
    }
    return false;
}

void CAddrConfigView::OpenDroppedFile(const QString& path) {
    if (!CanOpenDroppedFile(path)) {
        return;
    }
    // A folder, a pipe or a name gone since the drag: the readers take regular files only, and a
    // pipe would hold the program up.
    if (!QFileInfo(path).isFile()) {
        ui::ShowCatalogueMessage(m_context, ui::message::kDroppedNotAFile,
                                 {QDir::toNativeSeparators(path)}, ui::MessageKind::Error,
                                 framework::MB_OK, this);
        return;
    }
    if (KindOfDroppedFile(path) == DroppedFileKind::DataFile) {
        RecordBookStep(kImportStep, [&] { OnFileImport(path); });
        return;
    }
    // The CSV import fills the mail side; the switch stores the side shown first and stays put
    // (having said why) when it cannot.
    if (m_displayMode != book::Side::Mail) {
        m_host.Commands().Execute(framework::ID_VIEW_MAIL_SIDE);
    }
    if (m_displayMode == book::Side::Mail) {
        RecordSideStep(kCsvImportStep, [&] { ImportCsvFile(*this, path); });
    }
}
