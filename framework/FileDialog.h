#pragma once

#include <optional>

#include <QString>

class QFileDialog;
class QLineEdit;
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

// A chosen file and the file type chosen with it: the index of its entry in the request's filter
// (0 the first), as the Windows dialog reports the filter index.
struct FileDialogChoice {
    QString path;
    int filterIndex = 0;
};

// The chosen path, or nothing when the operator cancelled. An open dialog insists on an existing
// file only with OFN_FILEMUSTEXIST; a save dialog asks before replacing only with
// OFN_OVERWRITEPROMPT.
std::optional<QString> ShowFileDialog(QWidget* owner, const FileDialogRequest& request);
// The same with the file type chosen.
std::optional<FileDialogChoice> ShowFileDialogChoice(QWidget* owner,
                                                     const FileDialogRequest& request);

// How ShowFileDialog sets a dialog up: filters, mode and flags, and the default name. A name with
// wildcards ("*.dat") opens in the name field and filters the files shown (the filter whose
// patterns it is, else one of its own put first), as in the Windows dialog.
void PrepareFileDialog(QFileDialog& dialog, const FileDialogRequest& request);
// Shows `pattern` in the name field and makes it the filter of the files shown.
void ShowNameAsFilter(QFileDialog& dialog, const QString& pattern);
// The dialog's file name field; null for a dialog of the desktop's own.
QLineEdit* NameField(QFileDialog& dialog);

std::optional<QString> ShowOpenFileDialog(QWidget* owner, const QString& filter,
                                          const QString& defaultName, unsigned flags);
std::optional<QString> ShowSaveFileDialog(QWidget* owner, const QString& filter,
                                          const QString& defaultName, unsigned flags);

}  // namespace framework
