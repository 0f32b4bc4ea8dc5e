#pragma once

#include <optional>

#include <QString>

class QWidget;

// The program's open and save file dialogs. While a FileDialogHook is installed, the hook answers
// instead and no dialog is shown.
namespace framework {

constexpr unsigned OFN_OVERWRITEPROMPT = 0x2;
constexpr unsigned OFN_HIDEREADONLY = 0x4;
constexpr unsigned OFN_FILEMUSTEXIST = 0x1000;

enum class FileDialogKind { Open, Save };

struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::Open;
    QString title;        // empty: the dialog's own title
    QString filter;       // Windows form, see FileFilter.h
    QString defaultName;  // a name with wildcards ("*.dat") only filters, as in the Windows dialog
    unsigned flags = 0;   // OFN_ bits above; others are ignored
};

// The chosen path, or nothing when the operator cancelled. An open dialog insists on an existing
// file only with OFN_FILEMUSTEXIST; a save dialog asks before replacing only with
// OFN_OVERWRITEPROMPT.
std::optional<QString> ShowFileDialog(QWidget* owner, const FileDialogRequest& request);

std::optional<QString> ShowOpenFileDialog(QWidget* owner, const QString& filter,
                                          const QString& defaultName, unsigned flags);
std::optional<QString> ShowSaveFileDialog(QWidget* owner, const QString& filter,
                                          const QString& defaultName, unsigned flags);

}  // namespace framework
