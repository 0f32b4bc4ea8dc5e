// File > Export to CSV...: the side shown written as brevia-book export writes it, in the code page
// or in UTF-8 as the file type chosen says, and read back by the CSV import unchanged.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QComboBox>
#include <QProcess>
#include <QTemporaryDir>

#include "TestPaths.h"
#include "ViewTestSupport.h"
#include "editors/CCsvMapDlg.h"
#include "editors/CImportConfirmDlg.h"
#include "editors/CMailAddressDlg.h"
#include "framework/CommandIds.h"
#include "framework/FileDialogHook.h"
#include "framework/ListControl.h"
#include "framework/MessageBox.h"
#include "support/ByteFiles.h"
#include "ui/MessageIds.h"
#include "ui/UiContext.h"

namespace viewtest {
namespace {

using framework::ID_FILE_APPLY;
using framework::ID_FILE_EXPORT_CSV;

// Non-ASCII text of code page 1252, a comment that opens with a quote, a group (left out of the
// file) and a PC side.
const std::vector<std::string> kBook = {
    "[MAIL_ADDR]=1,1,Ann,ann@example.com,\"Front\" desk",
    "[MAIL_ADDR]=1,2,Caf\xE9 B\xFCro,cafe@example.com,Ground floor",
    "[MAIL_ADDR]=3,3,Team,Both",
    "[MAIL_ADDR_GM]=4,3,Ann,ann@example.com,",
    "[PC_ADDR]=2,4,Scans,scanpc,7,Inbox",
};

constexpr int kCodePageType = 0;
constexpr int kUtf8Type = 1;

class ExportCsvTest : public ViewTest {
protected:
    QString Out(const char* name) const { return m_files.filePath(QString::fromLatin1(name)); }

    void Export(const QString& path, int type) {
        m_fileDialogs.QueuePath(path, type);
        RunCommand(ID_FILE_EXPORT_CSV);
    }
    // `brevia-book export` of the book as Apply wrote it.
    QByteArray ExportWithTool(const char* side, bool utf8) const {
        QProcess tool;
        QStringList args{"export", QString::fromStdString(DataPath()), "--side",
                         QString::fromLatin1(side)};
        if (utf8) {
            args << "--utf8";
        }
        tool.start(BREVIA_CLI_PATH, args);
        EXPECT_TRUE(tool.waitForFinished(30000));
        EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().constData();
        return tool.readAllStandardOutput();
    }

    QTemporaryDir m_files;
};

TEST_F(ExportCsvTest, TheFileDialogOffersTheCodePageAndUtf8) {
    Start(Book(kBook));
    Export(Out("mail.csv"), kCodePageType);
    ASSERT_EQ(m_fileDialogs.Shown().size(), 1u);
    const framework::FileDialogRequest& request = m_fileDialogs.Shown().front().request;
    EXPECT_EQ(request.kind, framework::FileDialogKind::Save);
    EXPECT_EQ(
        request.filter,
        QStringLiteral("CSV file, code page 1252 (*.csv)|*.csv|CSV file, UTF-8 (*.csv)|*.csv|"));
    EXPECT_EQ(request.defaultName, QStringLiteral("*.csv"));
    EXPECT_EQ(request.flags, framework::OFN_HIDEREADONLY | framework::OFN_OVERWRITEPROMPT);
}

TEST_F(ExportCsvTest, EachSideIsWrittenAsTheToolWritesItWithTheRowsShown) {
    Start(Book(kBook));
    // A row not yet applied is exported too: the file holds what the list shows.
    QueueEditor({{CMailAddressDlg::kNameField, "Dan"},
                 {CMailAddressDlg::kMailField, "dan@example.com"},
                 {CMailAddressDlg::kCommentField, "New"}},
                true);
    RunCommand(framework::ID_EDIT_NEW_ADDRESS);
    struct Case {
        const char* side;
        int type;
        const char* file;
    } const cases[] = {
        {"mail", kCodePageType, "mail.csv"},
        {"mail", kUtf8Type, "mail-utf8.csv"},
        {"pc", kCodePageType, "pc.csv"},
        {"pc", kUtf8Type, "pc-utf8.csv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        RunCommand(std::string(c.side) == "mail" ? framework::ID_VIEW_MAIL_SIDE
                                                 : framework::ID_VIEW_PC_SIDE);
        Export(Out(c.file), c.type);
    }
    EXPECT_TRUE(m_boxes.Shown().empty());
    EXPECT_EQ(testsupport::ReadBytes(Out("mail.csv")),
              "Name,Mail,Comment\r\n"
              "Ann,ann@example.com,\"\"\"Front\"\" desk\"\r\n"
              "Caf\xE9 B\xFCro,cafe@example.com,Ground floor\r\n"
              "Dan,dan@example.com,New\r\n");
    EXPECT_EQ(testsupport::ReadBytes(Out("pc-utf8.csv")),
              "\xEF\xBB\xBFName,Address,Comment,Folder\r\n"
              "Scans,scanpc,Inbox,7\r\n");
    // The same bytes as the tool's export of the book the rows make.
    RunCommand(ID_FILE_APPLY);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(testsupport::ReadBytes(Out(c.file)), ExportWithTool(c.side, c.type == kUtf8Type));
    }
}

TEST_F(ExportCsvTest, AnExportReadsBackThroughTheCsvImportUnchanged) {
    for (const int type : {kCodePageType, kUtf8Type}) {
        SCOPED_TRACE(type);
        Start(Book(kBook));
        const QString file = Out(type == kUtf8Type ? "back-utf8.csv" : "back.csv");
        Export(file, type);

        // Into an empty book, through the mapping (name, mail and comment) and the confirmation.
        Start(Book({}));
        m_fileDialogs.QueuePath(file);
        m_dialogs.QueueStep([this](framework::ModalDialog& dialog) {
            auto& mapping = dynamic_cast<CCsvMapDlg&>(dialog);
            mapping.Combo(CCsvMapDlg::kCommentCombo)->setCurrentIndex(3);
            m_dialogs.QueueStep([](framework::ModalDialog& inner) {
                auto& confirm = dynamic_cast<CImportConfirmDlg&>(inner);
                confirm.List().SetItemState(-1, framework::LVIS_SELECTED, framework::LVIS_SELECTED);
                confirm.OnAdd();
                framework::PressOk(confirm);
            });
            framework::PressOk(mapping);
        });
        RunCommand(framework::ID_FILE_CSV_IMPORT);
        // The destinations of the side as they were; the group is no destination.
        EXPECT_EQ(Rows(), (std::vector<std::string>{
                              "Ann|001|ann@example.com|\"Front\" desk",
                              "Caf\xE9 B\xFCro|002|cafe@example.com|Ground floor",
                          }));
    }
}

TEST_F(ExportCsvTest, WhatCannotBeWrittenIsReportedAndNoFileIsLeft) {
    // A lead byte of code page 932 with nothing after it is no character: it cannot become UTF-8.
    Start(BookJa({"[MAIL_ADDR]=1,7,A,a@example.com,xy,B\x82"}), QStringLiteral("Japanese"));
    QueueAnswer(framework::IDOK);
    Export(Out("bad.csv"), kUtf8Type);
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_EQ(m_boxes.Shown().back().text,
              Context().FormatMessageText(ui::message::kExportNotUtf8, {QStringLiteral("007")}));
    EXPECT_FALSE(QFile::exists(Out("bad.csv")));

    const QString unwritable = Out("missing/folder.csv");
    QueueAnswer(framework::IDOK);
    Export(unwritable, kCodePageType);
    ASSERT_EQ(m_boxes.Shown().size(), 2u);
    EXPECT_EQ(m_boxes.Shown().back().text,
              Context().FormatMessageText(ui::message::kExportNotWritten, {unwritable}));
}

}  // namespace
}  // namespace viewtest
