// The editor itself in separate processes: a second start while a copy runs, and a start after a
// copy was killed.
#include <memory>

#include <QSignalSpy>
#include <QTest>

#include "AppTestSupport.h"
#include "EditorProcess.h"
#include "app/CAddrConfigApp.h"
#include "app/EditLock.h"
#include "platform/SharedMemoryBlock.h"
#include "platform/SingleInstanceLock.h"
#include "platform/WindowDirectory.h"

namespace {

using namespace std::chrono_literals;
using apptest::AppTest;
using apptest::BinFile;
using apptest::Catalogue;
using apptest::EditorProcess;
using platform::FindWindowByTitle;
using platform::WindowRegistration;

const QString kBookTitle = QStringLiteral("Address Book");
const QString kScannerTitle = QStringLiteral("Brevia Scanner  ");

bool WaitUntilFound(const QString& title, int timeoutMs = 30000) {
    return QTest::qWaitFor([&] { return FindWindowByTitle(title, 500ms); }, timeoutMs);
}

using SecondCopyTest = AppTest;

TEST_F(SecondCopyTest, SecondStartRaisesTheTitleOfItsLanguageAndEnds) {
    struct Case {
        QStringList settings;  // empty: no settings file at all
        const char* locale;
        bool scanner;  // the Japanese title is raised, else "Address Book"
    };
    const Case cases[] = {
        {{"Language=Japanese"}, "C", true},
        {{"Language=japanese"}, "C", true},
        {{"Language=English"}, "ja_JP.UTF-8", false},
        {{"Language=TChinese"}, "C", false},
        {{"Language=German"}, "C", false},
        {{}, "ja_JP.UTF-8", true},
        {{}, "zh_TW.UTF-8", false},
        {{"InstallPath=/opt/brevia"}, "ja_JP.UTF-8", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings.join(u',').toStdString() + " " + c.locale);
        if (c.settings.isEmpty()) {
            RemoveSettings();
        } else {
            WriteSettings(c.settings);
        }
        SetLocaleVariable("LC_ALL", c.locale);
        // This process plays the running copy: it holds the lock and both titles.
        platform::SingleInstanceLock lock;
        ASSERT_TRUE(app::AcquireEditLock(lock));
        WindowRegistration book;
        WindowRegistration scanner;
        ASSERT_TRUE(book.Register(kBookTitle));
        ASSERT_TRUE(scanner.Register(kScannerTitle));
        QSignalSpy bookRaised(&book, &WindowRegistration::raiseRequested);
        QSignalSpy scannerRaised(&scanner, &WindowRegistration::raiseRequested);

        EditorProcess second(ChildEnvironment());
        EXPECT_EQ(second.WaitForExit(), 0);
        EXPECT_EQ(scannerRaised.count(), c.scanner ? 1 : 0);
        EXPECT_EQ(bookRaised.count(), c.scanner ? 0 : 1);
    }
}

TEST_F(SecondCopyTest, RunningEditorKeepsASecondOutUntilItIsKilled) {
    SetLanguage(QStringLiteral("English"));
    EditorProcess first(ChildEnvironment());
    ASSERT_TRUE(WaitUntilFound(kBookTitle));
    platform::SingleInstanceLock probe;
    EXPECT_FALSE(app::AcquireEditLock(probe));
    EXPECT_TRUE(probe.AlreadyHeld());
    platform::SharedMemoryBlock block;
    ASSERT_TRUE(block.Open(kSharedMemoryName));
    EXPECT_NE(block.ReadWord(1).value_or(0), 0u);

    EditorProcess second(ChildEnvironment());
    EXPECT_EQ(second.WaitForExit(), 0);
    EXPECT_TRUE(first.IsRunning());
    EXPECT_TRUE(FindWindowByTitle(kBookTitle));

    // The kernel drops the lock of a killed copy: the next start runs.
    first.Kill();
    EXPECT_TRUE(app::AcquireEditLock(probe));
    probe.Release();
    EditorProcess next(ChildEnvironment());
    EXPECT_TRUE(WaitUntilFound(kBookTitle));
    EXPECT_TRUE(next.IsRunning());
}

}  // namespace
