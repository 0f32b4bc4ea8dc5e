// Export to CSV: the side shown written as the command-line tool's export writes it, in the
// edition's code page or in UTF-8, as the operator picks the file type.
#include <QFile>

#include "book/CsvExport.h"
#include "framework/FileDialog.h"
#include "framework/MessageBox.h"
#include "platform/OutputFile.h"
#include "ui/MessageBoxConvention.h"
#include "ui/MessageIds.h"
#include "ui/UiContext.h"
#include "view/CAddrConfigView.h"

namespace {

// The second file type the dialog offers; the first, the code page, is what the import reads a
// file without a mark as.
constexpr int kUtf8Type = 1;

QString ExportFilter(const ui::UiContext& context) {
    const QString pattern = QStringLiteral("(*.csv)|*.csv|");
    return context.FormatMessageText(ui::message::kCsvCodePageFilter,
                                     {QString::number(context.codePage)}) +
           pattern + context.GetMessageText(ui::message::kCsvUtf8Filter) + pattern;
}

}  // namespace

void CAddrConfigView::OnFileExportCsv() {
    if (!m_displayMode || !m_bookReadable) {
        return;  // no side, or no book: nothing to write
    }
    // What the list shows goes into the copy first, so that the file holds the rows shown.
    if (!StoreList()) {
        ui::ShowCatalogueMessage(m_context, ui::message::kStoreFailed, ui::MessageKind::Error,
                                 framework::MB_OK, this);
        return;
    }
    const std::optional<std::vector<book::AddressEntry>> entries =
        m_session.ReadSide(*m_displayMode);
    if (!entries) {
        ui::ShowCatalogueMessage(m_context, ui::message::kStoreFailed, ui::MessageKind::Error,
                                 framework::MB_OK, this);
        return;
    }
    const std::optional<framework::FileDialogChoice> chosen = framework::ShowFileDialogChoice(
        this,
        {framework::FileDialogKind::Save, QString(), ExportFilter(m_context),
         QStringLiteral("*.csv"), framework::OFN_HIDEREADONLY | framework::OFN_OVERWRITEPROMPT});
    if (!chosen) {
        return;
    }
    const book::CsvExportResult made =
        book::FormatCsvExport(*entries, *m_displayMode, book::EditionOf(m_context.languageId),
                              m_context.codePage, chosen->filterIndex == kUtf8Type);
    if (!made.text) {
        ui::ShowCatalogueMessage(m_context,
                                 made.fault == book::CsvExportFault::Comma
                                     ? ui::message::kExportCommaInField
                                     : ui::message::kExportNotUtf8,
                                 {QStringLiteral("%1").arg(made.regNo, 3, 10, QLatin1Char('0'))},
                                 ui::MessageKind::Error, framework::MB_OK, this);
        return;
    }
    std::string error;
    if (!platform::WriteOutputFile(QFile::encodeName(chosen->path).toStdString(), *made.text,
                                   error)) {
        ui::ShowCatalogueMessage(m_context, ui::message::kExportNotWritten, {chosen->path},
                                 ui::MessageKind::Error, framework::MB_OK, this);
    }
}
