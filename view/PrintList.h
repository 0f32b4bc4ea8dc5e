#pragma once

#include <functional>
#include <memory>

#include <QString>

class CAddrConfigView;
class QPrinter;
class QTextDocument;
class QWidget;

namespace framework {
class ListControl;
}

// Printing of the list the view shows (command 57607): a heading, then one table of the list's
// columns under their titles and every row in the list's order.

// The printed document, without printing it. No table when the list has no columns.
std::unique_ptr<QTextDocument> BuildListDocument(const framework::ListControl& list,
                                                 const QString& heading);

// The print dialog: true when the operator chose to print, with `printer` set up as chosen. Tests
// answer it instead (for example with a PDF file); an empty function puts the real dialog back.
using PrintDialogAnswer = std::function<bool(QPrinter& printer, QWidget* parent)>;
PrintDialogAnswer SetPrintDialogAnswer(PrintDialogAnswer answer);  // returns the one it replaces

// Asks the print dialog, then prints; false when the operator cancelled.
bool PrintList(const framework::ListControl& list, const QString& heading, QWidget* parent);

// The side's name as its View menu item gives it, without the mnemonic and the keys.
QString ShownSideName(const CAddrConfigView& view);

// Command 57607: the side shown, under its name.
bool PrintShownList(CAddrConfigView& view);
