#include <sys/stat.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <map>
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include "ViewTestSupport.h"
#include "app/CMainFrame.h"
#include "editors/CCsvMapDlg.h"
#include "editors/CImportConfirmDlg.h"
#include "editors/CMailAddressDlg.h"
#include "editors/ImportLineDelegate.h"
#include "framework/CommandIds.h"
#include "framework/ListControl.h"
#include "framework/MessageBox.h"
#include "support/ByteFiles.h"
#include "view/CAddrConfigView.h"

#if defined(__SANITIZE_ADDRESS__)
#define BREVIA_TEST_ALLOCATIONS 0  // the sanitizer's own operator new stays
#else
#define BREVIA_TEST_ALLOCATIONS 1
// While set, every allocation of this size or more fails, as on a machine whose memory a file
// outgrows; 0 leaves every allocation to malloc.
std::atomic<std::size_t> g_failAllocationsFrom{0};

void* operator new(std::size_t size) {
    const std::size_t limit = g_failAllocationsFrom.load(std::memory_order_relaxed);
    if (limit != 0 && size >= limit) {
        throw std::bad_alloc();
    }
    if (void* block = std::malloc(size == 0 ? 1 : size)) {
        return block;
    }
    throw std::bad_alloc();
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t /*size*/) noexcept {
    std::free(block);
}
#endif

namespace viewtest {
namespace {

using framework::ID_FILE_APPLY;
using framework::ID_FILE_CSV_IMPORT;
using framework::LVIS_SELECTED;

std::string MailLine(int number, const std::string& name) {
    return "[MAIL_ADDR]=1," + std::to_string(number) + "," + name + "," + name + "@example.com,";
}

// A list's lines: their texts joined with "|".
std::vector<std::string> ListLines(const framework::ListControl& list) {
    std::vector<std::string> lines;
    for (int row = 0; row < list.GetItemCount(); ++row) {
        std::string text;
        for (int column = 0; column < list.GetColumnCount(); ++column) {
            text += (column == 0 ? "" : "|") + list.GetItemText(row, column);
        }
        lines.push_back(text);
    }
    return lines;
}

// The lines of the confirmation: mark and texts.
std::vector<std::string> Lines(const CImportConfirmDlg& confirm) {
    return ListLines(confirm.List());
}

// The names of the confirmation's lines, in list order.
std::vector<std::string> Names(const CImportConfirmDlg& confirm) {
    std::vector<std::string> names;
    for (int row = 0; row < confirm.List().GetItemCount(); ++row) {
        names.push_back(confirm.List().GetItemText(row, 1));
    }
    return names;
}

// The line whose name reads `name`, or -1.
int LineNamed(const CImportConfirmDlg& confirm, const std::string& name) {
    for (int row = 0; row < confirm.List().GetItemCount(); ++row) {
        if (confirm.List().GetItemText(row, 1) == name) {
            return row;
        }
    }
    return -1;
}

void SelectAll(CImportConfirmDlg& confirm) {
    confirm.List().SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED);
}

class CsvImportTest : public ViewTest {
protected:
    QString Csv(const std::string& bytes, const QString& name = QStringLiteral("in.csv")) {
        const QString path = m_files.filePath(name);
        testsupport::WriteBytes(path, QByteArray::fromStdString(bytes));
        return path;
    }

    // Runs 32791 on the file; `mapping` drives the mapping dialog, and every step that the
    // dialogs opened from it take follows in `inner`.
    void Import(const QString& path, std::function<void(CCsvMapDlg&)> mapping) {
        m_fileDialogs.QueuePath(path);
        m_dialogs.QueueStep([mapping](framework::ModalDialog& dialog) {
            mapping(dynamic_cast<CCsvMapDlg&>(dialog));
        });
        RunCommand(ID_FILE_CSV_IMPORT);
    }

    // The next confirmation takes this step.
    // Maps the file as the dialog proposes, runs `look` in the confirmation and goes back out of
    // both without adding anything.
    void InConfirmation(const QString& path, std::function<void(CImportConfirmDlg&)> look) {
        Import(path, [this, look](CCsvMapDlg& mapping) {
            QueueConfirm([look](CImportConfirmDlg& confirm) {
                look(confirm);
                framework::PressCancel(confirm);
            });
            framework::PressOk(mapping);
            framework::PressCancel(mapping);
        });
    }

    void QueueConfirm(std::function<void(CImportConfirmDlg&)> step) {
        m_dialogs.QueueStep([step](framework::ModalDialog& dialog) {
            step(dynamic_cast<CImportConfirmDlg&>(dialog));
        });
    }

    QTemporaryDir m_files;
};

TEST_F(CsvImportTest, TheFileDialogAsksForCsvAndOnlyCsvOrCSVPasses) {
    Start(Book({}));
    const std::string file = "Name,Mail\nAnn,ann@example.com\n";
    struct Case {
        const char* name;
        bool opens;
    };
    const Case cases[] = {
        {"a.csv", true},  {"a.CSV", true}, {"a.Csv", false},
        {"a.txt", false}, {"csv", false},  {"a.csv.bak", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_boxes.ClearShown();
        const QString path = Csv(file, QString::fromLatin1(c.name));
        m_fileDialogs.QueuePath(path);
        bool opened = false;
        if (c.opens) {
            m_dialogs.QueueStep([&opened](framework::ModalDialog& dialog) {
                opened = true;
                framework::PressCancel(dialog);
            });
        } else {
            QueueAnswer(framework::IDOK);
        }
        RunCommand(ID_FILE_CSV_IMPORT);
        EXPECT_EQ(opened, c.opens);
        EXPECT_EQ(ShownMessages(), c.opens ? std::vector<int>{} : std::vector<int>{1019});
    }
    const framework::FileDialogRequest& request = m_fileDialogs.Shown().front().request;
    EXPECT_EQ(request.kind, framework::FileDialogKind::Open);
    EXPECT_EQ(request.filter, QStringLiteral("CSV files (*.csv)|*.csv|"));
    EXPECT_EQ(request.defaultName, QStringLiteral("*.csv"));
    EXPECT_EQ(request.flags, 6u);
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_EQ(m_boxes.Shown().front().caption, Frame().GetMessageText(214));
}

struct MappingCase {
    const char* language;
    std::string file;
    std::vector<int> choices;  // entries of 1048, 1051, 1050, 1052
    std::vector<QString> addressEntries;
    QString nameBox;
};

TEST_F(CsvImportTest, TheMappingOffersTheTitlesWithItsDefaults) {
    const MappingCase cases[] = {
        // Titles that name the mail column choose it.
        {"English",
         "Name,,Mail\n",
         {0, -1, 2, 0},
         {"\"Name\"", "(Column 1)", "\"Mail\""},
         "Display Name"},
        // A webmail export, quoted: the full name and the first mail value.
        {"English",
         "\"Given Name\",\"Family Name\",\"Name\",\"E-mail 1 - Type\",\"E-mail 1 - Value\"\n",
         {2, -1, 4, 0},
         {"\"Given Name\"", "\"Family Name\"", "\"Name\"", "\"E-mail 1 - Type\"",
          "\"E-mail 1 - Value\""},
         "Display Name"},
        // Titles that name nothing keep the defaults.
        {"English", "a,b,c\n", {0, -1, 1, 0}, {"\"a\"", "\"b\"", "\"c\""}, "Display Name"},
        {"English", "Mail\n", {0, -1, 0, 0}, {"\"Mail\""}, "Display Name"},
        {"Japanese",
         "a,b,c\n",
         {0, 1, 2, 0},
         {"\"a\"", "\"b\"", "\"c\""},
         QStringLiteral("表示名称 (ﾛｰﾏ字)")},
        // Two columns in the Japanese edition: the address falls back to the first.
        {"Japanese", "a,b\n", {0, 1, 0, 0}, {"\"a\"", "\"b\""}, QStringLiteral("表示名称 (ﾛｰﾏ字)")},
        {"English", "", {-1, -1, -1, -1}, {}, "Display Name"},
    };
    for (const MappingCase& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.file);
        Start(Book({}), QString::fromLatin1(c.language));
        std::vector<int> choices;
        std::vector<QString> entries;
        QString nameBox;
        int commentEntries = 0;
        Import(Csv(c.file), [&](CCsvMapDlg& mapping) {
            for (int id : {CCsvMapDlg::kNameCombo, CCsvMapDlg::kName2Combo,
                           CCsvMapDlg::kAddressCombo, CCsvMapDlg::kCommentCombo}) {
                choices.push_back(mapping.Combo(id)->currentIndex());
            }
            for (int i = 0; i < mapping.Combo(CCsvMapDlg::kAddressCombo)->count(); ++i) {
                entries.push_back(mapping.Combo(CCsvMapDlg::kAddressCombo)->itemText(i));
            }
            commentEntries = mapping.Combo(CCsvMapDlg::kCommentCombo)->count();
            nameBox = mapping.GetDlgItemString(CCsvMapDlg::kNameBox);
            framework::PressCancel(mapping);
        });
        EXPECT_EQ(choices, c.choices);
        EXPECT_EQ(entries, c.addressEntries);
        // The none entry comes first in the comment's choice only.
        EXPECT_EQ(commentEntries, entries.empty() ? 0 : static_cast<int>(entries.size()) + 1);
        EXPECT_EQ(nameBox, c.nameBox);
    }
}

TEST_F(CsvImportTest, TheFirstEnterInTheMappingPressesOk) {
    Start(Book({}));
    bool confirmed = false;
    QString nameText;
    Import(Csv("Name,Mail\nAnn,ann@example.com\n"), [&](CCsvMapDlg& mapping) {
        mapping.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&mapping));
        // Opened as the operator meets it: the focus in the first choice, its text selected.
        QWidget* focused = mapping.focusWidget();
        ASSERT_NE(focused, nullptr);
        QueueConfirm([&](CImportConfirmDlg& confirm) {
            confirmed = true;
            framework::PressOk(confirm);
        });
        QTest::keyClick(focused, Qt::Key_Return);
        nameText = mapping.Combo(CCsvMapDlg::kNameCombo)->currentText();
        framework::PressCancel(mapping);
    });
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(nameText, QStringLiteral("\"Name\""));
}

// The preview's lines: texts joined with "|".
std::vector<std::string> PreviewLines(const CCsvMapDlg& mapping) {
    return ListLines(mapping.Preview());
}

TEST_F(CsvImportTest, TheReadingChoicesShowTheFilesGuesses) {
    struct Case {
        const char* name;
        std::string file;
        int encoding;   // entry: code page, UTF-8, UTF-16
        int separator;  // entry: comma, semicolon, tab
        QString firstTitle;
    };
    const Case cases[] = {
        {"comma", "Name,Mail\nAnn,a@x.jp\n", 0, 0, "\"Name\""},
        {"semicolon", "Name;Mail;Notes\nAnn;a@x.jp;x\n", 0, 1, "\"Name\""},
        {"tab", "Name\tMail\nAnn\ta@x.jp\n", 0, 2, "\"Name\""},
        {"UTF-8 mark", "\xEF\xBB\xBFName,Mail\n", 1, 0, "\"Name\""},
        {"UTF-16 LE", std::string("\xFF\xFEN\0a\0m\0e\0;\0M\0a\0i\0l\0\n\0", 22), 2, 1, "\"Name\""},
    };
    Start(Book({}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int encoding = -1;
        int separator = -1;
        QString firstTitle;
        Import(Csv(c.file), [&](CCsvMapDlg& mapping) {
            encoding = mapping.Combo(CCsvMapDlg::kEncodingCombo)->currentIndex();
            separator = mapping.Combo(CCsvMapDlg::kSeparatorCombo)->currentIndex();
            firstTitle = mapping.Combo(CCsvMapDlg::kNameCombo)->itemText(0);
            framework::PressCancel(mapping);
        });
        EXPECT_EQ(encoding, c.encoding);
        EXPECT_EQ(separator, c.separator);
        EXPECT_EQ(firstTitle, c.firstTitle);
    }
}

TEST_F(CsvImportTest, ChangingHowTheFileIsReadReadsTheTitlesAgainAndThePreviewFollows) {
    Start(Book({}));
    // Semicolons, with a comma inside the comment: read with commas, the columns shift.
    std::string file = "Name;E-mail;Notes\n";
    for (int i = 1; i <= 7; ++i) {
        file += "N" + std::to_string(i) + ";n" + std::to_string(i) + "@x.jp;a, b\n";
    }
    std::vector<std::vector<std::string>> previews;
    std::vector<int> titleCounts;
    std::vector<std::string> confirmed;
    Import(Csv(file), [&](CCsvMapDlg& mapping) {
        const auto look = [&] {
            previews.push_back(PreviewLines(mapping));
            titleCounts.push_back(mapping.Combo(CCsvMapDlg::kNameCombo)->count());
        };
        look();
        mapping.Combo(CCsvMapDlg::kCommentCombo)->setCurrentIndex(3);
        look();
        mapping.Combo(CCsvMapDlg::kSeparatorCombo)->setCurrentIndex(0);
        look();
        mapping.Combo(CCsvMapDlg::kSeparatorCombo)->setCurrentIndex(1);
        mapping.Combo(CCsvMapDlg::kCommentCombo)->setCurrentIndex(3);
        QueueConfirm([&](CImportConfirmDlg& confirm) {
            confirmed = Lines(confirm);
            framework::PressCancel(confirm);
        });
        framework::PressOk(mapping);
        framework::PressCancel(mapping);
    });
    const std::vector<std::string> firstFive = {"N1|n1@x.jp|", "N2|n2@x.jp|", "N3|n3@x.jp|",
                                                "N4|n4@x.jp|", "N5|n5@x.jp|"};
    std::vector<std::string> withNotes;
    for (const std::string& line : firstFive) {
        withNotes.push_back(line + "a, b");
    }
    // Read with commas, the title line is one column: name and address both come from it.
    EXPECT_EQ(previews, (std::vector<std::vector<std::string>>{
                            firstFive,
                            withNotes,
                            {"N1;n1@x.jp;a|N1;n1@x.jp;a|", "N2;n2@x.jp;a|N2;n2@x.jp;a|",
                             "N3;n3@x.jp;a|N3;n3@x.jp;a|", "N4;n4@x.jp;a|N4;n4@x.jp;a|",
                             "N5;n5@x.jp;a|N5;n5@x.jp;a|"},
                        }));
    EXPECT_EQ(titleCounts, (std::vector<int>{3, 3, 1}));
    // The confirmation reads as the mapping chose: all seven, by semicolons.
    ASSERT_EQ(confirmed.size(), 7u);
    EXPECT_EQ(confirmed.front(), "|N1|n1@x.jp|a, b");
}

TEST_F(CsvImportTest, ChoosingTheCharacterSetReadsTheFileInIt) {
    Start(Book({}));
    std::vector<std::vector<std::string>> previews;
    Import(Csv("Name;Mail\nJos\xC3\xA9;jose@x.jp\n"), [&](CCsvMapDlg& mapping) {
        previews.push_back(PreviewLines(mapping));
        mapping.Combo(CCsvMapDlg::kEncodingCombo)->setCurrentIndex(0);
        previews.push_back(PreviewLines(mapping));
        // The separator is guessed again for the character set chosen.
        EXPECT_EQ(mapping.Combo(CCsvMapDlg::kSeparatorCombo)->currentIndex(), 1);
        mapping.Combo(CCsvMapDlg::kEncodingCombo)->setCurrentIndex(1);
        previews.push_back(PreviewLines(mapping));
        framework::PressCancel(mapping);
    });
    // UTF-8 becomes the code page's bytes; read as code-page bytes, each UTF-8 byte is a letter.
    EXPECT_EQ(previews,
              (std::vector<std::vector<std::string>>{
                  {"Jos\xE9|jose@x.jp|"}, {"Jos\xC3\xA9|jose@x.jp|"}, {"Jos\xE9|jose@x.jp|"}}));
}

TEST_F(CsvImportTest, AddsTheCleanLinesAndApplyWritesThem) {
    Start(Book({MailLine(1, "Ann"), MailLine(3, "Cy")}));
    const std::string file =
        "Name,Mail,Comment\r\n"
        "ann,a2@example.com,second Ann\r\n"
        "Bob,bob@example.com,\r\n"
        "Bad\"Name,bad@example.com,\r\n"
        "Seventeen bytes!!,s@example.com,long\r\n"
        ",,\r\n";
    std::vector<std::string> shown;
    std::vector<std::string> left;
    bool backEnabled = true;
    QColor badColor;
    QString summary;
    Import(Csv(file), [&](CCsvMapDlg& mapping) {
        mapping.Combo(CCsvMapDlg::kCommentCombo)->setCurrentIndex(3);
        QueueConfirm([&](CImportConfirmDlg& confirm) {
            shown = Lines(confirm);
            summary = confirm.GetDlgItemString(CImportConfirmDlg::kSummaryLabel);
            badColor = confirm.Delegate().LineColor("!", false);
            SelectAll(confirm);
            EXPECT_EQ(confirm.GetDlgItemText(CImportConfirmDlg::kSelectedField), "4");
            QueueAnswer(framework::IDOK);
            confirm.OnAdd();
            left = Lines(confirm);
            EXPECT_EQ(confirm.List().GetSelectedCount(), 0);
            EXPECT_EQ(confirm.GetDlgItemText(CImportConfirmDlg::kSelectedField), "0");
            backEnabled = confirm.GetDlgItem(framework::IDCANCEL)->isEnabled();
            framework::PressOk(confirm);
        });
        framework::PressOk(mapping);
        EXPECT_FALSE(mapping.IsOpen());
    });
    // Sorted by name, letter case ignored.
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "|ann|a2@example.com|second Ann",
                         "!|Bad\"Name|bad@example.com|",
                         "|Bob|bob@example.com|",
                         "?|Seventeen bytes!!|s@example.com|long",
                     }));
    EXPECT_EQ(badColor, QColor(255, 0, 0));
    // "ann" is in the book as Ann, and the 17-byte name will be cut.
    EXPECT_EQ(
        summary,
        QStringLiteral("Rows: 4; with a fault (red, not added): 1; to be changed when added (name "
                       "cut or renamed): 2"));
    EXPECT_EQ(left, (std::vector<std::string>{"!|Bad\"Name|bad@example.com|"}));
    // Add says which names it changed, once.
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_EQ(m_boxes.Shown().front().text,
              QStringLiteral("These names were changed as they were added, so that the address "
                             "book can hold them:\n\n\"ann\" became \"ann(2)\"\n\"Seventeen "
                             "bytes!!\" became \"Seventeen bytes!\""));
    EXPECT_FALSE(backEnabled);
    // Names in use get (2); the lowest free numbers go in list order; a long name is cut.
    EXPECT_EQ(Rows(), (std::vector<std::string>{
                          "Ann|001|Ann@example.com|",
                          "ann(2)|002|a2@example.com|second Ann",
                          "Bob|004|bob@example.com|",
                          "Cy|003|Cy@example.com|",
                          "Seventeen bytes!|005|s@example.com|long",
                      }));
    RunCommand(ID_FILE_APPLY);
    EXPECT_EQ(ReadDataFile(), Book({
                                  "[MAIL_ADDR]=1,1,Ann,Ann@example.com,",
                                  "[MAIL_ADDR]=1,2,ann(2),a2@example.com,second Ann",
                                  "[MAIL_ADDR]=1,4,Bob,bob@example.com,",
                                  "[MAIL_ADDR]=1,3,Cy,Cy@example.com,",
                                  "[MAIL_ADDR]=1,5,Seventeen bytes!,s@example.com,long",
                              }));
}

TEST_F(CsvImportTest, EachMarkAndColourSaysWhatItMeansForItsRow) {
    Start(Book({MailLine(1, "Ann"), MailLine(2, "Seventeen bytes!")}));
    const std::string file =
        "Name,Mail\n"
        "Clean,c@example.com\n"
        "Bad\"Name,b@example.com\n"
        "NoMail,\n"
        "Long," +
        std::string(65, 'a') +
        "\n"
        "Refused,r\xE9@example.com\n"
        "Seventeen bytes!!,s@example.com\n"
        ",nameless@example.com\n"
        "ANN,ann2@example.com\n";
    std::map<std::string, std::string> tips;
    std::string shownTip;
    InConfirmation(Csv(file), [&](CImportConfirmDlg& confirm) {
        const framework::ListControl& list = confirm.List();
        for (int row = 0; row < list.GetItemCount(); ++row) {
            tips[list.GetItemText(row, 1)] = confirm.LineToolTip(row).toStdString();
        }
        // The list shows it as the pointer rests on a line.
        confirm.resize(700, 400);
        QCoreApplication::processEvents();
        const int row = LineNamed(confirm, "NoMail");
        const QRect cell = list.visualRect(list.model()->index(row, 1));
        QHelpEvent help(QEvent::ToolTip, cell.center(),
                        list.viewport()->mapToGlobal(cell.center()));
        QApplication::sendEvent(list.viewport(), &help);
        shownTip = QToolTip::text().toStdString();
        QToolTip::hideText();
    });
    const std::string notAdded = ": this row is not added.";
    EXPECT_EQ(tips["Clean"], "");
    EXPECT_EQ(tips["Bad\"Name"],
              "The display name holds characters the scanner cannot use" + notAdded);
    EXPECT_EQ(tips["NoMail"], "The row has no mail address" + notAdded);
    EXPECT_EQ(tips["Long"], "The mail address is longer than 64 bytes" + notAdded);
    EXPECT_EQ(tips["Refused"],
              "The mail address holds characters the scanner cannot use" + notAdded);
    EXPECT_EQ(tips["Seventeen bytes!!"],
              "The display name is longer than 16 bytes and already in the address book: it will "
              "be added as \"Seventeen byt(2)\".");
    EXPECT_EQ(tips[""], "The row has no display name: it is added without one.");
    EXPECT_EQ(tips["ANN"],
              "The display name is already in the address book: it will be added as \"ANN(2)\".");
    EXPECT_EQ(shownTip, tips["NoMail"]);
}

TEST_F(CsvImportTest, TheNoticeAfterAddListsTenChangedNamesAndCountsTheRest) {
    Start(Book({MailLine(1, "Ann")}));
    std::string file = "Name,Mail\n";
    for (int i = 0; i < 12; ++i) {
        file += "ann,a" + std::to_string(i) + "@example.com\n";
    }
    file += "Bob,bob@example.com\n";
    QString summary;
    Import(Csv(file), [&](CCsvMapDlg& mapping) {
        QueueConfirm([&](CImportConfirmDlg& confirm) {
            summary = confirm.GetDlgItemString(CImportConfirmDlg::kSummaryLabel);
            SelectAll(confirm);
            QueueAnswer(framework::IDOK);
            confirm.OnAdd();
            framework::PressOk(confirm);
        });
        framework::PressOk(mapping);
    });
    EXPECT_EQ(
        summary,
        QStringLiteral("Rows: 13; with a fault (red, not added): 0; to be changed when added (name "
                       "cut or renamed): 12"));
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    QString expected = QStringLiteral(
        "These names were changed as they were added, so that the address book can hold them:\n");
    for (int suffix = 2; suffix <= 11; ++suffix) {
        expected += QStringLiteral("\n\"ann\" became \"ann(%1)\"").arg(suffix);
    }
    expected += QStringLiteral("\nand 2 more");
    EXPECT_EQ(m_boxes.Shown().front().text, expected);
    EXPECT_EQ(List().GetItemCount(), 14);
}

TEST_F(CsvImportTest, TheCountsFollowEditAndAdd) {
    Start(Book({}));
    std::vector<std::string> summaries;
    Import(
        Csv("N,M\nBad\"Name,q@example.com\nBob,bob@example.com\nbob,b2@example.com\n"),
        [&](CCsvMapDlg& mapping) {
            QueueConfirm([&](CImportConfirmDlg& confirm) {
                const auto summary = [&] {
                    summaries.push_back(
                        confirm.GetDlgItemString(CImportConfirmDlg::kSummaryLabel).toStdString());
                };
                summary();
                // Bob goes in; then the other bob would be renamed.
                confirm.List().SetItemState(LineNamed(confirm, "Bob"), LVIS_SELECTED,
                                            LVIS_SELECTED);
                confirm.OnAdd();
                summary();
                confirm.List().SetItemState(LineNamed(confirm, "Bad\"Name"), LVIS_SELECTED,
                                            LVIS_SELECTED);
                QueueEditor({{1005, "BadName"}}, true);
                confirm.OnEdit();
                summary();
                framework::PressOk(confirm);
            });
            framework::PressOk(mapping);
        });
    EXPECT_EQ(summaries,
              (std::vector<std::string>{
                  "Rows: 3; with a fault (red, not added): 1; to be changed when added (name "
                  "cut or renamed): 0",
                  "Rows: 2; with a fault (red, not added): 1; to be changed when added (name "
                  "cut or renamed): 1",
                  "Rows: 2; with a fault (red, not added): 0; to be changed when added (name "
                  "cut or renamed): 1",
              }));
}

TEST_F(CsvImportTest, AQuotedExportKeepsItsCommasAndLineBreaksInTheirFields) {
    Start(Book({}));
    const std::string file =
        "\"Name\",\"E-mail Address\",\"Notes\"\r\n"
        "\"Smith, John\",\"john@example.com\",\"first line\r\nsecond line\"\r\n"
        "\"O\"\"Brien\",\"ob@example.com\",\"\"\r\n";
    QString nameTitle;
    std::vector<std::string> preview;
    std::vector<std::string> shown;
    Import(Csv(file), [&](CCsvMapDlg& mapping) {
        nameTitle = mapping.Combo(CCsvMapDlg::kNameCombo)->itemText(0);
        mapping.Combo(CCsvMapDlg::kCommentCombo)->setCurrentIndex(3);
        preview = PreviewLines(mapping);
        QueueConfirm([&](CImportConfirmDlg& confirm) {
            shown = Lines(confirm);
            framework::PressCancel(confirm);
        });
        framework::PressOk(mapping);
        framework::PressCancel(mapping);
    });
    EXPECT_EQ(nameTitle, QStringLiteral("\"Name\""));
    EXPECT_EQ(preview,
              (std::vector<std::string>{"Smith, John|john@example.com|first line second line",
                                        "O\"Brien|ob@example.com|"}));
    // The whole field, comma and all, is the name: a name the book cannot hold (its fields are
    // separated by commas), as one with a quote; the mark says so instead of a shifted address.
    EXPECT_EQ(shown, (std::vector<std::string>{"!|O\"Brien|ob@example.com|",
                                               "!|Smith, John|john@example.com|first line second "
                                               "line"}));
}

TEST_F(CsvImportTest, ClosingAfterAnAddEndsTheMappingTooSoNothingIsAddedTwice) {
    Start(Book({MailLine(1, "Ann")}));
    bool mappingOpen = true;
    Import(Csv("Name,Mail\r\nBob,bob@example.com\r\n"), [&](CCsvMapDlg& mapping) {
        QueueConfirm([&](CImportConfirmDlg& confirm) {
            SelectAll(confirm);
            confirm.OnAdd();
            framework::PressCancel(confirm);  // Escape or the close box
        });
        framework::PressOk(mapping);
        mappingOpen = mapping.IsOpen();
        if (mappingOpen) {
            framework::PressCancel(mapping);
        }
    });
    EXPECT_FALSE(mappingOpen);
    EXPECT_EQ(Rows(),
              (std::vector<std::string>{"Ann|001|Ann@example.com|", "Bob|002|bob@example.com|"}));
}

TEST_F(CsvImportTest, BackKeepsTheMappingOpenForAnotherLook) {
    Start(Book({}));
    const QString path = Csv("A,B,C\nann@example.com,Ann,x\n");
    std::vector<std::vector<std::string>> looks;
    Import(path, [&](CCsvMapDlg& mapping) {
        QueueConfirm([&](CImportConfirmDlg& confirm) {
            looks.push_back(Lines(confirm));
            framework::PressCancel(confirm);
        });
        framework::PressOk(mapping);
        EXPECT_TRUE(mapping.IsOpen());
        mapping.Combo(CCsvMapDlg::kNameCombo)->setCurrentIndex(1);
        mapping.Combo(CCsvMapDlg::kAddressCombo)->setCurrentIndex(0);
        QueueConfirm([&](CImportConfirmDlg& confirm) {
            looks.push_back(Lines(confirm));
            framework::PressCancel(confirm);
        });
        framework::PressOk(mapping);
        // A typed text chooses no column.
        mapping.Combo(CCsvMapDlg::kNameCombo)->setEditText(QStringLiteral("typed"));
        QueueConfirm([&](CImportConfirmDlg& confirm) {
            looks.push_back(Lines(confirm));
            framework::PressCancel(confirm);
        });
        framework::PressOk(mapping);
        framework::PressCancel(mapping);
    });
    EXPECT_EQ(looks, (std::vector<std::vector<std::string>>{
                         {"|ann@example.com|Ann|"},
                         {"|Ann|ann@example.com|"},
                         {"?||ann@example.com|"},
                     }));
    EXPECT_EQ(List().GetItemCount(), 0);
    EXPECT_FALSE(View().IsDirty());
}

TEST_F(CsvImportTest, TheBookFullCheckCountsEverySelectedLine) {
    std::vector<std::string> book;
    for (int number = 1; number <= 98; ++number) {
        book.push_back(MailLine(number, "N" + std::to_string(number)));
    }
    Start(Book(book));
    const QString path = Csv("N,M\nA,a@example.com\nB,b@example.com\n\"C\",c@example.com\n");
    Import(path, [&](CCsvMapDlg& mapping) {
        QueueConfirm([&](CImportConfirmDlg& confirm) {
            SelectAll(confirm);
            confirm.OnAdd();
            EXPECT_EQ(confirm.List().GetItemCount(), 3);
            EXPECT_TRUE(confirm.GetDlgItem(framework::IDCANCEL)->isEnabled());
            confirm.List().SetItemState(-1, 0, LVIS_SELECTED);
            confirm.OnAdd();
            confirm.OnEdit();
            SelectAll(confirm);
            confirm.OnEdit();
            framework::PressCancel(confirm);
        });
        QueueAnswer(framework::IDOK);
        QueueAnswer(framework::IDOK);
        QueueAnswer(framework::IDOK);
        QueueAnswer(framework::IDOK);
        framework::PressOk(mapping);
        framework::PressCancel(mapping);
    });
    EXPECT_EQ(ShownMessages(), (std::vector<int>{1001, 1003, 1003, 1004}));
    EXPECT_EQ(m_boxes.Shown().front().caption, Frame().GetMessageText(215));
    EXPECT_EQ(List().GetItemCount(), 98);
}

TEST_F(CsvImportTest, EditClearsTheMarkAndTheNextAddTakesTheLine) {
    Start(Book({}));
    std::vector<std::string> afterEdit;
    Import(Csv("N,M\nBad\"Name,q@example.com\n"), [&](CCsvMapDlg& mapping) {
        QueueConfirm([&](CImportConfirmDlg& confirm) {
            SelectAll(confirm);
            QueueEditor({{1005, "BadName"}}, true);
            confirm.OnEdit();
            afterEdit = Lines(confirm);
            SelectAll(confirm);
            confirm.OnAdd();
            framework::PressOk(confirm);
        });
        framework::PressOk(mapping);
    });
    EXPECT_EQ(afterEdit, (std::vector<std::string>{"|BadName|q@example.com|"}));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"BadName|001|q@example.com|"}));
    EXPECT_TRUE(View().IsDirty());
}

TEST_F(CsvImportTest, ColumnClicksToggleTheOrder) {
    Start(Book({}));
    std::vector<std::vector<std::string>> orders;
    InConfirmation(Csv("N,M\nb,b@x.jp\nA,a@x.jp\nc,c@x.jp\n"), [&](CImportConfirmDlg& confirm) {
        orders.push_back(Names(confirm));
        confirm.OnColumnClick(1);
        orders.push_back(Names(confirm));
        confirm.OnColumnClick(1);
        orders.push_back(Names(confirm));
        confirm.OnColumnClick(2);
        orders.push_back(Names(confirm));
    });
    EXPECT_EQ(orders, (std::vector<std::vector<std::string>>{
                          {"A", "b", "c"}, {"c", "b", "A"}, {"A", "b", "c"}, {"A", "b", "c"}}));
}

// The confirmation draws its lines its own way, and still at the list's row height.
TEST_F(CsvImportTest, TheConfirmationsLinesAreAsHighAsTheListsRows) {
    Start(Book({}));
    int height = 0;
    int rowHeight = 0;
    InConfirmation(Csv("N,M\nb,b@x.jp\nA,a@x.jp\n"), [&](CImportConfirmDlg& confirm) {
        framework::ListControl& list = confirm.List();
        list.doItemsLayout();
        height = list.visualRect(list.model()->index(0, 1)).height();
        rowHeight = list.GetRowHeight();
    });
    EXPECT_GT(rowHeight, 0);
    EXPECT_EQ(height, rowHeight);
}

// Texts longer than a short string holds: each is made into its key while it still lives.
TEST_F(CsvImportTest, AColumnOfLongTextsSortsByThoseTexts) {
    Start(Book({}));
    std::vector<std::string> names;
    InConfirmation(
        Csv("N,M\nb,zz-a-long-mail-address@example.com\nA,yy-a-long-mail-address@example.com\n"
            "c,xx-a-long-mail-address@example.com\n"),
        [&](CImportConfirmDlg& confirm) {
            confirm.OnColumnClick(2);
            names = Names(confirm);
        });
    EXPECT_EQ(names, (std::vector<std::string>{"c", "A", "b"}));
}

// Cancels the progress as soon as the next step runs, before it has even shown.
void CancelTheNextProgress(bool& cancelled) {
    QTimer::singleShot(0, [&cancelled] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* progress = qobject_cast<QProgressDialog*>(window)) {
                progress->cancel();
                cancelled = true;
            }
        }
    });
}

TEST_F(CsvImportTest, ACancelledSortKeepsTheOrderAndWhatTheNextClickDoes) {
    Start(Book({}));
    std::vector<std::vector<std::string>> orders;
    bool cancelled = false;
    InConfirmation(Csv("N,M\nb,b@x.jp\nA,a@x.jp\nc,c@x.jp\n"), [&](CImportConfirmDlg& confirm) {
        CancelTheNextProgress(cancelled);
        confirm.OnColumnClick(2);
        orders.push_back(Names(confirm));
        // Still ascending by name: the same column turns it round.
        confirm.OnColumnClick(1);
        orders.push_back(Names(confirm));
    });
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(orders, (std::vector<std::vector<std::string>>{{"A", "b", "c"}, {"c", "b", "A"}}));
}

TEST_F(CsvImportTest, NamesInUseAreNumberedAndCutOnACharacterBoundary) {
    Start(Book({MailLine(1, "Ann"), MailLine(2, "Fifteen bytes!!")}));
    const QString path = Csv("N,M\nANN,a1@x.jp\nann,a2@x.jp\nFIFTEEN BYTES!!,f@x.jp\n");
    Import(path, [&](CCsvMapDlg& mapping) {
        QueueConfirm([&](CImportConfirmDlg& confirm) {
            SelectAll(confirm);
            QueueAnswer(framework::IDOK);
            confirm.OnAdd();
            framework::PressOk(confirm);
        });
        framework::PressOk(mapping);
    });
    EXPECT_EQ(Rows(), (std::vector<std::string>{
                          "ANN(2)|003|a1@x.jp|",
                          "Ann|001|Ann@example.com|",
                          "ann(3)|004|a2@x.jp|",
                          "FIFTEEN BYTES(2)|005|f@x.jp|",
                          "Fifteen bytes!!|002|Fifteen bytes!!@example.com|",
                      }));
}

TEST_F(CsvImportTest, AUtf8ExportGivesTheCodePageBytes) {
    Start(Book({}));
    const QString path =
        Csv("\xEF\xBB\xBFName,E-mail\r\nJos\xC3\xA9 Garc\xC3\xAD"
            "a,jose@example.com\r\n");
    Import(path, [&](CCsvMapDlg& mapping) {
        EXPECT_EQ(mapping.Combo(CCsvMapDlg::kNameCombo)->itemText(0), QStringLiteral("\"Name\""));
        QueueConfirm([&](CImportConfirmDlg& confirm) {
            SelectAll(confirm);
            confirm.OnAdd();
            framework::PressOk(confirm);
        });
        framework::PressOk(mapping);
    });
    RunCommand(ID_FILE_APPLY);
    EXPECT_EQ(ReadDataFile(), Book({"[MAIL_ADDR]=1,1,Jos\xE9 Garc\xED"
                                    "a,jose@example.com,"}));
}

TEST_F(CsvImportTest, TheJapaneseEditionMakesBothNamesUnique) {
    Start(BookJa({"[MAIL_ADDR]=1,1,Taro,taro@example.com,,\xC0\xDB"}), QStringLiteral("Japanese"));
    Import(Csv("a,b,c\nTaro,\xC0\xDB,t2@example.com\n"), [&](CCsvMapDlg& mapping) {
        QueueConfirm([&](CImportConfirmDlg& confirm) {
            EXPECT_EQ(Lines(confirm), (std::vector<std::string>{"|Taro|\xC0\xDB|t2@example.com|"}));
            SelectAll(confirm);
            QueueAnswer(framework::IDOK);
            confirm.OnAdd();
            framework::PressOk(confirm);
        });
        framework::PressOk(mapping);
    });
    ASSERT_EQ(List().GetItemCount(), 2);
    EXPECT_EQ(View().IsNameInNamePairs("Taro(1)", 1), 1);
    EXPECT_EQ(View().IsNameInNamePairs("\xC0\xDB(1)", 0), 1);
}

TEST_F(CsvImportTest, HalfWidthKatakanaInTheCodePageIsNeverReadAsUtf8) {
    // 0xD0 0xB7 is "ﾐｷ" in code page 932 and valid UTF-8 ("з") too.
    Start(BookJa({}), QStringLiteral("Japanese"));
    InConfirmation(Csv("a,b,c\r\n\xD0\xB7,Miki,miki@example.com\r\n"),
                   [&](CImportConfirmDlg& confirm) {
                       EXPECT_EQ(Lines(confirm),
                                 (std::vector<std::string>{"|\xD0\xB7|Miki|miki@example.com|"}));
                   });
}

TEST_F(CsvImportTest, AFileThatCannotBeReadIsReportedAndTheBookStays) {
    Start(Book({MailLine(1, "Ann")}));
    const QString folder = m_files.filePath(QStringLiteral("folder.csv"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString fifo = m_files.filePath(QStringLiteral("fifo.csv"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& path : {folder, fifo, m_files.filePath(QStringLiteral("gone.csv"))}) {
        SCOPED_TRACE(path.toStdString());
        m_boxes.ClearShown();
        bool mapped = false;
        QueueAnswer(framework::IDOK);
        Import(path, [&](CCsvMapDlg& mapping) {
            mapped = true;
            framework::PressCancel(mapping);
        });
        EXPECT_FALSE(mapped);
        EXPECT_EQ(ShownMessages(), std::vector<int>{1019});
    }

    // A file replaced by a folder after the mapping read it: the confirmation says so and the
    // mapping stays for another try.
    m_boxes.ClearShown();
    const QString path = Csv("Name,Mail\r\nBob,bob@example.com\r\n", QStringLiteral("moved.csv"));
    bool confirmed = false;
    bool mappingOpen = false;
    Import(path, [&](CCsvMapDlg& mapping) {
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(QDir().mkdir(path));
        QueueAnswer(framework::IDOK);
        QueueConfirm([&](CImportConfirmDlg& confirm) {
            confirmed = true;
            framework::PressOk(confirm);
        });
        framework::PressOk(mapping);
        mappingOpen = mapping.IsOpen();
        framework::PressCancel(mapping);
    });
    EXPECT_FALSE(confirmed);
    EXPECT_TRUE(mappingOpen);
    EXPECT_EQ(ShownMessages(), std::vector<int>{1019});
    EXPECT_EQ(Rows(), std::vector<std::string>{"Ann|001|Ann@example.com|"});
}

TEST_F(CsvImportTest, CancelWhileReadingLeavesNothingHalfImported) {
    Start(Book({MailLine(1, "Ann")}));
    std::string file = "Name,Mail\n";
    for (int i = 0; i < 100000; ++i) {
        file += "Name" + std::to_string(i) + ",n" + std::to_string(i) + "@example.com\n";
    }
    const QString path = Csv(file);
    bool confirmed = false;
    bool mappingOpen = false;
    bool cancelled = false;
    Import(path, [&](CCsvMapDlg& mapping) {
        QueueConfirm([&](CImportConfirmDlg& confirm) {
            confirmed = true;
            framework::PressOk(confirm);
        });
        // Cancel as soon as the reading runs.
        CancelTheNextProgress(cancelled);
        framework::PressOk(mapping);
        mappingOpen = mapping.IsOpen();
        framework::PressCancel(mapping);
    });
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(confirmed);
    EXPECT_TRUE(mappingOpen);
    EXPECT_EQ(ShownMessages(), std::vector<int>{});
    EXPECT_EQ(Rows(), std::vector<std::string>{"Ann|001|Ann@example.com|"});
    EXPECT_FALSE(View().IsDirty());
}

TEST_F(CsvImportTest, RunningOutOfMemoryEndsTheImportNotTheEditor) {
#if !BREVIA_TEST_ALLOCATIONS
    GTEST_SKIP() << "allocations cannot be made to fail under the sanitizer";
#else
    Start(Book({MailLine(1, "Ann")}));
    std::string file = "Name,Mail\n";
    for (int i = 0; i < 300000; ++i) {
        file += "Name" + std::to_string(i) + ",n@example.com\n";
    }
    const QString path = Csv(file);
    file = std::string();
    bool confirmed = false;
    bool mappingOpen = false;
    Import(path, [&](CCsvMapDlg& mapping) {
        QueueAnswer(framework::IDOK);
        QueueConfirm([&](CImportConfirmDlg& confirm) {
            confirmed = true;
            framework::PressOk(confirm);
        });
        // The confirmation's lines need a block of 2 MB for so many rows.
        g_failAllocationsFrom = 2u << 20;
        framework::PressOk(mapping);
        g_failAllocationsFrom = 0;
        mappingOpen = mapping.IsOpen();
        framework::PressCancel(mapping);
    });
    EXPECT_FALSE(confirmed);
    EXPECT_TRUE(mappingOpen);
    EXPECT_EQ(ShownMessages(), std::vector<int>{1019});
    EXPECT_EQ(Rows(), std::vector<std::string>{"Ann|001|Ann@example.com|"});
#endif
}

TEST(ImportLineDelegateTest, ColoursFollowTheMarkAndCutsKeepWholeCharacters) {
    framework::ListControl list;
    const ImportLineDelegate delegate(Qt::black, Qt::white, &list);
    EXPECT_EQ(delegate.LineColor("", false), QColor(Qt::black));
    EXPECT_EQ(delegate.LineColor("", true), QColor(Qt::white));
    EXPECT_EQ(delegate.LineColor("?", false), QColor(0, 0, 255));
    EXPECT_EQ(delegate.LineColor("?", true), QColor(0, 192, 255));
    EXPECT_EQ(delegate.LineColor("!", true), QColor(255, 0, 0));

    const QFontMetrics metrics(QFont(QStringLiteral("Sans"), 10));
    const QString text = QStringLiteral("日本語の名前です😀 and more text");
    EXPECT_EQ(CutToFit(text, metrics, 10000, 12), text);
    for (int width = 0; width < metrics.horizontalAdvance(text) + 12; width += 3) {
        const QString cut = CutToFit(text, metrics, width, 12);
        ASSERT_TRUE(cut.endsWith(QStringLiteral("...")));
        const QString kept = cut.chopped(3);
        EXPECT_TRUE(text.startsWith(kept));
        EXPECT_FALSE(!kept.isEmpty() && kept.back().isHighSurrogate()) << width;
    }
}

}  // namespace
}  // namespace viewtest
