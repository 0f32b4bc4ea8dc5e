// Every window and dialog of each edition, opened through the program's own commands with the
// shipped catalogue and language files: no text of another language in any of them.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include "ViewTestSupport.h"
#include "app/CMainFrame.h"
#include "editors/CCsvMapDlg.h"
#include "editors/CImportConfirmDlg.h"
#include "framework/CommandIds.h"
#include "framework/ListControl.h"
#include "framework/MessageBox.h"
#include "framework/MessageBoxHook.h"
#include "framework/ModalDialog.h"
#include "support/ByteFiles.h"
#include "ui/MessageIds.h"
#include "ui/UiContext.h"
#include "view/CAddrConfigView.h"

namespace viewtest {
namespace {

// Kana (and the half-width kana of the base texts) belong to the Japanese edition alone.
bool HoldsKana(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x3040 && u <= 0x30FF) || (u >= 0xFF66 && u <= 0xFF9F)) {
            return true;
        }
    }
    return false;
}

// Ideographs belong to the Japanese and the Traditional Chinese editions.
bool HoldsIdeographs(const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF) {
            return true;
        }
    }
    return false;
}

// Every text a window shows: title, labels, buttons, menu items, tool tips, column titles.
QStringList TextsOf(const QWidget& window) {
    QStringList texts{window.windowTitle()};
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        texts << label->text();
    }
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        texts << button->text() << button->toolTip();
    }
    for (const QAction* action : window.findChildren<QAction*>()) {
        texts << action->text() << action->toolTip();
    }
    for (const QMenuBar* bar : window.findChildren<QMenuBar*>()) {
        for (const QAction* action : bar->actions()) {
            texts << action->text();
        }
    }
    for (const QHeaderView* header : window.findChildren<QHeaderView*>()) {
        for (int section = 0; section < header->count(); ++section) {
            texts << header->model()->headerData(section, Qt::Horizontal).toString();
        }
    }
    texts.removeAll(QString());
    return texts;
}

using OneLanguageTest = ViewTest;

TEST_F(OneLanguageTest, NoWindowMixesTwoLanguages) {
    ASSERT_NO_FATAL_FAILURE(PutLanguageFiles());
    for (const char* language :
         {"English", "Japanese", "TChinese", "German", "French", "Spanish", "Italian"}) {
        SCOPED_TRACE(language);
        ASSERT_NO_FATAL_FAILURE(Start(Book({"[MAIL_ADDR]=1,1,Alice,alice@example.com,"}),
                                      QString::fromLatin1(language)));
        std::vector<QStringList> windows{TextsOf(Frame())};
        const auto record = [&windows](framework::ModalDialog& shown) {
            windows.push_back(TextsOf(shown));
            framework::PressCancel(shown);
        };
        // The mail editor, the About box, the PC editor; a message box of the list.
        m_dialogs.QueueStep(record);
        RunCommand(framework::ID_EDIT_NEW_ADDRESS);
        m_dialogs.QueueStep(record);
        RunCommand(framework::ID_APP_ABOUT);
        RunCommand(framework::ID_VIEW_PC_SIDE);
        windows.push_back(TextsOf(Frame()));
        m_dialogs.QueueStep(record);
        RunCommand(framework::ID_EDIT_NEW_ADDRESS);
        QueueAnswer(framework::IDOK);
        RunCommand(framework::ID_DELETE_ENTRY);  // nothing selected
        ASSERT_FALSE(m_boxes.Shown().empty());
        windows.push_back({m_boxes.Shown().back().caption, m_boxes.Shown().back().text});
        ASSERT_EQ(windows.size(), 6u);
        // The restore of a snapshot: none yet, then the list of the one Apply kept.
        std::filesystem::remove_all(std::filesystem::path(DataPath()).parent_path() / "snapshots");
        QueueAnswer(framework::IDOK);
        RunCommand(framework::ID_FILE_RESTORE_SNAPSHOT);
        windows.push_back({m_boxes.Shown().back().caption, m_boxes.Shown().back().text});
        View().SetDirty(true);
        RunCommand(framework::ID_FILE_APPLY);
        m_dialogs.QueueStep(record);
        RunCommand(framework::ID_FILE_RESTORE_SNAPSHOT);
        ASSERT_EQ(windows.size(), 8u);

        // The CSV import: the mapping with its choices, the confirmation with its counts, its
        // lines' tool tips and its progress, and the notice of the names Add changed.
        RunCommand(framework::ID_VIEW_MAIL_SIDE);
        QTemporaryDir files;
        const QString csv = files.filePath(QStringLiteral("in.csv"));
        testsupport::WriteBytes(csv, "Name,Mail\nAlice,a2@example.com\nSeventeen bytes!!,s@x.jp\n");
        m_fileDialogs.QueuePath(csv);
        m_dialogs.QueueStep([&](framework::ModalDialog& shown) {
            auto& mapping = dynamic_cast<CCsvMapDlg&>(shown);
            QStringList texts = TextsOf(mapping);
            for (int id : {CCsvMapDlg::kEncodingCombo, CCsvMapDlg::kSeparatorCombo}) {
                for (int entry = 0; entry < mapping.Combo(id)->count(); ++entry) {
                    texts << mapping.Combo(id)->itemText(entry);
                }
            }
            windows.push_back(texts);
            m_dialogs.QueueStep([&](framework::ModalDialog& inner) {
                auto& confirm = dynamic_cast<CImportConfirmDlg&>(inner);
                QStringList confirmTexts = TextsOf(confirm);
                for (int row = 0; row < confirm.List().GetItemCount(); ++row) {
                    confirmTexts << confirm.LineToolTip(row);
                }
                // The progress shows only on a large file; its texts are the catalogue's.
                for (std::uint32_t stage :
                     {ui::message::kCsvReadingProgress, ui::message::kCsvSortingProgress,
                      ui::message::kCsvCheckingProgress}) {
                    confirmTexts << Context().GetMessageText(stage);
                }
                windows.push_back(confirmTexts);
                confirm.List().SetItemState(-1, framework::LVIS_SELECTED, framework::LVIS_SELECTED);
                QueueAnswer(framework::IDOK);
                confirm.OnAdd();
                framework::PressOk(confirm);
            });
            framework::PressOk(mapping);
        });
        RunCommand(framework::ID_FILE_CSV_IMPORT);
        ASSERT_EQ(windows.size(), 10u);
        windows.push_back({m_boxes.Shown().back().caption, m_boxes.Shown().back().text});

        const bool japanese = std::string(language) == "Japanese";
        const bool chinese = std::string(language) == "TChinese";
        for (const QStringList& texts : windows) {
            EXPECT_GE(texts.size(), 2);
            for (const QString& text : texts) {
                SCOPED_TRACE(text.toStdString());
                if (!japanese) {
                    EXPECT_FALSE(HoldsKana(text));
                }
                if (!japanese && !chinese) {
                    EXPECT_FALSE(HoldsIdeographs(text));
                }
            }
        }
    }
}

}  // namespace
}  // namespace viewtest
