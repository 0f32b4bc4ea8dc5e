#include <cstdint>
#include <vector>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextTable>
#include <QUrl>

#include "AppTestSupport.h"
#include "app/HelpRouting.h"
#include "app/HelpWindow.h"
#include "app/InterfaceLanguage.h"
#include "app/WindowResources.h"
#include "framework/CommandIds.h"

namespace {

using apptest::AppTest;
using apptest::Catalogue;

constexpr std::uint32_t kCommand = 0x10000;
constexpr std::uint32_t kResource = 0x20000;

// The seven interface languages, with the language file their edition loads ("" for the built-in
// Japanese texts) and the name of their help page.
struct Edition {
    const char* language;
    std::uint32_t languageId;
    const char* languageFile;
    const char* page;
    const char* htmlLang;
};
const Edition kEditions[] = {
    {"English", 1033, "en", "index.html", "en"},
    {"Japanese", 1041, "", "index.ja.html", "ja"},
    {"TChinese", 1028, "zh_TW", "index.zh_TW.html", "zh-TW"},
    {"German", 1031, "de", "index.de.html", "de"},
    {"French", 1036, "fr", "index.fr.html", "fr"},
    {"Italian", 1040, "it", "index.it.html", "it"},
    {"Spanish", 1034, "es", "index.es.html", "es"},
};

QString ShippedPage(const char* page) {
    QFile file(apptest::BinFile(QStringLiteral("help/") + QLatin1String(page)));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Every command the operator can ask context help on: the menu's items and the toolbar's buttons.
std::vector<int> CommandsOfTheWindow() {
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
    return commands;
}

bool HasSection(const QString& page, std::uint32_t contextId) {
    return page.contains(QStringLiteral("id=\"topic-%1\"").arg(contextId));
}

// Each edition's page: a page of its own language with every topic the program asks for, an
// entry for every command, and nothing that leaves the page.
TEST(ShippedHelpPages, EachLanguageHoldsEveryTopicAndAnEntryPerCommand) {
    const QString english = ShippedPage("index.html");
    ASSERT_FALSE(english.isEmpty());
    const std::uint32_t topics[] = {
        0x18100,          // the main window's commands
        kResource + 128,  // the main window (57670, F1)
        kResource + 101,  // the list
        kResource + 130,  // mail destination
        kResource + 131,  // mail group
        kResource + 132,  // add members
        kResource + 133,  // PC destination
        kResource + 140,  // PC group
        kResource + 141,  // add folders
        kResource + 142,  // password
        kResource + 145,  // CSV field mapping
        kResource + 146,  // import confirmation
    };
    const QRegularExpression link(QStringLiteral("href=\"#([^\"]+)\""));
    const QRegularExpression title(QStringLiteral("<title>([^<]+)</title>"));
    for (const Edition& edition : kEditions) {
        SCOPED_TRACE(edition.page);
        const QString text = ShippedPage(edition.page);
        ASSERT_FALSE(text.isEmpty());
        EXPECT_TRUE(text.contains(QStringLiteral("<html lang=\"%1\">").arg(edition.htmlLang)));
        if (QLatin1String(edition.page) != QLatin1String("index.html")) {
            EXPECT_NE(title.match(text).captured(1), title.match(english).captured(1))
                << "the page is not translated";
        }
        for (std::uint32_t topic : topics) {
            EXPECT_TRUE(HasSection(text, topic)) << topic;
        }
        for (int command : CommandsOfTheWindow()) {
            EXPECT_TRUE(HasSection(text, kCommand + static_cast<std::uint32_t>(command)))
                << "no entry for command " << command;
            EXPECT_EQ(app::RouteHelp(kCommand + static_cast<std::uint32_t>(command)).contextId,
                      kCommand + static_cast<std::uint32_t>(command));
        }
        for (const char* external : {"<script", "http://", "https://", "<img", "@import"}) {
            EXPECT_FALSE(text.contains(QLatin1String(external), Qt::CaseInsensitive)) << external;
        }
        // The one link out of the page is the style sheet beside it.
        EXPECT_EQ(text.count(QStringLiteral("<link")), 1);
        EXPECT_TRUE(text.contains(
            QStringLiteral("<link rel=\"stylesheet\" type=\"text/css\" href=\"help.css\">")));
        EXPECT_TRUE(text.contains(QStringLiteral("Halvorn/Brevia/address.dat")));

        // Every link within the page leads to a section of it, and every id is given once.
        int links = 0;
        for (const QRegularExpressionMatch& match : link.globalMatch(text)) {
            ++links;
            EXPECT_EQ(text.count(QStringLiteral("id=\"%1\"").arg(match.captured(1))), 1)
                << match.captured(1).toStdString();
        }
        EXPECT_GT(links, 10);
        // The same sections as the English page, in the same order.
        const QRegularExpression id(QStringLiteral("id=\"([^\"]+)\""));
        QStringList ids;
        QStringList englishIds;
        for (const QRegularExpressionMatch& match : id.globalMatch(text)) {
            ids << match.captured(1);
        }
        for (const QRegularExpressionMatch& match : id.globalMatch(english)) {
            englishIds << match.captured(1);
        }
        EXPECT_EQ(ids, englishIds);
    }
}

// A main window of each edition, with the shipped pages beside the program.
class HelpLanguageTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_TRUE(QDir(ProgramFolder()).mkpath(QStringLiteral("help")));
        for (const Edition& edition : kEditions) {
            PutPage(edition.page);
        }
        PutPage("help.css");
        m_oldOpener = app::SetHelpOpener([this](const QUrl& url) {
            m_urls.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        app::SetHelpOpener(std::move(m_oldOpener));
        AppTest::TearDown();
    }

    void PutPage(const char* page) {
        const QString target = ProgramFolder() + QStringLiteral("/help/") + QLatin1String(page);
        QFile::remove(target);
        ASSERT_TRUE(
            QFile::copy(apptest::BinFile(QStringLiteral("help/") + QLatin1String(page)), target));
    }

    std::unique_ptr<CMainFrame> FrameOf(const Edition& edition) {
        QFile::remove(ProgramFolder() + QStringLiteral("/brevLC"));
        if (*edition.languageFile != 0) {
            PutLanguageFile(QLatin1String(edition.languageFile));
        }
        return CreateFrameIn(QLatin1String(edition.language), Catalogue::Shipped);
    }

    QUrl Page(const char* page, std::uint32_t topic) const {
        QUrl url =
            QUrl::fromLocalFile(ProgramFolder() + QStringLiteral("/help/") + QLatin1String(page));
        url.setFragment(QStringLiteral("topic-%1").arg(topic));
        return url;
    }

    app::HelpOpener m_oldOpener;
    std::vector<QUrl> m_urls;
};

TEST_F(HelpLanguageTest, EachEditionOpensThePageOfItsLanguage) {
    for (const Edition& edition : kEditions) {
        SCOPED_TRACE(edition.language);
        m_urls.clear();
        std::unique_ptr<CMainFrame> frame = FrameOf(edition);
        ASSERT_NE(frame, nullptr);
        ASSERT_EQ(frame->Context().languageId, edition.languageId);
        frame->WinHelp(kCommand + framework::ID_DELETE_ENTRY);
        frame->Commands().Execute(framework::ID_HELP);
        EXPECT_EQ(m_urls, (std::vector<QUrl>{Page(edition.page, kCommand + 1015),
                                             Page(edition.page, kResource + 128)}));
    }
}

// The text browser takes the style sheet only as text/css: the tables then have their rules.
TEST_F(HelpLanguageTest, TheHelpWindowShowsEachPageInItsStyle) {
    platform::LanguageResources texts;
    QWidget owner;
    app::HelpWindow& window = app::HelpWindowOf(owner, texts);
    for (const Edition& edition : kEditions) {
        SCOPED_TRACE(edition.page);
        ASSERT_TRUE(window.ShowTopic(Page(edition.page, kResource + 128)));
        QTextCursor cursor(window.Browser().document());
        const QTextTable* table = nullptr;
        while (table == nullptr && !cursor.atEnd()) {
            cursor.movePosition(QTextCursor::NextBlock);
            table = cursor.currentTable();
        }
        ASSERT_NE(table, nullptr);
        EXPECT_TRUE(table->format().borderCollapse());
        EXPECT_EQ(window.windowTitle(), window.Browser().documentTitle());
    }
}

TEST_F(HelpLanguageTest, ALanguageWithoutItsPageOpensTheEnglishOne) {
    ASSERT_TRUE(QFile::remove(ProgramFolder() + QStringLiteral("/help/index.de.html")));
    std::unique_ptr<CMainFrame> frame = FrameOf(kEditions[3]);
    ASSERT_NE(frame, nullptr);
    frame->WinHelp(kCommand + framework::ID_DELETE_ENTRY);
    EXPECT_EQ(m_urls, std::vector<QUrl>{Page("index.html", kCommand + 1015)});
}

// The help window itself, on a page of the test's own, with the German edition's texts.
class HelpWindowTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_TRUE(m_folder.isValid());
        QString html = QStringLiteral("<html><head><title>Hilfe</title></head><body>");
        for (int section = 1; section <= 3; ++section) {
            html += QStringLiteral("<section id=\"s%1\"><h2>Abschnitt %1</h2>").arg(section);
            for (int line = 0; line < 60; ++line) {
                html += QStringLiteral("<p>Zeile %1 des Abschnitts.</p>").arg(line);
            }
            html += QStringLiteral("</section>");
        }
        html += QStringLiteral("<p>Das Wort Einzigartig steht nur hier.</p></body></html>");
        QFile page(PagePath());
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write(html.toUtf8());
        page.close();

        ASSERT_TRUE(m_texts.LoadBaseFile(QString::fromLatin1(platform::kBaseTextsResource)));
        ASSERT_TRUE(
            m_texts.LoadLanguageFile(apptest::BinFile(QStringLiteral("lang/brevLC.de.txt"))));
        m_owner = std::make_unique<QWidget>();
        m_window = &app::HelpWindowOf(*m_owner, m_texts);
    }
    void TearDown() override {
        m_owner.reset();
        AppTest::TearDown();
    }

    QString PagePath() const { return m_folder.path() + QStringLiteral("/index.html"); }
    QUrl At(const QString& section = QString()) const {
        QUrl url = QUrl::fromLocalFile(PagePath());
        if (!section.isEmpty()) {
            url.setFragment(section);
        }
        return url;
    }
    int Scrolled() const { return m_window->Browser().verticalScrollBar()->value(); }
    void ShowActive(const QUrl& url) {
        ASSERT_TRUE(m_window->ShowTopic(url));
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window));
    }

    QTemporaryDir m_folder;
    platform::LanguageResources m_texts;
    std::unique_ptr<QWidget> m_owner;
    app::HelpWindow* m_window = nullptr;
};

TEST_F(HelpWindowTest, SpeaksTheEditionsLanguageAndIsOnePerOwner) {
    EXPECT_EQ(m_window->BackAction().text(), QStringLiteral("Zurück"));
    EXPECT_EQ(m_window->ForwardAction().text(), QStringLiteral("Vorwärts"));
    EXPECT_EQ(m_window->HomeAction().text(), QStringLiteral("Startseite"));
    EXPECT_EQ(m_window->FindField().placeholderText(), QStringLiteral("Auf der Seite suchen"));
    EXPECT_EQ(&app::HelpWindowOf(*m_owner, m_texts), m_window);
    ASSERT_NO_FATAL_FAILURE(ShowActive(At()));
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("Hilfe"));
    EXPECT_FALSE(m_window->ShowTopic(QUrl::fromLocalFile(m_folder.path() + "/missing.html")));
}

TEST_F(HelpWindowTest, BackForwardAndHomeWalkThePlacesRead) {
    ASSERT_NO_FATAL_FAILURE(ShowActive(At(QStringLiteral("s2"))));
    const int atSecond = Scrolled();
    EXPECT_GT(atSecond, 0);
    EXPECT_FALSE(m_window->BackAction().isEnabled());
    ASSERT_TRUE(m_window->ShowTopic(At(QStringLiteral("s3"))));
    const int atThird = Scrolled();
    EXPECT_GT(atThird, atSecond);
    ASSERT_TRUE(m_window->BackAction().isEnabled());

    m_window->BackAction().trigger();
    EXPECT_EQ(m_window->Browser().source(), At(QStringLiteral("s2")));
    EXPECT_EQ(Scrolled(), atSecond);
    ASSERT_TRUE(m_window->ForwardAction().isEnabled());
    m_window->ForwardAction().trigger();
    EXPECT_EQ(m_window->Browser().source(), At(QStringLiteral("s3")));

    m_window->HomeAction().trigger();
    EXPECT_EQ(m_window->Browser().source(), At());
    EXPECT_EQ(Scrolled(), 0);
    // Alt+Left, the browser's Back key, returns to the section left.
    QTest::keyClick(&m_window->Browser(), Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(m_window->Browser().source(), At(QStringLiteral("s3")));
}

TEST_F(HelpWindowTest, CtrlFFindsInThePageRoundItsEnd) {
    ASSERT_NO_FATAL_FAILURE(ShowActive(At()));
    QTest::keyClick(&m_window->Browser(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(m_window->FindField().hasFocus());
    QTest::keyClicks(&m_window->FindField(), QStringLiteral("Einzigartig"));
    QTest::keyClick(&m_window->FindField(), Qt::Key_Return);
    EXPECT_EQ(m_window->Browser().textCursor().selectedText(), QStringLiteral("Einzigartig"));
    EXPECT_GT(Scrolled(), 0) << "the word is at the end of the page";
    // Once more: round the end, to the same only place.
    QTest::keyClick(&m_window->FindField(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(m_window->Browser().textCursor().selectedText(), QStringLiteral("Einzigartig"));
    const QColor normal = m_window->FindField().palette().color(QPalette::Base);

    m_window->FindField().setText(QStringLiteral("Kein solches Wort"));
    EXPECT_FALSE(m_window->FindNext());
    EXPECT_NE(m_window->FindField().palette().color(QPalette::Base), normal);
    QTest::keyClick(&m_window->FindField(), Qt::Key_Backspace);
    EXPECT_EQ(m_window->FindField().palette().color(QPalette::Base), normal);
}

TEST_F(HelpWindowTest, EscapeClosesTheWindow) {
    ASSERT_NO_FATAL_FAILURE(ShowActive(At(QStringLiteral("s2"))));
    QTest::keyClick(&m_window->Browser(), Qt::Key_Escape);
    EXPECT_FALSE(m_window->isVisible());
    // It opens again where it is asked to.
    ASSERT_NO_FATAL_FAILURE(ShowActive(At(QStringLiteral("s3"))));
    EXPECT_TRUE(m_window->isVisible());
    // Also from the find field.
    m_window->FindField().setFocus();
    QTest::keyClick(&m_window->FindField(), Qt::Key_Escape);
    EXPECT_FALSE(m_window->isVisible());
}

}  // namespace
