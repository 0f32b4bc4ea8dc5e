#include <memory>
#include <string>
#include <vector>

#include <QFile>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "AppTestSupport.h"
#include "book/CAddrConfigDoc.h"
#include "framework/CommandIds.h"
#include "framework/ListControl.h"
#include "support/ByteFiles.h"
#include "support/ViewStart.h"
#include "view/CAddrConfigView.h"
#include "view/PrintList.h"
#include "view/PrintPreview.h"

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
            m_docNames.push_back(printer.docName());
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

    void Start(const std::string& book, const QString& language = QStringLiteral("English")) {
        m_frame.reset();
        m_doc.reset();
        ASSERT_NO_FATAL_FAILURE(
            testsupport::WriteBytes(SharedFolder() + QStringLiteral("/Halvorn/Brevia/address.dat"),
                                    QByteArray::fromStdString(book)));
        m_frame = CreateFrameIn(language, Catalogue::Shipped);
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
    std::vector<QString> m_docNames;  // of the printers the print dialog was asked with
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

// The printed document carries the side's name as the View menu shows it, without the mnemonic
// of any language's menu: the name a print queue shows and a file printer offers for the file.
TEST_F(PrintListTest, TheDocumentIsNamedAfterTheSideWithoutTheMenusMnemonic) {
    const struct {
        const char* language;
        const char* file;  // the language file beside the program; none for the base texts
        const char* mail;
        const char* pc;
    } cases[] = {
        {"English", "en", "Mail Addresses", "PC Addresses"},
        {"Japanese", nullptr, "メールアドレス", "PCアドレス"},
        {"German", "de", "E-Mail-Adressen", "PC-Adressen"},
        {"TChinese", "zh_TW", "電子郵件地址", "PC地址"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        QFile::remove(ProgramFolder() + QStringLiteral("/brevLC"));
        if (c.file != nullptr) {
            PutLanguageFile(QString::fromLatin1(c.file));
        }
        Start(kBook, QString::fromUtf8(c.language));
        m_docNames.clear();
        PrintToPdf(QStringLiteral("mail.pdf"));
        m_frame->ShowPcSide();
        PrintToPdf(QStringLiteral("pc.pdf"));
        EXPECT_EQ(m_docNames,
                  (std::vector<QString>{QString::fromUtf8(c.mail), QString::fromUtf8(c.pc)}));
        EXPECT_EQ(FirstBlock(*BuildListDocument(m_view->List(), ShownSideName(*m_view))),
                  QString::fromUtf8(c.pc));
    }
}

// A book of `rows` mail destinations, enough for several printed pages.
std::string LongBook(int rows) {
    std::string book = "// This is Halvorn Brevia Utility Data.\r\n";
    for (int i = 1; i <= rows; ++i) {
        const std::string n = std::to_string(i);
        book += "[MAIL_ADDR]=1," + n + ",Person " + n + ",person" + n +
                "@example.com,Comment of row " + n + "\r\n";
    }
    return book;
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int PdfPageCount(const QByteArray& pdf) {
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![s\\w])"));
    return static_cast<int>(QString::fromLatin1(pdf).count(page));
}

// What a PDF draws: every stream but the metadata, which holds the time and a fresh id.
std::vector<QByteArray> DrawnStreams(const QByteArray& pdf) {
    std::vector<QByteArray> streams;
    qsizetype from = 0;
    while (true) {
        const qsizetype start = pdf.indexOf("stream\n", from);
        if (start < 0) {
            break;
        }
        const qsizetype end = pdf.indexOf("endstream", start);
        if (end < 0) {
            break;
        }
        const QByteArray stream = pdf.mid(start + 7, end - start - 7);
        if (!stream.contains("xmpmeta")) {
            streams.push_back(stream);
        }
        from = end + 9;
    }
    return streams;
}

TEST_F(PrintListTest, PrintPreviewShowsThePagesPrintPrints) {
    Start(LongBook(100));
    PrintToPdf(QStringLiteral("printed.pdf"));
    const QByteArray printed = ReadFile(m_pdfPath);
    ASSERT_FALSE(printed.isEmpty());
    const int printedPages = PdfPageCount(printed);
    EXPECT_GE(printedPages, 2);

    int previewPages = -1;
    QString previewName;
    const QString previewPdf = m_out.filePath(QStringLiteral("preview.pdf"));
    PrintPreviewAnswer old = SetPrintPreviewAnswer([&](QPrintPreviewDialog& dialog) {
        auto* pages = dialog.findChild<QPrintPreviewWidget*>();
        ASSERT_NE(pages, nullptr);
        pages->updatePreview();
        previewPages = pages->pageCount();
        // The preview's own printer sent to a file paints through the same connection the
        // preview and its Print button use.
        QPrinter* printer = dialog.printer();
        previewName = printer->docName();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(previewPdf);
        emit dialog.paintRequested(printer);
    });
    m_frame->Commands().Execute(framework::ID_FILE_PRINT_PREVIEW);
    SetPrintPreviewAnswer(std::move(old));

    EXPECT_EQ(m_dialogs, 1);  // the preview asks no print dialog of its own
    EXPECT_EQ(previewPages, printedPages);
    EXPECT_EQ(previewName, QStringLiteral("Mail Addresses"));
    const QByteArray previewed = ReadFile(previewPdf);
    EXPECT_EQ(PdfPageCount(previewed), printedPages);
    const std::vector<QByteArray> drawn = DrawnStreams(printed);
    EXPECT_FALSE(drawn.empty());
    EXPECT_TRUE(DrawnStreams(previewed) == drawn) << "the preview paints other pages than Print";
}

TEST_F(PrintListTest, PrintPreviewStandsBeforePrintInTheFileMenu) {
    PutLanguageFile(QStringLiteral("en"));
    Start(kBook);
    const QList<QAction*> file = m_frame->menuBar()->actions().front()->menu()->actions();
    const auto at = [&file, this](int id) {
        return file.indexOf(m_frame->Commands().MenuAction(id));
    };
    ASSERT_GE(at(framework::ID_FILE_PRINT_PREVIEW), 0);
    EXPECT_EQ(at(framework::ID_FILE_PRINT), at(framework::ID_FILE_PRINT_PREVIEW) + 1);
    EXPECT_EQ(m_frame->Commands().MenuText(framework::ID_FILE_PRINT), "&Print...\tCtrl+P");
    EXPECT_EQ(m_frame->Commands().MenuText(framework::ID_FILE_PRINT_PREVIEW), "Print Pre&view");

    // The menu item runs the preview.
    int previews = 0;
    PrintPreviewAnswer old =
        SetPrintPreviewAnswer([&previews](QPrintPreviewDialog&) { ++previews; });
    m_frame->Commands().MenuAction(framework::ID_FILE_PRINT_PREVIEW)->trigger();
    SetPrintPreviewAnswer(std::move(old));
    EXPECT_EQ(previews, 1);
}

}  // namespace
