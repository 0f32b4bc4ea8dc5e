// The list's everyday manners on the program as it starts: the context menu, Enter, the sort
// indicator, the kept window place and column widths, and files dropped on the window.
#include <sys/stat.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "ViewTestSupport.h"
#include "app/CMainFrame.h"
#include "editors/CCsvMapDlg.h"
#include "editors/CMailAddressDlg.h"
#include "framework/CommandIds.h"
#include "framework/CommandSet.h"
#include "framework/ListControl.h"
#include "framework/MessageBox.h"
#include "platform/LanguageResources.h"
#include "platform/UserSettings.h"
#include "support/ByteFiles.h"
#include "ui/ListContextMenu.h"
#include "ui/MessageIds.h"
#include "view/CAddrConfigView.h"

namespace viewtest {
namespace {

using namespace framework;

constexpr int kMailName = CMailAddressDlg::kNameField;

const std::vector<std::string> kBook = {
    "[MAIL_ADDR]=1,1,Alice,alice@example.com,Front desk",
    "[MAIL_ADDR]=1,2,Bob,bob@example.com,",
    "[MAIL_ADDR]=1,3,Carol,carol@example.com,",
    "",
    "[PC_ADDR]=2,4,Scans,scanpc,1,",
};

class ListMannersTest : public ViewTest {
protected:
    QPoint RowPoint(const std::string& name) const {
        const int row = FindRow(name);
        EXPECT_GE(row, 0) << name;
        return List().visualRect(List().model()->index(row, 0)).center();
    }

    // A right click on the row, as the operator gives it: the press selects, the menu opens.
    QMenu* OpenContextMenu(const std::string& name) {
        QWidget* viewport = List().viewport();
        const QPoint at = RowPoint(name);
        QTest::mousePress(viewport, Qt::RightButton, {}, at);
        QTest::mouseRelease(viewport, Qt::RightButton, {}, at);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &event);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        EXPECT_NE(menu, nullptr);
        return menu;
    }

    static QAction* ActionOf(QMenu& menu, int id) {
        for (QAction* action : menu.actions()) {
            if (action->data().toInt() == id) {
                return action;
            }
        }
        return nullptr;
    }

    static void Choose(QMenu& menu, int id) {
        QAction* action = ActionOf(menu, id);
        ASSERT_NE(action, nullptr) << id;
        QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(action).center());
    }

    // The x of the right edge of the title of `column`, in the titles' viewport.
    int TitleEdge(int column) const {
        const QHeaderView& titles = *List().header();
        return titles.sectionViewportPosition(column) + titles.sectionSize(column) - 1;
    }

    // Drags the right edge of the column's title by `by` pixels, as the operator's mouse does.
    void DragTitleEdge(int column, int by) {
        QWidget* titles = List().header()->viewport();
        const int y = titles->height() / 2;
        const QPoint from(TitleEdge(column), y);
        const auto send = [titles](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
            QMouseEvent event(type, at, titles->mapToGlobal(at), Qt::LeftButton, buttons, {});
            QApplication::sendEvent(titles, &event);
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        for (int step = 1; step <= 4; ++step) {
            send(QEvent::MouseMove, from + QPoint(by * step / 4, 0), Qt::LeftButton);
        }
        send(QEvent::MouseButtonRelease, from + QPoint(by, 0), Qt::NoButton);
    }

    std::vector<int> Widths() const {
        std::vector<int> widths;
        for (int column = 0; column < List().GetColumnCount(); ++column) {
            widths.push_back(List().GetColumnWidth(column));
        }
        return widths;
    }

    // Offers the drop of these names to the window; true when the window takes it.
    bool Offer(const QStringList& paths) {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : paths) {
            urls.append(path.contains(QLatin1String("://")) ? QUrl(path)
                                                            : QUrl::fromLocalFile(path));
        }
        data.setUrls(urls);
        const QPoint at = Frame().rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&Frame(), &enter);
        return enter.isAccepted();
    }

    // Drops the one name on the window and lets the import that follows run.
    void Drop(const QString& path) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        const QPoint at = Frame().rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&Frame(), &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&Frame(), &drop);
        EXPECT_TRUE(drop.isAccepted());
        QCoreApplication::processEvents();
    }

    QString File(const QString& name, const std::string& bytes) {
        const QString path = m_files.filePath(name);
        testsupport::WriteBytes(path, QByteArray::fromStdString(bytes));
        return path;
    }

    QTemporaryDir m_files;
};

TEST_F(ListMannersTest, ContextMenuOffersTheCommandsAsTheyStandAndRunsThemOnTheRowClicked) {
    ASSERT_NO_FATAL_FAILURE(PutLanguageFiles());
    ASSERT_NO_FATAL_FAILURE(Start(Book(kBook)));
    QMenu* menu = OpenContextMenu("Bob");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(List().GetSelectedRows(), std::vector<int>{FindRow("Bob")});
    std::vector<QString> texts;
    for (const int id : ui::kListContextCommands) {
        QAction* action = ActionOf(*menu, id);
        ASSERT_NE(action, nullptr) << id;
        texts.push_back(action->text());
        EXPECT_TRUE(action->isEnabled()) << id;
    }
    EXPECT_EQ(texts, (std::vector<QString>{"New Address ...   Ins", "New Group ... Shift+Ins",
                                           "&Edit\tEnter", "&Delete\tDel", "&Copy\tCtrl+C",
                                           "&Paste\tCtrl+V"}));
    menu->close();

    // Edit runs on the row the click selected, through the one handler of the command.
    EditorRun run;
    QueueEditor({}, false, &run);
    menu = OpenContextMenu("Carol");
    ASSERT_NE(menu, nullptr);
    Choose(*menu, ID_EDIT_ENTRY);
    EXPECT_EQ(run.opened[kMailName], "Carol");
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    QueueAnswer(IDOK);
    menu = OpenContextMenu("Alice");
    ASSERT_NE(menu, nullptr);
    Choose(*menu, ID_DELETE_ENTRY);
    EXPECT_EQ(FindRow("Alice"), -1);
    EXPECT_EQ(ShownMessages(), std::vector<int>{1000});
}

TEST_F(ListMannersTest, ContextMenuGraysWhatTheWindowGrays) {
    ASSERT_NO_FATAL_FAILURE(Start(Book(kBook)));
    CommandSet& commands = Frame().Commands();
    commands.EnableMenuItem(ID_EDIT_PASTE, false);
    commands.EnableMenuItem(ID_DELETE_ENTRY, false);
    QMenu* menu = OpenContextMenu("Bob");
    ASSERT_NE(menu, nullptr);
    for (const int id : ui::kListContextCommands) {
        SCOPED_TRACE(id);
        EXPECT_EQ(ActionOf(*menu, id)->isEnabled(), commands.IsCommandEnabled(id));
        EXPECT_EQ(ActionOf(*menu, id)->isEnabled(), id != ID_EDIT_PASTE && id != ID_DELETE_ENTRY);
        // The base texts where no language file replaces them: the window's own menu texts.
        EXPECT_EQ(ActionOf(*menu, id)->text(), Frame().Resources().CommandText(id));
    }
    menu->close();
}

TEST_F(ListMannersTest, EnterEditsTheSelectedRowAndADoubleClickOpensOneEditorOnly) {
    ASSERT_NO_FATAL_FAILURE(Start(Book(kBook)));
    Select(FindRow("Bob"));
    List().SetFocus();
    EditorRun run;
    QueueEditor({}, false, &run);
    QTest::keyClick(&List(), Qt::Key_Return);
    EXPECT_EQ(run.opened[kMailName], "Bob");

    // One editor for a double click: a second one would find no step of the test and fail it.
    EditorRun clicked;
    QueueEditor({}, false, &clicked);
    QTest::mouseDClick(List().viewport(), Qt::LeftButton, {}, RowPoint("Carol"));
    EXPECT_EQ(clicked.opened[kMailName], "Carol");

    // Enter with no row selected asks nothing.
    List().SetItemState(-1, 0, LVIS_SELECTED);
    QTest::keyClick(&List(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(m_boxes.Shown().empty());
}

TEST_F(ListMannersTest, TheTitlesShowTheOrderTheViewSortedBy) {
    ASSERT_NO_FATAL_FAILURE(Start(Book(kBook)));
    const QHeaderView& titles = *List().header();
    const auto indicator = [&titles] {
        return std::make_pair(titles.isSortIndicatorShown() ? titles.sortIndicatorSection() : -1,
                              titles.sortIndicatorOrder());
    };
    EXPECT_EQ(indicator(), std::make_pair(0, Qt::AscendingOrder));
    const auto clickTitle = [&titles](int column) {
        QTest::mouseClick(
            titles.viewport(), Qt::LeftButton, {},
            QPoint(titles.sectionViewportPosition(column) + 10, titles.viewport()->height() / 2));
    };
    clickTitle(1);
    EXPECT_EQ(indicator(), std::make_pair(1, Qt::AscendingOrder));
    clickTitle(1);
    EXPECT_EQ(indicator(), std::make_pair(1, Qt::DescendingOrder));
    EXPECT_TRUE(View().SortDescending());
    EXPECT_EQ(Rows().front(), "Carol|003|carol@example.com|");
    clickTitle(1);
    EXPECT_EQ(indicator(), std::make_pair(1, Qt::AscendingOrder));
    clickTitle(1);
    // A change re-sorts ascending, and the title says so.
    EditorRun run;
    QueueEditor({}, true, &run);
    Select(FindRow("Bob"));
    RunCommand(ID_EDIT_ENTRY);
    EXPECT_EQ(indicator(), std::make_pair(1, Qt::AscendingOrder));
    EXPECT_EQ(View().SortColumn(), 1);
    EXPECT_FALSE(View().SortDescending());
    EXPECT_EQ(Rows().front(), "Alice|001|alice@example.com|Front desk");
}

TEST_F(ListMannersTest, WindowPlaceAndDraggedWidthsComeBackAtTheNextStartInTheUsersOwnFile) {
    ASSERT_NO_FATAL_FAILURE(Start(Book(kBook)));
    // Never the real user's file, nor the machine's.
    const QString file = QString::fromStdString(platform::UserSettingsPath());
    EXPECT_TRUE(file.startsWith(QDir::tempPath())) << file.toStdString();
    const std::vector<int> mailRule = Widths();
    RunCommand(ID_VIEW_PC_SIDE);
    const std::vector<int> pcRule = Widths();
    RunCommand(ID_VIEW_MAIL_SIDE);
    ASSERT_EQ(Widths(), mailRule);

    DragTitleEdge(1, 40);
    std::vector<int> dragged = mailRule;
    dragged[1] += 40;
    EXPECT_EQ(Widths(), dragged);
    Frame().setGeometry(40, 30, 600, 420);
    const QRect placed = Frame().geometry();

    ASSERT_NO_FATAL_FAILURE(Start(Book(kBook)));
    EXPECT_EQ(Frame().geometry(), placed);
    // The dragged width stands; the last column is the rest of the width again, by the rule.
    const std::vector<int> restarted = Widths();
    ASSERT_EQ(restarted.size(), 4u);
    EXPECT_EQ(restarted[0], mailRule[0]);
    EXPECT_EQ(restarted[1], mailRule[1] + 40);
    EXPECT_EQ(restarted[2], mailRule[2]);
    EXPECT_EQ(restarted[3],
              List().GetWindowWidth() - restarted[0] - restarted[1] - restarted[2] - 4);
    // The other side keeps its own rule.
    RunCommand(ID_VIEW_PC_SIDE);
    EXPECT_EQ(Widths()[1], pcRule[1]);
    EXPECT_EQ(Widths()[3], pcRule[3]);

    QSettings kept(file, QSettings::IniFormat);
    kept.beginGroup(QStringLiteral("MainList"));
    EXPECT_EQ(kept.childKeys(), QStringList{QStringLiteral("mailColumn1")});
}

TEST_F(ListMannersTest, ALastColumnSetByHandKeepsItsWidthWithTheScrollBar) {
    std::vector<std::string> lines;
    for (int number = 1; number <= 60; ++number) {
        lines.push_back("[MAIL_ADDR]=1," + std::to_string(number) + ",Person " +
                        std::to_string(number) + ",p" + std::to_string(number) + "@example.com,");
    }
    ASSERT_NO_FATAL_FAILURE(Start(Book(lines)));
    ASSERT_TRUE(List().HasVerticalScrollBar());
    DragTitleEdge(3, -50);
    const int dragged = List().GetColumnWidth(3);
    ASSERT_NO_FATAL_FAILURE(Start(Book(lines)));
    // Not narrowed again by the 16 pixels the rule gives the scroll bar.
    EXPECT_EQ(List().GetColumnWidth(3), dragged);
    ASSERT_NO_FATAL_FAILURE(Start(Book({})));
    EXPECT_EQ(List().GetColumnWidth(3), dragged);
}

TEST_F(ListMannersTest, AValueThatIsNoWidthLeavesTheRule) {
    ASSERT_NO_FATAL_FAILURE(Start(Book(kBook)));
    const std::vector<int> rule = Widths();
    const QString file = QString::fromStdString(platform::UserSettingsPath());
    for (const char* value : {"wide", "-5", "99999", "12px", ""}) {
        SCOPED_TRACE(value);
        ASSERT_NO_FATAL_FAILURE(Start(Book(kBook)));
        {
            QSettings kept(file, QSettings::IniFormat);
            kept.setValue(QStringLiteral("MainList/mailColumn0"), QString::fromLatin1(value));
            kept.setValue(QStringLiteral("MainWindow/geometry"), QString::fromLatin1(value));
        }
        ASSERT_NO_FATAL_FAILURE(Start(Book(kBook)));
        EXPECT_EQ(Widths(), rule);
    }
}

TEST_F(ListMannersTest, OnlyOneCsvOrDataFileByItsExtensionIsTaken) {
    ASSERT_NO_FATAL_FAILURE(Start(Book(kBook)));
    struct Case {
        QStringList names;
        bool taken;
    };
    const QString folder = m_files.path() + QLatin1Char('/');
    const Case cases[] = {
        {{folder + "a.csv"}, true},
        {{folder + "a.CSV"}, true},
        {{folder + "a.dat"}, true},
        {{folder + "a.DAT"}, true},
        {{folder + "a.Csv"}, false},
        {{folder + "a.txt"}, false},
        {{folder + "csv"}, false},
        {{folder + "a.csv", folder + "b.csv"}, false},
        {{QStringLiteral("https://example.com/a.csv")}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names.join(' ').toStdString());
        EXPECT_EQ(Offer(c.names), c.taken);
    }
}

TEST_F(ListMannersTest, ADroppedCsvFileOpensTheMappingOnTheMailSideWithoutTheFileDialog) {
    ASSERT_NO_FATAL_FAILURE(Start(Book(kBook)));
    RunCommand(ID_VIEW_PC_SIDE);
    const QString csv = File(QStringLiteral("people.csv"), "Name,Mail\nDan,dan@example.com\n");
    std::string mapped;
    m_dialogs.QueueStep([&mapped](ModalDialog& dialog) {
        mapped = dynamic_cast<CCsvMapDlg&>(dialog).m_csvPath;
        PressCancel(dialog);
    });
    ASSERT_NO_FATAL_FAILURE(Drop(csv));
    EXPECT_EQ(mapped, QFile::encodeName(csv).toStdString());
    EXPECT_EQ(View().DisplayModeShown(), book::Side::Mail);
    EXPECT_TRUE(Frame().Commands().IsButtonPressed(ID_VIEW_MAIL_SIDE));
    EXPECT_TRUE(m_fileDialogs.Shown().empty());
}

TEST_F(ListMannersTest, ADroppedDataFileIsImportedAfterTheUsualQuestion) {
    ASSERT_NO_FATAL_FAILURE(Start(Book(kBook)));
    const QString dat = File(QStringLiteral("other.dat"), Book({"[MAIL_ADDR]=1,9,Dora,d@x.org,"}));
    // Unsaved changes are offered to Save As first; Cancel leaves everything as it was.
    View().SetDirty(true);
    QueueAnswer(IDCANCEL);
    ASSERT_NO_FATAL_FAILURE(Drop(dat));
    EXPECT_EQ(ShownMessages(), std::vector<int>{1020});
    EXPECT_EQ(Rows().size(), 3u);

    QueueAnswer(IDNO);
    ASSERT_NO_FATAL_FAILURE(Drop(dat));
    EXPECT_EQ(Rows(), std::vector<std::string>{"Dora|009|d@x.org|"});
    EXPECT_EQ(Frame().Commands().GetMenuState(ID_FILE_APPLY) & MF_GRAYED, 0u);
    EXPECT_TRUE(m_fileDialogs.Shown().empty());
}

TEST_F(ListMannersTest, ADroppedNameThatIsNoRegularFileIsReported) {
    ASSERT_NO_FATAL_FAILURE(Start(Book(kBook)));
    const QString folder = m_files.filePath(QStringLiteral("folder.csv"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString pipe = m_files.filePath(QStringLiteral("pipe.dat"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString gone = m_files.filePath(QStringLiteral("gone.csv"));
    for (const QString& path : {folder, pipe, gone}) {
        SCOPED_TRACE(path.toStdString());
        m_boxes.ClearShown();
        QueueAnswer(IDOK);
        ASSERT_NO_FATAL_FAILURE(Drop(path));
        ASSERT_EQ(m_boxes.Shown().size(), 1u);
        EXPECT_EQ(m_boxes.Shown()[0].text,
                  Context().GetMessageText(ui::message::kDroppedNotAFile).replace("%1", path));
        EXPECT_EQ(m_boxes.Shown()[0].caption, Context().GetMessageText(214));
    }
    EXPECT_EQ(Rows().size(), 3u);
}

}  // namespace
}  // namespace viewtest
