#include "framework/FileDialog.h"

#include <QFileDialog>
#include <QStringList>

#include "framework/FileDialogHook.h"
#include "framework/FileFilter.h"

namespace framework {

std::optional<QString> ShowFileDialog(QWidget* owner, const FileDialogRequest& request) {
    if (FileDialogHook* hook = FileDialogHook::Current()) {
        return hook->Answer(owner, request);
    }
    QFileDialog dialog(owner, request.title);
    const QStringList filters = ConvertFileFilter(request.filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
    }
    if (request.kind == FileDialogKind::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite,
                         (request.flags & OFN_OVERWRITEPROMPT) == 0);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode((request.flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile
                                                               : QFileDialog::AnyFile);
    }
    const bool wildcard = request.defaultName.contains(u'*') || request.defaultName.contains(u'?');
    if (!request.defaultName.isEmpty() && !wildcard) {
        dialog.selectFile(request.defaultName);
    }
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty()) {
        return std::nullopt;
    }
    return chosen.first();
}

std::optional<QString> ShowOpenFileDialog(QWidget* owner, const QString& filter,
                                          const QString& defaultName, unsigned flags) {
    return ShowFileDialog(owner, {FileDialogKind::Open, QString(), filter, defaultName, flags});
}

std::optional<QString> ShowSaveFileDialog(QWidget* owner, const QString& filter,
                                          const QString& defaultName, unsigned flags) {
    return ShowFileDialog(owner, {FileDialogKind::Save, QString(), filter, defaultName, flags});
}

}  // namespace framework
