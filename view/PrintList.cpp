#include "view/PrintList.h"

#include <utility>

#include <QFont>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QTextTableFormat>

#include "framework/CommandIds.h"
#include "framework/CommandSet.h"
#include "framework/ControlText.h"
#include "framework/ListControl.h"
#include "framework/MenuText.h"
#include "platform/ProcessLocale.h"
#include "view/CAddrConfigView.h"

namespace {

PrintDialogAnswer& Answer() {
    static PrintDialogAnswer answer;
    return answer;
}

bool AskPrintDialog(QPrinter& printer, QWidget* parent) {
    if (Answer()) {
        return Answer()(printer, parent);
    }
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

QTextCharFormat BoldFormat(qreal pointSize = 0) {
    QTextCharFormat format;
    format.setFontWeight(QFont::Bold);
    if (pointSize > 0) {
        format.setFontPointSize(pointSize);
    }
    return format;
}

}  // namespace

std::unique_ptr<QTextDocument> BuildListDocument(const framework::ListControl& list,
                                                 const QString& heading) {
    auto document = std::make_unique<QTextDocument>();
    document->setMetaInformation(QTextDocument::DocumentTitle, heading);
    QTextCursor cursor(document.get());
    if (!heading.isEmpty()) {
        cursor.insertText(heading, BoldFormat(14));
        cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    }
    const int columns = list.GetColumnCount();
    if (columns <= 0) {
        return document;
    }
    const int rows = list.GetItemCount();

    QTextTableFormat format;
    format.setBorder(1);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderCollapse(true);
    format.setCellSpacing(0);
    format.setCellPadding(3);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    // The titles come again at the top of every page.
    format.setHeaderRowCount(1);
    QTextTable* table = cursor.insertTable(rows + 1, columns, format);

    const QTextCharFormat titleFormat = BoldFormat();
    for (int column = 0; column < columns; ++column) {
        table->cellAt(0, column).firstCursorPosition().insertText(list.GetColumnTitle(column),
                                                                  titleFormat);
    }
    // Inserted as plain text, so names keep every space the book holds.
    const std::uint32_t codePage = platform::CodePage();
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            table->cellAt(row + 1, column)
                .firstCursorPosition()
                .insertText(framework::BytesToControlText(list.GetItemText(row, column), codePage));
        }
    }
    return document;
}

PrintDialogAnswer SetPrintDialogAnswer(PrintDialogAnswer answer) {
    return std::exchange(Answer(), std::move(answer));
}

void PaintList(QPrinter& printer, const framework::ListControl& list, const QString& heading) {
    BuildListDocument(list, heading)->print(&printer);
}

void SetUpListPrinter(QPrinter& printer, const QString& heading) {
    // The name a print queue shows and a file printer offers as the file's name.
    printer.setDocName(heading);
}

bool PrintList(const framework::ListControl& list, const QString& heading, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    SetUpListPrinter(printer, heading);
    if (!AskPrintDialog(printer, parent)) {
        return false;
    }
    PaintList(printer, list, heading);
    return true;
}

QString ShownSideName(const CAddrConfigView& view) {
    int commandId = 0;
    if (view.DisplayModeShown() == book::Side::Mail) {
        commandId = framework::ID_VIEW_MAIL_SIDE;
    } else if (view.DisplayModeShown() == book::Side::Pc) {
        commandId = framework::ID_VIEW_PC_SIDE;
    } else {
        return view.Host().WindowTitle();
    }
    return framework::PlainMenuText(view.Host().Commands().MenuText(commandId));
}

bool PrintShownList(CAddrConfigView& view) {
    return PrintList(view.List(), ShownSideName(view), &view);
}
