#include <cstdint>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>
#include <QWhatsThis>

#include "AppTestSupport.h"
#include "app/HelpRouting.h"
#include "app/HelpWindow.h"
#include "app/WindowResources.h"
#include "framework/CommandIds.h"
#include "framework/MessageBox.h"

namespace {

using app::HelpRoute;
using app::HelpTarget;
using apptest::AppTest;
using apptest::Catalogue;

constexpr std::uint32_t kCommand = 0x10000;
constexpr std::uint32_t kResource = 0x20000;

// Takes the place of the desktop's browser and of the popup window for one test.
class RecordedHelp {
public:
    RecordedHelp() {
        m_oldOpener = app::SetHelpOpener([this](const QUrl& url) {
            urls.push_back(url);
            return true;
        });
        m_oldPopup = app::SetHelpPopup(
            [this](const QPoint&, const QString& text) { popups.push_back(text.toStdString()); });
    }
    ~RecordedHelp() {
        app::SetHelpOpener(std::move(m_oldOpener));
        app::SetHelpPopup(std::move(m_oldPopup));
    }
    RecordedHelp(const RecordedHelp&) = delete;
    RecordedHelp& operator=(const RecordedHelp&) = delete;

    void Clear() {
        urls.clear();
        popups.clear();
    }

    std::vector<QUrl> urls;
    std::vector<std::string> popups;

private:
    app::HelpOpener m_oldOpener;
    app::HelpPopup m_oldPopup;
};

TEST(HelpRoutingTable, RangesOfTheContextIds) {
    const struct {
        std::uint32_t contextId;
        HelpRoute route;
    } cases[] = {
        // A command of the menu or the toolbar opens its own entry, else the commands section.
        {kCommand + 57603, {HelpTarget::Topic, kCommand + 57603, 0x18100}},
        {kCommand + 1015, {HelpTarget::Topic, kCommand + 1015, 0x18100}},
        {kCommand + 57601, {HelpTarget::Topic, kCommand + 57601, 0x18100}},
        {kCommand + 59393, {HelpTarget::Topic, kCommand + 59393, 0x18100}},
        // Other commands: popup help above 0x18000, nothing up to it.
        {kCommand + 57635, {HelpTarget::Popup, kCommand + 57635}},
        {0x18001, {HelpTarget::Popup, 0x18001}},
        {0x1FFFF, {HelpTarget::Popup, 0x1FFFF}},
        {0x18000, {HelpTarget::None, 0x18000}},
        {kCommand + 1029, {HelpTarget::None, kCommand + 1029}},
        {0x10001, {HelpTarget::None, 0x10001}},
        // Dialog and resource help goes to its own topic.
        {kResource + 130, {HelpTarget::Topic, kResource + 130}},
        {0x20001, {HelpTarget::Topic, 0x20001}},
        {0x2FFFF, {HelpTarget::Topic, 0x2FFFF}},
        // The rest is the framework's.
        {0, {HelpTarget::Default, 0}},
        {1015, {HelpTarget::Default, 1015}},
        {0x10000, {HelpTarget::Default, 0x10000}},
        {0x20000, {HelpTarget::Default, 0x20000}},
        {0x30000, {HelpTarget::Default, 0x30000}},
        {0xFFFFFFFF, {HelpTarget::Default, 0xFFFFFFFF}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.contextId);
        const HelpRoute route = app::RouteHelp(c.contextId);
        EXPECT_EQ(static_cast<int>(route.target), static_cast<int>(c.route.target));
        EXPECT_EQ(route.contextId, c.route.contextId);
        EXPECT_EQ(route.fallbackContextId, c.route.fallbackContextId);
    }
}

// A main window whose help path names a folder of its own, apart from the program folder (the
// framework's default help), each holding the shipped help page.
class HelpTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_TRUE(m_helpFolder.isValid());
        PutHelpPage(ProgramFolder());
        PutHelpPage(m_helpFolder.path());
        PutLanguageFile(QStringLiteral("en"));
        m_frame = CreateFrameIn(QStringLiteral("English"), Catalogue::Shipped);
        ASSERT_NE(m_frame, nullptr);
        m_frame->m_helpPath = m_helpFolder.path().toStdString() + "/BREVIA.hlp>BrevM";
    }
    void TearDown() override {
        QWhatsThis::leaveWhatsThisMode();
        m_frame.reset();
        AppTest::TearDown();
    }

    static void PutHelpPage(const QString& folder) {
        ASSERT_TRUE(QDir(folder).mkpath(QStringLiteral("help")));
        const QString target = folder + QStringLiteral("/help/index.html");
        QFile::remove(target);
        ASSERT_TRUE(QFile::copy(apptest::BinFile(QStringLiteral("help/index.html")), target));
    }

    // The topic of a command's own entry.
    static QString CommandTopic(int commandId) {
        return QStringLiteral("topic-%1").arg(kCommand + static_cast<std::uint32_t>(commandId));
    }

    QUrl HelpPage(const QString& topic = QString()) const {
        QUrl url = QUrl::fromLocalFile(m_helpFolder.path() + QStringLiteral("/help/index.html"));
        if (!topic.isEmpty()) {
            url.setFragment(topic);
        }
        return url;
    }
    QUrl IndexPage() const {
        return QUrl::fromLocalFile(ProgramFolder() + QStringLiteral("/help/index.html"));
    }

    QWidget* Button(int commandId) const {
        return m_frame->ToolBar()->widgetForAction(m_frame->Commands().ButtonAction(commandId));
    }

    void ShowFrame() {
        m_frame->show();
        m_frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame.get()));
    }

    QTemporaryDir m_helpFolder;
    std::unique_ptr<CMainFrame> m_frame;
    RecordedHelp m_help;
};

// Every command the operator can point at, in the menu or on the toolbar, has its own entry.
TEST_F(HelpTest, EveryCommandOfTheMenuAndTheToolbarOpensItsOwnEntry) {
    std::vector<int> commands;
    for (const app::MenuEntry& entry : app::kMainMenu) {
        if (entry.kind == app::MenuEntry::Command) {
            commands.push_back(entry.commandId);
        }
    }
    for (int id : app::kMainToolbar) {
        if (id != app::kToolbarSeparator) {
            commands.push_back(id);
        }
    }
    for (int id : commands) {
        SCOPED_TRACE(id);
        m_help.Clear();
        m_frame->WinHelp(kCommand + static_cast<std::uint32_t>(id));
        ASSERT_EQ(m_help.urls.size(), 1u);
        EXPECT_EQ(m_help.urls[0], HelpPage(CommandTopic(id)));
        EXPECT_TRUE(m_help.popups.empty());
    }
}

TEST_F(HelpTest, APageWithoutTheCommandsEntryOpensTheCommandsSection) {
    QFile page(m_helpFolder.path() + QStringLiteral("/help/index.html"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly | QIODevice::Truncate));
    page.write("<html><body><section id=\"topic-98560\">Commands</section></body></html>");
    page.close();
    m_frame->WinHelp(kCommand + framework::ID_DELETE_ENTRY);
    EXPECT_EQ(m_help.urls, std::vector<QUrl>{HelpPage(QStringLiteral("topic-98560"))});
}

TEST_F(HelpTest, CommandsWithoutAnEntryGetAPopupAboveTheCommandFloorAndNothingBelow) {
    // Neither has a text to show: the accelerator-only Cut has no item, the view's hidden Update
    // button lies below the floor.
    m_frame->WinHelp(kCommand + framework::ID_EDIT_CUT);
    m_frame->WinHelp(kCommand + 1029);
    EXPECT_TRUE(m_help.urls.empty());
    EXPECT_TRUE(m_help.popups.empty());
}

TEST_F(HelpTest, DialogContextsOpenTheirTopicOfTheHelpPath) {
    // The editors ask with 0x20000 + their template; a context the page has no section for
    // opens the page at its top.
    m_frame->WinHelp(kResource + 130);
    m_frame->WinHelp(kResource + 140);
    m_frame->WinHelp(kResource + 999);
    EXPECT_EQ(m_help.urls,
              (std::vector<QUrl>{HelpPage(QStringLiteral("topic-131202")),
                                 HelpPage(QStringLiteral("topic-131212")), HelpPage()}));
}

TEST_F(HelpTest, EverythingElseOpensTheIndexOfTheHelpBesideTheProgram) {
    for (std::uint32_t contextId : {0u, 0x10000u, 0x20000u, 0x30000u, 0x40005u, 1015u}) {
        m_frame->WinHelp(contextId, app::HELP_CONTEXT);
    }
    EXPECT_EQ(m_help.urls, std::vector<QUrl>(6, IndexPage()));
    EXPECT_TRUE(m_help.popups.empty());
}

TEST_F(HelpTest, NoPageTellsTheOperator) {
    m_frame->m_helpPath = m_helpFolder.path().toStdString() + "/missing/BREVIA.hlp>BrevM";
    m_boxes.QueueAnswer(framework::IDOK);
    m_boxes.QueueAnswer(framework::IDOK);
    m_frame->WinHelp(kCommand + 1015);
    m_frame->WinHelp(kResource + 130);
    EXPECT_TRUE(m_help.urls.empty());
    ASSERT_EQ(m_boxes.Shown().size(), 2u);
    for (const framework::ShownMessageBox& box : m_boxes.Shown()) {
        EXPECT_EQ(box.text, m_frame->GetMessageText(1104));
        EXPECT_EQ(box.caption, m_frame->GetMessageText(214));
        EXPECT_FALSE(box.text.isEmpty());
    }
}

TEST_F(HelpTest, HelpCommandsOpenTheIndexOrTheWindowTopic) {
    // 57667 from its Help menu item, 57671 and 57670 as the framework issues them.
    m_frame->Commands().MenuAction(framework::ID_HELP_FINDER)->trigger();
    m_frame->Commands().Execute(framework::ID_DEFAULT_HELP);
    m_frame->Commands().Execute(framework::ID_HELP);
    EXPECT_EQ(m_help.urls, (std::vector<QUrl>{IndexPage(), IndexPage(),
                                              HelpPage(QStringLiteral("topic-131200"))}));
}

TEST_F(HelpTest, F1OpensTheHelpAndShiftF1StaysTheContextHelp) {
    ShowFrame();
    QTest::keyClick(m_frame.get(), Qt::Key_F1);
    EXPECT_EQ(m_help.urls, std::vector<QUrl>{HelpPage(QStringLiteral("topic-131200"))});
    EXPECT_FALSE(QWhatsThis::inWhatsThisMode());
    QTest::keyClick(m_frame.get(), Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_TRUE(QWhatsThis::inWhatsThisMode());
    EXPECT_EQ(m_help.urls.size(), 1u);
}

TEST_F(HelpTest, WhatsThisClickOnDeleteAsksForItsHelpInsteadOfDeleting) {
    ShowFrame();
    int deletes = 0;
    m_frame->Commands().SetHandler(framework::ID_DELETE_ENTRY, [&deletes] { ++deletes; });

    // The mode begins with the toolbar's own Help button.
    QTest::mouseClick(Button(framework::ID_CONTEXT_HELP), Qt::LeftButton);
    ASSERT_TRUE(QWhatsThis::inWhatsThisMode());
    QTest::mouseClick(Button(framework::ID_DELETE_ENTRY), Qt::LeftButton);
    QCoreApplication::processEvents();

    EXPECT_EQ(deletes, 0);
    EXPECT_FALSE(QWhatsThis::inWhatsThisMode());
    EXPECT_EQ(m_help.urls, std::vector<QUrl>{HelpPage(CommandTopic(framework::ID_DELETE_ENTRY))});

    // Out of the mode the button deletes again.
    QTest::mouseClick(Button(framework::ID_DELETE_ENTRY), Qt::LeftButton);
    EXPECT_EQ(deletes, 1);
    EXPECT_EQ(m_help.urls.size(), 1u);
}

TEST_F(HelpTest, WhatsThisClickOnImportOpensItsEntryInsteadOfImporting) {
    ShowFrame();
    int imports = 0;
    m_frame->Commands().SetHandler(framework::ID_FILE_IMPORT, [&imports] { ++imports; });
    m_frame->Commands().Execute(framework::ID_CONTEXT_HELP);  // Shift+F1
    ASSERT_TRUE(QWhatsThis::inWhatsThisMode());
    QTest::mouseClick(Button(framework::ID_FILE_IMPORT), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(imports, 0);
    EXPECT_EQ(m_help.urls, std::vector<QUrl>{HelpPage(CommandTopic(framework::ID_FILE_IMPORT))});
    EXPECT_TRUE(m_help.popups.empty());
}

TEST_F(HelpTest, EscapeLeavesTheWhatsThisModeWithoutHelp) {
    ShowFrame();
    int deletes = 0;
    m_frame->Commands().SetHandler(framework::ID_DELETE_ENTRY, [&deletes] { ++deletes; });
    QTest::keyClick(m_frame.get(), Qt::Key_F1, Qt::ShiftModifier);
    ASSERT_TRUE(QWhatsThis::inWhatsThisMode());
    QTest::keyClick(m_frame.get(), Qt::Key_Escape);
    EXPECT_FALSE(QWhatsThis::inWhatsThisMode());

    QTest::mouseClick(Button(framework::ID_DELETE_ENTRY), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(deletes, 1);
    EXPECT_TRUE(m_help.urls.empty());
}

TEST_F(HelpTest, WhatsThisClickOnAMenuItemOpensItsCommandsTopic) {
    ShowFrame();
    int switches = 0;
    m_frame->Commands().SetHandler(framework::ID_VIEW_PC_SIDE, [&switches] { ++switches; });
    struct Case {
        int commandId;
        std::vector<QUrl> urls;
        std::vector<std::string> popups;
    };
    const Case cases[] = {
        {framework::ID_VIEW_PC_SIDE, {HelpPage(CommandTopic(framework::ID_VIEW_PC_SIDE))}, {}},
        // A grayed item still tells what it is; a menu-only command has its entry too.
        {framework::ID_VIEW_MAIL_SIDE, {HelpPage(CommandTopic(framework::ID_VIEW_MAIL_SIDE))}, {}},
        {framework::ID_FILE_SAVE_AS, {HelpPage(CommandTopic(framework::ID_FILE_SAVE_AS))}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandId);
        m_help.Clear();
        QAction* item = m_frame->Commands().MenuAction(c.commandId);
        QMenu* menu = qobject_cast<QMenu*>(item->associatedObjects().value(0));
        ASSERT_NE(menu, nullptr);
        QTest::keyClick(m_frame.get(), Qt::Key_F1, Qt::ShiftModifier);
        ASSERT_TRUE(QWhatsThis::inWhatsThisMode());
        menu->popup(m_frame->mapToGlobal(QPoint(20, 20)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        QCoreApplication::processEvents();
        EXPECT_FALSE(QWhatsThis::inWhatsThisMode());
        EXPECT_FALSE(menu->isVisible());
        EXPECT_EQ(m_help.urls, c.urls);
        EXPECT_EQ(m_help.popups, c.popups);
    }
    EXPECT_EQ(switches, 0) << "the item asked for help instead of running";

    // Enter on the item chosen with the keys asks the same.
    m_help.Clear();
    QAction* item = m_frame->Commands().MenuAction(framework::ID_VIEW_PC_SIDE);
    QMenu* menu = qobject_cast<QMenu*>(item->associatedObjects().value(0));
    QTest::keyClick(m_frame.get(), Qt::Key_F1, Qt::ShiftModifier);
    menu->popup(m_frame->mapToGlobal(QPoint(20, 20)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    menu->setActiveAction(item);
    QTest::keyClick(menu, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_help.urls, std::vector<QUrl>{HelpPage(CommandTopic(framework::ID_VIEW_PC_SIDE))});
    EXPECT_EQ(switches, 0);
}

TEST_F(HelpTest, WhatsThisClickOnTheWindowAreaOpensTheMainWindowTopic) {
    auto* area = new QWidget(m_frame.get());
    m_frame->setCentralWidget(area);
    ShowFrame();
    for (QWidget* target : {area, static_cast<QWidget*>(m_frame->StatusBar())}) {
        m_help.Clear();
        m_frame->Commands().Execute(framework::ID_CONTEXT_HELP);
        ASSERT_TRUE(QWhatsThis::inWhatsThisMode());
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(5, 5));
        QCoreApplication::processEvents();
        EXPECT_FALSE(QWhatsThis::inWhatsThisMode());
        EXPECT_EQ(m_help.urls, std::vector<QUrl>{HelpPage(QStringLiteral("topic-131200"))});
    }
}

// Without a test's opener the page shows in the program's own window, at the topic's section.
TEST_F(HelpTest, TheHelpWindowShowsThePageAtTheTopic) {
    app::SetHelpOpener({});
    ShowFrame();
    m_frame->WinHelp(kCommand + framework::ID_DELETE_ENTRY);
    app::HelpWindow* window = app::FindHelpWindow(*m_frame);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_TRUE(window->isWindow());
    QTextBrowser& browser = window->Browser();
    EXPECT_EQ(browser.source(), HelpPage(CommandTopic(framework::ID_DELETE_ENTRY)));
    EXPECT_FALSE(browser.toPlainText().isEmpty());
    const int atDelete = browser.verticalScrollBar()->value();
    EXPECT_GT(atDelete, 0) << "scrolled to the Delete entry, which is not at the top";

    // A second request reuses the window and moves to the other topic.
    m_frame->WinHelp(kResource + 128);
    EXPECT_EQ(app::FindHelpWindow(*m_frame), window);
    EXPECT_EQ(m_frame->findChildren<QWidget*>(QStringLiteral("helpWindow")).size(), 1);
    EXPECT_LT(browser.verticalScrollBar()->value(), atDelete) << "the main window's topic";
    EXPECT_TRUE(m_boxes.Shown().empty());
}

}  // namespace
