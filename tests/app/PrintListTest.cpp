#include <memory>
#include <string>
#include <vector>

#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include "AppTestSupport.h"
#include "book/CAddrConfigDoc.h"
#include "framework/CommandIds.h"
#include "framework/ListControl.h"
#include "support/ByteFiles.h"
#include "support/ViewStart.h"
#include "view/CAddrConfigView.h"
#include "view/PrintList.h"

namespace {

using apptest::AppTest;
using apptest::Catalogue;

using Table = std::vector<std::vector<QString>>;

// The document's table, cell by cell; empty when it has none.
Table TableOf(const QTextDocument& document) {
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        const auto* table = qobject_cast<QTextTable*>(frame);
        if (table == nullptr) {
            continue;
        }
        Table cells;
        for (int row = 0; row < table->rows(); ++row) {
            std::vector<QString> texts;
            for (int column = 0; column < table->columns(); ++column) {
                const QTextTableCell cell = table->cellAt(row, column);
                QTextCursor cursor = cell.firstCursorPosition();
                cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
                texts.push_back(cursor.selectedText());
            }
            cells.push_back(std::move(texts));
        }
        return cells;
    }
    return {};
}

QString FirstBlock(const QTextDocument& document) {
    return document.begin().text();
}

// A main window with its view over a book of the test's own, as the editor's start-up makes them.
class PrintListTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        m_oldAnswer = SetPrintDialogAnswer([this](QPrinter& printer, QWidget*) {
            ++m_dialogs;
            if (m_pdfPath.isEmpty()) {
                return false;  // the operator cancels
            }
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(m_pdfPath);
            return true;
        });
    }
    void TearDown() override {
        SetPrintDialogAnswer(std::move(m_oldAnswer));
        m_frame.reset();  // the view goes with its window, before the document
        m_doc.reset();
        AppTest::TearDown();
    }

    void Start(const std::string& book) {
        ASSERT_NO_FATAL_FAILURE(
            testsupport::WriteBytes(SharedFolder() + QStringLiteral("/Halvorn/Brevia/address.dat"),
                                    QByteArray::fromStdString(book)));
        m_frame = CreateFrameIn(QStringLiteral("English"), Catalogue::Shipped);
        ASSERT_NE(m_frame, nullptr);
        m_frame->resize(720, 480);
        m_doc = std::make_unique<CAddrConfigDoc>(book::EditionOf(m_frame->Context().languageId));
        m_view = testsupport::AttachView(*m_doc, *m_frame);
    }

    // The list as the operator sees it: titles, then every row's texts.
    Table ListShown() const {
        const framework::ListControl& list = m_view->List();
        Table cells(1);
        for (int column = 0; column < list.GetColumnCount(); ++column) {
            cells[0].push_back(list.GetColumnTitle(column));
        }
        for (int row = 0; row < list.GetItemCount(); ++row) {
            std::vector<QString> texts;
            for (int column = 0; column < list.GetColumnCount(); ++column) {
                texts.push_back(QString::fromLatin1(list.GetItemText(row, column)));
            }
            cells.push_back(std::move(texts));
        }
        return cells;
    }

    // Prints through the command, as Ctrl+P does, into a PDF of the test's own.
    void PrintToPdf(const QString& name) {
        m_pdfPath = m_out.filePath(name);
        m_frame->Commands().Execute(framework::ID_FILE_PRINT);
    }

    QTemporaryDir m_out;
    QString m_pdfPath;
    int m_dialogs = 0;
    std::unique_ptr<CAddrConfigDoc> m_doc;
    std::unique_ptr<CMainFrame> m_frame;
    CAddrConfigView* m_view = nullptr;  // owned by the window
    PrintDialogAnswer m_oldAnswer;
};

const std::string kBook =
    "// This is Halvorn Brevia Utility Data.\r\n"
    "[MAIL_ADDR]=1,2,Sales Office,sales@example.com,Second floor\r\n"
    "[MAIL_ADDR]=1,1,Reception,reception@example.com,Front desk\r\n"
    "[MAIL_ADDR]=1,3,Two  Spaces,two@example.com,\r\n"
    "[MAIL_ADDR]=3,10,All Staff,Everyone\r\n"
    "[MAIL_ADDR_GM]=4,10,Reception,reception@example.com,\r\n"
    "[PC_ADDR]=2,7,Scan Inbox,192.168.1.20,1,Shared scans\r\n"
    "[PC_ADDR]=2,4,Accounts Share,fileserver,12,Invoices <2024> & receipts\r\n";

void ExpectPdf(const QString& path) {
    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << path.toStdString();
    EXPECT_GT(pdf.size(), 0);
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
}

TEST_F(PrintListTest, MailSidePrintsItsColumnsAndRowsInListOrder) {
    Start(kBook);
    const Table shown = ListShown();
    ASSERT_EQ(shown.size(), 5u);  // titles and four rows
    EXPECT_EQ(shown[0],
              (std::vector<QString>{"Display Name", "Reg. No.", "Mail Address", "Comment"}));

    const auto document = BuildListDocument(m_view->List(), ShownSideName(*m_view));
    EXPECT_EQ(FirstBlock(*document), "Mail Addresses");
    const Table printed = TableOf(*document);
    EXPECT_EQ(printed, shown);
    // The list's order (by name), and the book's spaces kept as they are.
    ASSERT_EQ(printed.size(), 5u);
    EXPECT_EQ(printed[1][0], "All Staff");
    EXPECT_EQ(printed[2][1], "001");
    EXPECT_EQ(printed[4][0], "Two  Spaces");

    PrintToPdf(QStringLiteral("mail.pdf"));
    EXPECT_EQ(m_dialogs, 1);
    ExpectPdf(m_pdfPath);
}

TEST_F(PrintListTest, PcSidePrintsAddressesAndFolderNumbers) {
    Start(kBook);
    m_frame->ShowPcSide();
    const Table shown = ListShown();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0], (std::vector<QString>{"Display Name", "Reg. No.", "PC Address",
                                              "Folder No.", "Comment"}));

    const auto document = BuildListDocument(m_view->List(), ShownSideName(*m_view));
    EXPECT_EQ(FirstBlock(*document), "PC Addresses");
    const Table printed = TableOf(*document);
    EXPECT_EQ(printed, shown);
    ASSERT_EQ(printed.size(), 3u);
    EXPECT_EQ(printed[1], (std::vector<QString>{"Accounts Share", "004", "fileserver", "012",
                                                "Invoices <2024> & receipts"}));

    PrintToPdf(QStringLiteral("pc.pdf"));
    ExpectPdf(m_pdfPath);
}

TEST_F(PrintListTest, EmptySidePrintsTheTitlesAndCancelPrintsNothing) {
    Start("// This is Halvorn Brevia Utility Data.\r\n");
    const Table printed = TableOf(*BuildListDocument(m_view->List(), ShownSideName(*m_view)));
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].size(), 4u);

    m_pdfPath.clear();
    EXPECT_FALSE(PrintShownList(*m_view));
    EXPECT_EQ(m_dialogs, 1);
    EXPECT_TRUE(QDir(m_out.path()).isEmpty());
}

}  // namespace
