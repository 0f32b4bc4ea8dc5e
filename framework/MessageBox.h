#pragma once

#include <vector>

#include <QString>

class QWidget;

// The program's one message box. Callers pass the flags and read the answers of the Windows
// message box, so the callers' tables of flags and answers carry over unchanged.
namespace framework {

// Buttons (low four bits).
constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_OKCANCEL = 0x1;
constexpr unsigned MB_YESNOCANCEL = 0x3;
constexpr unsigned MB_YESNO = 0x4;
constexpr unsigned MB_TYPEMASK = 0xF;

// Icon (bits 4 to 7).
constexpr unsigned MB_ICONERROR = 0x10;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONWARNING = 0x30;
constexpr unsigned MB_ICONINFORMATION = 0x40;
constexpr unsigned MB_ICONMASK = 0xF0;

// Default button (bits 8 and 9): the first button unless one of these names the second or third.
constexpr unsigned MB_DEFBUTTON1 = 0x000;
constexpr unsigned MB_DEFBUTTON2 = 0x100;
constexpr unsigned MB_DEFBUTTON3 = 0x200;
constexpr unsigned MB_DEFMASK = 0xF00;

// Answers; also the results of a modal dialog.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// The answers a box with these flags offers, in the order its buttons stand. A button type other
// than the four above is shown as MB_OK.
std::vector<int> MessageBoxAnswers(unsigned flags);

// The answer the box gives when it is closed without a button (Escape, the window's close button):
// Cancel where the box has one, OK for an OK-only box, and No for a Yes/No box, so that a
// confirmation that is dismissed never confirms.
int MessageBoxEscapeAnswer(unsigned flags);

// Shows a modal message box and returns the answer. While a MessageBoxHook is installed, the hook
// answers instead and no box is shown.
int ShowMessageBox(QWidget* owner, const QString& text, const QString& caption, unsigned flags);

}  // namespace framework
