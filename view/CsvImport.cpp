#include "view/CsvImport.h"

#include <QFile>
#include <QFileInfo>

#include "editors/CCsvMapDlg.h"
#include "framework/FileDialog.h"
#include "framework/MessageBox.h"
#include "ui/MessageBoxConvention.h"
#include "ui/MessageIds.h"
#include "ui/UiContext.h"
#include "view/CAddrConfigView.h"

std::optional<QString> ExtensionOf(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? std::nullopt : std::optional<QString>(name.mid(dot + 1));
}

bool HasCsvExtension(const QString& path) {
    const std::optional<QString> extension = ExtensionOf(path);
    return extension == QLatin1String("csv") || extension == QLatin1String("CSV");
}

void ImportCsvFile(CAddrConfigView& view, const std::optional<QString>& given) {
    // Imported rows are mail destinations: the command is grayed on the other sides.
    if (view.DisplayModeShown() != book::Side::Mail) {
        return;
    }
    const ui::UiContext& context = view.Context();
    const QString title = context.UsesBuiltInTexts()
                              ? QString()
                              : context.GetMessageText(ui::message::kCsvFilesFilter);
    const std::optional<QString> chosen =
        given ? given
              : framework::ShowOpenFileDialog(
                    &view, title + QStringLiteral("(*.csv)|*.csv|"), QStringLiteral("*.csv"),
                    framework::OFN_HIDEREADONLY | framework::OFN_OVERWRITEPROMPT);
    if (!chosen) {
        return;
    }
    if (!HasCsvExtension(*chosen)) {
        ui::ShowAppMessage(context, ui::message::kFileNotValid, ui::MessageKind::Error,
                           framework::MB_OK, &view);
        return;
    }
    CCsvMapDlg mapping(context, view, &view);
    mapping.m_csvPath = QFile::encodeName(*chosen).toStdString();
    mapping.DoModal();
}
