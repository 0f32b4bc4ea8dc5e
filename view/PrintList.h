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

// The one painting of the list's pages, for the printer and for the print preview alike.
void PaintList(QPrinter& printer, const framework::ListControl& list, const QString& heading);

// A printer for the list: the document is named by `heading`.
void SetUpListPrinter(QPrinter& printer, const QString& heading);

// Asks the print dialog, then prints; false when the operator cancelled.
bool PrintList(const framework::ListControl& list, const QString& heading, QWidget* parent);

// The side's name as its View menu item gives it, without the mnemonic and the keys: the printed
// document's name and heading.
QString ShownSideName(const CAddrConfigView& view);

// Command 57607: the side shown, under its name.
bool PrintShownList(CAddrConfigView& view);
