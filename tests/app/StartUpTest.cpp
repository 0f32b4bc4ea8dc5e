#include <QApplication>
#include <QTest>
#include <QWidget>

#include "AppTestSupport.h"
#include "app/CAddrConfigApp.h"
#include "app/CMainFrame.h"
#include "app/EditLock.h"
#include "app/LogoutRequest.h"
#include "platform/SingleInstanceLock.h"
#include "platform/WindowDirectory.h"

namespace {

using apptest::AppTest;
using apptest::Catalogue;
using platform::FindWindowByTitle;

const QString kBookTitle = QStringLiteral("Address Book");
const QString kScannerTitle = QStringLiteral("Brevia Scanner  ");

using StartUpTest = AppTest;

TEST_F(StartUpTest, MainWindowTitlePerLanguage) {
    struct Case {
        const char* language;
        Catalogue catalogue;
        QString title;
    };
    const Case cases[] = {
        // The two languages with titles of their own never ask the catalogue.
        {"TChinese", Catalogue::Tagged, kBookTitle},
        {"TChinese", Catalogue::None, kBookTitle},
        {"Japanese", Catalogue::Tagged, kScannerTitle},
        {"Japanese", Catalogue::None, kScannerTitle},
        {"English", Catalogue::Tagged, QStringLiteral("en-200")},
        {"German", Catalogue::Tagged, QStringLiteral("de-200")},
        {"Italian", Catalogue::Tagged, QStringLiteral("it-200")},
        {"French", Catalogue::Shipped, QStringLiteral("Carnet d'adresses")},
        {"French", Catalogue::None, QString()},
        {"Spanish", Catalogue::Tagged, QString()},  // the catalogue lacks the language
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " catalogue " +
                     std::to_string(static_cast<int>(c.catalogue)));
        SetLanguage(QString::fromLatin1(c.language));
        PutCatalogue(c.catalogue);
        CAddrConfigApp app(ProgramFolder(), StartUpContext());
        ASSERT_TRUE(app.InitApplication());
        ASSERT_TRUE(app.InitInstance());
        EXPECT_EQ(app.MainFrame()->windowTitle(), c.title);
        EXPECT_TRUE(app.MainFrame()->isVisible());
        app.ExitInstance();
    }
}

TEST_F(StartUpTest, WindowIsFoundUnderTheTitleASecondCopyLooksFor) {
    struct Case {
        const char* language;
        QString foundAs;
        QString notFoundAs;
    };
    const Case cases[] = {
        {"Japanese", kScannerTitle, kBookTitle},
        {"English", kBookTitle, kScannerTitle},
        {"TChinese", kBookTitle, kScannerTitle},
        // Titled from the catalogue, and still found where a second copy looks.
        {"German", kBookTitle, kScannerTitle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        SetLanguage(QString::fromLatin1(c.language));
        PutCatalogue(Catalogue::Shipped);
        CAddrConfigApp app(ProgramFolder(), StartUpContext());
        ASSERT_TRUE(app.InitApplication());
        ASSERT_TRUE(app.InitInstance());
        EXPECT_TRUE(FindWindowByTitle(c.foundAs));
        EXPECT_FALSE(FindWindowByTitle(c.notFoundAs));
        EXPECT_TRUE(FindWindowByTitle(app.MainFrame()->windowTitle()));
        app.ExitInstance();
    }
}

TEST_F(StartUpTest, SecondCopyRaisesTheFirstAndEnds) {
    for (const char* language : {"English", "Japanese", "German"}) {
        SCOPED_TRACE(language);
        SetLanguage(QString::fromLatin1(language));
        PutCatalogue(Catalogue::Shipped);
        CAddrConfigApp first(ProgramFolder(), StartUpContext());
        ASSERT_TRUE(first.InitApplication());
        ASSERT_TRUE(first.InitInstance());
        QWidget other;
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));

        CAddrConfigApp second(ProgramFolder(), StartUpContext());
        EXPECT_FALSE(second.InitApplication());
        EXPECT_EQ(second.MainFrame(), nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return first.MainFrame()->isActiveWindow(); }));
        first.ExitInstance();
    }
}

TEST_F(StartUpTest, StartsAgainOnceTheFirstCopyHasEnded) {
    SetLanguage(QStringLiteral("English"));
    PutCatalogue(Catalogue::Shipped);
    {
        CAddrConfigApp first(ProgramFolder(), StartUpContext());
        ASSERT_TRUE(first.InitApplication());
        ASSERT_TRUE(first.InitInstance());
        first.ExitInstance();
    }
    CAddrConfigApp again(ProgramFolder(), StartUpContext());
    EXPECT_TRUE(again.InitApplication());
    ASSERT_TRUE(again.InitInstance());
    EXPECT_TRUE(FindWindowByTitle(kBookTitle));
    again.ExitInstance();
}

// The view, and with it the working copies, goes before another copy may start.
TEST_F(StartUpTest, ExitEndsTheViewBeforeTheLockIsReleased) {
    SetLanguage(QStringLiteral("English"));
    PutCatalogue(Catalogue::Shipped);
    bool viewGone = false;
    bool lockHeldAsTheViewWent = false;
    CAddrConfigApp app(ProgramFolder(), StartUpContext(), [&](CAddrConfigDoc&, CMainFrame& frame) {
        auto* view = new QWidget(&frame);
        QObject::connect(view, &QObject::destroyed, [&] {
            viewGone = true;
            platform::SingleInstanceLock probe;
            lockHeldAsTheViewWent = !app::AcquireEditLock(probe);
        });
    });
    ASSERT_TRUE(app.InitApplication());
    ASSERT_TRUE(app.InitInstance());
    app.ExitInstance();
    EXPECT_TRUE(viewGone);
    EXPECT_TRUE(lockHeldAsTheViewWent);
    EXPECT_EQ(app.MainFrame(), nullptr);
    platform::SingleInstanceLock after;
    EXPECT_TRUE(app::AcquireEditLock(after));
}

// What the session manager would see of the program's answer.
class RecordedLogout : public LogoutRequest {
public:
    explicit RecordedLogout(bool interaction) : m_interaction(interaction) {}
    bool AllowsInteraction() override { return m_interaction; }
    void Release() override { m_released = true; }
    void Cancel() override { m_cancelled = true; }

    bool m_interaction;
    bool m_released = false;
    bool m_cancelled = false;
};

// A logout the session lets the program ask about gets the close question; No or Cancel (false)
// stops the logout and keeps the window, Yes lets the session go on. A session that allows no
// question ends the program without one.
TEST_F(StartUpTest, LogoutAsksTheCloseQuestionFirst) {
    struct Case {
        bool interaction;
        bool answer;
        int questions;
        bool cancelled;
    };
    const Case cases[] = {
        {true, false, 1, true},
        {true, true, 1, false},
        {false, false, 0, false},
    };
    SetLanguage(QStringLiteral("English"));
    PutCatalogue(Catalogue::Shipped);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.interaction) + " " + std::to_string(c.answer));
        CAddrConfigApp app(ProgramFolder(), StartUpContext());
        ASSERT_TRUE(app.InitApplication());
        ASSERT_TRUE(app.InitInstance());
        int questions = 0;
        app.MainFrame()->SetCloseQuestion([&] {
            ++questions;
            return c.answer;
        });
        RecordedLogout logout(c.interaction);
        app.OnLogoutRequest(logout);
        EXPECT_EQ(questions, c.questions);
        EXPECT_EQ(logout.m_cancelled, c.cancelled);
        EXPECT_EQ(logout.m_released, c.interaction);
        // The session, not the question, ends the program.
        EXPECT_TRUE(app.MainFrame()->isVisible());
        app.ExitInstance();
    }
}

}  // namespace
