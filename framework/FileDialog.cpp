#include "framework/FileDialog.h"

#include <algorithm>

#include <QFileDialog>
#include <QLineEdit>
#include <QStringList>

#include "framework/FileDialogHook.h"
#include "framework/FileFilter.h"

namespace framework {
namespace {

bool IsWildcard(const QString& name) {
    return name.contains(u'*') || name.contains(u'?');
}

// The dialog of the Windows kind: a name with wildcards, typed or handed in, filters the files
// shown instead of being taken as the file chosen (which would open or create "*.dat").
class WildcardFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override {
        if (const QLineEdit* name = NameField(*this); name != nullptr && IsWildcard(name->text())) {
            ShowNameAsFilter(*this, name->text().trimmed());
            return;
        }
        QFileDialog::accept();
    }
};

}  // namespace

QLineEdit* NameField(QFileDialog& dialog) {
    return dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

void ShowNameAsFilter(QFileDialog& dialog, const QString& pattern) {
    const QString patterns = pattern.split(u';', Qt::SkipEmptyParts).join(u' ');
    QStringList filters = dialog.nameFilters();
    const QString own = QStringLiteral("(") + patterns + QStringLiteral(")");
    auto same = std::find_if(filters.begin(), filters.end(),
                             [&](const QString& filter) { return filter.endsWith(own); });
    if (same == filters.end()) {
        filters.prepend(patterns);
        dialog.setNameFilters(filters);
        dialog.selectNameFilter(patterns);
    } else {
        dialog.selectNameFilter(*same);
    }
    dialog.selectFile(pattern);
}

void PrepareFileDialog(QFileDialog& dialog, const FileDialogRequest& request) {
    if (!request.title.isEmpty()) {
        dialog.setWindowTitle(request.title);
    }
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
    if (request.defaultName.isEmpty()) {
        return;
    }
    if (IsWildcard(request.defaultName)) {
        // The dialog opens as the Windows one does: the pattern in the name field, and the files
        // shown filtered by it.
        ShowNameAsFilter(dialog, request.defaultName);
    } else {
        dialog.selectFile(request.defaultName);
    }
}

std::optional<FileDialogChoice> ShowFileDialogChoice(QWidget* owner,
                                                     const FileDialogRequest& request) {
    if (FileDialogHook* hook = FileDialogHook::Current()) {
        return hook->Answer(owner, request);
    }
    WildcardFileDialog dialog(owner, request.title);
    PrepareFileDialog(dialog, request);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty()) {
        return std::nullopt;
    }
    // A pattern typed in the name field may have put a filter of its own first: the index is of
    // the request's own entries.
    const qsizetype index = ConvertFileFilter(request.filter).indexOf(dialog.selectedNameFilter());
    return FileDialogChoice{chosen.first(), index < 0 ? 0 : static_cast<int>(index)};
}

std::optional<QString> ShowFileDialog(QWidget* owner, const FileDialogRequest& request) {
    std::optional<FileDialogChoice> choice = ShowFileDialogChoice(owner, request);
    if (!choice) {
        return std::nullopt;
    }
    return choice->path;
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
